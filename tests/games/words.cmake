# The word search: its grid rules and its screen on the headless desktop.
tovi_add_test(NAME games_words_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/Words/WordsGridTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Words/WordsTest.cpp
    LIBS games)
