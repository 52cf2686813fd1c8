# The picture-and-text game in tovi under Xvfb, on a copy of the sample course (the
# sample_course fixture builds it once): a City round in the circus and a World round in
# the forest, each its own test.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(games_imagetext_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/ImageTextTest.cpp)
target_link_libraries(games_imagetext_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(games_imagetext_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(games_imagetext_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)
foreach(case city:EachPicturePairedWithItsLabelEndsOnTheGaugeAndInTheProgress
             world:TheWorldsMachineTakesEachPictureToItsSentence)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 name)
    list(GET parts 1 row)
    if(XVFB)
        add_test(NAME games_imagetext_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:games_imagetext_e2e_tests>
                --gtest_filter=ImageTextRun.${row})
    else()
        add_test(NAME games_imagetext_e2e.${name} COMMAND games_imagetext_e2e_tests --gtest_filter=ImageTextRun.${row})
    endif()
    set_tests_properties(games_imagetext_e2e.${name} PROPERTIES TIMEOUT 400 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
