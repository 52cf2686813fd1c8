# Parsers of the common classes.
tovi_add_fuzzer(NAME fuzz_inifile
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Communs/IniFileFuzz.cpp
    LIBS Communs)
