# The magic spell game: its speech chain and layout rules, and its screen.
tovi_add_test(NAME games_magicspell_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/MagicSpell/MagicSpellVoiceTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MagicSpell/MagicSpellTest.cpp
    LIBS games)
