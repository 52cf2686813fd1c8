// Decodes the input with one decoder (or every one, through AnyDecoder), then uses the
// picture as the program does: blits it into a screen-sized image, scales it and draws it.
// Anything but a picture or Img::Exception is a failure.
#include <cstddef>
#include <cstdint>

#include "img/Img.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFF0)
        return 0;
    MemoryInputStream stream(data, LONG(size));
    ImgBitmap image;
    try {
#if defined(IMG_FUZZ_png)
        PngDecoder().Read(&image, &stream, nullptr);
#elif defined(IMG_FUZZ_jpeg)
        JpegDecoder().Read(&image, &stream, nullptr);
#elif defined(IMG_FUZZ_bmp)
        BmpDecoder().Read(&image, &stream, nullptr);
#elif defined(IMG_FUZZ_gif)
        GifDecoder().Read(&image, &stream, nullptr);
#elif defined(IMG_FUZZ_pcx)
        PcxDecoder().Read(&image, &stream, nullptr);
#else
        ImgFileInfo info;
        AnyDecoder().ReadAny(&image, &stream, &info);
#endif
    } catch (Img::Exception&) {
        return 0;
    }
    ImgBitmap screen(64, 48, 32, TRUE);
    RECT all = {0, 0, image.GetWidth(), image.GetHeight()};
    POINT origin = {-1, -1};
    screen.Blit(&origin, &image, &all);
    if (image.GetWidth() <= 2048 && image.GetHeight() <= 2048) {
        ImgBitmap small(17, 9, image.GetBitsPerPixel(), FALSE);
        RECT to = {0, 0, 17, 9};
        small.Scale(&to, &image, &all, 1);
        small.Scale(&to, &image, &all, 2);
    }
    image.Draw(screen.GetMemoryDC()->m_hDC, 3, 2);
    return 0;
}
