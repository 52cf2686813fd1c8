# The picture-and-text game: its boards and round rules, and rounds played on the headless
# desktop in the City and the World.
tovi_add_test(NAME games_imagetext_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ImageText/ImageTextDataTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ImageText/ImageTextTest.cpp
    LIBS games)
