# The colouring game in tovi on a copy of the sample course under Xvfb: a bedroom and a
# circus picture painted pot by pot at the first game level, a bedroom picture painted by
# the colours' names at the third, then the gauge and the child's progress.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(colorme_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/ColorMeTest.cpp)
target_include_directories(colorme_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_include_directories(colorme_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(colorme_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(colorme_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(colorme_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)

foreach(row
        ToviRun.ColorMeFirstLevelPaintsEveryZoneInItsColour
        ToviRun.ColorMeThirdLevelAsksForEachZonesColour
        ToviRun.ColorMeInTheCityCarriesEachPotToItsZones)
    string(REPLACE "ToviRun.ColorMe" "" name ${row})
    if(XVFB)
        add_test(NAME colorme_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:colorme_e2e_tests> --gtest_filter=${row})
    else()
        add_test(NAME colorme_e2e.${name} COMMAND colorme_e2e_tests --gtest_filter=${row})
    endif()
    set_tests_properties(colorme_e2e.${name} PROPERTIES TIMEOUT 240 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
