# The spot-the-differences game in tovi on a copy of the sample course under Xvfb, in the
# bedroom: a fresh child finds the three differences of a series; a child with seven plays
# lets the clock run out. Both see the gauge and go back with the play in their progress.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(spotthedifferences_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/SpotTheDifferencesTest.cpp)
target_include_directories(spotthedifferences_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_include_directories(spotthedifferences_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(spotthedifferences_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(spotthedifferences_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(spotthedifferences_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)

foreach(row FoundInTheBedroomEndOnTheGauge TimeUpShowsTheRestAndScoresOne)
    set(filter ToviRun.SpotTheDifferences${row})
    if(XVFB)
        add_test(NAME spotthedifferences_e2e.${row} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh
            $<TARGET_FILE:spotthedifferences_e2e_tests> --gtest_filter=${filter})
    else()
        add_test(NAME spotthedifferences_e2e.${row} COMMAND spotthedifferences_e2e_tests --gtest_filter=${filter})
    endif()
    set_tests_properties(spotthedifferences_e2e.${row} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED sample_course
        RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
