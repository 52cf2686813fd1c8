// The compression manager: MP3 through the codec library, PCM to PCM.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AudioTestUtil.h"
#include "platform/audio/Acm.h"
#include "platform/win/Module.h"

using namespace audiotest;

namespace {

// The MP3 source record the sounds pass, whatever the file holds: mono 22050 Hz.
MPEGLAYER3WAVEFORMAT Mp3Format()
{
    MPEGLAYER3WAVEFORMAT f = {};
    f.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    f.wfx.nChannels = 1;
    f.wfx.nSamplesPerSec = 22050;
    f.wfx.nAvgBytesPerSec = 8000;
    f.wfx.nBlockAlign = 1;
    f.wfx.wBitsPerSample = 0;
    f.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    f.wID = MPEGLAYER3_ID_MPEG;
    f.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    f.nBlockSize = 1;
    f.nFramesPerBlock = 1;
    f.nCodecDelay = 1393;
    return f;
}

class AcmTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.Path().empty()); }
    void TearDown() override
    {
        if (m_driver) {
            EXPECT_EQ(acmDriverRemove(m_driver, 0), (MMRESULT)MMSYSERR_NOERROR);
        }
    }

    // As the program does it: the codec library by name, its "DriverProc" entry.
    void AddCodec()
    {
        HMODULE module = LoadLibraryA("kvd.dll");
        ASSERT_NE(module, nullptr) << "kvd.so next to the test program";
        FARPROC proc = GetProcAddress(module, "DriverProc");
        ASSERT_NE(proc, nullptr);
        ASSERT_EQ(acmDriverAddA(&m_driver, module, reinterpret_cast<LPARAM>(proc), 0, ACM_DRIVERADDF_FUNCTION),
                  (MMRESULT)MMSYSERR_NOERROR);
    }

    // A tone made by sox, coded by lame, and mpg123's own decoding of it.
    std::string MakeMp3(const std::string& name, DWORD rate, int channels, double seconds, int frequency)
    {
        const std::string wav = m_dir.File(name + ".wav");
        const std::string mp3 = m_dir.File(name + ".mp3");
        const std::string ref = m_dir.File(name + "-ref.wav");
        EXPECT_TRUE(RunTool("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" + wav +
                            "' synth " + std::to_string(seconds) + " sine " + std::to_string(frequency) + " vol 0.5"));
        EXPECT_TRUE(RunTool("lame --quiet '" + wav + "' '" + mp3 + "'"));
        EXPECT_TRUE(RunTool("mpg123 -q -w '" + ref + "' '" + mp3 + "'"));
        return m_dir.File(name);
    }

    // One conversion of the whole source into a destination of 'capacity' bytes, then
    // drained with empty conversions, as long as anything comes out.
    static std::vector<uint8_t> Convert(HACMSTREAM stream, std::vector<uint8_t> source, size_t piece,
                                        size_t capacity)
    {
        std::vector<uint8_t> out;
        std::vector<uint8_t> dst(capacity);
        size_t at = 0;
        bool draining = false;
        for (;;) {
            ACMSTREAMHEADER h = {};
            h.cbStruct = sizeof(h);
            const size_t n = draining ? 0 : std::min(piece, source.size() - at);
            h.pbSrc = n ? source.data() + at : nullptr;
            h.cbSrcLength = (DWORD)n;
            h.pbDst = dst.data();
            h.cbDstLength = (DWORD)dst.size();
            EXPECT_EQ(acmStreamPrepareHeader(stream, &h, 0), (MMRESULT)MMSYSERR_NOERROR);
            EXPECT_EQ(acmStreamConvert(stream, &h, 0), (MMRESULT)MMSYSERR_NOERROR);
            EXPECT_TRUE(h.fdwStatus & ACMSTREAMHEADER_STATUSF_DONE);
            EXPECT_LE(h.cbSrcLengthUsed, n);
            out.insert(out.end(), dst.begin(), dst.begin() + h.cbDstLengthUsed);
            EXPECT_EQ(acmStreamUnprepareHeader(stream, &h, 0), (MMRESULT)MMSYSERR_NOERROR);
            // As callers do: the next piece starts where the stream stopped taking.
            at += h.cbSrcLengthUsed;
            if (at >= source.size() || (n > 0 && h.cbSrcLengthUsed == 0))
                draining = true;
            if (draining && n == 0 && h.cbDstLengthUsed == 0)
                break;
        }
        return out;
    }

    HACMSTREAM Open(WAVEFORMATEX* source, WAVEFORMATEX destination)
    {
        HACMSTREAM stream = nullptr;
        EXPECT_EQ(acmStreamOpen(nullptr, nullptr, source, &destination, nullptr, 0, 0, ACM_STREAMOPENF_QUERY),
                  (MMRESULT)MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamOpen(&stream, nullptr, source, &destination, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME),
                  (MMRESULT)MMSYSERR_NOERROR);
        return stream;
    }

    TempDir m_dir;
    HACMDRIVERID m_driver = nullptr;
};

