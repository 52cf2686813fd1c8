// The input is a dance description file. Whatever it holds, its countdown is read without a
// crash, and the series drawn for each move set, world and sub-level keeps its length, its
// moves in range and its pairs whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "app/services/IniReader.h"
#include "games/Dance/DanceMoves.h"
#include "platform/win/Crt.h"
#include "platform/win/Path.h"

namespace {

using fuzzinput::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "Dance.ini");

    CIniReader ini(WinPathFromHost(input).c_str());
    int gameTime = 1;
    ini.ReadInt("Timer", "GameTime", gameTime, 1);
    srand(unsigned(gameTime));
    for (int set = 0; set < 2; ++set)
        for (int world = 1; world <= 3; ++world) {
            const DanceMoveSet moves = GetDanceMoveSet(set, world);
            for (int subLevel : {1, 2, 3, gameTime}) {
                const int length = GetDanceSeriesLength(subLevel);
                const std::vector<int> series = DrawDanceSeries(length, int(moves.moves.size()), moves.linkedPairs);
                Check(int(series.size()) == length);
                for (size_t i = 0; i < series.size(); ++i) {
                    Check(series[i] >= 0 && series[i] < int(moves.moves.size()));
                    for (const auto& pair : moves.linkedPairs)
                        if (series[i] == pair.first)
                            Check(i + 1 < series.size() && series[i + 1] == pair.second);
                }
            }
            Check(DanceTimeOutMistakes(gameTime < 0 ? 0 : gameTime % 7, 6) <= 10);
        }
    return 0;
}
