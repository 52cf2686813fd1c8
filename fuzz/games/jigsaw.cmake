# The jigsaw's description reader with the window search over the pieces it gives.
tovi_add_fuzzer(NAME fuzz_jigsaw
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Jigsaw/JigsawFuzz.cpp
    LIBS games)
