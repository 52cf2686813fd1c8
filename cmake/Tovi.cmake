# Helpers shared by every folder's CMakeLists.txt.

# tovi_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program; each of its tests becomes one CTest test.
function(tovi_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${T_NAME} PRIVATE
        TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
    include(GoogleTest)
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
endfunction()

# tovi_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target; CI runs each for a bounded time (see scripts/test.sh).
function(tovi_add_fuzzer)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY TOVI_FUZZERS ${F_NAME})
endfunction()

# tovi_add_bench(NAME <name> SOURCES <files...> LIBS <targets...>)
function(tovi_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${B_NAME} PRIVATE
        TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()
