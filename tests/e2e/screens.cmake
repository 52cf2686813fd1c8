# The screen framework on the real backend: tovi_screens over a copy of the sample course,
# driven with xdotool and read back from the X server. Each group of cases runs under an
# X server of its own, so the groups run side by side.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(tovi_screens ${CMAKE_CURRENT_LIST_DIR}/ScreenProgram.cpp)
target_link_libraries(tovi_screens PRIVATE app)
add_executable(screens_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/ScreensTest.cpp)
target_link_libraries(screens_e2e_tests PRIVATE GTest::gtest GTest::gtest_main)
target_include_directories(screens_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(screens_e2e_tests PRIVATE
    TOVI_SCREENS_PROGRAM="$<TARGET_FILE:tovi_screens>"
    TOVI_SAMPLE_COURSE="${CMAKE_BINARY_DIR}/sample-course")
add_dependencies(screens_e2e_tests tovi_screens)

# The course is built once for every test that reads it.
add_test(NAME sample_course_build
    COMMAND ${CMAKE_SOURCE_DIR}/tools/sample-course/build.sh ${CMAKE_BINARY_DIR}/sample-course)
set_tests_properties(sample_course_build PROPERTIES FIXTURES_SETUP sample_course TIMEOUT 900)

foreach(group
        HomeDrawsInFullAndItsMenuOpensAndLeadsToAPlace
        AWordZoneShowsItsCardThenClears
        TypedLettersAppearInTheField
        TheDiscPromptComesForTheLessonAndGoesWithTheDisc
        AtAnotherDisplaySizeEverythingScalesAndNothingIsBlack)
    # The case is chosen through the environment: a command line with a test filter
    # would read as one case of a discovered test program.
    if(XVFB)
        add_test(NAME screens_e2e.${group}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:screens_e2e_tests>)
    else()
        add_test(NAME screens_e2e.${group} COMMAND screens_e2e_tests)
    endif()
    set_tests_properties(screens_e2e.${group} PROPERTIES TIMEOUT 180 FIXTURES_REQUIRED sample_course
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;GTEST_FILTER=ScreensEndToEnd.${group}")
endforeach()
