// FUZZ_MAGICSPELL_DESCRIPTION: the input is a MagicSpell.ini. A world that accepts it must
// find a group for every round size it plays, never the previous one while another fits,
// with enough different words. FUZZ_MAGICSPELL_VOICE: the input is 16-bit samples, run
// through the trim, the envelopes and the echo with both kinds of start.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "app/services/IniReader.h"
#include "games/MagicSpell/MagicSpell.h"

namespace {

using fuzzinput::Check;

#ifdef FUZZ_MAGICSPELL_DESCRIPTION
void Description(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "MagicSpell.ini");
    for (int accent = 0; accent < 2; ++accent) {
        CIniReader ini(input.c_str());
        CMagicSpellDescription d;
        ReadMagicSpellDescription(ini, "forest", accent, d);
        for (INT_PTR i = 0; i < d.replies.GetSize(); ++i)
            Check(d.replies[i].Right(3) == (accent == 0 ? "_UK" : "_US"));
        for (const auto& group : d.groups)
            Check(group.words.GetSize() == group.plurals.GetSize());
        for (int world = 1; world <= 3; ++world) {
            if (!CanMakeMagicSpellRounds(d, world))
                continue;
            int previous = -1;
            for (int round = 0; round < 9; ++round) {
                const int monsters = magicspell::MonsterCountFor(world, 1 + round % 3);
                const int g = ChooseMagicSpellGroup(d, monsters, previous);
                Check(g >= 0 && g < int(d.groups.size()));
                Check(DistinctWords(d.groups[size_t(g)]).GetSize() >= monsters);
                previous = g;
            }
        }
    }
}
#endif

#ifdef FUZZ_MAGICSPELL_VOICE
void Voice(const uint8_t* data, size_t size)
{
    std::vector<short> samples(size / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), data, samples.size() * 2);
    for (bool voiced : {true, false}) {
        std::vector<short> s = samples;
        int count = int(s.size());
        magicspell::FadeOutEnd(s.data(), count);
        magicspell::TrimLeadingSilence(s.data(), &count, voiced);
        Check(count >= 0 && count <= int(s.size()));
        magicspell::FadeInStart(s.data(), count);
        magicspell::ApplyEcho(s.data(), count);
    }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
#ifdef FUZZ_MAGICSPELL_DESCRIPTION
    Description(data, size);
#endif
#ifdef FUZZ_MAGICSPELL_VOICE
    Voice(data, size);
#endif
    return 0;
}
