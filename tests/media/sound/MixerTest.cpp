// The mixer: line access (CMixerBase, CMixerSet), the inventory (CInfoMix) and the
// snapshot in "mixer.ser" (CMixerSnapshot), on the layer's software mixer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SoundTestSupport.h"
#include "media/InfoMix.h"
#include "media/MixerMor.h"
#include "media/MixerSet.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

using namespace soundtest;

namespace {

// Reads and writes one control's first value as the mixer holds it.
class CRawControl : public CMixerBase {
public:
    bool Read(DWORD destination, DWORD source, DWORD type, DWORD* value, int index = 0)
    {
        if (!Init(0, destination, source, type) || !GetMixerControlValue())
            return false;
        *value = Values()[index];
        Close();
        return true;
    }
    bool Write(DWORD destination, DWORD source, DWORD type, DWORD value, int index = 0)
    {
        if (!Init(0, destination, source, type) || !GetMixerControlValue())
            return false;
        Values()[index] = value;
        const bool ok = SetMixerControlValue();
        Close();
        return ok;
    }
    bool WriteBoth(DWORD destination, DWORD type, DWORD first, DWORD second)
    {
        if (!Init(0, destination, NO_SOURCE, type) || ValueCount() != 2)
            return false;
        Values()[0] = first;
        Values()[1] = second;
        const bool ok = SetMixerControlValue();
        Close();
        return ok;
    }
};

const DWORD kSpeakers = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
const DWORD kWaveIn = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
const DWORD kWave = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
const DWORD kMic = MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
const DWORD kLine = MIXERLINE_COMPONENTTYPE_SRC_LINE;
const DWORD kVolume = MIXERCONTROL_CONTROLTYPE_VOLUME;
const DWORD kMute = MIXERCONTROL_CONTROLTYPE_MUTE;
const DWORD kMux = MIXERCONTROL_CONTROLTYPE_MUX;

void UseMixer(const char* mode)
{
    setenv("TOVI_AUDIO_MIXER", mode, 1);
    ASSERT_TRUE(AudioMixerReload());
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseMixer("software");
        // A known state: everything unmuted, the microphone selected, volumes at half.
        for (auto [d, s] : {std::pair{kSpeakers, DWORD(NO_SOURCE)}, {kSpeakers, kWave}, {kWaveIn, DWORD(NO_SOURCE)},
                            {kWaveIn, kMic}, {kWaveIn, kLine}})
            m_raw.Write(d, s, kVolume, 32768);
        for (auto [d, s] : {std::pair{kSpeakers, DWORD(NO_SOURCE)}, {kSpeakers, kWave}, {kWaveIn, kMic}, {kWaveIn, kLine}})
            m_raw.Write(d, s, kMute, 0);
        SelectRaw(0);
    }
    void TearDown() override { UseMixer("software"); }
    void SelectRaw(int item)
    {
        ASSERT_TRUE(m_raw.WriteBoth(kWaveIn, kMux, item == 0 ? 1 : 0, item == 1 ? 1 : 0));
    }
    DWORD Raw(DWORD destination, DWORD source, DWORD type, int index = 0)
    {
        DWORD value = 0xDEAD;
        EXPECT_TRUE(m_raw.Read(destination, source, type, &value, index));
        return value;
    }

    CRawControl m_raw;
    TempTree m_tree;
};

TEST_F(MixerTest, InitFindsLinesAndControlsOrSaysWhy)
{
    struct Case {
        UINT mixer;
        DWORD destination, source, control;
        const char* error;
    } cases[] = {
        {0, kWaveIn, kMic, kVolume, nullptr},
        {0, kSpeakers, NO_SOURCE, kMute, nullptr},
        {7, kSpeakers, NO_SOURCE, kVolume, "CMixerBase::Init : Could not open mixer device"},
        {0, MIXERLINE_COMPONENTTYPE_DST_HEADPHONES, NO_SOURCE, kVolume,
         "CMixerBase::Init : Warning, the destination line was not found."},
        {0, kSpeakers, kMic, kVolume, "CMixerBase::Init : Warning, the source line not found."},
        {0, kSpeakers, NO_SOURCE, kMux, "CMixerBase::Init - mixerGetLineControls failed"},
    };
    for (const Case& c : cases) {
        CMixerBase base;
        EXPECT_EQ(base.Init(c.mixer, c.destination, c.source, c.control), c.error == nullptr) << c.error;
        if (c.error) {
            EXPECT_EQ(base.GetLastError(), c.error);
        }
    }
}

