# Frame animations and the program's cursors, on the headless desktop.
tovi_add_test(NAME display_animation_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/AnimationTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CursorTest.cpp
    LIBS display)
