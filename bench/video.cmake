# The video player (platform/video): decoding 640 x 480 MPEG-1 against real time, through
# the whole player and as bare FFmpeg calls on the same file.
pkg_check_modules(BENCH_VIDEO_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)

tovi_add_bench(NAME bench_video_decode
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/video/VideoDecodeBench.cpp
    LIBS platform_video platform_audio platform_ui PkgConfig::BENCH_VIDEO_FFMPEG)
