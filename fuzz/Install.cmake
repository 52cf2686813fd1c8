# Parsers of the installer: the set-up description with its file sets, the language
# modules' string blocks, the product-name texts, the wildcard matcher and the uninstall log.
tovi_add_fuzzer(NAME fuzz_setup_inf
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Install/SetupInfFuzz.cpp
    LIBS Install)
tovi_add_fuzzer(NAME fuzz_language_module
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Install/LanguageModuleFuzz.cpp
    LIBS Install)
tovi_add_fuzzer(NAME fuzz_product_text
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Install/ProductTextFuzz.cpp
    LIBS Install)
tovi_add_fuzzer(NAME fuzz_match_wildcard
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Install/WildcardFuzz.cpp
    LIBS Install)
tovi_add_fuzzer(NAME fuzz_uninstall_log
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Install/UninstallLogFuzz.cpp
    LIBS Install)
