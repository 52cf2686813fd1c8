# The odd-one-out description's groups.
tovi_add_fuzzer(NAME fuzz_oddoneout
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/OddOneOutFuzz.cpp
    LIBS games)
