# The lesson's and the karaoke's studios in tovi under Xvfb, on a copy of the sample course
# (the sample_course fixture builds it once), and the scores the progress file keeps, read by
# the hisscores tool.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(speakingscores_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/SpeakingScoresTest.cpp)
target_link_libraries(speakingscores_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(speakingscores_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(speakingscores_e2e_tests tovi aniwrite speechkit trace kvd hisscores)
foreach(case ALessonStudioLineIsScoredAndKeptInTheVideosRecord TheKaraokeStudioGoesSentenceBySentenceAndKeepsItsNote)
    if(XVFB)
        add_test(NAME speakingscores_e2e.${case} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh
            $<TARGET_FILE:speakingscores_e2e_tests> --gtest_filter=SpeakingScoresRun.${case})
    else()
        add_test(NAME speakingscores_e2e.${case} COMMAND speakingscores_e2e_tests
            --gtest_filter=SpeakingScoresRun.${case})
    endif()
    set_tests_properties(speakingscores_e2e.${case} PROPERTIES TIMEOUT 420 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
