# The odd-one-out game: its description's groups and its screen on the headless desktop.
tovi_add_test(NAME games_oddoneout_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/OddOneOut/OddOneOutTest.cpp
    LIBS games)
