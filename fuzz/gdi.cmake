# Font files given to AddFontResource (TrueType files and ".fot" resource files), then
# realised and drawn. Seeds live in fuzz/corpus/fontfile/ (seed.ttf from
# fuzz/gdi/make_seed_font.py).
find_package(Freetype REQUIRED)
tovi_add_fuzzer(NAME fuzz_fontfile
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gdi/FontFuzz.cpp
    LIBS platform_gdi Freetype::Freetype)
