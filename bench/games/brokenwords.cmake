# A BrokenWords wagon step against the full screen composed and presented.
tovi_add_bench(NAME brokenwords_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/BrokenWordsBench.cpp LIBS games)
