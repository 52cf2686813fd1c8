# Parsers of platform/: the profile (ini) reader and writer.
tovi_add_fuzzer(NAME fuzz_profile
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/ProfileFuzz.cpp
    LIBS platform_win)
# The resource-file reader: directory, strings, bitmaps, icons.
tovi_add_fuzzer(NAME fuzz_resource_file
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/ResourceFuzz.cpp
    LIBS platform_dialogs)
