# The installer's copy engine: a copy of 200 files (100 MB) against a plain CopyFileA loop
# over the same files, and the scan of 10,000 files against a bare directory walk.
tovi_add_bench(NAME install_copy_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Install/CopyBench.cpp
    LIBS Install)
