# Parsers of content/: the child's progress file.
tovi_add_fuzzer(NAME fuzz_history
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/content/HistoryFuzz.cpp
    LIBS content)
