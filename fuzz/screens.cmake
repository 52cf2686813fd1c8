# What the navigation screens take from outside: each target has its own
# fuzz/screens/<name>.cmake.
file(GLOB SCREENS_FUZZ_PARTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/screens/*.cmake)
foreach(f ${SCREENS_FUZZ_PARTS})
    include(${f})
endforeach()
