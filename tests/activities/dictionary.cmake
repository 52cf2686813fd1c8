# The dictionary index and the picture dictionary on the headless desktop.
tovi_add_test(NAME activities_dictionary_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DictionaryTest.cpp
    LIBS activities)
