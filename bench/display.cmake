# The display engine: a full-screen compose (background, 20 colour-keyed pictures, a line
# of text) and its presentation, against memcpy of the same bytes.
tovi_add_bench(NAME display_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/display/DisplayBench.cpp LIBS display)
