// The ALSA mixer backend on a fake sound card: an ALSA control plugin (AlsaFakeCtl.cpp)
// named by TOVI_ALSA_MIXER_DEVICE through a configuration file of the test's own, checked
// through the mixer calls.
//
// The mixer devices are looked for once per process and the fake card keeps the form it
// was first opened with, so every case runs in a child process of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestUtil.h"
#include "platform/audio/Mixer.h"

using audiotest::TempDir;

namespace {

// The fake card's own values, reached in the plugin the ALSA library loaded.
struct FakeCard {
    long (*value)(const char* name, unsigned channel) = nullptr;
    int (*change)(const char* name, unsigned channel, long value) = nullptr;

    bool Find()
    {
        void* lib = dlopen(TOVI_FAKE_CTL, RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            return false;
        value = reinterpret_cast<long (*)(const char*, unsigned)>(dlsym(lib, "tovifake_value"));
        change = reinterpret_cast<int (*)(const char*, unsigned, long)>(dlsym(lib, "tovifake_change"));
        dlclose(lib);  // ALSA keeps it loaded while the mixer is open
        return value && change;
    }
    std::vector<long> Values(const char* name) const
    {
        std::vector<long> v;
        for (unsigned ch = 0; value(name, ch) != LONG_MIN; ++ch)
            v.push_back(value(name, ch));
        return v;
    }
};

// Runs body in a child process whose ALSA configuration knows the fake card in each form
// as "tovifake_switches", "tovifake_source" and "tovifake_input", with
// TOVI_ALSA_MIXER_DEVICE set to device and no software mixer standing in; the case fails
// when the child does.
void RunWithDevice(const std::string& device, const std::function<void()>& body)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string config = dir.File("asound.conf");
    {
        std::ofstream out(config);
        out << "</usr/share/alsa/alsa.conf>\n"
            << "ctl_type.tovifake { lib \"" << TOVI_FAKE_CTL << "\" }\n";
        for (const char* f : {"switches", "source", "input"})
            out << "ctl.tovifake_" << f << " { type tovifake capture \"" << f << "\" }\n";
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        setenv("TOVI_ALSA_MIXER_DEVICE", device.c_str(), 1);
        setenv("TOVI_AUDIO_MIXER", "alsa", 1);
        body();
        std::fflush(nullptr);
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed in its child (see above)";
}

// The fake card in the given form ("switches", "source" or "input") as the only mixer.
void RunOnCard(const char* form, const std::function<void(FakeCard&)>& body)
{
    RunWithDevice(std::string("tovifake_") + form, [&] {
        ASSERT_EQ(mixerGetNumDevs(), 1u);
        FakeCard card;
        ASSERT_TRUE(card.Find());
        body(card);
    });
}

HMIXEROBJ Device() { return reinterpret_cast<HMIXEROBJ>(0); }

MIXERLINE LineAt(DWORD destination, int source)
{
    MIXERLINE line = {};
    line.cbStruct = sizeof(line);
    line.dwDestination = destination;
    line.dwSource = source < 0 ? 0 : (DWORD)source;
    const DWORD query = source < 0 ? MIXER_GETLINEINFOF_DESTINATION : MIXER_GETLINEINFOF_SOURCE;
    EXPECT_EQ(mixerGetLineInfoA(Device(), &line, MIXER_OBJECTF_MIXER | query), (MMRESULT)MMSYSERR_NOERROR)
        << destination << "/" << source;
    return line;
}

std::vector<MIXERCONTROL> ControlsOf(const MIXERLINE& line)
{
    std::vector<MIXERCONTROL> all(line.cControls);
    if (all.empty())
        return all;
    MIXERLINECONTROLS lc = {};
    lc.cbStruct = sizeof(lc);
    lc.dwLineID = line.dwLineID;
    lc.cControls = line.cControls;
    lc.cbmxctrl = sizeof(MIXERCONTROL);
    lc.pamxctrl = all.data();
    EXPECT_EQ(mixerGetLineControlsA(Device(), &lc, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ALL),
              (MMRESULT)MMSYSERR_NOERROR);
    return all;
}

// A control by its name on the destination's own line (source < 0) or one of its sources.
MIXERCONTROL ControlNamed(DWORD destination, int source, const char* name)
{
    for (const MIXERCONTROL& c : ControlsOf(LineAt(destination, source)))
        if (std::strcmp(c.szName, name) == 0)
            return c;
    ADD_FAILURE() << "no control " << name;
    return {};
}

MIXERCONTROLDETAILS Details(const MIXERCONTROL& control, DWORD channels, std::vector<LONG>& values)
{
    const bool list = (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) != 0;
    values.resize(list ? control.cMultipleItems : channels);
    MIXERCONTROLDETAILS d = {};
    d.cbStruct = sizeof(d);
    d.dwControlID = control.dwControlID;
    d.cChannels = list ? 1 : channels;
    d.cMultipleItems = list ? control.cMultipleItems : 0;
    d.cbDetails = sizeof(LONG);
    d.paDetails = values.data();
    return d;
}

std::vector<LONG> Get(const MIXERCONTROL& control, DWORD channels = 1)
{
    std::vector<LONG> values;
    MIXERCONTROLDETAILS d = Details(control, channels, values);
    EXPECT_EQ(mixerGetControlDetailsA(Device(), &d, MIXER_OBJECTF_MIXER | MIXER_GETCONTROLDETAILSF_VALUE),
              (MMRESULT)MMSYSERR_NOERROR)
        << control.szName;
    return values;
}

void Set(const MIXERCONTROL& control, std::vector<LONG> values)
{
    const bool list = (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) != 0;
    const DWORD channels = list ? 1 : (DWORD)values.size();
    std::vector<LONG> in = values;
    MIXERCONTROLDETAILS d = Details(control, channels, in);
    std::copy(values.begin(), values.end(), in.begin());
    EXPECT_EQ(mixerSetControlDetails(Device(), &d, MIXER_OBJECTF_MIXER | MIXER_SETCONTROLDETAILSF_VALUE),
              (MMRESULT)MMSYSERR_NOERROR)
        << control.szName;
}

struct LineCase {
    const char* name;
    DWORD type;
    DWORD channels;
    std::vector<std::string> controls;
};

struct CardCase {
    const char* form;
    std::vector<LineCase> recordingSources;  // in the simple mixer's order: Line, CD, Mic, then others
    DWORD selector;
    std::vector<std::string> items;
    std::vector<LONG> selected;  // at start
};

const CardCase kCards[] = {
    // Capture switches of their own: any mix of sources.
    {"switches",
     {{"Line", MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, {"Line Mute"}},
      {"Mic", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, {"Mic Volume", "Mic Mute"}}},
     MIXERCONTROL_CONTROLTYPE_MIXER,
     {"Line", "Mic"},
     {0, 1}},
    // "Capture Source" (Mic/Line/CD) becomes an exclusive switch on each source.
    {"source",
     {{"Line", MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, {}},
      {"CD", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 2, {}},
      {"Mic", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 2, {}}},
     MIXERCONTROL_CONTROLTYPE_MUX,
     {"Line", "CD", "Mic"},
     {0, 0, 1}},
    // "Input Source" stays one enumerated element; its items meet the lines by name.
    {"input",
     {{"Mic", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, {"Mic Volume"}},
      {"Line", MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, {}},
      {"CD", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 2, {}}},
     MIXERCONTROL_CONTROLTYPE_MUX,
     {"Mic", "Line", "CD"},
     {1, 0, 0}},
};

void ExpectLine(const MIXERLINE& line, const LineCase& e)
{
    EXPECT_STREQ(line.szName, e.name);
    EXPECT_EQ(line.dwComponentType, e.type) << e.name;
    EXPECT_EQ(line.cChannels, e.channels) << e.name;
    std::vector<std::string> names;
    for (const MIXERCONTROL& c : ControlsOf(line))
        names.push_back(c.szName);
    EXPECT_EQ(names, e.controls) << e.name;
}

TEST(AlsaMixer, ShowsTheLinesOfTheCard)
{
    for (const CardCase& card : kCards) {
        SCOPED_TRACE(card.form);
        RunOnCard(card.form, [&](FakeCard&) {
            MIXERCAPS caps = {};
            ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof(caps)), (MMRESULT)MMSYSERR_NOERROR);
            EXPECT_EQ(std::string(caps.szPname), std::string("tovifake_") + card.form);
            ASSERT_EQ(caps.cDestinations, 2u);

            const MIXERLINE speakers = LineAt(0, -1);
            ExpectLine(speakers, {"Master Volume", MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2,
                                  {"Master Volume", "Master Mute"}});
            ASSERT_EQ(speakers.cConnections, 1u);
            ExpectLine(LineAt(0, 0), {"PCM", MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, {"PCM Volume"}});

            const MIXERLINE recording = LineAt(1, -1);
            ExpectLine(recording, {"Recording Control", MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2,
                                   {"Recording Source", "Recording Volume"}});
            ASSERT_EQ(recording.cConnections, card.recordingSources.size());
            std::vector<MIXERLINE> sources;
            for (DWORD s = 0; s < recording.cConnections; ++s) {
                sources.push_back(LineAt(1, (int)s));
                ExpectLine(sources.back(), card.recordingSources[s]);
                EXPECT_TRUE(sources.back().fdwLine & MIXERLINE_LINEF_SOURCE);
            }

            // Volumes run over the whole 0..65535 whatever the element's range.
            for (const MIXERCONTROL& c : ControlsOf(speakers)) {
                if (c.dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME)
                    continue;
                EXPECT_EQ(c.Bounds.s1.lMinimum, 0);
                EXPECT_EQ(c.Bounds.s1.lMaximum, 65535);
            }

            // The selector lists the source lines by name and line id.
            const MIXERCONTROL selector = ControlNamed(1, -1, "Recording Source");
            EXPECT_EQ(selector.dwControlType, card.selector);
            ASSERT_EQ(selector.cMultipleItems, card.items.size());
            std::vector<MIXERCONTROLDETAILS_LISTTEXT> texts(selector.cMultipleItems);
            MIXERCONTROLDETAILS d = {};
            d.cbStruct = sizeof(d);
            d.dwControlID = selector.dwControlID;
            d.cChannels = 1;
            d.cMultipleItems = selector.cMultipleItems;
            d.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXT);
            d.paDetails = texts.data();
            ASSERT_EQ(mixerGetControlDetailsA(Device(), &d, MIXER_OBJECTF_MIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT),
                      (MMRESULT)MMSYSERR_NOERROR);
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(texts[i].szName, card.items[i]);
                bool found = false;
                for (const MIXERLINE& s : sources)
                    if (s.dwLineID == texts[i].dwParam1) {
                        found = true;
                        EXPECT_STREQ(s.szName, texts[i].szName);
                        EXPECT_EQ(s.dwComponentType, texts[i].dwParam2);
                    }
                EXPECT_TRUE(found) << card.items[i];
            }
            EXPECT_EQ(Get(selector), card.selected);
        });
    }
}

