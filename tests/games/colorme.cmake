# The colouring game: its reader and rules, and pictures played on the headless desktop.
tovi_add_test(NAME games_colorme_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColorMe/ColorMeTest.cpp
    LIBS games)
