// The multimedia stream under streamed sounds: a sound file pulled as 16-bit PCM into the
// caller's memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SoundTestSupport.h"
#include "platform/video/MultiMediaStream.h"
#include "platform/win/CodePage.h"

using namespace soundtest;

namespace {

template <class T>
struct Released {
    void operator()(T* p) const
    {
        if (p)
            p->Release();
    }
};
template <class T>
using Ref = std::unique_ptr<T, Released<T>>;

// One opened stream with its audio interface and a sample on its own data object.
struct Opened {
    Ref<IAMMultiMediaStream> stream;
    Ref<IAudioMediaStream> audio;
    Ref<IAudioData> data;
    Ref<IStreamSample> sample;
    WAVEFORMATEX format = {};
};

std::wstring Wide(const CString& path)
{
    const std::u32string characters = Cp1252ToUnicode(std::string(LPCSTR(path)));
    return std::wstring(characters.begin(), characters.end());
}

HRESULT OpenStream(const CString& path, Opened* o)
{
    IAMMultiMediaStream* stream = nullptr;
    EXPECT_EQ(AMMultiMediaStreamCreate(IID_IAMMultiMediaStream, reinterpret_cast<void**>(&stream)), S_OK);
    o->stream.reset(stream);
    EXPECT_EQ(stream->Initialize(STREAMTYPE_READ, AMMSF_NOGRAPHTHREAD, nullptr), S_OK);
    EXPECT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr), S_OK);
    const HRESULT opened = stream->OpenFile(Wide(path).c_str(), AMMSF_RUN);
    if (FAILED(opened))
        return opened;
    IMediaStream* media = nullptr;
    EXPECT_EQ(stream->GetMediaStream(MSPID_PrimaryAudio, &media), S_OK);
    IAudioMediaStream* audio = nullptr;
    EXPECT_EQ(media->QueryInterface(IID_IAudioMediaStream, reinterpret_cast<void**>(&audio)), S_OK);
    media->Release();
    o->audio.reset(audio);
    EXPECT_EQ(audio->GetFormat(&o->format), S_OK);
    IAudioData* data = nullptr;
    EXPECT_EQ(AMAudioDataCreate(IID_IAudioData, reinterpret_cast<void**>(&data)), S_OK);
    o->data.reset(data);
    EXPECT_EQ(data->SetFormat(&o->format), S_OK);
    IStreamSample* sample = nullptr;
    EXPECT_EQ(audio->CreateSample(data, 0, &sample), S_OK);
    o->sample.reset(sample);
    return opened;
}

// Pulls 'bytes' through the sample into a block of the caller's.
HRESULT Pull(Opened& o, DWORD bytes, std::vector<uint8_t>* out)
{
    out->assign(bytes, 0xEE);
    o.data->SetBuffer(bytes, out->data(), 0);
    const HRESULT result = o.sample->Update(0, nullptr, nullptr, 0);
    DWORD actual = 0;
    o.data->GetInfo(nullptr, nullptr, &actual);
    out->resize(actual);
    return result;
}

std::vector<int16_t> PullAll(Opened& o, DWORD step)
{
    std::vector<int16_t> all;
    std::vector<uint8_t> part;
    for (int guard = 0; guard < 100000; ++guard) {
        const HRESULT result = Pull(o, step, &part);
        const std::vector<int16_t> s = Samples(part.data(), part.size());
        all.insert(all.end(), s.begin(), s.end());
        if (result != S_OK) {
            EXPECT_EQ(result, MS_S_ENDOFSTREAM);
            break;
        }
        EXPECT_EQ(part.size(), step);
    }
    return all;
}

class MultiMediaStreamTest : public ::testing::Test {
protected:
    TempTree m_tree;
};

