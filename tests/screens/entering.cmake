# The introduction, identification, home and quit screens on the headless desktop, with
# the small videos the platform's video tests make.
tovi_add_test(NAME screens_entering_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ExitTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HomeTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/IdentificationTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/IntroductionTest.cpp
    LIBS screens)
get_property(ENTERING_VIDEO_FIXTURES GLOBAL PROPERTY TOVI_VIDEO_FIXTURES_DIR)
target_compile_definitions(screens_entering_tests PRIVATE VIDEO_FIXTURES="${ENTERING_VIDEO_FIXTURES}")
add_dependencies(screens_entering_tests video_test_fixtures)
