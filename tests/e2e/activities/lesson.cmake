# The lesson screen in the program tovi under Xvfb, on a copy of the sample course built by
# the sample_course fixture.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(lesson_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/LessonRun.cpp)
target_link_libraries(lesson_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(lesson_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(lesson_e2e_tests tovi aniwrite speechkit trace kvd)
foreach(case PlaceToLessonPlayTelevisionAndADialogue PlaceToTheDictionaryIndexAFamilysPageAndBack)
    if(XVFB)
        add_test(NAME lesson_e2e.${case}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:lesson_e2e_tests>
                --gtest_filter=LessonRun.${case}*)
    else()
        add_test(NAME lesson_e2e.${case} COMMAND lesson_e2e_tests --gtest_filter=LessonRun.${case}*)
    endif()
    set_tests_properties(lesson_e2e.${case} PROPERTIES TIMEOUT 300
        FIXTURES_REQUIRED sample_course PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
