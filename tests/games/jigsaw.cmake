# The jigsaw: its description, the window search and the screen played on the headless desktop.
tovi_add_test(NAME games_jigsaw_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/Jigsaw/JigsawRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Jigsaw/JigsawTest.cpp
    LIBS games)
