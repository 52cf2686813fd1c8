// Mixer devices over the ALSA simple mixer of each sound card, or of the one control device
// TOVI_ALSA_MIXER_DEVICE names ("default", "hw:1", any ALSA control name) when it is set.
//
// Speakers: the "Master" element (else the first playback element) with its playback
// volume and switch, the other playback elements as its sources ("PCM" is the wave
// output). Recording: the "Capture" element's capture volume, a selector over the capture
// sources (the card's enumerated capture source, else the capture switches), and each
// capture element as a source with its capture volume and switch (an exclusive switch
// is the selector's alone). Volumes 0..65535 map linearly onto the element's own range;
// a mute is the inverse of the element's switch.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/MixerDevice.h"

namespace audio {
namespace {

enum class BindKind {
    PlaybackVolume,
    PlaybackMute,
    CaptureVolume,
    CaptureMute,
    CaptureEnum,    // one enumerated element: item i selected when its value is i
    CaptureSwitches,  // one capture switch per item
};

struct Binding {
    BindKind kind;
    snd_mixer_elem_t* element = nullptr;
    long minimum = 0;
    long maximum = 0;
    std::vector<snd_mixer_elem_t*> items;  // CaptureSwitches
    bool exclusive = false;                // CaptureSwitches: one item of an enumerated source
};

std::string ElementName(snd_mixer_elem_t* e)
{
    std::string name = snd_mixer_selem_get_name(e);
    const unsigned index = snd_mixer_selem_get_index(e);
    if (index > 0)
        name += " " + std::to_string(index);
    return name;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

DWORD SourceType(const std::string& name, bool capture)
{
    if (Contains(name, "Mic"))
        return MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
    if (Contains(name, "Line"))
        return MIXERLINE_COMPONENTTYPE_SRC_LINE;
    if (Contains(name, "CD"))
        return MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
    if (Contains(name, "Aux"))
        return MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY;
    if (Contains(name, "IEC958") || Contains(name, "Digital"))
        return MIXERLINE_COMPONENTTYPE_SRC_DIGITAL;
    if (Contains(name, "Beep") || Contains(name, "PC Speaker"))
        return MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER;
    if (!capture && (Contains(name, "PCM") || Contains(name, "Wave")))
        return MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    return MIXERLINE_COMPONENTTYPE_SRC_ANALOG;
}

class AlsaMixer : public MixerDevice {
public:
    AlsaMixer(snd_mixer_t* mixer, std::string cardName) : m_mixer(mixer)
    {
        name = std::move(cardName);
        Build();
    }
    ~AlsaMixer() override { snd_mixer_close(m_mixer); }

    bool Read(const MixerLineDef& line, const MixerControlDef& control, std::vector<LONG>& values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_bindings.find(control.id);
        if (it == m_bindings.end())
            return false;
        snd_mixer_handle_events(m_mixer);
        const Binding& b = it->second;
        values.assign(ValueCount(line, control), 0);
        switch (b.kind) {
        case BindKind::PlaybackVolume:
        case BindKind::CaptureVolume:
            for (size_t ch = 0; ch < values.size(); ++ch) {
                long v = 0;
                const auto channel = (snd_mixer_selem_channel_id_t)ch;
                if (b.kind == BindKind::PlaybackVolume)
                    snd_mixer_selem_get_playback_volume(b.element, channel, &v);
                else
                    snd_mixer_selem_get_capture_volume(b.element, channel, &v);
                values[ch] = ToWindows(b, v);
            }
            return true;
        case BindKind::PlaybackMute:
        case BindKind::CaptureMute: {
            int on = 1;
            if (b.kind == BindKind::PlaybackMute)
                snd_mixer_selem_get_playback_switch(b.element, SND_MIXER_SCHN_FRONT_LEFT, &on);
            else
                snd_mixer_selem_get_capture_switch(b.element, SND_MIXER_SCHN_FRONT_LEFT, &on);
            values[0] = on ? 0 : 1;
            return true;
        }
        case BindKind::CaptureEnum: {
            unsigned item = 0;
            snd_mixer_selem_get_enum_item(b.element, SND_MIXER_SCHN_FRONT_LEFT, &item);
            if (item < values.size())
                values[item] = 1;
            return true;
        }
        case BindKind::CaptureSwitches:
            for (size_t i = 0; i < values.size() && i < b.items.size(); ++i) {
                int on = 0;
                snd_mixer_selem_get_capture_switch(b.items[i], SND_MIXER_SCHN_FRONT_LEFT, &on);
                values[i] = on ? 1 : 0;
            }
            return true;
        }
        return false;
    }

    bool Write(const MixerLineDef&, const MixerControlDef& control, const std::vector<LONG>& values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_bindings.find(control.id);
        if (it == m_bindings.end() || values.empty())
            return false;
        // The simple mixer skips a write equal to its cached value: bring the cache up to
        // date first, or a value another program changed could not be set back.
        snd_mixer_handle_events(m_mixer);
        const Binding& b = it->second;
        // ALSA calls report an error below zero; a control plugin may return 1 for "changed".
        int rc = 0;
        switch (b.kind) {
        case BindKind::PlaybackVolume:
        case BindKind::CaptureVolume:
            for (size_t ch = 0; ch < values.size() && rc >= 0; ++ch) {
                const auto channel = (snd_mixer_selem_channel_id_t)ch;
                const long v = ToAlsa(b, values[ch]);
                rc = b.kind == BindKind::PlaybackVolume ? snd_mixer_selem_set_playback_volume(b.element, channel, v)
                                                        : snd_mixer_selem_set_capture_volume(b.element, channel, v);
            }
            break;
        case BindKind::PlaybackMute:
            rc = snd_mixer_selem_set_playback_switch_all(b.element, values[0] ? 0 : 1);
            break;
        case BindKind::CaptureMute:
            rc = snd_mixer_selem_set_capture_switch_all(b.element, values[0] ? 0 : 1);
            break;
        case BindKind::CaptureEnum: {
            auto selected = std::find(values.begin(), values.end(), 1);
            if (selected == values.end())
                return false;
            const unsigned item = (unsigned)(selected - values.begin());
            rc = snd_mixer_selem_set_enum_item(b.element, SND_MIXER_SCHN_FRONT_LEFT, item);
            for (int ch = 1; ch <= SND_MIXER_SCHN_LAST && rc >= 0; ++ch)
                if (snd_mixer_selem_set_enum_item(b.element, (snd_mixer_selem_channel_id_t)ch, item) < 0)
                    break;
            break;
        }
        case BindKind::CaptureSwitches:
            for (size_t i = 0; i < values.size() && i < b.items.size() && rc >= 0; ++i) {
                // Switching on one item of an enumerated source switches the others off;
                // switching off a stale item would write its old choice back over it.
                if (b.exclusive && !values[i])
                    continue;
                rc = snd_mixer_selem_set_capture_switch_all(b.items[i], values[i] ? 1 : 0);
            }
            break;
        }
        return rc >= 0;
    }

private:
    static LONG ToWindows(const Binding& b, long v)
    {
        if (b.maximum <= b.minimum)
            return 0;
        return (LONG)((int64_t)(v - b.minimum) * 65535 / (b.maximum - b.minimum));
    }
    static long ToAlsa(const Binding& b, LONG v)
    {
        return b.minimum + (long)(((int64_t)v * (b.maximum - b.minimum) + 32767) / 65535);
    }

    MixerControlDef Control(DWORD type, const std::string& longName, const std::string& shortName)
    {
        MixerControlDef c;
        c.id = m_nextId++;
        c.type = type;
        c.name = longName.substr(0, MIXER_LONG_NAME_CHARS - 1);
        c.shortName = shortName.substr(0, MIXER_SHORT_NAME_CHARS - 1);
        if (type == MIXERCONTROL_CONTROLTYPE_VOLUME) {
            c.maximum = 65535;
            c.steps = 65535;
        } else {
            c.maximum = 1;
            c.flags = MIXERCONTROL_CONTROLF_UNIFORM;
        }
        return c;
    }

    // Controls are named after what they act on ("Master Volume", "Mic Mute"), as on the
    // software mixer; a destination's line name already ends in "Volume" or "Control".
    void AddVolume(MixerLineDef& line, snd_mixer_elem_t* e, bool capture, const std::string& base)
    {
        Binding b;
        b.kind = capture ? BindKind::CaptureVolume : BindKind::PlaybackVolume;
        b.element = e;
        if (capture)
            snd_mixer_selem_get_capture_volume_range(e, &b.minimum, &b.maximum);
        else
            snd_mixer_selem_get_playback_volume_range(e, &b.minimum, &b.maximum);
        MixerControlDef c = Control(MIXERCONTROL_CONTROLTYPE_VOLUME, base + " Volume", base);
        if (line.channels == 1)
            c.flags = MIXERCONTROL_CONTROLF_UNIFORM;
        m_bindings[c.id] = b;
        line.controls.push_back(c);
    }

    void AddMute(MixerLineDef& line, snd_mixer_elem_t* e, bool capture, const std::string& base)
    {
        Binding b;
        b.kind = capture ? BindKind::CaptureMute : BindKind::PlaybackMute;
        b.element = e;
        MixerControlDef c = Control(MIXERCONTROL_CONTROLTYPE_MUTE, base + " Mute", base + " Mute");
        m_bindings[c.id] = b;
        line.controls.push_back(c);
    }

    MixerLineDef Line(DWORD destination, DWORD source, bool isSource, DWORD type, DWORD channels, DWORD target,
                      const std::string& lineName)
    {
        MixerLineDef l;
        l.destination = destination;
        l.source = source;
        l.isSource = isSource;
        l.lineId = isSource ? ((source + 1) << 16) | destination : destination;
        l.componentType = type;
        l.channels = channels;
        l.targetType = target;
        l.name = lineName.substr(0, MIXER_LONG_NAME_CHARS - 1);
        l.shortName = lineName.substr(0, MIXER_SHORT_NAME_CHARS - 1);
        return l;
    }

    void Build()
    {
        std::vector<snd_mixer_elem_t*> playback;
        std::vector<snd_mixer_elem_t*> capture;
        snd_mixer_elem_t* captureMaster = nullptr;
        snd_mixer_elem_t* captureEnum = nullptr;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(m_mixer); e; e = snd_mixer_elem_next(e)) {
            if (!snd_mixer_selem_is_active(e))
                continue;
            const std::string n = ElementName(e);
            if (snd_mixer_selem_has_playback_volume(e))
                playback.push_back(e);
            if (snd_mixer_selem_is_enum_capture(e) && !captureEnum)
                captureEnum = e;
            else if (snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e)) {
                if (n == "Capture" && !captureMaster)
                    captureMaster = e;
                else
                    capture.push_back(e);
            }
        }

        DWORD destination = 0;
        if (!playback.empty()) {
            auto master = std::find_if(playback.begin(), playback.end(),
                                       [](snd_mixer_elem_t* e) { return ElementName(e) == "Master"; });
            snd_mixer_elem_t* m = master != playback.end() ? *master : playback.front();
            MixerLineDef speakers =
                Line(destination, 0, false, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                     snd_mixer_selem_is_playback_mono(m) ? 1 : 2, MIXERLINE_TARGETTYPE_WAVEOUT, "Master Volume");
            AddVolume(speakers, m, false, "Master");
            if (snd_mixer_selem_has_playback_switch(m))
                AddMute(speakers, m, false, "Master");
            DWORD source = 0;
            for (snd_mixer_elem_t* e : playback) {
                if (e == m)
                    continue;
                const std::string n = ElementName(e);
                MixerLineDef line = Line(destination, source++, true, SourceType(n, false),
                                         snd_mixer_selem_is_playback_mono(e) ? 1 : 2, MIXERLINE_TARGETTYPE_WAVEOUT, n);
                AddVolume(line, e, false, n);
                if (snd_mixer_selem_has_playback_switch(e))
                    AddMute(line, e, false, n);
                speakers.sources.push_back(line);
            }
            destinations.push_back(speakers);
            ++destination;
        }

        if (captureMaster || captureEnum || !capture.empty()) {
            snd_mixer_elem_t* channelsFrom = captureMaster ? captureMaster : nullptr;
            MixerLineDef recording = Line(destination, 0, false, MIXERLINE_COMPONENTTYPE_DST_WAVEIN,
                                          channelsFrom && snd_mixer_selem_is_capture_mono(channelsFrom) ? 1 : 2,
                                          MIXERLINE_TARGETTYPE_WAVEIN, "Recording Control");
            DWORD source = 0;
            for (snd_mixer_elem_t* e : capture) {
                const std::string n = ElementName(e);
                MixerLineDef line = Line(destination, source++, true, SourceType(n, true),
                                         snd_mixer_selem_is_capture_mono(e) ? 1 : 2, MIXERLINE_TARGETTYPE_WAVEIN, n);
                if (snd_mixer_selem_has_capture_volume(e))
                    AddVolume(line, e, true, n);
                // An exclusive switch is one choice of the card's capture source: it cannot
                // be turned off by itself, only by selecting another source.
                if (snd_mixer_selem_has_capture_switch(e) && !snd_mixer_selem_has_capture_switch_exclusive(e))
                    AddMute(line, e, true, n);
                recording.sources.push_back(line);
            }

            MixerControlDef selector;
            Binding b;
            if (captureEnum) {
                // The enumerated source's items are the source lines, made for those the
                // card has no element of its own for.
                selector = Control(MIXERCONTROL_CONTROLTYPE_MUX, "Recording Source", "Source");
                b.kind = BindKind::CaptureEnum;
                b.element = captureEnum;
                const int count = snd_mixer_selem_get_enum_items(captureEnum);
                for (int i = 0; i < count; ++i) {
                    char text[64] = {};
                    snd_mixer_selem_get_enum_item_name(captureEnum, (unsigned)i, sizeof(text) - 1, text);
                    const std::string n = std::string(text).substr(0, MIXER_LONG_NAME_CHARS - 1);
                    auto it = std::find_if(recording.sources.begin(), recording.sources.end(),
                                           [&](const MixerLineDef& l) { return l.name == n; });
                    if (it == recording.sources.end()) {
                        recording.sources.push_back(Line(destination, source++, true, SourceType(n, true), 2,
                                                         MIXERLINE_TARGETTYPE_WAVEIN, n));
                        it = recording.sources.end() - 1;
                    }
                    selector.items.push_back({it->name, it->lineId, it->componentType});
                }
            } else {
                bool exclusive = false;
                b.kind = BindKind::CaptureSwitches;
                for (size_t i = 0; i < capture.size(); ++i) {
                    if (!snd_mixer_selem_has_capture_switch(capture[i]))
                        continue;
                    exclusive = exclusive || snd_mixer_selem_has_capture_switch_exclusive(capture[i]);
                    b.items.push_back(capture[i]);
                    const MixerLineDef& l = recording.sources[i];
                    selector.items.push_back({l.name, l.lineId, l.componentType});
                }
                b.exclusive = exclusive;
                MixerControlDef made = Control(exclusive ? MIXERCONTROL_CONTROLTYPE_MUX : MIXERCONTROL_CONTROLTYPE_MIXER,
                                               "Recording Source", "Source");
                made.items = selector.items;
                selector = made;
            }
            if (!selector.items.empty()) {
                selector.flags = MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE;
                m_bindings[selector.id] = b;
                recording.controls.push_back(selector);
            }
            if (captureMaster && snd_mixer_selem_has_capture_volume(captureMaster))
                AddVolume(recording, captureMaster, true, "Recording");
            destinations.push_back(recording);
        }
    }

