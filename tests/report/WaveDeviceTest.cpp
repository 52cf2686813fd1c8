#include <deque>
#include <map>

#include "CollectorSupport.h"
#include "platform/audio/Wave.h"
#include "platform/win/Kernel.h"
#include "report/SysInfoCollector.h"
#include "report/WaveDevice.h"

namespace {

// The headless clock: every look at it moves it on by one millisecond.
ULONGLONG g_ticks = 0;
ULONGLONG StepClock()
{
    return ++g_ticks;
}

// Answers each query from a script per device: the codes in order, then the last one.
class CScriptedDevice : public CWaveInDevice {
public:
    CScriptedDevice() : CWaveInDevice(nullptr) {}
    std::map<UINT, std::deque<MMRESULT>> script;
    std::vector<WAVEFORMATEX> asked;
    MMRESULT QueryFormat(UINT device, const WAVEFORMATEX& format) override
    {
        asked.push_back(format);
        std::deque<MMRESULT>& codes = script[device];
        MMRESULT result = codes.empty() ? MMRESULT(0) : codes.front();
        if (codes.size() > 1)
            codes.pop_front();
        return result;
    }
};

class WaveDevice : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        g_ticks = 0;
        SetTickSource(StepClock);
    }
    void TearDown() override
    {
        SetTickSource(nullptr);
        CollectorTest::TearDown();
    }
    static WAVEFORMATEX Pcm()
    {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = 8000;
        format.nBlockAlign = 1;
        format.nAvgBytesPerSec = 8000;
        format.wBitsPerSample = 8;
        return format;
    }
};

TEST_F(WaveDevice, DeviceRefusesMapperAccepts)
{
    CScriptedDevice device;
    device.script[0] = {32};
    device.script[0xFFFF] = {0};
    EXPECT_EQ(device.TestFormat(Pcm()), "Error : unsupported wave format [ -> OK (1)]");
    // Five queries of device 0 with four waits (10 + 40 + 90 + 160 ms), one of the mapper.
    EXPECT_EQ(device.asked.size(), 6u);
    EXPECT_GE(g_ticks, 300u);
}

TEST_F(WaveDevice, AcceptedOnTheThirdTryByBoth)
{
    CScriptedDevice device;
    device.script[0] = {4, 4, 0};
    device.script[0xFFFF] = {4, 4, 0};
    EXPECT_EQ(device.TestFormat(Pcm()), " -> OK (3)");
    EXPECT_EQ(device.asked.size(), 6u);
}

TEST_F(WaveDevice, ResultTexts)
{
    struct Case {
        MMRESULT code;
        const char* text;
    };
    const Case cases[] = {
        {1, "Error : unspecified error"},
        {2, "Error : device ID out of range"},
        {12, "Error : handle being used simultaneously on another thread (eg callback)"},
        {20, "Error : driver does not call DriverCallback"},
        {21, "Error : Error 21"},
        {35, "Error : device is synchronous"},
        {36, "Error : Error 36"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWaveDevice::ResultText(c.code, 5), c.text);
    EXPECT_EQ(CWaveDevice::ResultText(0, 2), " -> OK (2)");
    CScriptedDevice device;
    device.script[0] = {36};
    device.script[0xFFFF] = {36};
    EXPECT_EQ(device.TestFormat(Pcm()), "Error : Error 36");
}

TEST_F(WaveDevice, BestMonoFormat)
{
    struct Case {
        DWORD formats;
        const char* text;
    };
    const Case cases[] = {
        {WAVE_FORMAT_4M16 | WAVE_FORMAT_1M08, "16 bits - 44.1 kHz"},
        {WAVE_FORMAT_2M16 | WAVE_FORMAT_4M08, "16 bits - 22.0 kHz"},  // 22.05 in single precision
        {WAVE_FORMAT_1M16, "16 bits - 11.0 kHz"},
        {WAVE_FORMAT_4M08, " 8 bits - 44.1 kHz"},
        {WAVE_FORMAT_2M08, " 8 bits - 22.0 kHz"},
        {WAVE_FORMAT_1M08, " 8 bits - 11.0 kHz"},
        {WAVE_FORMAT_4S16 | WAVE_FORMAT_1S08, "Unknown format"},
        {0, "Unknown format"},
    };
    for (const Case& c : cases) {
        std::string expected = c.text[0] == ' ' ? std::string(c.text + 1) : std::string(c.text);
        EXPECT_EQ(CWaveDevice::BestFormat(c.formats), expected) << c.formats;
    }
}

TEST_F(WaveDevice, SixteenProbesInOrder)
{
    CScriptedDevice device;
    device.ProbeFormats();
    std::vector<std::string> lines = Lines(device.GetFormats());
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "8000 Hz 8 bits Mono -> OK (1)");
    EXPECT_EQ(lines[1], "8000 Hz 8 bits Stereo -> OK (1)");
    EXPECT_EQ(lines[2], "8000 Hz 16 bits Mono -> OK (1)");
    EXPECT_EQ(lines[15], "44100 Hz 16 bits Stereo -> OK (1)");
    // Each probe asks device 0, then the mapper, with the same record.
    ASSERT_EQ(device.asked.size(), 32u);
    // The record is packed: its fields are copied out before they are compared.
    const WAVEFORMATEX& last = device.asked[31];
    WORD channels = last.nChannels, bits = last.wBitsPerSample, align = last.nBlockAlign;
    DWORD rate = last.nSamplesPerSec, bytes = last.nAvgBytesPerSec;
    WORD firstAlign = device.asked[0].nBlockAlign;
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(align, 4);
    EXPECT_EQ(bytes, 176400u);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(firstAlign, 1);
}

