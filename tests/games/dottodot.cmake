# The dot-to-dot game: its picture file, its round rules and its screen.
tovi_add_test(NAME games_dottodot_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/DotToDot/DotToDotDataTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DotToDot/DotToDotRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DotToDot/DotToDotTest.cpp
    LIBS games)
