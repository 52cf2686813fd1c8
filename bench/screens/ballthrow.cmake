# One frame of the ball throw's worker, against memcpy of the screen.
tovi_add_bench(NAME ballthrow_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/BallThrowBench.cpp LIBS screens)