    snd_mixer_t* m_mixer;
    std::mutex m_mutex;
    DWORD m_nextId = 1;
    std::map<DWORD, Binding> m_bindings;
};

// The simple mixer of one control device ("hw:0", or any ALSA control name); null when it
// cannot be opened or shows no line.
std::unique_ptr<MixerDevice> OpenMixer(const std::string& device, const std::string& deviceName)
{
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return nullptr;
    if (snd_mixer_attach(mixer, device.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    auto result = std::make_unique<AlsaMixer>(mixer, deviceName);
    if (result->destinations.empty())
        return nullptr;
    return result;
}

}  // namespace

std::vector<std::unique_ptr<MixerDevice>> OpenAlsaMixers()
{
    std::vector<std::unique_ptr<MixerDevice>> devices;
    const char* named = std::getenv("TOVI_ALSA_MIXER_DEVICE");
    if (named && *named) {
        if (auto device = OpenMixer(named, named))
            devices.push_back(std::move(device));
        return devices;
    }
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        const std::string hw = "hw:" + std::to_string(card);
        char* cardName = nullptr;
        std::string name = hw;
        if (snd_card_get_name(card, &cardName) == 0 && cardName) {
            name = cardName;
            free(cardName);
        }
        if (auto device = OpenMixer(hw, name))
            devices.push_back(std::move(device));
    }
    return devices;
}

}  // namespace audio
