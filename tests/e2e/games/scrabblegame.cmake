# The Scrabble game in tovi under Xvfb, on a copy of the sample course (the sample_course
# fixture builds it once): from the City's market by its letter key, a tile taken, the
# countdown's end filling the crossword, the gauge and the progress file.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(games_scrabblegame_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/ScrabbleGameTest.cpp)
target_link_libraries(games_scrabblegame_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(games_scrabblegame_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(games_scrabblegame_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)
if(XVFB)
    add_test(NAME games_scrabblegame_e2e COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh
        $<TARGET_FILE:games_scrabblegame_e2e_tests>)
else()
    add_test(NAME games_scrabblegame_e2e COMMAND games_scrabblegame_e2e_tests)
endif()
set_tests_properties(games_scrabblegame_e2e PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED sample_course
    RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
