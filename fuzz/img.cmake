# One target per decoder of the image library and one through AnyDecoder. Seeds and the
# inputs of crashes found once live in fuzz/corpus/<png|jpeg|bmp|gif|pcx|anydecoder>/.
foreach(name png jpeg bmp gif pcx anydecoder)
    tovi_add_fuzzer(NAME fuzz_${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/img/Fuzz.cpp LIBS img)
    target_compile_definitions(fuzz_${name} PRIVATE IMG_FUZZ_${name})
endforeach()
