// The reference of the JPEG decoding benchmark: libjpeg alone, RGB scan lines into rows
// of the image's stride. (Its own file: the library's types and the Windows-shaped ones
// do not mix.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

const std::vector<unsigned char>& Jpeg();

namespace {

void JpegLibraryAlone(benchmark::State& state)
{
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr error;
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, Jpeg().data(), static_cast<unsigned long>(Jpeg().size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        size_t stride = (cinfo.output_width * 3 + 3) / 4 * 4;
        std::vector<unsigned char> pixels(stride * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + cinfo.output_scanline * stride;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(JpegLibraryAlone)->Unit(benchmark::kMillisecond);

}  // namespace
