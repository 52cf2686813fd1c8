# The word search's description file, and English names from outside through its word
# filter and its grid.
tovi_add_fuzzer(NAME fuzz_words
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Words/WordsFuzz.cpp
    LIBS games)
