// The input is a ColorMe.ini. The pictures read for a place must each have zones of table
// colours, their colours listed once each and no more than the palette holds, and the
// rounds set up from them at each sub-level must always find one, without repeating a
// picture when another one can come.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "app/services/IniReader.h"
#include "games/ColorMe/ColorMe.h"

namespace {

using fuzzinput::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "ColorMe.ini");
    for (int courseLevel : {1, 2}) {
        const int slots = GetUsablePaletteSlots(courseLevel);
        CIniReader ini(input.c_str());
        std::vector<std::unique_ptr<ColorPicture>> pictures;
        const BOOL ok = ReadColorPictures(ini, "garden", slots, pictures);
        Check((ok != FALSE) == !pictures.empty());
        ShuffleBag<ColorPicture*> bag;
        size_t easy = 0;
        for (auto& picture : pictures) {
            if (picture->difficulty == 1)
                ++easy;
            Check(!picture->zones.empty());
            const int count = int(picture->colours.GetSize());
            Check(count >= 1 && count <= slots);
            for (int i = 0; i < count; ++i) {
                Check(FindColor(picture->colours[i]) >= 0);
                Check(GetPaletteSlot(i, count) >= 0 && GetPaletteSlot(i, count) < kColorCount);
                for (int j = 0; j < i; ++j)
                    Check(picture->colours[i] != picture->colours[j]);
            }
            for (const ColorZone& zone : picture->zones) {
                bool listed = false;
                for (int i = 0; i < count; ++i)
                    listed = listed || picture->colours[i] == zone.colour;
                Check(listed);
            }
            bag.Add(picture.get());
        }
        for (int subLevel = 1; subLevel <= 3; ++subLevel) {
            const ColorPicture* previous = nullptr;
            for (int round = 0; round < 8; ++round) {
                const ColorPicture* chosen = ChooseColorPicture(bag, previous, subLevel);
                Check((chosen != nullptr) == !pictures.empty());
                if (subLevel == 1 && easy > 0)
                    Check(chosen->difficulty == 1);
                if ((subLevel == 1 && easy > 1) || (subLevel > 1 && pictures.size() > 1))
                    Check(chosen != previous);
                previous = chosen;
            }
        }
    }
    for (int frameLeft = -3; frameLeft <= 100; frameLeft += 7)
        Check(GetCityTimerFrame(frameLeft, int(size % 200) - 50) >= 0 &&
              GetCityTimerFrame(frameLeft, int(size % 200) - 50) <= 9);
    return 0;
}