TEST(AlsaMixer, ANameThatOpensNothingGivesNoCard)
{
    RunWithDevice("tovifake_nowhere", [] {
        EXPECT_EQ(mixerGetNumDevs(), 0u);
        // Left to choose, the software mixer stands in.
        unsetenv("TOVI_AUDIO_MIXER");
        ASSERT_TRUE(AudioMixerReload());
        ASSERT_EQ(mixerGetNumDevs(), 1u);
        MIXERCAPS caps = {};
        ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof(caps)), (MMRESULT)MMSYSERR_NOERROR);
        EXPECT_STREQ(caps.szPname, "Software Mixer");
    });
}

// A volume of the card: which control, and its element in the fake card.
struct VolumeControl {
    DWORD destination;
    int source;
    const char* name;
    const char* element;
    DWORD channels;
};

const VolumeControl kMaster = {0, -1, "Master Volume", "Master Playback Volume", 2};
const VolumeControl kPcm = {0, 0, "PCM Volume", "PCM Playback Volume", 2};
const VolumeControl kRecording = {1, -1, "Recording Volume", "Capture Volume", 2};
const VolumeControl kMic = {1, 1, "Mic Volume", "Mic Capture Volume", 1};

TEST(AlsaMixer, VolumesMapLinearlyOntoTheElementRanges)
{
    RunOnCard("switches", [](FakeCard& card) {
        // At start: floor((value - min) * 65535 / (max - min)).
        struct Start {
            VolumeControl control;
            LONG expected;
        };
        const Start starts[] = {
            {kMaster, 42280},     // 20 of 0..31
            {kPcm, 32896},        // 128 of 0..255: 128 * 257
            {kRecording, 41609},  // 40 of 0..63
            {kMic, 33824},        // 0 of -16..15: 16 * 65535 / 31
        };
        for (const Start& s : starts) {
            const MIXERCONTROL c = ControlNamed(s.control.destination, s.control.source, s.control.name);
            EXPECT_EQ(Get(c, s.control.channels), std::vector<LONG>(s.control.channels, s.expected)) << s.control.name;
        }

        // Set: min + the nearest step of value * (max - min) / 65535; read back as above.
        struct Change {
            VolumeControl control;
            std::vector<LONG> set;
            std::vector<long> stored;
            std::vector<LONG> read;
        };
        const Change changes[] = {
            {kMaster, {16384, 16384}, {8, 8}, {16912, 16912}},  // 7.75 steps
            {kMaster, {65535, 0}, {31, 0}, {65535, 0}},         // each channel its own
            {kPcm, {1000, 1000}, {4, 4}, {1028, 1028}},         // 3.89 steps
            {kRecording, {65535, 10000}, {63, 10}, {65535, 10402}},
            {kMic, {30000}, {-2}, {29596}},  // 14.19 steps above -16
            {kMic, {0}, {-16}, {0}},
            {kMic, {65535}, {15}, {65535}},
        };
        for (const Change& c : changes) {
            const MIXERCONTROL control = ControlNamed(c.control.destination, c.control.source, c.control.name);
            Set(control, c.set);
            EXPECT_EQ(card.Values(c.control.element), c.stored) << c.control.name << " " << c.set[0];
            EXPECT_EQ(Get(control, c.control.channels), c.read) << c.control.name << " " << c.set[0];
        }

        // One channel given stands for all of them.
        const MIXERCONTROL master = ControlNamed(0, -1, "Master Volume");
        Set(master, {32768});
        EXPECT_EQ(card.Values("Master Playback Volume"), (std::vector<long>{16, 16}));  // 15.5 steps

        // Another program's change is seen; and the value it replaced can be set again,
        // unread in between.
        ASSERT_TRUE(card.change("Master Playback Volume", 0, 31));
        ASSERT_TRUE(card.change("Master Playback Volume", 1, 0));
        EXPECT_EQ(Get(master, 2), (std::vector<LONG>{65535, 0}));
        Set(master, {32768});
        ASSERT_TRUE(card.change("Master Playback Volume", 0, 31));
        ASSERT_TRUE(card.change("Master Playback Volume", 1, 31));
        Set(master, {32768, 32768});
        EXPECT_EQ(card.Values("Master Playback Volume"), (std::vector<long>{16, 16}));
    });
}

