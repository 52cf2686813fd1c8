// The input is a Dictation.ini. The dictations read for a place must each have three
// sentences with their recordings named after the section, and the rounds set up from
// them at each sub-level must always find one, without repeating a dictation when
// another one can come.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "app/services/IniReader.h"
#include "games/Dictation/Dictation.h"

namespace {

using fuzzinput::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "Dictation.ini");
    for (const char* suffix : {"uk", "US"}) {
        CIniReader ini(input.c_str());
        std::vector<std::unique_ptr<CDictationText>> dictations;
        const BOOL ok = ReadDictations(ini, "forest", suffix, dictations);
        Check((ok != FALSE) == !dictations.empty());
        CRandomDraw<CDictationText*> draw;
        size_t easy = 0;
        for (auto& dictation : dictations) {
            if (dictation->nDifficulty == 1)
                ++easy;
            Check(dictation->sentences.size() >= size_t(kDictationLines));
            for (auto& sentence : dictation->sentences) {
                Check(sentence->texts.GetSize() >= 1);
                Check(sentence->strSound.Find(suffix) > 0 && sentence->strSound[0] == 'D');
                Check(IsRightAnswer(*sentence, sentence->texts[0]) != FALSE);
            }
            draw.Add(dictation.get());
        }
        for (int subLevel = 1; subLevel <= 3; ++subLevel) {
            const CDictationText* previous = nullptr;
            for (int round = 0; round < 8; ++round) {
                const CDictationText* chosen = ChooseDictation(draw, previous, subLevel);
                Check((chosen != nullptr) == !dictations.empty());
                // Sub-level 1 keeps to the easy ones, and repeats one rather than leave them.
                if (subLevel == 1 && easy > 0)
                    Check(chosen->nDifficulty == 1);
                if ((subLevel == 1 && easy > 1) || (subLevel > 1 && dictations.size() > 1))
                    Check(chosen != previous);
                previous = chosen;
            }
        }
    }
    return 0;
}
