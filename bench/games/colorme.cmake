# A ColorMe round's preparation against one decode of its picture.
tovi_add_bench(NAME colorme_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColorMeBench.cpp LIBS games)
