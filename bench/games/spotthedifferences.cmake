# The dark picture's spot, its darkening and the game's layer, each against its reference.
tovi_add_bench(NAME spotthedifferences_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpotTheDifferencesBench.cpp LIBS games)
