# The story-board game's content (its description file, the boards chosen and the pawns) and
# its screen on the headless desktop.
tovi_add_test(NAME games_storyboard_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/StoryBoard/StoryBoardContentTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/StoryBoard/StoryBoardTest.cpp
    LIBS games)
