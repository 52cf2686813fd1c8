tovi_add_test(NAME display_medium_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MediumTest.cpp LIBS display)
