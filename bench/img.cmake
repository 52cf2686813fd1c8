# Image library benchmarks: decoding against the bare libraries, scaling, blits against
# memcpy, nearest-colour lookups. The pictures are made by PIL when the benchmark is built.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_program(TOVI_PYTHON3 NAMES python3 PATHS /usr/bin /bin NO_DEFAULT_PATH)
find_program(TOVI_PYTHON3 NAMES python3)
set(IMG_BENCH_PICTURES ${CMAKE_CURRENT_BINARY_DIR}/img-pictures)
add_custom_command(
    OUTPUT ${IMG_BENCH_PICTURES}/picture.png ${IMG_BENCH_PICTURES}/picture.jpg
    COMMAND ${TOVI_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/img/make_pictures.py ${IMG_BENCH_PICTURES}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/img/make_pictures.py
    COMMENT "Writing the benchmark pictures")
add_custom_target(img_bench_pictures DEPENDS ${IMG_BENCH_PICTURES}/picture.png ${IMG_BENCH_PICTURES}/picture.jpg)

tovi_add_bench(NAME img_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/img/ImgBench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/img/JpegAlone.cpp
    LIBS img PNG::PNG JPEG::JPEG)
target_compile_definitions(img_bench PRIVATE IMG_BENCH_PICTURES="${IMG_BENCH_PICTURES}")
add_dependencies(img_bench img_bench_pictures)
