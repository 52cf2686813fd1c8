# The dictation's description reader with the choice of each round's dictation.
tovi_add_fuzzer(NAME fuzz_dictation
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DictationFuzz.cpp
    LIBS games)
