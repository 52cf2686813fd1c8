# The Scrabble game's description file, and five words from outside through the crossword
# search and its grid.
tovi_add_fuzzer(NAME fuzz_scrabblegame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScrabbleGame/ScrabbleFuzz.cpp
    LIBS games)
