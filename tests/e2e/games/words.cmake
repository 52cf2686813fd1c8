# The word search in tovi under Xvfb, on a copy of the sample course (the sample_course
# fixture builds it once): from the City's park by its letter key, every word found by
# mouse to the gauge, and after seven plays the countdown's end. The test lays the board's
# words out with the game's own grid rules.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(games_words_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/WordsTest.cpp)
target_link_libraries(games_words_e2e_tests PRIVATE games GTest::gtest GTest::gtest_main)
target_compile_definitions(games_words_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(games_words_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)
foreach(case found:EveryWordOfTheParkFoundByMouseEndsOnTheBestGrade
        timeout:AfterSevenPlaysTheCountdownRevealsEveryWordWithTheLowestScore)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 name)
    list(GET parts 1 row)
    if(XVFB)
        add_test(NAME games_words_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:games_words_e2e_tests>
                --gtest_filter=WordsRun.${row})
    else()
        add_test(NAME games_words_e2e.${name} COMMAND games_words_e2e_tests --gtest_filter=WordsRun.${row})
    endif()
    set_tests_properties(games_words_e2e.${name} PROPERTIES TIMEOUT 400 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
