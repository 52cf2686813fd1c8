# The program's fonts and the text object, on memory DCs and on the headless display.
tovi_add_test(NAME display_text_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextTest.cpp LIBS display)
