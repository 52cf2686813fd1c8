# The spot-the-differences game: its picture description and window search, the picture
# effects and the screen.
tovi_add_test(NAME games_spotthedifferences_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/SpotTheDifferences/SpotRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SpotTheDifferences/PictureEffectsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SpotTheDifferences/SpotTheDifferencesTest.cpp
    LIBS games)
