# The Scrabble game: its crossword rules and its screen.
tovi_add_test(NAME games_scrabblegame_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ScrabbleGame/ScrabbleCrosswordTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScrabbleGame/ScrabbleGameTest.cpp
    LIBS games)
