# The speech kit's readers of outside input: its database file, its ini file, and the
# words and transcriptions that come from the course's content.
tovi_add_fuzzer(NAME fuzz_speechkit
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/speechkit/KitFilesFuzz.cpp
    LIBS speechkit_core)