TEST(AlsaMixer, MuteIsTheInverseOfTheSwitch)
{
    RunOnCard("switches", [](FakeCard& card) {
        struct MuteCase {
            DWORD destination;
            int source;
            const char* name;
            const char* element;
        };
        const MuteCase mutes[] = {
            {0, -1, "Master Mute", "Master Playback Switch"},
            {1, 0, "Line Mute", "Line Capture Switch"},
            {1, 1, "Mic Mute", "Mic Capture Switch"},
        };
        for (const MuteCase& m : mutes) {
            SCOPED_TRACE(m.name);
            const MIXERCONTROL mute = ControlNamed(m.destination, m.source, m.name);
            EXPECT_EQ(mute.dwControlType, (DWORD)MIXERCONTROL_CONTROLTYPE_MUTE);
            const size_t channels = card.Values(m.element).size();
            Set(mute, {1});
            EXPECT_EQ(card.Values(m.element), std::vector<long>(channels, 0));
            EXPECT_EQ(Get(mute), std::vector<LONG>{1});
            Set(mute, {0});
            EXPECT_EQ(card.Values(m.element), std::vector<long>(channels, 1));
            EXPECT_EQ(Get(mute), std::vector<LONG>{0});
            // Switched off elsewhere, then unmuted again from here.
            for (unsigned ch = 0; ch < channels; ++ch)
                ASSERT_TRUE(card.change(m.element, ch, 0));
            EXPECT_EQ(Get(mute), std::vector<LONG>{1});
            Set(mute, {0});
            EXPECT_EQ(card.Values(m.element), std::vector<long>(channels, 1));
        }
    });
}

