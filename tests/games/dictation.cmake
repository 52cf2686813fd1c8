# The dictation: its reader, answers and choice of dictation, and rounds on the headless
# desktop.
tovi_add_test(NAME games_dictation_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Dictation/DictationTest.cpp
    LIBS games)
