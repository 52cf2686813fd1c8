# The market on tovi under Xvfb, on a copy of the sample course: a purchase then the
# countdown's payment in the City's circus and in the World's forest, each its own test.
find_program(XVFB Xvfb)
find_package(GTest REQUIRED)
add_executable(market_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/MarketTest.cpp)
target_link_libraries(market_e2e_tests PRIVATE content GTest::gtest GTest::gtest_main)
target_compile_definitions(market_e2e_tests PRIVATE
    TOVI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(market_e2e_tests tovi aniwrite dtdwrite speechkit trace kvd)
foreach(case TimeUp:APurchaseThenTheCountdownPaysTheRestAndEndsOnTheLowestScore
             World:InTheWorldAPurchaseThenTheCountdownPaysTheRest)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 name)
    list(GET parts 1 row)
    if(XVFB)
        add_test(NAME market_e2e.${name}
            COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:market_e2e_tests>
                --gtest_filter=MarketRun.${row})
    else()
        add_test(NAME market_e2e.${name} COMMAND market_e2e_tests --gtest_filter=MarketRun.${row})
    endif()
    set_tests_properties(market_e2e.${name} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED sample_course
        PROCESSORS 2 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
