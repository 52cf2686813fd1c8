# The story board's description reader with the boards and pawns of every new board.
tovi_add_fuzzer(NAME fuzz_storyboard
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoryBoardFuzz.cpp
    LIBS games)
