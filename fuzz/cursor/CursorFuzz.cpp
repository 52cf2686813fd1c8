// The cursor-file reader: ".cur" pictures and animated ".ani" files from the content
// folders. Whatever the bytes, it either refuses them or gives frames whose pixels and
// hot spots lie inside their pictures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ui/CursorData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ui::CursorPicture> frames;
    if (!ui::ParseCursorFile(data, size, frames)) {
        if (!frames.empty())
            std::abort();
        return 0;
    }
    if (frames.empty())
        std::abort();
    for (const ui::CursorPicture& f : frames) {
        if (f.width <= 0 || f.height <= 0 || f.pixels.size() != size_t(f.width) * size_t(f.height) * 4)
            std::abort();
        if (f.hotX < 0 || f.hotX >= f.width || f.hotY < 0 || f.hotY >= f.height)
            std::abort();
        // Frames of an animation are each shown for some time.
        if (frames.size() > 1 && f.jiffies == 0)
            std::abort();
    }
    return 0;
}