// One step of recording-source selection: what is set through the selector (if anything),
// what another program changes, what the card then holds and what the selector reads (if
// anything: a step that reads nothing leaves the change unseen for the next one).
struct Stored {
    const char* element;
    std::vector<long> values;
};
struct Outside {
    const char* element;
    unsigned channel;
    long value;
};
struct SelectStep {
    std::vector<LONG> select;
    std::vector<Outside> outside;
    std::vector<Stored> stored;
    std::vector<LONG> read;
};
struct SelectCase {
    const char* form;
    std::vector<SelectStep> steps;
};

const SelectCase kSelections[] = {
    // Items Line, Mic: a mixer of capture switches.
    {"switches",
     {{{1, 1}, {}, {{"Line Capture Switch", {1, 1}}, {"Mic Capture Switch", {1}}}, {1, 1}},
      {{1, 0}, {}, {{"Line Capture Switch", {1, 1}}, {"Mic Capture Switch", {0}}}, {1, 0}},
      {{}, {{"Mic Capture Switch", 0, 1}}, {{"Mic Capture Switch", {1}}}, {1, 1}},
      {{0, 1}, {}, {{"Line Capture Switch", {0, 0}}, {"Mic Capture Switch", {1}}}, {0, 1}}}},
    // Items Line, CD, Mic over "Capture Source" whose items are Mic (0), Line (1), CD (2).
    {"source",
     {{{1, 0, 0}, {}, {{"Capture Source", {1, 1}}}, {1, 0, 0}},
      {{0, 1, 0}, {}, {{"Capture Source", {2, 2}}}, {0, 1, 0}},
      {{}, {{"Capture Source", 0, 0}, {"Capture Source", 1, 0}}, {{"Capture Source", {0, 0}}}, {0, 0, 1}},
      {{0, 1, 0}, {{"Capture Source", 0, 0}, {"Capture Source", 1, 0}}, {{"Capture Source", {0, 0}}}, {}},
      {{0, 1, 0}, {}, {{"Capture Source", {2, 2}}}, {0, 1, 0}},
      {{1, 1, 0}, {}, {{"Capture Source", {1, 1}}}, {1, 0, 0}}}},  // a selector takes the first
    // Items Mic, Line, CD: the items of "Input Source" itself.
    {"input",
     {{{0, 1, 0}, {}, {{"Input Source", {1}}}, {0, 1, 0}},
      {{}, {{"Input Source", 0, 2}}, {{"Input Source", {2}}}, {0, 0, 1}},
      {{1, 0, 0}, {}, {{"Input Source", {0}}}, {1, 0, 0}},
      {{0, 0, 1}, {}, {{"Input Source", {2}}}, {0, 0, 1}}}},
};

TEST(AlsaMixer, SelectingTheRecordingSourceReachesTheCard)
{
    for (const SelectCase& c : kSelections) {
        SCOPED_TRACE(c.form);
        RunOnCard(c.form, [&](FakeCard& card) {
            const MIXERCONTROL selector = ControlNamed(1, -1, "Recording Source");
            for (size_t i = 0; i < c.steps.size(); ++i) {
                const SelectStep& step = c.steps[i];
                SCOPED_TRACE("step " + std::to_string(i));
                if (!step.select.empty())
                    Set(selector, step.select);
                for (const Outside& o : step.outside)
                    ASSERT_TRUE(card.change(o.element, o.channel, o.value));
                for (const Stored& s : step.stored)
                    EXPECT_EQ(card.Values(s.element), s.values) << s.element;
                if (!step.read.empty()) {
                    EXPECT_EQ(Get(selector), step.read);
                }
            }
        });
    }
}

}  // namespace
