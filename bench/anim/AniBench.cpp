// What a user feels of the ANIv10 animations: a 640 x 480 8-bit face of 30 frames whose
// changed area moves each frame, zlib-compressed as the mascot's files are. Stepping
// through it, one jump from the first frame to the last (every change on the way is
// replayed), and the reference: memcpy of 30 whole pictures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/AniEcr.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;
const int kFrames = 30;

struct Fixture {
    std::string folder;
    std::string path;
    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "anibench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        folder = mkdtemp(buffer.data()) ? buffer.data() : ".";
        path = folder + "/face.ane";
        std::vector<std::unique_ptr<ImgBitmap>> pictures;
        std::vector<ImgBitmap*> list;
        for (int k = 0; k < kFrames; ++k) {
            auto p = std::make_unique<ImgBitmap>(kWidth, kHeight, 8, FALSE);
            for (int y = 0; y < kHeight; ++y) {
                BYTE* row = p->GetBody()->Row(y);
                for (int x = 0; x < kWidth; ++x) {
                    bool mouth = x >= 200 + 4 * k && x < 360 + 4 * k && y >= 300 && y < 380;
                    row[x] = mouth ? BYTE(k * 7 + x / 16) : BYTE((x / 32 + y / 32) % 16);
                }
            }
            list.push_back(p.get());
            pictures.push_back(std::move(p));
        }
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        AniEcr::Save(file, list, 100, 0xFFFFFFFF, 6, "face");
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void StepThroughEveryFrame(benchmark::State& state)
{
    CFile file(TheFixture().path.c_str(), CFile::modeRead);
    AniEcr ani(FALSE, FALSE);
    ani.Load(file);
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i)
            ani.NextFrame();
        benchmark::DoNotOptimize(ani.GetCurrentBitmap()->GetBody()->GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(StepThroughEveryFrame)->Unit(benchmark::kMicrosecond);

void JumpFromFirstToLast(benchmark::State& state)
{
    CFile file(TheFixture().path.c_str(), CFile::modeRead);
    AniEcr ani(FALSE, FALSE);
    ani.Load(file);
    for (auto _ : state) {
        ani.GotoFrame(kFrames - 1);
        ani.Rewind();
        benchmark::DoNotOptimize(ani.GetCurrentBitmap()->GetBody()->GetBits());
    }
}
BENCHMARK(JumpFromFirstToLast)->Unit(benchmark::kMicrosecond);

void MemcpyOfTheSamePictures(benchmark::State& state)
{
    std::vector<BYTE> from(size_t(kWidth) * kHeight, 3), to(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            std::memcpy(to.data(), from.data(), to.size());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(MemcpyOfTheSamePictures)->Unit(benchmark::kMicrosecond);

}  // namespace
