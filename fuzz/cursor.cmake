# The cursor files of platform/ui: ".cur" and animated ".ani". Seeds live in
# fuzz/corpus/cursor/.
tovi_add_fuzzer(NAME fuzz_cursor
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cursor/CursorFuzz.cpp
    LIBS platform_ui)
