# The memory game: its rules and its screen on the headless desktop.
tovi_add_test(NAME games_memorygame_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MemoryGame/MemoryGameTest.cpp
    LIBS games)
