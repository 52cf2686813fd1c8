# The report tool in GTK under a virtual X server: the tree, the views, a collection, Save
# through the file chooser, Print, Send to aiosmtpd, a second copy, an archive.
find_program(XVFB Xvfb)
find_program(TOVI_PYTHON3 NAMES python3 PATHS /usr/bin /bin NO_DEFAULT_PATH)
find_program(TOVI_PYTHON3 NAMES python3)
find_package(GTest REQUIRED)
if(TARGET zelk AND TARGET report_fixtures)
    add_executable(zelk_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/ZelkTest.cpp ${CMAKE_SOURCE_DIR}/tests/support/SmtpSink.cpp)
    target_link_libraries(zelk_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
    target_compile_definitions(zelk_e2e_tests PRIVATE
        TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}"
        TOVI_PYTHON3="${TOVI_PYTHON3}" REPORT_FIXTURES="${CMAKE_BINARY_DIR}/tests/report/fixtures")
    add_dependencies(zelk_e2e_tests zelk report_fixtures)
    if(XVFB)
        add_test(NAME zelk_e2e_tests
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:zelk_e2e_tests>)
    else()
        add_test(NAME zelk_e2e_tests COMMAND zelk_e2e_tests)
    endif()
    # The X, GTK and D-Bus client libraries keep allocations to the end of the process.
    set_tests_properties(zelk_e2e_tests PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
