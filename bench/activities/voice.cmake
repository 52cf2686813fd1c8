# The studios' voice display against the decode of the same line.
tovi_add_bench(NAME bench_activities_voice
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/VoiceBench.cpp
    LIBS activities)
