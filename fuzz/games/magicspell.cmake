# The magic spell game's description file with the groups its rounds draw, and its voice
# chain on arbitrary samples.
foreach(name magicspell_description magicspell_voice)
    tovi_add_fuzzer(NAME fuzz_${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/MagicSpell/MagicSpellFuzz.cpp LIBS games)
    string(TOUPPER ${name} upper)
    target_compile_definitions(fuzz_${name} PRIVATE FUZZ_${upper})
endforeach()