TEST_F(MixerTest, VolumeLevelsMapOntoTheControlRange)
{
    CMixerSet set;
    ASSERT_TRUE(set.SetVolume(TRUE, 5000, kMic));
    EXPECT_EQ(Raw(kWaveIn, kMic, kVolume), 32767u);  // 5000 x 65535 / 10000
    ASSERT_TRUE(set.SetVolume(FALSE, 10000, NO_SOURCE));
    EXPECT_EQ(Raw(kSpeakers, NO_SOURCE, kVolume), 65535u);
    ASSERT_TRUE(set.SetVolume(FALSE, 0, kWave));
    EXPECT_EQ(Raw(kSpeakers, kWave, kVolume), 0u);

    m_raw.Write(kWaveIn, kMic, kVolume, 32768);
    DWORD level = 0;
    ASSERT_TRUE(set.GetVolume(TRUE, &level, kMic));
    EXPECT_EQ(level, 5000u);  // 32768 x 10000 / 65535 = 5000.07
    // No such control anywhere: TRUE and -1.
    ASSERT_TRUE(set.GetVolume(FALSE, &level, kMic));
    EXPECT_EQ(level, DWORD(-1));
    // A volume nobody has is not an error either.
    EXPECT_TRUE(set.SetVolume(FALSE, 5000, kMic));
}

TEST_F(MixerTest, SelectSourceUnmutesAndSelectsByFullName)
{
    m_raw.Write(kWaveIn, kMic, kMute, 1);
    SelectRaw(1);
    CMixerSet set;
    ASSERT_TRUE(set.SelectSource(TRUE, kMic));
    EXPECT_EQ(Raw(kWaveIn, kMic, kMute), 0u);
    EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kMux, 0), 1u);
    EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kMux, 1), 0u);

    ASSERT_TRUE(set.SelectSource(TRUE, kLine));
    EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kMux, 0), 0u);
    EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kMux, 1), 1u);

    m_raw.Write(kSpeakers, NO_SOURCE, kMute, 1);
    m_raw.Write(kSpeakers, kWave, kMute, 1);
    ASSERT_TRUE(set.SelectSource(FALSE, kWave));
    EXPECT_EQ(Raw(kSpeakers, NO_SOURCE, kMute), 0u);
    EXPECT_EQ(Raw(kSpeakers, kWave, kMute), 0u);

    // A source the recording has no line for: nothing can be written.
    EXPECT_FALSE(set.SelectSource(TRUE, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER));
    EXPECT_EQ(set.GetLastError(), "Source not Set !");
}

TEST_F(MixerTest, WithoutMixerDevicesEveryOperationFails)
{
    UseMixer("none");
    CMixerSet set;
    DWORD level = 0;
    EXPECT_FALSE(set.SelectSource(TRUE, kMic));
    EXPECT_EQ(set.GetLastError(), "No mixer device present");
    EXPECT_FALSE(set.SetVolume(TRUE, 5000, kMic));
    EXPECT_EQ(set.GetLastError(), "No mixer device present");
    EXPECT_FALSE(set.GetVolume(TRUE, &level, kMic));
    EXPECT_EQ(set.GetLastError(), "No mixer device present");

    CMixerSnapshot snapshot;
    EXPECT_FALSE(snapshot.Save(m_tree.Win("mixer.ser")));
    EXPECT_EQ(snapshot.GetLastError(), "No mixer device present");
    EXPECT_FALSE(m_tree.Exists("mixer.ser"));
}

