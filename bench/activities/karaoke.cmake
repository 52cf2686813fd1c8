# The end of a karaoke recording (muting, scoring 12 sentences of a 60-s song, two writes)
# against the bare speech kit on the same sentences; goal: at most 1.3 times as long.
find_package(GTest REQUIRED)
tovi_add_bench(NAME bench_activities_karaoke
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/activities/KaraokeBench.cpp
    LIBS activities GTest::gtest)
add_dependencies(bench_activities_karaoke speechkit)
