# The lesson screen on the headless desktop, with the small videos the platform's video
# tests make.
tovi_add_test(NAME activities_lesson_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LessonTest.cpp
    LIBS activities)
get_property(LESSON_VIDEO_FIXTURES GLOBAL PROPERTY TOVI_VIDEO_FIXTURES_DIR)
target_compile_definitions(activities_lesson_tests PRIVATE VIDEO_FIXTURES="${LESSON_VIDEO_FIXTURES}")
add_dependencies(activities_lesson_tests video_test_fixtures)