TEST_F(WaveDevice, ChannelSectionsDescribeTheDeviceOfTheirIndex)
{
    CSysInfoCollector collector;
    ASSERT_EQ(collector.GetSoundInCount(), int(waveInGetNumDevs()));
    WAVEINCAPSA caps{};
    ASSERT_EQ(waveInGetDevCapsA(0, &caps, sizeof caps), MMRESULT(0));
    CString expected;
    expected.Format(" %s v%d.%d   (%s)", caps.szPname, int(caps.vDriverVersion >> 8), int(caps.vDriverVersion & 0xFF),
                    LPCSTR(CWaveDevice::BestFormat(caps.dwFormats)));
    CStringList lines;
    collector.GetSoundInChannelLines(0, lines);
    std::vector<std::string> found = Lines(lines);
    ASSERT_EQ(found.size(), 17u);
    EXPECT_EQ(found[0], expected.str());
    EXPECT_EQ(found[1], "8000 Hz 8 bits Mono -> OK (1)");
    CStringList first;
    collector.GetSoundInLines(first);
    collector.GetSoundOutLines(first);
    CString in, out;
    in.Format("%ld Channel(s) IN", long(waveInGetNumDevs()));
    out.Format("%ld Channel(s) OUT", long(waveOutGetNumDevs()));
    EXPECT_EQ(Lines(first), (std::vector<std::string>{in.str(), out.str()}));
}

TEST_F(WaveDevice, DescribeOfAMissingDeviceNamesTheError)
{
    CWaveOutDevice device(nullptr);
    EXPECT_EQ(device.Describe(99), " Error : device ID out of range");
}

TEST_F(WaveDevice, SoundMapperAndMci)
{
    const char* mapper = "Software\\Microsoft\\Multimedia\\Sound Mapper";
    SetString(HKEY_CURRENT_USER, mapper, "Playback", "Headless output");
    SetDword(HKEY_CURRENT_USER, mapper, "PreferredOnly", 1);
    SetString(HKEY_CURRENT_USER, mapper, "Record", "Headless capture");
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetSoundMapperLines(lines);
    // The number is no text: its raw bytes stay out of the report.
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Playback = Headless output", "Record = Headless capture"}));

    lines.RemoveAll();
    collector.GetMciLines(lines);
    EXPECT_EQ(lines.GetCount(), 0);
    WriteWindowsFile("system.ini", "[boot]\r\nshell=x\r\n[mci]\r\nWaveAudio=mciwave.dll\r\nSequencer=mciseq.dll\r\n"
                                   "; comment\r\nCDAudio=mcicda.dll\r\n[drivers]\r\nwave=x\r\n");
    lines.RemoveAll();
    collector.GetMciLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"WaveAudio = mciwave.dll", "Sequencer = mciseq.dll",
                                                      "CDAudio = mcicda.dll"}));
}

}  // namespace
