# The colouring game's description reader with the choice of each round's picture.
tovi_add_fuzzer(NAME fuzz_colorme
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColorMeFuzz.cpp
    LIBS games)
