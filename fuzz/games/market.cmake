# The market's description file: the groups of each place and the shelves drawn from them.
tovi_add_fuzzer(NAME fuzz_market_description SOURCES ${CMAKE_CURRENT_LIST_DIR}/Market/MarketFuzz.cpp LIBS games)
