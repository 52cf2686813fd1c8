# Sound mixing and MP3 decoding (platform/audio).
pkg_check_modules(BENCH_AUDIO_MPG123 REQUIRED IMPORTED_TARGET libmpg123)

tovi_add_bench(NAME bench_audio_mix
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio/MixBench.cpp
    LIBS platform_audio)
tovi_add_bench(NAME bench_audio_mp3
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio/Mp3Bench.cpp
    LIBS platform_audio PkgConfig::BENCH_AUDIO_MPG123)