TEST(MixerNames, ControlAndLineTypesHaveTheirConstantNames)
{
    EXPECT_EQ(CMixerBase::GetControlTypeName(MIXERCONTROL_CONTROLTYPE_VOLUME), "MIXERCONTROL_CONTROLTYPE_VOLUME");
    EXPECT_EQ(CMixerBase::GetControlTypeName(MIXERCONTROL_CONTROLTYPE_CUSTOM), "MIXERCONTROL_CONTROLTYPE_CUSTOM");
    EXPECT_EQ(CMixerBase::GetControlTypeName(MIXERCONTROL_CONTROLTYPE_MILLITIME), "MIXERCONTROL_CONTROLTYPE_MILLITIME");
    EXPECT_EQ(CMixerBase::GetControlTypeName(MIXERCONTROL_CONTROLTYPE_PEAKMETER), "MIXERCONTROL_CONTROLTYPE_PEAKMETER");
    EXPECT_EQ(CMixerBase::GetControlTypeName(0x12345678), "---- UNKNOWN CONTROL TYPE ----");
    EXPECT_EQ(CMixerBase::GetLineTypeName(0), "MIXERLINE_COMPONENTTYPE_DST_UNDEFINED");
    EXPECT_EQ(CMixerBase::GetLineTypeName(8), "MIXERLINE_COMPONENTTYPE_DST_VOICEIN");
    EXPECT_EQ(CMixerBase::GetLineTypeName(0x1003), "MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE");
    EXPECT_EQ(CMixerBase::GetLineTypeName(0x100A), "MIXERLINE_COMPONENTTYPE_SRC_ANALOG");
    EXPECT_EQ(CMixerBase::GetLineTypeName(0x100B), "NO_SOURCE");
    EXPECT_EQ(CMixerBase::GetLineTypeName(9), "---- UNKNOWN LINE TYPE ----");
    EXPECT_EQ(CMixerBase::GetLineTypeName(0x100C), "---- UNKNOWN LINE TYPE ----");
}