TEST_F(MultiMediaStreamTest, WaveComesAsItsSamplesThenTheEnd)
{
    const std::vector<int16_t> samples = Sine(700, 11025, 2 * 11025, 10000);  // 1 s of stereo
    m_tree.Write("s.wav", Wav16(11025, 2, samples));
    Opened o;
    ASSERT_EQ(OpenStream(m_tree.Win("s.wav"), &o), S_OK);
    EXPECT_EQ(o.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(o.format.nChannels, 2);
    EXPECT_EQ(o.format.nSamplesPerSec, 11025u);
    EXPECT_EQ(o.format.wBitsPerSample, 16);
    EXPECT_EQ(o.format.nBlockAlign, 4);
    EXPECT_EQ(o.format.nAvgBytesPerSec, 44100u);
    STREAM_TIME duration = 0;
    ASSERT_EQ(o.stream->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 10000000);

    // 1000 bytes a pull: 44 full pulls, then 100 bytes and the end.
    EXPECT_EQ(PullAll(o, 1000), samples);
    std::vector<uint8_t> part;
    EXPECT_EQ(Pull(o, 1000, &part), MS_S_ENDOFSTREAM);
    EXPECT_TRUE(part.empty());

    // A pull takes whole frames only: 10 bytes give two frames.
    ASSERT_EQ(o.stream->Seek(0), S_OK);
    EXPECT_EQ(Pull(o, 10, &part), S_OK);
    EXPECT_EQ(part.size(), 8u);
    EXPECT_EQ(Samples(part.data(), part.size()), std::vector<int16_t>(samples.begin(), samples.begin() + 4));

    // Half a second in: frame trunc(0.5 x 11025) = 5512.
    ASSERT_EQ(o.stream->Seek(5000000), S_OK);
    EXPECT_EQ(PullAll(o, 4096), std::vector<int16_t>(samples.begin() + 2 * 5512, samples.end()));
    ASSERT_EQ(o.stream->Seek(20000000), S_OK);
    EXPECT_EQ(Pull(o, 100, &part), MS_S_ENDOFSTREAM);
    EXPECT_TRUE(part.empty());
}

TEST_F(MultiMediaStreamTest, EightBitWaveComesAsSixteenBits)
{
    std::vector<uint8_t> b = Wav16(8000, 1, std::vector<int16_t>(2, 0));  // header to patch
    b.resize(44);
    b[32] = 1, b[33] = 0;  // block align
    b[34] = 8, b[35] = 0;  // bits
    b[28] = 0x40, b[29] = 0x1F, b[30] = 0, b[31] = 0;  // 8000 bytes a second
    const uint8_t values[] = {0, 64, 128, 192, 255};
    for (int i = 0; i < 2000; ++i)
        b.push_back(values[i % 5]);
    b[40] = 0xD0, b[41] = 0x07, b[42] = 0, b[43] = 0;  // 2000 bytes
    b[4] = 0xF4, b[5] = 0x07;                          // 36 + 2000
    m_tree.Write("u8.wav", b);
    Opened o;
    ASSERT_EQ(OpenStream(m_tree.Win("u8.wav"), &o), S_OK);
    EXPECT_EQ(o.format.wBitsPerSample, 16);
    EXPECT_EQ(o.format.nAvgBytesPerSec, 16000u);
    const std::vector<int16_t> got = PullAll(o, 512);
    ASSERT_EQ(got.size(), 2000u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(got[i], (int(values[i]) - 128) * 256) << i;  // unsigned bytes around 128
}

TEST_F(MultiMediaStreamTest, Mp3ComesAsTheSamplesMpg123Gives)
{
    ASSERT_TRUE(MakeToneFiles(m_tree, "t.wav", "t.mp3", 440, 1.0, 22050, 1));
    ASSERT_TRUE(RunTool("mpg123 -q -w '" + m_tree.Host("ref.wav") + "' '" + m_tree.Host("t.mp3") + "'"));
    uint32_t rate = 0;
    uint16_t channels = 0;
    const std::vector<int16_t> reference = WavSamples(m_tree.Read("ref.wav"), &rate, &channels);
    ASSERT_FALSE(reference.empty());
    Opened o;
    ASSERT_EQ(OpenStream(m_tree.Win("t.mp3"), &o), S_OK);
    EXPECT_EQ(o.format.nSamplesPerSec, rate);
    EXPECT_EQ(o.format.nChannels, channels);
    EXPECT_EQ(o.format.wBitsPerSample, 16);
    const std::vector<int16_t> got = PullAll(o, 3000);
    ASSERT_EQ(got.size(), reference.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::abs(int(got[i]) - int(reference[i])));
    EXPECT_LE(worst, 2);  // two decoders, their own rounding
    // The length the file announces is within a millisecond of what it decodes to.
    STREAM_TIME duration = 0;
    ASSERT_EQ(o.stream->GetDuration(&duration), S_OK);
    EXPECT_NEAR(double(duration) / 1e7, double(reference.size()) / rate, 0.001);
    // From the start again, the same samples.
    ASSERT_EQ(o.stream->Seek(0), S_OK);
    EXPECT_EQ(PullAll(o, 5000), got);
}

TEST_F(MultiMediaStreamTest, FilesWithoutSoundAreRefused)
{
    m_tree.Write("text.mp3", std::vector<uint8_t>(5000, 'x'));
    m_tree.Write("text.wav", std::vector<uint8_t>(5000, 'x'));
    m_tree.Write("empty.wav", Wav16(22050, 1, {}));
    m_tree.MakeFolder("folder.wav");
    struct Case {
        const char* name;
        HRESULT expected;
    } cases[] = {
        {"none.wav", VFW_E_FILE_NOT_FOUND},
        {"folder.wav", VFW_E_FILE_NOT_FOUND},
        {"text.mp3", 0},
        {"text.wav", 0},
        {"empty.wav", 0},
    };
    for (const Case& c : cases) {
        Opened o;
        const HRESULT result = OpenStream(m_tree.Win(c.name), &o);
        EXPECT_TRUE(FAILED(result)) << c.name;
        if (c.expected) {
            EXPECT_EQ(result, c.expected) << c.name;
        }
        STREAM_TIME duration = 0;
        EXPECT_EQ(o.stream->GetDuration(&duration), MS_E_NOTINIT) << c.name;
        IMediaStream* media = nullptr;
        // The stream was added; it has nothing to give.
        ASSERT_EQ(o.stream->GetMediaStream(MSPID_PrimaryAudio, &media), S_OK);
        IAudioMediaStream* audio = nullptr;
        ASSERT_EQ(media->QueryInterface(IID_IAudioMediaStream, reinterpret_cast<void**>(&audio)), S_OK);
        WAVEFORMATEX format;
        EXPECT_EQ(audio->GetFormat(&format), MS_E_NOTINIT);
        audio->Release();
        media->Release();
    }
}

TEST_F(MultiMediaStreamTest, CallsOutOfOrderOrOfOtherKindsAreRefused)
{
    m_tree.Write("a.wav", Wav16(22050, 1, std::vector<int16_t>(1000, 7)));
    const std::wstring path = Wide(m_tree.Win("a.wav"));
    IAMMultiMediaStream* stream = nullptr;
    ASSERT_EQ(AMMultiMediaStreamCreate(IID_IAMMultiMediaStream, reinterpret_cast<void**>(&stream)), S_OK);
    Ref<IAMMultiMediaStream> held(stream);
    void* other = nullptr;
    EXPECT_EQ(AMMultiMediaStreamCreate(IID_IAudioData, &other), E_NOINTERFACE);
    EXPECT_EQ(stream->OpenFile(path.c_str(), AMMSF_RUN), MS_E_NOTINIT);
    EXPECT_EQ(stream->Initialize(STREAMTYPE_WRITE, 0, nullptr), E_INVALIDARG);
    ASSERT_EQ(stream->Initialize(STREAMTYPE_READ, AMMSF_NOGRAPHTHREAD, nullptr), S_OK);
    EXPECT_EQ(stream->Initialize(STREAMTYPE_READ, 0, nullptr), VFW_E_WRONG_STATE);
    EXPECT_EQ(stream->OpenFile(path.c_str(), AMMSF_RUN), MS_E_NOTINIT);  // no stream added
    EXPECT_EQ(stream->AddMediaStream(nullptr, &IID_IAudioData, 0, nullptr), MS_E_PURPOSEID);
    IMediaStream* media = nullptr;
    ASSERT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, &media), S_OK);
    Ref<IMediaStream> heldMedia(media);
    EXPECT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr), VFW_E_WRONG_STATE);
    ASSERT_EQ(stream->OpenFile(path.c_str(), AMMSF_RUN), S_OK);
    EXPECT_EQ(stream->OpenFile(path.c_str(), AMMSF_RUN), VFW_E_WRONG_STATE);
    EXPECT_EQ(stream->Seek(-1), E_INVALIDARG);

    IAudioMediaStream* audio = nullptr;
    ASSERT_EQ(media->QueryInterface(IID_IAudioMediaStream, reinterpret_cast<void**>(&audio)), S_OK);
    Ref<IAudioMediaStream> heldAudio(audio);
    IAudioData* data = nullptr;
    ASSERT_EQ(AMAudioDataCreate(IID_IAudioData, reinterpret_cast<void**>(&data)), S_OK);
    Ref<IAudioData> heldData(data);
    WAVEFORMATEX stereo = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    ASSERT_EQ(data->SetFormat(&stereo), S_OK);
    IStreamSample* sample = nullptr;
    EXPECT_EQ(audio->CreateSample(data, 0, &sample), MS_E_INCOMPATIBLE);
    WAVEFORMATEX compressed = stereo;
    compressed.wFormatTag = 2;
    EXPECT_EQ(data->SetFormat(&compressed), MS_E_INCOMPATIBLE);
    WAVEFORMATEX mono = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    ASSERT_EQ(data->SetFormat(&mono), S_OK);
    ASSERT_EQ(audio->CreateSample(data, 0, &sample), S_OK);
    Ref<IStreamSample> heldSample(sample);
    int event = 0;
    EXPECT_EQ(sample->Update(1, nullptr, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(sample->Update(0, &event, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(sample->Update(0, nullptr, nullptr, 0), E_POINTER);  // no memory yet

    // The sample keeps what it needs: the stream and the audio stream may go first,
    // and memory of its own is filled.
    heldMedia.reset();
    heldAudio.reset();
    held.reset();
    ASSERT_EQ(data->SetBuffer(4000, nullptr, 0), S_OK);
    EXPECT_EQ(sample->Update(0, nullptr, nullptr, 0), MS_S_ENDOFSTREAM);
    DWORD length = 0, actual = 0;
    BYTE* memory = nullptr;
    ASSERT_EQ(data->GetInfo(&length, &memory, &actual), S_OK);
    EXPECT_EQ(length, 4000u);
    ASSERT_EQ(actual, 2000u);
    EXPECT_EQ(Samples(memory, actual), std::vector<int16_t>(1000, 7));
}

}  // namespace
