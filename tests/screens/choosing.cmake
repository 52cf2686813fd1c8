# The exercise menu with its ball throw, the score gauge and the summary, on the headless
# desktop. The ball throw's tests also run under ThreadSanitizer (see the README).
tovi_add_test(NAME screens_exercise_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/BallThrowTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ExerciseMenuTest.cpp
    LIBS screens)
tovi_add_test(NAME screens_jauge_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/JaugeTest.cpp
    LIBS screens)
tovi_add_test(NAME screens_summary_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SummaryTest.cpp
    LIBS screens)
