# The dance game's description file with the rounds drawn from it.
tovi_add_fuzzer(NAME fuzz_dance_description SOURCES ${CMAKE_CURRENT_LIST_DIR}/Dance/DanceFuzz.cpp LIBS games)
