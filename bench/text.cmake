# Text: DrawText of a paragraph with word breaks, blended and one-bit, and its measuring,
# against FreeType rendering the same characters itself and memcpy of the paragraph's area.
find_package(Freetype REQUIRED)
tovi_add_bench(NAME text_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text/TextBench.cpp LIBS platform_gdi Freetype::Freetype)
