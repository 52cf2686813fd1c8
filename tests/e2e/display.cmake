# The display engine in the real SDL window under Xvfb: a picture, a colour-keyed sprite
# and a line of text are drawn, presented, and read back from the X server.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(display_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/DisplayTest.cpp)
target_link_libraries(display_e2e_tests PRIVATE display GTest::gtest GTest::gtest_main)
if(XVFB)
    add_test(NAME display_e2e_tests
        COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:display_e2e_tests>)
else()
    add_test(NAME display_e2e_tests COMMAND display_e2e_tests)
endif()
# The X, GL and D-Bus client libraries keep allocations to the end of the process.
set_tests_properties(display_e2e_tests PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
