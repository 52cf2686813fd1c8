# The screen framework: a switch between two place screens through the navigator, against
# decoding the same pictures and one present.
tovi_add_bench(NAME screen_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/ScreenSwitchBench.cpp LIBS app)
