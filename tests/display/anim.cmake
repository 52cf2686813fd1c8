# The frame-sequence language, the compressed stream, the ANIv10 file and the motion player.
tovi_add_test(NAME display_anim_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/FrameSequenceTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ZStreamTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AniEcrTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MotionPlayerTest.cpp
    LIBS display)
