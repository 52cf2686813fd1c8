# The navigation screens in the real program: a program that starts the course as far as
# these screens go, and the tests that drive it under Xvfb over the sample course.
add_executable(navigation_e2e_program ${CMAKE_CURRENT_LIST_DIR}/NavigationProgram.cpp)
target_link_libraries(navigation_e2e_program PRIVATE screens)
add_executable(navigation_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/NavigationTest.cpp)
target_link_libraries(navigation_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(navigation_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(navigation_e2e_tests navigation_e2e_program)
if(XVFB_RUN)
    add_test(NAME navigation_e2e_tests
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:navigation_e2e_tests>)
else()
    add_test(NAME navigation_e2e_tests COMMAND navigation_e2e_tests)
endif()
set_tests_properties(navigation_e2e_tests PROPERTIES TIMEOUT 600 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