TEST(MixerNames, ValueKindsByControlType)
{
    struct Case {
        DWORD type, kind;
    } cases[] = {
        {MIXERCONTROL_CONTROLTYPE_MUTE, 0},      {MIXERCONTROL_CONTROLTYPE_MUX, 0},
        {MIXERCONTROL_CONTROLTYPE_BUTTON, 0},    {MIXERCONTROL_CONTROLTYPE_BOOLEANMETER, 0},
        {MIXERCONTROL_CONTROLTYPE_PAN, 1},       {MIXERCONTROL_CONTROLTYPE_DECIBELS, 1},
        {MIXERCONTROL_CONTROLTYPE_PEAKMETER, 1}, {MIXERCONTROL_CONTROLTYPE_VOLUME, 2},
        {MIXERCONTROL_CONTROLTYPE_PERCENT, 2},   {MIXERCONTROL_CONTROLTYPE_MILLITIME, 2},
        {MIXERCONTROL_CONTROLTYPE_CUSTOM, 3},    {0x7777, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInfoMix::GetValueKind(c.type), c.kind) << std::hex << c.type;
}

TEST_F(MixerTest, InventoryHasOneRecordPerKeptControlInLineOrder)
{
    m_raw.Write(kWaveIn, kMic, kVolume, 1234);
    CInfoMix info;
    CObArray list;
    ASSERT_TRUE(info.GetElements(&list));
    // Speakers: volume, mute; wave: volume, mute; recording: selector, volume;
    // microphone: volume, mute; line in: volume, mute.
    ASSERT_EQ(list.GetSize(), 10);
    const DWORD types[10] = {kVolume, kMute, kVolume, kMute, kMux, kVolume, kVolume, kMute, kVolume, kMute};
    const DWORD lines[10] = {kSpeakers, kSpeakers, kWave, kWave, kWaveIn, kWaveIn, kMic, kMic, kLine, kLine};
    for (int i = 0; i < 10; ++i) {
        const CElementMixer* e = static_cast<const CElementMixer*>(list[i]);
        EXPECT_EQ(e->m_mixerIndex, 0u);
        EXPECT_EQ(e->m_controlType, types[i]) << i;
        EXPECT_EQ(e->m_lineType, lines[i]) << i;
        EXPECT_EQ(e->m_valueKind, CInfoMix::GetValueKind(types[i])) << i;
        // The selector keeps its two items; everything else one value.
        EXPECT_EQ(e->m_itemCount, types[i] == kMux ? 2u : 0u) << i;
        EXPECT_EQ(e->m_values.GetSize(), types[i] == kMux ? 2 : 1) << i;
    }
    EXPECT_EQ(static_cast<const CElementMixer*>(list[6])->m_values[0], 1234u);
    EXPECT_EQ(static_cast<const CElementMixer*>(list[4])->m_values[0], 1u);
    EXPECT_EQ(static_cast<const CElementMixer*>(list[4])->m_values[1], 0u);
}

TEST_F(MixerTest, SnapshotFileIsAnArchiveOfElementRecords)
{
    m_raw.Write(kSpeakers, NO_SOURCE, kVolume, 40000);
    CMixerSnapshot snapshot;
    m_tree.MakeFolder("Common");
    ASSERT_TRUE(snapshot.Save(m_tree.Win("Common/mixer.ser")));
    const std::vector<uint8_t> b = m_tree.Read("Common/mixer.ser");
    ASSERT_GE(b.size(), 40u);
    // Volumes are unsigned (2), mutes and the selector boolean (0).
    const uint32_t kKinds[10] = {2, 0, 2, 0, 0, 2, 2, 0, 2, 0};
    size_t at = 0;
    EXPECT_EQ(Get(b, at, 2), 10u);
    at += 2;
    for (int record = 0; record < 10; ++record) {
        if (record == 0) {
            EXPECT_EQ(Get(b, at, 2), 0xFFFFu);
            EXPECT_EQ(Get(b, at + 2, 2), 1u);   // schema
            EXPECT_EQ(Get(b, at + 4, 2), 13u);  // name length
            EXPECT_EQ(std::string(b.begin() + (long)at + 6, b.begin() + (long)at + 19), "CElementMixer");
            at += 19;
        } else {
            EXPECT_EQ(Get(b, at, 2), 0x8001u) << record;
            at += 2;
        }
        const uint32_t values = Get(b, at, 2);
        EXPECT_EQ(values, record == 4 ? 2u : 1u) << record;
        at += 2;
        if (record == 0) {
            EXPECT_EQ(Get(b, at, 4), 40000u);
        }
        at += 4 * values;
        EXPECT_EQ(Get(b, at, 4), 0u);  // mixer index
        EXPECT_EQ(Get(b, at + 8, 4), kKinds[record]) << record;
        EXPECT_EQ(Get(b, at + 12, 4), record == 4 ? 2u : 0u) << record;  // item count
        at += 16;
    }
    EXPECT_EQ(at, b.size());
}

TEST_F(MixerTest, RestoreWritesTheSnapshotBackAndOnlyThenDeletesIt)
{
    m_tree.MakeFolder("Common");
    const CString path = m_tree.Win("Common/mixer.ser");
    m_raw.Write(kWaveIn, kMic, kVolume, 1111);
    m_raw.Write(kSpeakers, kWave, kVolume, 2222);
    CMixerSnapshot saved;
    ASSERT_TRUE(saved.Save(path));

    // What the program does to the mixer meanwhile.
    CMixerSnapshot setup;
    ASSERT_TRUE(setup.SetupRecordingLine());
    ASSERT_TRUE(setup.SetupPlaybackLine());
    ASSERT_TRUE(setup.SetRecordingVolume(9000));
    SelectRaw(1);
    m_raw.Write(kSpeakers, NO_SOURCE, kMute, 1);
    ASSERT_NE(Raw(kWaveIn, kMic, kVolume), 1111u);

    CMixerSnapshot restore;
    ASSERT_TRUE(restore.Restore(path)) << (LPCSTR)restore.GetLastError();
    EXPECT_EQ(Raw(kWaveIn, kMic, kVolume), 1111u);
    EXPECT_EQ(Raw(kSpeakers, kWave, kVolume), 2222u);
    EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kMux, 0), 1u);
    EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kMux, 1), 0u);
    EXPECT_EQ(Raw(kSpeakers, NO_SOURCE, kMute), 0u);
    EXPECT_FALSE(m_tree.Exists("Common/mixer.ser"));

    EXPECT_FALSE(restore.Restore(path));
    EXPECT_EQ(restore.GetLastError(), CString("Error : opening file ") + path);
}

TEST_F(MixerTest, AFileThatIsNotASnapshotChangesNothingAndStays)
{
    const CString path = m_tree.Win("mixer.ser");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> wrongClass = {1, 0, 0xFF, 0xFF, 1, 0, 13, 0};
    for (char c : std::string("CElementMixeX"))
        wrongClass.push_back(uint8_t(c));
    std::vector<uint8_t> wrongSchema = {1, 0, 0xFF, 0xFF, 2, 0, 13, 0};
    for (char c : std::string("CElementMixer"))
        wrongSchema.push_back(uint8_t(c));
    const Case cases[] = {
        {"empty", {}},
        {"short", {3, 0, 0xFF, 0xFF}},
        {"class", wrongClass},
        {"schema", wrongSchema},
    };
    for (const Case& c : cases) {
        m_tree.Write("mixer.ser", c.bytes);
        m_raw.Write(kWaveIn, kMic, kVolume, 4321);
        CMixerSnapshot snapshot;
        EXPECT_FALSE(snapshot.Restore(path)) << c.what;
        EXPECT_EQ(snapshot.GetLastError(), CString("Error : reading file ") + path) << c.what;
        EXPECT_EQ(Raw(kWaveIn, kMic, kVolume), 4321u) << c.what;
        EXPECT_TRUE(m_tree.Exists("mixer.ser")) << c.what;
    }
}

