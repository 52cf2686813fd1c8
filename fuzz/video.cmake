# The video player over any bytes as an MPEG or AVI file: opened, paused, run for a few
# frames with sound, sought and closed.
tovi_add_fuzzer(NAME fuzz_video
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/video/VideoFileFuzz.cpp
    LIBS platform_video platform_audio platform_ui)

# Any bytes as a sound file pulled through the multimedia stream of streamed sounds.
tovi_add_fuzzer(NAME fuzz_audio_stream
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/video/AudioStreamFuzz.cpp
    LIBS platform_video)
