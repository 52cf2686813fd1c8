# The program's start-up on the headless backends over the sample course, until the
# introduction's first full drawing is presented; against the speech kit's connection and
# the introduction's background decoded and presented, in the same run.
tovi_add_bench(NAME startup_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tovi/StartupBench.cpp LIBS tovi_entry)
