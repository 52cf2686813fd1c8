# BrokenWords: its description reader, the wagon rules on a synthetic track and the screen
# on the headless desktop.
tovi_add_test(NAME games_brokenwords_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/BrokenWords/BrokenWordsDescriptionTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BrokenWords/BrokenWordsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BrokenWords/WagonTrackTest.cpp
    LIBS games)
