# The navigation screens' benchmarks: each has its own bench/screens/<name>.cmake.
file(GLOB SCREENS_BENCH_PARTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/screens/*.cmake)
foreach(f ${SCREENS_BENCH_PARTS})
    include(${f})
endforeach()
