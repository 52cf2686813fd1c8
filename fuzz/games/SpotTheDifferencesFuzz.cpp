// The input is a picture description (".std"), its last five bytes also a spot's size,
// depth and place. The objects read must be at most 99 with plain names; a window searched for a
// series over them must end, and when it finds one hold the first objects wholly inside it
// with one new; the blend of a spot of that size anywhere must stay within the surfaces.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <memory>

#include "fuzz/FuzzInput.h"
#include "display/DirectDraw.h"
#include "games/PictureEffects.h"
#include "games/SpotTheDifferences/SpotRules.h"
#include "img/Bitmap.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Path.h"

namespace {

using fuzzinput::Check;

bool Inside(CRect view, CPoint p)
{
    return p.x >= view.left && p.x < view.right && p.y >= view.top && p.y < view.bottom;
}

// Three small surfaces of a headless display.
struct Surfaces {
    CWnd screen;
    CDirectDraw* display = nullptr;
    std::unique_ptr<CDirectDrawSurface> dark, bright, out;

    Surfaces()
    {
        DESKTOPSETTINGS settings{64, 48, 0, 0, FALSE, TRUE, nullptr};
        Check(DesktopInit(&settings) != FALSE);
        screen.CreateEx(0, nullptr, "screen", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr);
        display = new CDirectDraw;
        int w = 0, h = 0, depth = 0;
        Check(CDirectDraw::Connect(screen.m_hWnd, &w, &h, &depth) != FALSE);
        const DWORD caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        dark = std::make_unique<CDirectDrawSurface>(40, 30, caps, flags);
        bright = std::make_unique<CDirectDrawSurface>(40, 30, caps, flags);
        out = std::make_unique<CDirectDrawSurface>(37, 33, caps, flags);
    }
};

// A spot of any size and depth blended and a darkening run at any place.
void EffectsAnywhere(const uint8_t* tail)
{
    static Surfaces s;
    const int width = 1 + tail[0] % 50, height = 1 + tail[1] % 50;
    ImgBitmap spot(width, height, tail[2] % 2 ? 32 : 24, FALSE);
    const CAlphaMask mask(spot);
    Check(mask.IsEmpty() == (spot.GetBitsPerPixel() != 32));
    const CRect rect(CPoint(int(int8_t(tail[3])) / 2, int(int8_t(tail[4])) / 2), CSize(width, height));
    BlendThroughMask(s.dark.get(), s.bright.get(), s.out.get(), rect, mask);
    ApplyColorTable(s.out.get(), rect, CBrightnessTable(tail[0]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "input.std");
    const std::vector<SpotObject> objects = ReadSpotObjects(WinPathFromHost(input).c_str());
    Check(objects.size() <= 99);
    std::vector<CRect> rects;
    for (const SpotObject& o : objects) {
        Check(o.name.Find("..") < 0 && o.name.Find('\\') < 0 && o.name.Find('/') < 0);
        rects.push_back(o.rect);
    }
    const CRect bounds(0, 0, 600, 800);
    std::srand(unsigned(size));
    for (int count : {3, 4}) {
        CRect view(0, 0, 150, 220);
        std::vector<int> chosen;
        const std::vector<int> previous = {0, 1, 2};
        const int n = rects.empty() ? ChooseSpotView(bounds, &view, rects, count, 0, previous, &chosen)
                                    : ChooseSpotView(bounds, &view, rects, count, int(size % rects.size()), previous,
                                                     &chosen);
        Check(n == 0 || n == count);
        if (n == 0)
            continue;
        Check(int(chosen.size()) == count);
        Check(view.left >= 0 && view.top >= 0 && view.right <= 600 && view.bottom <= 800);
        for (int i : chosen)
            Check(Inside(view, rects[size_t(i)].TopLeft()) && Inside(view, rects[size_t(i)].BottomRight()));
    }
    if (size >= 5)
        EffectsAnywhere(data + size - 5);
    return 0;
}
