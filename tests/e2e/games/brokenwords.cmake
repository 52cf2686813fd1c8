# BrokenWords on tovi under Xvfb, on a copy of the sample course.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(brokenwords_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/BrokenWordsTest.cpp)
target_link_libraries(brokenwords_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(brokenwords_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(brokenwords_e2e_tests tovi aniwrite speechkit trace kvd)
foreach(case lever:TheLetterKeyOpensTheTrackAndALeverThrowsItsSwitch
        timeout:AfterSevenPlaysTheCountdownEndsTheGameWithTheLowestScore)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 name)
    list(GET parts 1 row)
    if(XVFB)
        add_test(NAME brokenwords_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:brokenwords_e2e_tests>
                --gtest_filter=BrokenWordsRun.${row})
    else()
        add_test(NAME brokenwords_e2e.${name} COMMAND brokenwords_e2e_tests --gtest_filter=BrokenWordsRun.${row})
    endif()
    set_tests_properties(brokenwords_e2e.${name} PROPERTIES TIMEOUT 240 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
