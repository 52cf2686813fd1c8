# The dance in tovi under Xvfb, on a copy of the sample course: the teacher's series read
# from the pressed buttons and clicked back, to the gauge and the child's progress.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(dance_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/DanceTest.cpp)
target_include_directories(dance_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dance_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(dance_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(dance_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)
if(XVFB)
    add_test(NAME dance_e2e COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:dance_e2e_tests>)
else()
    add_test(NAME dance_e2e COMMAND dance_e2e_tests)
endif()
set_tests_properties(dance_e2e PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED sample_course
    PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
