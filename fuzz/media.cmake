# Parsers of outside input in the media folder: sound files, MPEG frame headers and the
# mixer snapshot file.
tovi_add_fuzzer(NAME fuzz_mp3_header
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media/Mp3HeaderFuzz.cpp
    LIBS media)
tovi_add_fuzzer(NAME fuzz_sound_file
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media/SoundFileFuzz.cpp
    LIBS media)
tovi_add_fuzzer(NAME fuzz_mixer_snapshot
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media/MixerSnapshotFuzz.cpp
    LIBS media)
