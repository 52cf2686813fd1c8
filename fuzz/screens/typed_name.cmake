# The typed name: its acceptance and the files named after the child.
tovi_add_fuzzer(NAME fuzz_typed_name
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TypedNameFuzz.cpp
    LIBS screens)
