# The dot-to-dot picture file with the round built from it, the game's description file with
# its label runs, and the metafile import of the authoring tools.
foreach(name dottodot_file dottodot_description dottodot_metafile)
    tovi_add_fuzzer(NAME fuzz_${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/DotToDot/DotToDotFuzz.cpp LIBS games)
    string(TOUPPER ${name} upper)
    target_compile_definitions(fuzz_${name} PRIVATE FUZZ_${upper})
endforeach()
