# The memory game's description file, through the game's load at Home, its board, a few
# clicks, a second of the countdown and the gauge's score.
tovi_add_fuzzer(NAME fuzz_memorygame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MemoryGame/MemoryGameFuzz.cpp
    LIBS games)
