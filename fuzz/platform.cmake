# Parsers of platform/: the profile (ini) reader and writer.
tovi_add_fuzzer(NAME fuzz_profile
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/ProfileFuzz.cpp
    LIBS platform_win)
