# The picture-and-text game's description file with the rounds drawn from its boards.
tovi_add_fuzzer(NAME fuzz_imagetext_description
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageTextFuzz.cpp
    LIBS games)
