// RIFF files: writing then reading, files made by sox, damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestUtil.h"
#include "platform/audio/Mmio.h"

using namespace audiotest;

namespace {

const FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
const FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
const FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');

uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

class MmioTest : public ::testing::Test {
protected:
    TempDir m_dir;
};

TEST_F(MmioTest, WrittenChunksReadBack)
{
    const std::string path = m_dir.File("made.wav");
    HMMIO f = mmioOpenA(path.c_str(), nullptr, MMIO_CREATE | MMIO_WRITE);
    ASSERT_NE(f, nullptr);
    MMCKINFO riff = {};
    riff.fccType = kWave;
    ASSERT_EQ(mmioCreateChunk(f, &riff, MMIO_CREATERIFF), (MMRESULT)MMSYSERR_NOERROR);
    MMCKINFO chunk = {};
    chunk.ckid = kFmt;
    ASSERT_EQ(mmioCreateChunk(f, &chunk, 0), (MMRESULT)MMSYSERR_NOERROR);
    WAVEFORMATEX format = Pcm(11025, 1, 8);
    ASSERT_EQ(mmioWrite(f, reinterpret_cast<const char*>(&format), 16), 16);
    ASSERT_EQ(mmioAscend(f, &chunk, 0), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(chunk.cksize, 16u);
    chunk = {};
    chunk.ckid = kData;
    ASSERT_EQ(mmioCreateChunk(f, &chunk, 0), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_EQ(mmioWrite(f, "\x10\x20\x30", 3), 3);
    ASSERT_EQ(mmioAscend(f, &chunk, 0), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_EQ(mmioAscend(f, &riff, 0), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_EQ(mmioClose(f, 0), (MMRESULT)MMSYSERR_NOERROR);

    // The bytes as the RIFF layout has them: the odd data chunk padded to an even size.
    const std::vector<uint8_t> b = ReadFile(path);
    ASSERT_EQ(b.size(), 12u + 8 + 16 + 8 + 4);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(b, 16), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(Le32(b, 40), 3u);
    EXPECT_EQ(b[47], 0);

    f = mmioOpenA(path.c_str(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(f, nullptr);
    riff = {};
    riff.fccType = kWave;
    ASSERT_EQ(mmioDescend(f, &riff, nullptr, MMIO_FINDRIFF), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(riff.cksize, b.size() - 8);
    chunk = {};
    chunk.ckid = kData;
    ASSERT_EQ(mmioDescend(f, &chunk, &riff, MMIO_FINDCHUNK), (MMRESULT)MMSYSERR_NOERROR) << "fmt is skipped";
    EXPECT_EQ(chunk.cksize, 3u);
    EXPECT_EQ(chunk.dwDataOffset, 44u);
    char data[8] = {};
    EXPECT_EQ(mmioRead(f, data, 3), 3);
    EXPECT_EQ(std::memcmp(data, "\x10\x20\x30", 3), 0);
    ASSERT_EQ(mmioAscend(f, &chunk, 0), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(mmioSeek(f, 0, SEEK_CUR), 48);
    chunk.ckid = kFmt;
    EXPECT_EQ(mmioDescend(f, &chunk, &riff, MMIO_FINDCHUNK), (MMRESULT)MMIOERR_CHUNKNOTFOUND)
        << "searching goes forward only";
    mmioClose(f, 0);
}

TEST_F(MmioTest, ReadsAWaveMadeBySox)
{
    const std::string path = m_dir.File("sox.wav");
    ASSERT_TRUE(RunTool("sox -n -r 8000 -c 2 -b 16 '" + path + "' synth 0.25 sine 300"));
    HMMIO f = mmioOpenA(path.c_str(), nullptr, MMIO_READ);
    ASSERT_NE(f, nullptr);
    MMCKINFO riff = {};
    riff.fccType = kWave;
    ASSERT_EQ(mmioDescend(f, &riff, nullptr, MMIO_FINDRIFF), (MMRESULT)MMSYSERR_NOERROR);
    MMCKINFO chunk = {};
    chunk.ckid = kFmt;
    ASSERT_EQ(mmioDescend(f, &chunk, &riff, MMIO_FINDCHUNK), (MMRESULT)MMSYSERR_NOERROR);
    WAVEFORMATEX format = {};
    ASSERT_EQ(mmioRead(f, reinterpret_cast<HPSTR>(&format), 16), 16);
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 8000u);
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.wBitsPerSample, 16);
    ASSERT_EQ(mmioAscend(f, &chunk, 0), (MMRESULT)MMSYSERR_NOERROR);
    chunk.ckid = kData;
    ASSERT_EQ(mmioDescend(f, &chunk, &riff, MMIO_FINDCHUNK), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(chunk.cksize, 2000u * 4);
    std::vector<char> data(chunk.cksize + 100);
    EXPECT_EQ(mmioRead(f, data.data(), (LONG)data.size()), (LONG)chunk.cksize) << "reads stop at the end";
    EXPECT_EQ(mmioRead(f, data.data(), 10), 0);
    mmioClose(f, 0);
}

TEST_F(MmioTest, DamagedFilesFailSafely)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool riff;
        bool fmt;
    };
    auto le = [](uint32_t v) {
        return std::vector<uint8_t>{(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    };
    auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };
    const Case cases[] = {
        {"empty", {}, false, false},
        {"truncated header", text("RIFF\x10"), false, false},
        {"not wave", cat({text("RIFF"), le(4), text("AVI ")}), false, false},
        // A chunk claiming more than the file holds: the search ends at the file's end.
        {"huge chunk", cat({text("RIFF"), le(100), text("WAVE"), text("LIST"), le(0x7FFFFFF0), text("junk")}), true,
         false},
        // The RIFF size stops before the fmt chunk: it is outside the parent.
        {"outside parent", cat({text("RIFF"), le(4), text("WAVE"), text("fmt "), le(16), std::vector<uint8_t>(16)}), true,
         false},
        {"fmt after list", cat({text("RIFF"), le(44), text("WAVE"), text("LIST"), le(3), text("abc"), {0}, text("fmt "),
                                le(16), std::vector<uint8_t>(16)}),
         true, true},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir.File("damaged.wav");
        WriteFile(path, c.bytes.data(), c.bytes.size());
        HMMIO f = mmioOpenA(path.c_str(), nullptr, MMIO_READ);
        ASSERT_NE(f, nullptr) << c.name;
        MMCKINFO riff = {};
        riff.fccType = kWave;
        const bool gotRiff = mmioDescend(f, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR;
        EXPECT_EQ(gotRiff, c.riff) << c.name;
        if (gotRiff) {
            MMCKINFO chunk = {};
            chunk.ckid = kFmt;
            EXPECT_EQ(mmioDescend(f, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR, c.fmt) << c.name;
        }
        mmioClose(f, 0);
    }

    MMIOINFO info = {};
    EXPECT_EQ(mmioOpenA(m_dir.File("missing.wav").c_str(), &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, (UINT)MMIOERR_FILENOTFOUND);
}

}  // namespace
