# The display object seen from two threads: each thread's drawing target, and the lock
# that keeps one thread's frame whole.
tovi_add_test(NAME display_thread_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DisplayThreadTest.cpp
    LIBS display)
