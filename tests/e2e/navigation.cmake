# The navigation screens in the real program: a program that starts the course as far as
# these screens go, and the tests that drive it under Xvfb over the shared sample course
# (built by the sample_course fixture of screens.cmake). Each case has an X server of its
# own, so the cases run side by side.
find_program(XVFB Xvfb)
add_executable(navigation_e2e_program ${CMAKE_CURRENT_LIST_DIR}/NavigationProgram.cpp)
target_link_libraries(navigation_e2e_program PRIVATE screens)
add_executable(navigation_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/NavigationTest.cpp)
target_link_libraries(navigation_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(navigation_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(navigation_e2e_tests navigation_e2e_program)
foreach(case
        FromTheTitlesThroughTheCityItsPlacesMenuAndSummaryToTheCredits
        EachWorldHasItsIdentificationHomeAndQuitWindow)
    set(filter "--gtest_filter=Navigation.${case}")
    if(XVFB)
        add_test(NAME navigation_e2e.${case}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:navigation_e2e_tests> ${filter})
    else()
        add_test(NAME navigation_e2e.${case} COMMAND navigation_e2e_tests ${filter})
    endif()
    set_tests_properties(navigation_e2e.${case} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED sample_course
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
