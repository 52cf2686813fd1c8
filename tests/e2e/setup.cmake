# The installer in GTK under a virtual X server: a medium with the sample course installed
# with xdotool driving the wizard, a second start that runs the installed course, a
# cancelled run and a failing run that leave nothing behind.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
if(TARGET setup)
    set(course_medium ${CMAKE_BINARY_DIR}/setup-course-medium)
    add_executable(setup_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/SetupTest.cpp)
    target_link_libraries(setup_e2e_tests PRIVATE install_test_support GTest::gtest GTest::gtest_main)
    target_compile_definitions(setup_e2e_tests PRIVATE
        TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}"
        SETUP_MEDIUM="${CMAKE_BINARY_DIR}/setup-medium" SETUP_COURSE_MEDIUM="${course_medium}")
    get_property(medium_targets GLOBAL PROPERTY SETUP_MEDIUM_TARGETS)
    add_dependencies(setup_e2e_tests setup_medium aniwrite ${medium_targets})

    # The medium with the sample course's discs, made once the course is built.
    get_property(medium_command GLOBAL PROPERTY SETUP_MEDIUM_COMMAND)
    add_test(NAME setup_course_medium_build
        COMMAND ${medium_command} ${course_medium} --course ${CMAKE_BINARY_DIR}/sample-course)
    set_tests_properties(setup_course_medium_build PROPERTIES TIMEOUT 120
        FIXTURES_REQUIRED sample_course FIXTURES_SETUP setup_course_medium)

    if(XVFB)
        add_test(NAME setup_e2e_tests
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:setup_e2e_tests>)
    else()
        add_test(NAME setup_e2e_tests COMMAND setup_e2e_tests)
    endif()
    # The X, GTK and D-Bus client libraries keep allocations to the end of the process.
    set_tests_properties(setup_e2e_tests PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb
        FIXTURES_REQUIRED setup_course_medium ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
