// The software mixer's lines and controls through the mixer calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio/Mixer.h"

namespace {

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TOVI_AUDIO_MIXER", "software", 1);
        ASSERT_TRUE(AudioMixerReload());
        ASSERT_EQ(mixerGetNumDevs(), 1u);
        ASSERT_EQ(mixerOpen(&m_mixer, 0, 0, 0, MIXER_OBJECTF_MIXER), (MMRESULT)MMSYSERR_NOERROR);
    }
    void TearDown() override
    {
        if (m_mixer) {
            EXPECT_EQ(mixerClose(m_mixer), (MMRESULT)MMSYSERR_NOERROR);
        }
        unsetenv("TOVI_AUDIO_MIXER");
    }
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(m_mixer); }

    MIXERLINE LineOf(DWORD type)
    {
        MIXERLINE line = {};
        line.cbStruct = sizeof(line);
        line.dwComponentType = type;
        EXPECT_EQ(mixerGetLineInfoA(Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
                  (MMRESULT)MMSYSERR_NOERROR);
        return line;
    }
    MMRESULT ControlOf(DWORD lineId, DWORD type, MIXERCONTROL* control)
    {
        MIXERLINECONTROLS lc = {};
        lc.cbStruct = sizeof(lc);
        lc.dwLineID = lineId;
        lc.dwControlType = type;
        lc.cControls = 1;
        lc.cbmxctrl = sizeof(MIXERCONTROL);
        lc.pamxctrl = control;
        return mixerGetLineControlsA(Object(), &lc, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
    }
    MMRESULT Values(const MIXERCONTROL& control, DWORD channels, LONG* values, bool set)
    {
        MIXERCONTROLDETAILS d = {};
        d.cbStruct = sizeof(d);
        d.dwControlID = control.dwControlID;
        d.cChannels = channels;
        d.cMultipleItems = (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? control.cMultipleItems : 0;
        d.cbDetails = sizeof(LONG);
        d.paDetails = values;
        return set ? mixerSetControlDetails(Object(), &d, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE)
                   : mixerGetControlDetailsA(Object(), &d, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
    }

    HMIXER m_mixer = nullptr;
};

TEST_F(MixerTest, LinesOfASimpleSoundCard)
{
    MIXERCAPS caps = {};
    ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof(caps)), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(caps.cDestinations, 2u);
    EXPECT_NE(caps.szPname[0], 0);

    struct Expected {
        DWORD destination;
        DWORD type;
        DWORD sources;
        DWORD controls;
    };
    const Expected destinations[] = {{0, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 1, 2},
                                     {1, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, 2}};
    for (const Expected& e : destinations) {
        MIXERLINE line = {};
        line.cbStruct = sizeof(line);
        line.dwDestination = e.destination;
        ASSERT_EQ(mixerGetLineInfoA(Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION),
                  (MMRESULT)MMSYSERR_NOERROR);
        EXPECT_EQ(line.dwComponentType, e.type);
        EXPECT_EQ(line.cConnections, e.sources);
        EXPECT_EQ(line.cControls, e.controls);
        EXPECT_FALSE(line.fdwLine & MIXERLINE_LINEF_SOURCE);
        for (DWORD s = 0; s < line.cConnections; ++s) {
            MIXERLINE source = {};
            source.cbStruct = sizeof(source);
            source.dwDestination = e.destination;
            source.dwSource = s;
            ASSERT_EQ(mixerGetLineInfoA(Object(), &source, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE),
                      (MMRESULT)MMSYSERR_NOERROR);
            EXPECT_TRUE(source.fdwLine & MIXERLINE_LINEF_SOURCE);
            EXPECT_NE(source.dwLineID, line.dwLineID);
        }
        // All controls at once.
        std::vector<MIXERCONTROL> all(line.cControls);
        MIXERLINECONTROLS lc = {};
        lc.cbStruct = sizeof(lc);
        lc.dwLineID = line.dwLineID;
        lc.cControls = line.cControls;
        lc.cbmxctrl = sizeof(MIXERCONTROL);
        lc.pamxctrl = all.data();
        ASSERT_EQ(mixerGetLineControlsA(Object(), &lc, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL),
                  (MMRESULT)MMSYSERR_NOERROR);
        lc.cControls = line.cControls + 1;
        EXPECT_EQ(mixerGetLineControlsA(Object(), &lc, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL),
                  (MMRESULT)MMSYSERR_INVALPARAM);
    }

    // Found by component type from the device number as well.
    MIXERLINE wave = {};
    wave.cbStruct = sizeof(wave);
    wave.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    ASSERT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(0), &wave,
                                MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
              (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(wave.dwDestination, 0u);
    wave.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
    EXPECT_EQ(mixerGetLineInfoA(Object(), &wave, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
              (MMRESULT)MIXERR_INVALLINE);
    MIXERCONTROL none = {};
    const MIXERLINE recording = LineOf(MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    EXPECT_EQ(ControlOf(recording.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE, &none), (MMRESULT)MIXERR_INVALCONTROL);
    EXPECT_EQ(ControlOf(0x7777, MIXERCONTROL_CONTROLTYPE_VOLUME, &none), (MMRESULT)MIXERR_INVALLINE);
}

TEST_F(MixerTest, TheRecordingSelectorListsTheSourceLinesByName)
{
    const MIXERLINE recording = LineOf(MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    const MIXERLINE microphone = LineOf(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE);
    EXPECT_EQ(microphone.dwDestination, recording.dwDestination);
    MIXERCONTROL mux = {};
    ASSERT_EQ(ControlOf(recording.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX, &mux), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_EQ(mux.cMultipleItems, 2u);
    EXPECT_TRUE(mux.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE);

    MIXERCONTROLDETAILS_LISTTEXT items[2] = {};
    static_assert(sizeof(MIXERCONTROLDETAILS_LISTTEXT) == 72, "72 bytes an item");
    MIXERCONTROLDETAILS d = {};
    d.cbStruct = sizeof(d);
    d.dwControlID = mux.dwControlID;
    d.cChannels = 1;
    d.cMultipleItems = mux.cMultipleItems;
    d.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXT);
    d.paDetails = items;
    ASSERT_EQ(mixerGetControlDetailsA(Object(), &d, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT),
              (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_STREQ(items[0].szName, microphone.szName);
    EXPECT_EQ(items[0].dwParam1, microphone.dwLineID);
    const MIXERLINE line = LineOf(MIXERLINE_COMPONENTTYPE_SRC_LINE);
    EXPECT_STREQ(items[1].szName, line.szName);

    LONG values[2] = {0, 1};
    ASSERT_EQ(Values(mux, 1, values, true), (MMRESULT)MMSYSERR_NOERROR);
    LONG read[2] = {9, 9};
    ASSERT_EQ(Values(mux, 1, read, false), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(read[1], 1);
    LONG both[2] = {1, 1};
    ASSERT_EQ(Values(mux, 1, both, true), (MMRESULT)MMSYSERR_NOERROR);
    Values(mux, 1, read, false);
    EXPECT_EQ(read[0], 1) << "a selector keeps one source: the first asked for";
    EXPECT_EQ(read[1], 0);
    LONG neither[2] = {0, 0};
    EXPECT_EQ(Values(mux, 1, neither, true), (MMRESULT)MMSYSERR_INVALPARAM);
}

TEST_F(MixerTest, VolumesAndMutesRoundTripAndLastForTheProcess)
{
    const MIXERLINE wave = LineOf(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
    MIXERCONTROL volume = {};
    ASSERT_EQ(ControlOf(wave.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME, &volume), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(volume.Bounds.s2.dwMinimum, 0u);
    EXPECT_EQ(volume.Bounds.s2.dwMaximum, 65535u);
    LONG one = 32767;
    ASSERT_EQ(Values(volume, 1, &one, true), (MMRESULT)MMSYSERR_NOERROR);
    LONG sides[2] = {0, 0};
    ASSERT_EQ(Values(volume, 2, sides, false), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(sides[0], 32767) << "one channel sets every channel";
    EXPECT_EQ(sides[1], 32767);
    LONG apart[2] = {1000, 3000};
    ASSERT_EQ(Values(volume, 2, apart, true), (MMRESULT)MMSYSERR_NOERROR);
    ASSERT_EQ(Values(volume, 1, &one, false), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(one, 3000);
    LONG tooLoud = 70000;
    ASSERT_EQ(Values(volume, 1, &tooLoud, true), (MMRESULT)MMSYSERR_NOERROR);
    Values(volume, 1, &one, false);
    EXPECT_EQ(one, 65535);

    MIXERCONTROL mute = {};
    ASSERT_EQ(ControlOf(wave.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE, &mute), (MMRESULT)MMSYSERR_NOERROR);
    LONG on = 5;
    ASSERT_EQ(Values(mute, 1, &on, true), (MMRESULT)MMSYSERR_NOERROR);

    // A new handle, and the mixer looked for again: the settings stay.
    ASSERT_EQ(mixerClose(m_mixer), (MMRESULT)MMSYSERR_NOERROR);
    m_mixer = nullptr;
    ASSERT_TRUE(AudioMixerReload());
    ASSERT_EQ(mixerOpen(&m_mixer, 0, 0, 0, MIXER_OBJECTF_MIXER), (MMRESULT)MMSYSERR_NOERROR);
    LONG got = 0;
    ASSERT_EQ(Values(volume, 1, &got, false), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(got, 65535);
    ASSERT_EQ(Values(mute, 1, &got, false), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(got, 1);
    got = 0;
    Values(mute, 1, &got, true);

    MIXERCONTROLDETAILS d = {};
    d.cbStruct = sizeof(d);
    d.dwControlID = volume.dwControlID;
    d.cChannels = 3;
    d.cbDetails = sizeof(LONG);
    d.paDetails = apart;
    EXPECT_EQ(mixerGetControlDetailsA(Object(), &d, MIXER_OBJECTF_HMIXER), (MMRESULT)MMSYSERR_INVALPARAM);
    d.dwControlID = 0x5555;
    d.cChannels = 1;
    EXPECT_EQ(mixerGetControlDetailsA(Object(), &d, MIXER_OBJECTF_HMIXER), (MMRESULT)MIXERR_INVALCONTROL);
}

TEST_F(MixerTest, NoMixerAtAll)
{
    ASSERT_EQ(mixerClose(m_mixer), (MMRESULT)MMSYSERR_NOERROR);
    m_mixer = nullptr;
    EXPECT_EQ(mixerClose(m_mixer), (MMRESULT)MMSYSERR_INVALHANDLE);
    setenv("TOVI_AUDIO_MIXER", "none", 1);
    ASSERT_TRUE(AudioMixerReload());
    EXPECT_EQ(mixerGetNumDevs(), 0u);
    HMIXER mixer = nullptr;
    EXPECT_EQ(mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER), (MMRESULT)MMSYSERR_BADDEVICEID);
    MIXERCAPS caps = {};
    EXPECT_EQ(mixerGetDevCapsA(0, &caps, sizeof(caps)), (MMRESULT)MMSYSERR_BADDEVICEID);
    setenv("TOVI_AUDIO_MIXER", "software", 1);
    EXPECT_TRUE(AudioMixerReload());
}

}  // namespace
