# The frame the games share (countdown, sub-level, report, spoken answers) and the draw
# without repeats.
tovi_add_test(NAME games_frame_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/GameScreenTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RandomDrawTest.cpp
    LIBS games)
