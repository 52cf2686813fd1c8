# The magic spell game's voice chain against one high-pass pass over its samples.
tovi_add_bench(NAME magicspell_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/MagicSpellBench.cpp LIBS games)
