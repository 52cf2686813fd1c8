# The dot-to-dot game in tovi on a copy of the sample course under Xvfb: a picture joined
# dot by dot from the bedroom after three earlier plays, one distractor clicked, then the
# gauge.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(dottodot_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/DotToDotTest.cpp)
target_include_directories(dottodot_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_include_directories(dottodot_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dottodot_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(dottodot_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(dottodot_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)

set(row ToviRun.DotToDotJoinedDotByDotEndsOnTheGauge)
if(XVFB)
    add_test(NAME dottodot_e2e.JoinedDotByDot
        COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:dottodot_e2e_tests> --gtest_filter=${row})
else()
    add_test(NAME dottodot_e2e.JoinedDotByDot COMMAND dottodot_e2e_tests --gtest_filter=${row})
endif()
set_tests_properties(dottodot_e2e.JoinedDotByDot PROPERTIES TIMEOUT 240 FIXTURES_REQUIRED sample_course
    PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
