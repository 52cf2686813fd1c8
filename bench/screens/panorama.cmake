# A step of the panorama's scroll across its seam, against memcpy of the screen.
tovi_add_bench(NAME panorama_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PanoramaBench.cpp LIBS screens)
