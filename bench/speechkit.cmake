# The speech kit: time from the end of speech to the result.
tovi_add_bench(NAME bench_speechkit
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/speechkit/RecognitionBench.cpp
    LIBS speechkit_core)
# The development corpus through the capture path: acceptance, refusal and latency.
tovi_add_bench(NAME bench_speechkit_corpus
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/speechkit/CorpusBench.cpp
    LIBS speechkit_core)
