# The mascot: the manager's choices and file names, and the player of its animations on
# the headless display.
tovi_add_test(NAME content_mascot_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/MascotManagerTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MascotTest.cpp
    LIBS content)
