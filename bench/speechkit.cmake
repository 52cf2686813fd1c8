# The speech kit: time from the end of speech to the result.
tovi_add_bench(NAME bench_speechkit
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/speechkit/RecognitionBench.cpp
    LIBS speechkit_core)
