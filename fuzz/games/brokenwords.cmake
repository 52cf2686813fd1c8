# The BrokenWords description file with the wagons driven over the track it gives.
tovi_add_fuzzer(NAME fuzz_brokenwords_description
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BrokenWordsDescriptionFuzz.cpp
    LIBS games)