TEST_F(MixerTest, AFailedWriteBackKeepsTheFile)
{
    // A record of a device this machine does not have.
    const CString path = m_tree.Win("mixer.ser");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        CElementMixer record;
        record.m_mixerIndex = 3;
        record.m_valueKind = MIXER_VALUE_UNSIGNED;
        record.m_values.Add(5);
        ar.WriteCount(1);
        ar.WriteObject(&record);
        ar.Close();
        file.Close();
    }
    CMixerSnapshot snapshot;
    EXPECT_FALSE(snapshot.Restore(path));
    EXPECT_EQ(snapshot.GetLastError(), "InfoMix:SetMixerValue :Error opening mixer device : 2");
    EXPECT_TRUE(m_tree.Exists("mixer.ser"));
}

TEST_F(MixerTest, SaveIntoAMissingFolderFails)
{
    CMixerSnapshot snapshot;
    const CString path = m_tree.Win("no/such/folder/mixer.ser");
    EXPECT_FALSE(snapshot.Save(path));
    EXPECT_EQ(snapshot.GetLastError(), CString("Error : creating file ") + path);
}

struct SetupCase {
    DWORD micRaw;       // microphone volume as the mixer holds it
    DWORD waveInRaw;    // the recording destination's own volume
    DWORD micAfter;
    DWORD waveInAfter;
};

TEST_F(MixerTest, RecordingSetupRaisesOnlyLevelsBelowFiveHundred)
{
    const SetupCase cases[] = {
        {1966, 30000, 32767, 30000},   // 300 of 10000: raised to 5000
        {3277, 30000, 3277, 30000},    // 500: left as it is
        {20000, 1966, 20000, 32767},   // the destination too low: raised, the microphone kept
        {1966, 1966, 32767, 32767},
    };
    for (const SetupCase& c : cases) {
        m_raw.Write(kWaveIn, kMic, kVolume, c.micRaw);
        m_raw.Write(kWaveIn, NO_SOURCE, kVolume, c.waveInRaw);
        SelectRaw(1);
        CMixerSnapshot snapshot;
        ASSERT_TRUE(snapshot.SetupRecordingLine()) << (LPCSTR)snapshot.GetLastError();
        EXPECT_EQ(Raw(kWaveIn, kMic, kVolume), c.micAfter) << c.micRaw << "/" << c.waveInRaw;
        EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kVolume), c.waveInAfter) << c.micRaw << "/" << c.waveInRaw;
        EXPECT_EQ(Raw(kWaveIn, NO_SOURCE, kMux, 0), 1u);
        // The profile's RECVOLUME then sets the microphone, whatever the setup did.
        ASSERT_TRUE(snapshot.SetRecordingVolume(7000));
        EXPECT_EQ(Raw(kWaveIn, kMic, kVolume), 45874u);  // 7000 x 65535 / 10000
        DWORD level = 0;
        EXPECT_TRUE(snapshot.GetRecordingVolume(&level));
        EXPECT_EQ(level, 6999u);  // 45874 x 10000 / 65535
    }
}

TEST_F(MixerTest, PlaybackSetupUnmutesTheWaveOutputAndRaisesIt)
{
    m_raw.Write(kSpeakers, kWave, kVolume, 100);
    m_raw.Write(kSpeakers, kWave, kMute, 1);
    CMixerSnapshot snapshot;
    ASSERT_TRUE(snapshot.SetupPlaybackLine());
    EXPECT_EQ(Raw(kSpeakers, kWave, kMute), 0u);
    EXPECT_EQ(Raw(kSpeakers, kWave, kVolume), 32767u);
    EXPECT_EQ(Raw(kSpeakers, NO_SOURCE, kVolume), 32768u);
    ASSERT_TRUE(snapshot.SetPlaybackVolume(10000));
    EXPECT_EQ(Raw(kSpeakers, kWave, kVolume), 65535u);
}

}  // namespace
