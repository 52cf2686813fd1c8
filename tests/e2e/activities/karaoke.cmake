# The karaoke in the real program on a copy of the sample course under Xvfb: a song sung
# into SDL's disk microphone is recorded, scored and kept.
find_program(KARAOKE_XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(karaoke_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/KaraokeE2ETest.cpp)
target_link_libraries(karaoke_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(karaoke_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(karaoke_e2e_tests tovi aniwrite speechkit trace kvd hisscores)
foreach(row KaraokeRun.ASungSongIsRecordedAtItsLengthAndScored KaraokeRun.SilenceIsRecordedAndScoresLow)
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name ${row})
    if(KARAOKE_XVFB)
        add_test(NAME karaoke_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:karaoke_e2e_tests> --gtest_filter=${row})
    else()
        add_test(NAME karaoke_e2e.${name} COMMAND karaoke_e2e_tests --gtest_filter=${row})
    endif()
    set_tests_properties(karaoke_e2e.${name} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
