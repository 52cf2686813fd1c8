# The spot-the-differences picture description read and a series' window searched in it, and
# the picture effects over any rectangle and spot.
tovi_add_fuzzer(NAME fuzz_spotthedifferences
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpotTheDifferencesFuzz.cpp
    LIBS games)
