# The jigsaw in tovi under Xvfb, on a copy of the sample course: a City round played by
# mouse from the circus to the gauge and the child's progress, and the World's board.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(jigsaw_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/JigsawTest.cpp)
target_link_libraries(jigsaw_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(jigsaw_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(jigsaw_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)

foreach(case city:EveryPieceTakenToItsHoleEndsOnTheGauge world:TheWorldsRoundCutsEightHoles)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 name)
    list(GET parts 1 row)
    if(XVFB)
        add_test(NAME jigsaw_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:jigsaw_e2e_tests>
                --gtest_filter=JigsawRun.${row})
    else()
        add_test(NAME jigsaw_e2e.${name} COMMAND jigsaw_e2e_tests --gtest_filter=JigsawRun.${row})
    endif()
    set_tests_properties(jigsaw_e2e.${name} PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
