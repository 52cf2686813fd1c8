# The report tool's tree built from a 20,000-line report, against the configuration-file
# class loading it and finding each key once.
tovi_add_bench(NAME report_tree_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report/BuildFromTextBench.cpp
    LIBS report)
