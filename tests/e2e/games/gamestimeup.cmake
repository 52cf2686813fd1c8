# The countdown's ending of the jigsaw, the market (City and World), the magic spell, the
# picture-and-text game and the story board after seven plays, on tovi under Xvfb; one test
# per game.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(games_timeup_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/GamesTimeUpTest.cpp)
target_link_libraries(games_timeup_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(games_timeup_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(games_timeup_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)
foreach(case Jigsaw_City Market_City MagicSpell_Home ImageText_World Market_World StoryBoard_World)
    set(filter --gtest_filter=Games/GamesTimeUp.TheCountdownEndsTheRoundOnTheLowestScore/${case})
    if(XVFB)
        add_test(NAME games_timeup_e2e.${case}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:games_timeup_e2e_tests> ${filter})
    else()
        add_test(NAME games_timeup_e2e.${case} COMMAND games_timeup_e2e_tests ${filter})
    endif()
    set_tests_properties(games_timeup_e2e.${case} PROPERTIES TIMEOUT 400 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
