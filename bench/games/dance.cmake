# A Dance frame of a 1024 x 768 move on an 800 x 600 screen against one full-screen scale.
tovi_add_bench(NAME dance_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DanceBench.cpp LIBS games)
