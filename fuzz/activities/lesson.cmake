# The lesson screen's inputs: a video's script, and a recorded voice as the studio draws it.
tovi_add_fuzzer(NAME fuzz_lesson_script
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LessonScriptFuzz.cpp
    LIBS activities)
tovi_add_fuzzer(NAME fuzz_recorded_voice
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecordedVoiceFuzz.cpp
    LIBS activities)
