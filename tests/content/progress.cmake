# Tables, vocabulary, progress and its file, lesson scripts.
tovi_add_test(NAME content_progress_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ChildProfileTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TablesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HistoryTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HistoryFileTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VocabularyTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LessonTest.cpp
    LIBS content)
