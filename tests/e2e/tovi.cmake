# The program tovi on a copy of the sample course under Xvfb: one CTest test per row of
# the table (the normal run, a second copy, no disc, the lesson disc alone, level 0, no
# messages file, the City and the World). The course is built once by the sample_course
# fixture.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(tovi_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/ToviTest.cpp)
target_link_libraries(tovi_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(tovi_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(tovi_e2e_tests tovi aniwrite speechkit trace kvd)

foreach(row
        ToviRun.NormalRunFromTheTitlesToTheClosingCredits
        ToviRun.AButtonReachedStraightFromAnotherComesBackUpWhenLeft
        ToviRun.TheCheckButtonComesBackToRestAfterARefusedName
        ToviRun.TheWorldsDetailsLeaveTheTilesAndTheGaugesClear
        ToviRun.ASecondCopyEndsAtOnceAndTheFirstGoesOn
        ToviRun.WithoutAnyDiscABoxSaysSoAndReturnEnds
        ToviRun.WithTheLessonDiscOnlyAnExerciseAsksForTheGamesDisc
        ToviRun.LevelZeroEndsAtOnceWithoutAWindow
        ToviRun.WithoutItsMessagesFileTheProgramEndsSilently
        CityAndWorld/ToviLevels.IdentificationAtTheLevelsLayoutThenItsPanorama/0
        CityAndWorld/ToviLevels.IdentificationAtTheLevelsLayoutThenItsPanorama/1)
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name ${row})
    if(XVFB)
        add_test(NAME tovi_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:tovi_e2e_tests> --gtest_filter=${row})
    else()
        add_test(NAME tovi_e2e.${name} COMMAND tovi_e2e_tests --gtest_filter=${row})
    endif()
    set_tests_properties(tovi_e2e.${name} PROPERTIES TIMEOUT 240 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