TEST_F(AcmTest, Mp3DecodesAsMpg123Does)
{
    AddCodec();
    const std::string base = MakeMp3("tone", 22050, 1, 1.3, 440);
    const std::vector<uint8_t> mp3 = ReadFile(base + ".mp3");
    DWORD rate = 0;
    WORD channels = 0;
    const std::vector<int16_t> ref = WavSamples(base + "-ref.wav", &rate, &channels);
    ASSERT_EQ(rate, 22050u);
    ASSERT_FALSE(ref.empty());

    MPEGLAYER3WAVEFORMAT source = Mp3Format();
    HACMSTREAM stream = Open(&source.wfx, Pcm(22050, 1, 16));
    DWORD bound = 0;
    ASSERT_EQ(acmStreamSize(stream, (DWORD)mp3.size(), &bound, ACM_STREAMSIZEF_SOURCE), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_GE(bound, ref.size() * 2) << "the size bound holds";
    const std::vector<int16_t> got = Samples16(Convert(stream, mp3, mp3.size(), bound));
    ASSERT_EQ(got.size(), ref.size()) << "sample counts come from the decoder";
    int worst = 0;
    for (size_t i = 0; i < ref.size(); ++i)
        worst = std::max(worst, std::abs(got[i] - ref[i]));
    EXPECT_LE(worst, 2);
    EXPECT_EQ(acmDriverRemove(m_driver, 0), (MMRESULT)ACMERR_BUSY) << "a stream of the driver is open";
    EXPECT_EQ(acmStreamClose(stream, 0), (MMRESULT)MMSYSERR_NOERROR);
}

TEST_F(AcmTest, TheRealFormatIsConvertedToWhatTheCallerAsks)
{
    AddCodec();
    // The record says mono 22050 Hz; the file is stereo 44100 Hz.
    const std::string base = MakeMp3("stereo", 44100, 2, 1.0, 1000);
    const std::vector<uint8_t> mp3 = ReadFile(base + ".mp3");
    const std::vector<int16_t> ref = WavSamples(base + "-ref.wav");
    const size_t refFrames = ref.size() / 2;
    MPEGLAYER3WAVEFORMAT source = Mp3Format();

    HACMSTREAM same = Open(&source.wfx, Pcm(44100, 2, 16));
    EXPECT_EQ(Samples16(Convert(same, mp3, mp3.size(), 1 << 20)), ref);
    acmStreamClose(same, 0);

    HACMSTREAM half = Open(&source.wfx, Pcm(22050, 1, 16));
    const std::vector<int16_t> mono = Samples16(Convert(half, mp3, mp3.size(), 1 << 20));
    acmStreamClose(half, 0);
    EXPECT_EQ(mono.size(), (refFrames + 1) / 2);
    std::vector<double> signal(mono.begin(), mono.end());
    // Leave out the coder's silent lead-in and tail.
    std::vector<double> middle(signal.begin() + 2205, signal.end() - 2205);
    const double frequency = MeanCrossings(middle) / 2.0 / (middle.size() / 22050.0);
    EXPECT_NEAR(frequency, 1000.0, 10.0);
    EXPECT_NEAR(Peak(middle), 16384.0, 16384.0 * 0.1);
}

TEST_F(AcmTest, PiecesAndSmallDestinationsGiveTheSameSound)
{
    AddCodec();
    const std::string base = MakeMp3("pieces", 22050, 1, 0.8, 300);
    const std::vector<uint8_t> mp3 = ReadFile(base + ".mp3");
    MPEGLAYER3WAVEFORMAT source = Mp3Format();
    HACMSTREAM whole = Open(&source.wfx, Pcm(11025, 1, 16));
    const std::vector<uint8_t> once = Convert(whole, mp3, mp3.size(), 1 << 20);
    acmStreamClose(whole, 0);
    HACMSTREAM split = Open(&source.wfx, Pcm(11025, 1, 16));
    const std::vector<uint8_t> pieces = Convert(split, mp3, 417, 1000);
    acmStreamClose(split, 0);
    EXPECT_FALSE(once.empty());
    EXPECT_EQ(pieces, once);
}

TEST_F(AcmTest, WithoutTheCodecMp3CannotBeConverted)
{
    MPEGLAYER3WAVEFORMAT source = Mp3Format();
    WAVEFORMATEX pcm = Pcm(22050, 1, 16);
    EXPECT_EQ(acmStreamOpen(nullptr, nullptr, &source.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_QUERY),
              (MMRESULT)ACMERR_NOTPOSSIBLE);
    WAVEFORMATEX pcm2 = Pcm(11025, 1, 8);
    EXPECT_EQ(acmStreamOpen(nullptr, nullptr, &pcm, &source.wfx, nullptr, 0, 0, ACM_STREAMOPENF_QUERY),
              (MMRESULT)ACMERR_NOTPOSSIBLE)
        << "nothing encodes";
    EXPECT_EQ(acmStreamOpen(nullptr, nullptr, &pcm, &pcm2, nullptr, 0, 0, ACM_STREAMOPENF_QUERY),
              (MMRESULT)MMSYSERR_NOERROR);
    HACMDRIVERID id = nullptr;
    EXPECT_EQ(acmDriverAddA(&id, nullptr, 0, 0, ACM_DRIVERADDF_FUNCTION), (MMRESULT)MMSYSERR_INVALPARAM);
    EXPECT_EQ(acmDriverRemove(reinterpret_cast<HACMDRIVERID>(&id), 0), (MMRESULT)MMSYSERR_INVALHANDLE);
}

struct PcmCase {
    DWORD fromRate;
    WORD fromChannels, fromBits;
    DWORD toRate;
    WORD toChannels, toBits;
};

TEST_F(AcmTest, PcmToPcmKeepsLengthAndFrequency)
{
    const PcmCase cases[] = {
        {11025, 1, 16, 44100, 2, 16}, {22050, 1, 16, 11025, 1, 16}, {44100, 2, 16, 22050, 1, 16},
        {22050, 1, 16, 22050, 1, 8},  {8000, 1, 16, 11025, 1, 16},  {44100, 1, 16, 16000, 1, 16},
    };
    for (const PcmCase& c : cases) {
        const size_t frames = c.fromRate;  // one second
        const std::vector<int16_t> tone = Sine(250, c.fromRate, frames, 12000);
        std::vector<uint8_t> in;
        for (int16_t v : tone)
            for (int ch = 0; ch < c.fromChannels; ++ch) {
                in.push_back((uint8_t)(v & 0xFF));
                in.push_back((uint8_t)((v >> 8) & 0xFF));
            }
        WAVEFORMATEX from = Pcm(c.fromRate, c.fromChannels, c.fromBits);
        const WAVEFORMATEX to = Pcm(c.toRate, c.toChannels, c.toBits);
        HACMSTREAM stream = Open(&from, to);
        DWORD bound = 0;
        acmStreamSize(stream, (DWORD)in.size(), &bound, ACM_STREAMSIZEF_SOURCE);
        const std::vector<uint8_t> whole = Convert(stream, in, in.size(), bound);
        acmStreamClose(stream, 0);
        stream = Open(&from, to);
        const std::vector<uint8_t> split = Convert(stream, in, 333, 777);
        acmStreamClose(stream, 0);
        EXPECT_EQ(split, whole) << "the same however the input is cut, " << c.fromRate << "->" << c.toRate;

        const size_t outFrames = whole.size() / to.nBlockAlign;
        EXPECT_EQ(outFrames, (size_t)c.toRate) << c.fromRate << "->" << c.toRate;
        EXPECT_LE(whole.size(), bound);
        std::vector<double> first;
        for (size_t i = 0; i < outFrames; ++i) {
            const uint8_t* p = &whole[i * to.nBlockAlign];
            first.push_back(c.toBits == 8 ? (p[0] - 128) * 256.0 : (double)(int16_t)(p[0] | (p[1] << 8)));
        }
        // The middle half: a band-limited filter rings faintly around the tone's abrupt
        // start, and those ripples cross zero too.
        const std::vector<double> middle(first.begin() + outFrames / 4, first.begin() + 3 * outFrames / 4);
        EXPECT_NEAR(MeanCrossings(middle) / 2.0 / 0.5, 250.0, 2.0) << c.fromRate << "->" << c.toRate;
        EXPECT_NEAR(Peak(first), 12000.0, 12000.0 * 0.05) << c.fromRate << "->" << c.toRate;
    }
}

TEST_F(AcmTest, DepthAndChannelsConvertExactlyAtTheSameRate)
{
    const uint8_t eight[] = {0, 64, 128, 192, 255};
    WAVEFORMATEX from = Pcm(11025, 1, 8);
    HACMSTREAM stream = Open(&from, Pcm(11025, 2, 16));
    const std::vector<int16_t> wide =
        Samples16(Convert(stream, std::vector<uint8_t>(eight, eight + 5), 5, 100));
    acmStreamClose(stream, 0);
    const std::vector<int16_t> expected = {-32768, -32768, -16384, -16384, 0, 0, 16384, 16384, 32512, 32512};
    EXPECT_EQ(wide, expected);

    const int16_t stereo[] = {1000, 3000, -100, -300, 32767, 32767};
    WAVEFORMATEX from2 = Pcm(22050, 2, 16);
    stream = Open(&from2, Pcm(22050, 1, 16));
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(stereo), reinterpret_cast<const uint8_t*>(stereo) + 12);
    EXPECT_EQ(Samples16(Convert(stream, bytes, 12, 100)), (std::vector<int16_t>{2000, -200, 32767}));
    acmStreamClose(stream, 0);

    // A part frame waits: the next byte completes it.
    stream = Open(&from2, Pcm(22050, 1, 16));
    ACMSTREAMHEADER h = {};
    uint8_t dst[16];
    h.cbStruct = sizeof(h);
    h.pbSrc = bytes.data();
    h.cbSrcLength = 5;
    h.pbDst = dst;
    h.cbDstLength = sizeof(dst);
    EXPECT_EQ(acmStreamConvert(stream, &h, 0), (MMRESULT)ACMERR_UNPREPARED);
    ASSERT_EQ(acmStreamPrepareHeader(stream, &h, 0), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_EQ(acmStreamConvert(stream, &h, 0), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(h.cbSrcLengthUsed, 4u);
    EXPECT_EQ(h.cbDstLengthUsed, 2u);
    acmStreamUnprepareHeader(stream, &h, 0);
    acmStreamClose(stream, 0);
    EXPECT_EQ(acmStreamClose(stream, 0), (MMRESULT)MMSYSERR_INVALHANDLE);
}

}  // namespace
