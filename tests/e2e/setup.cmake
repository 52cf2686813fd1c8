# The installer in GTK under a virtual X server: the sample medium installed with xdotool
# driving the wizard, a second start that runs the installed course, a cancelled run and a
# failing run that leave nothing behind.
find_program(XVFB_RUN xvfb-run)
find_package(GTest REQUIRED)
if(TARGET setup)
    add_executable(setup_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/SetupTest.cpp)
    target_link_libraries(setup_e2e_tests PRIVATE install_test_support GTest::gtest GTest::gtest_main)
    target_compile_definitions(setup_e2e_tests PRIVATE
        TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}"
        SETUP_MEDIUM="${CMAKE_BINARY_DIR}/setup-medium" SETUP_STANDIN="$<TARGET_FILE:setup-standin>")
    add_dependencies(setup_e2e_tests setup_medium)
    if(XVFB_RUN)
        add_test(NAME setup_e2e_tests
            COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:setup_e2e_tests>)
    else()
        add_test(NAME setup_e2e_tests COMMAND setup_e2e_tests)
    endif()
    # The X, GTK and D-Bus client libraries keep allocations to the end of the process.
    set_tests_properties(setup_e2e_tests PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
