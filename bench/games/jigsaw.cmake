# The jigsaw's window search with the window scaled, against the scale alone; a World
# round's whole build against the scale of its window, and a piece drawn into its hole
# against a copy of the hole's rectangle.
tovi_add_bench(NAME jigsaw_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/JigsawBench.cpp LIBS games)
tovi_add_bench(NAME jigsaw_round_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/JigsawRoundBench.cpp LIBS games)
