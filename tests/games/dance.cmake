# The dance game: its move sets and series, and its screen.
tovi_add_test(NAME games_dance_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/Dance/DanceMovesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Dance/DanceTest.cpp
    LIBS games)
