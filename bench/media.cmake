# Sounds of the media folder: MP3 decoding through CSound, mixing through the channels.
pkg_check_modules(BENCH_MEDIA_MPG123 REQUIRED IMPORTED_TARGET libmpg123)

tovi_add_bench(NAME bench_media_sound
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media/SoundBench.cpp
    LIBS media PkgConfig::BENCH_MEDIA_MPG123)
