# The screen description file, loaded by a screen of any kind, drawn, clicked and
# unloaded. Seeds live in fuzz/corpus/screen/: a kind byte, then the file.
tovi_add_fuzzer(NAME fuzz_screen
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/ScreenFuzz.cpp
    LIBS app)
