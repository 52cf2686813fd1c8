# The market: its rules without a screen, and rounds on the headless desktop.
tovi_add_test(NAME games_market_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/Market/MarketRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Market/MarketTest.cpp
    LIBS games)
