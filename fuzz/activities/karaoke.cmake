# The karaoke's song description: the song section and the sentence file.
tovi_add_fuzzer(NAME fuzz_karaoke_song
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/KaraokeSongFuzz.cpp
    LIBS activities)
