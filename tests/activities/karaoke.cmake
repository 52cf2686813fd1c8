# The karaoke: its song description, the muting between sentences, and the screen on the
# headless desktop with the headless microphone and a recognizer of the tests.
tovi_add_test(NAME activities_karaoke_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/KaraokeSongTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/KaraokeTest.cpp
    LIBS activities)
