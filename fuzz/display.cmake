# Parsers of display/: the frame-sequence language of the content scripts and the
# ANIv10 animation file. Seeds live in fuzz/corpus/<framesequence|aniv10>/.
tovi_add_fuzzer(NAME fuzz_framesequence
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/display/FrameSequenceFuzz.cpp
    LIBS display)
tovi_add_fuzzer(NAME fuzz_aniv10
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/display/AniFuzz.cpp
    LIBS display)
# The typing field fed typed characters, keys and texts. Seeds live in fuzz/corpus/typing/.
tovi_add_fuzzer(NAME fuzz_typing
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/display/TypingFuzz.cpp
    LIBS display)
