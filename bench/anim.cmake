# The ANIv10 reader: stepping a mascot-sized animation and jumping across it (every change
# on the way is drawn again), against memcpy of the same picture bytes.
tovi_add_bench(NAME anim_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/anim/AniBench.cpp LIBS display)
