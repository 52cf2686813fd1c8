// The audio mixer calls over the mixer devices (ALSA cards, or the software mixer).
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <strings.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Backend.h"
#include "platform/audio/MixerDevice.h"

namespace audio {

const MixerLineDef* MixerDevice::FindLine(DWORD lineId) const
{
    for (const MixerLineDef& d : destinations) {
        if (d.lineId == lineId)
            return &d;
        for (const MixerLineDef& s : d.sources)
            if (s.lineId == lineId)
                return &s;
    }
    return nullptr;
}

const MixerControlDef* MixerDevice::FindControl(DWORD controlId, const MixerLineDef** line) const
{
    auto search = [&](const MixerLineDef& l) -> const MixerControlDef* {
        for (const MixerControlDef& c : l.controls)
            if (c.id == controlId) {
                *line = &l;
                return &c;
            }
        return nullptr;
    };
    for (const MixerLineDef& d : destinations) {
        if (const MixerControlDef* c = search(d))
            return c;
        for (const MixerLineDef& s : d.sources)
            if (const MixerControlDef* c = search(s))
                return c;
    }
    return nullptr;
}

namespace {

// The software mixer: the lines of a simple sound card, values kept in memory.
class SoftwareMixer : public MixerDevice {
public:
    SoftwareMixer()
    {
        name = "Software Mixer";
        MixerLineDef speakers = Line(0, 0, false, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2,
                                     MIXERLINE_TARGETTYPE_WAVEOUT, "Master Volume", "Master Volume");
        speakers.controls.push_back(Volume("Master Volume", "Master"));
        speakers.controls.push_back(Mute("Master Mute", "Mute"));
        MixerLineDef wave =
            Line(0, 0, true, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, MIXERLINE_TARGETTYPE_WAVEOUT, "Wave", "Wave");
        wave.controls.push_back(Volume("Wave Volume", "Wave"));
        wave.controls.push_back(Mute("Wave Mute", "Wave Mute"));
        speakers.sources.push_back(wave);

        MixerLineDef recording = Line(1, 0, false, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2,
                                      MIXERLINE_TARGETTYPE_WAVEIN, "Recording Control", "Recording");
        MixerLineDef microphone = Line(1, 0, true, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1,
                                       MIXERLINE_TARGETTYPE_WAVEIN, "Microphone", "Mic");
        microphone.controls.push_back(Volume("Microphone Volume", "Mic Volume"));
        microphone.controls.push_back(Mute("Microphone Mute", "Mic Mute"));
        MixerLineDef line =
            Line(1, 1, true, MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, MIXERLINE_TARGETTYPE_WAVEIN, "Line In", "Line In");
        line.controls.push_back(Volume("Line In Volume", "Line Volume"));
        line.controls.push_back(Mute("Line In Mute", "Line Mute"));
        MixerControlDef mux;
        mux.id = NextId();
        mux.type = MIXERCONTROL_CONTROLTYPE_MUX;
        mux.flags = MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE;
        mux.minimum = 0;
        mux.maximum = 1;
        mux.name = "Recording Source";
        mux.shortName = "Source";
        mux.items.push_back({microphone.name, microphone.lineId, microphone.componentType});
        mux.items.push_back({line.name, line.lineId, line.componentType});
        recording.controls.push_back(mux);
        recording.controls.push_back(Volume("Recording Volume", "Rec Volume"));
        recording.sources.push_back(microphone);
        recording.sources.push_back(line);

        destinations.push_back(speakers);
        destinations.push_back(recording);

        // Start-up settings: playback at three quarters, the microphone selected at half.
        for (const MixerLineDef& d : destinations) {
            Defaults(d);
            for (const MixerLineDef& s : d.sources)
                Defaults(s);
        }
    }

    bool Read(const MixerLineDef&, const MixerControlDef& control, std::vector<LONG>& values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        values = m_values[control.id];
        return true;
    }
    bool Write(const MixerLineDef&, const MixerControlDef& control, const std::vector<LONG>& values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values[control.id] = values;
        return true;
    }

private:
    DWORD NextId() { return m_nextId++; }

    MixerLineDef Line(DWORD destination, DWORD source, bool isSource, DWORD type, DWORD channels, DWORD target,
                      const char* longName, const char* shortName)
    {
        MixerLineDef l;
        l.destination = destination;
        l.source = source;
        l.isSource = isSource;
        l.lineId = isSource ? ((source + 1) << 16) | destination : destination;
        l.componentType = type;
        l.channels = channels;
        l.targetType = target;
        l.name = longName;
        l.shortName = shortName;
        return l;
    }
    MixerControlDef Volume(const char* longName, const char* shortName)
    {
        MixerControlDef c;
        c.id = NextId();
        c.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
        c.minimum = 0;
        c.maximum = 65535;
        c.steps = 65535;
        c.name = longName;
        c.shortName = shortName;
        return c;
    }
    MixerControlDef Mute(const char* longName, const char* shortName)
    {
        MixerControlDef c;
        c.id = NextId();
        c.type = MIXERCONTROL_CONTROLTYPE_MUTE;
        c.flags = MIXERCONTROL_CONTROLF_UNIFORM;
        c.minimum = 0;
        c.maximum = 1;
        c.name = longName;
        c.shortName = shortName;
        return c;
    }
    void Defaults(const MixerLineDef& line)
    {
        for (const MixerControlDef& c : line.controls) {
            std::vector<LONG>& v = m_values[c.id];
            v.assign(ValueCount(line, c), 0);
            if (c.type == MIXERCONTROL_CONTROLTYPE_VOLUME)
                std::fill(v.begin(), v.end(),
                          line.componentType == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE ||
                                  line.componentType == MIXERLINE_COMPONENTTYPE_SRC_LINE
                              ? 32768
                              : 49152);
            else if (c.IsList())
                v[0] = 1;
        }
    }

    DWORD m_nextId = 1;
    std::mutex m_mutex;
    std::map<DWORD, std::vector<LONG>> m_values;
};

struct OpenMixer {
    MixerDevice* device;
};

struct MixerRegistry {
    std::mutex mutex;
    bool loaded = false;
    std::unique_ptr<MixerDevice> software;  // kept for the whole process once made
    std::vector<std::unique_ptr<MixerDevice>> alsa;
    std::vector<MixerDevice*> devices;
    std::set<OpenMixer*> handles;

    void LoadLocked()
    {
        if (loaded)
            return;
        loaded = true;
        devices.clear();
        // TOVI_ALSA_MIXER_DEVICE (read by OpenAlsaMixers) puts one ALSA control device in place of the cards.
        const char* env = std::getenv("TOVI_AUDIO_MIXER");
        const std::string mode = env ? env : "";
        if (strcasecmp(mode.c_str(), "none") == 0)
            return;
        if (strcasecmp(mode.c_str(), "software") != 0) {
            if (alsa.empty())
                alsa = OpenAlsaMixers();
            for (auto& d : alsa)
                devices.push_back(d.get());
            if (!devices.empty() || strcasecmp(mode.c_str(), "alsa") == 0)
                return;
        }
        if (!software)
            software = MakeSoftwareMixer();
        devices.push_back(software.get());
    }
};

MixerRegistry& Registry()
{
    static MixerRegistry* registry = new MixerRegistry;
    return *registry;
}

// The device an object argument names; the registry's lock is held.
MixerDevice* ResolveLocked(HMIXEROBJ object, DWORD flags, MMRESULT* error)
{
    MixerRegistry& r = Registry();
    r.LoadLocked();
    *error = MMSYSERR_NOERROR;
    switch (flags & MIXER_OBJECTF_TYPEMASK) {
    case MIXER_OBJECTF_HMIXER: {
        auto* open = reinterpret_cast<OpenMixer*>(object);
        if (!r.handles.count(open)) {
            *error = MMSYSERR_INVALHANDLE;
            return nullptr;
        }
        return open->device;
    }
    case MIXER_OBJECTF_MIXER: {
        const UINT_PTR index = reinterpret_cast<UINT_PTR>(object);
        if (index >= r.devices.size()) {
            *error = MMSYSERR_BADDEVICEID;
            return nullptr;
        }
        return r.devices[index];
    }
    case MIXER_OBJECTF_WAVEOUT:
    case MIXER_OBJECTF_WAVEIN:
        // Every wave device is the default one, whose mixer is the first.
        if (r.devices.empty()) {
            *error = MMSYSERR_NODRIVER;
            return nullptr;
        }
        return r.devices[0];
    default:
        *error = MMSYSERR_INVALFLAG;
        return nullptr;
    }
}

void CopyText(CHAR* target, size_t size, const std::string& text)
{
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = 0;
}

void FillLine(const MixerDevice& device, const MixerLineDef& line, LPMIXERLINEA out)
{
    out->dwDestination = line.destination;
    out->dwSource = line.isSource ? line.source : 0;
    out->dwLineID = line.lineId;
    out->fdwLine = MIXERLINE_LINEF_ACTIVE | (line.isSource ? MIXERLINE_LINEF_SOURCE : 0);
    out->dwUser = 0;
    out->dwComponentType = line.componentType;
    out->cChannels = line.channels;
    out->cConnections = line.isSource ? 0 : (DWORD)line.sources.size();
    out->cControls = (DWORD)line.controls.size();
    CopyText(out->szShortName, sizeof(out->szShortName), line.shortName);
    CopyText(out->szName, sizeof(out->szName), line.name);
    out->Target.dwType = line.targetType;
    out->Target.dwDeviceID = 0;
    out->Target.wMid = 0;
    out->Target.wPid = 0;
    out->Target.vDriverVersion = DriverVersion();
    const std::string target = line.targetType == MIXERLINE_TARGETTYPE_WAVEIN    ? CaptureDeviceName()
                               : line.targetType == MIXERLINE_TARGETTYPE_WAVEOUT ? OutputDeviceName()
                                                                                 : device.name;
    CopyText(out->Target.szPname, sizeof(out->Target.szPname), target);
}

void FillControl(const MixerControlDef& control, LPMIXERCONTROLA out)
{
    std::memset(out, 0, sizeof(*out));
    out->cbStruct = sizeof(MIXERCONTROLA);
    out->dwControlID = control.id;
    out->dwControlType = control.type;
    out->fdwControl = control.flags;
    out->cMultipleItems = (DWORD)control.items.size();
    CopyText(out->szShortName, sizeof(out->szShortName), control.shortName);
    CopyText(out->szName, sizeof(out->szName), control.name);
    out->Bounds.s1.lMinimum = control.minimum;
    out->Bounds.s1.lMaximum = control.maximum;
    out->Metrics.cSteps = control.steps;
}

// Checks the channel and item counts of a details record against the control.
MMRESULT CheckDetails(const MixerLineDef& line, const MixerControlDef& control, LPMIXERCONTROLDETAILS details)
{
    if (details->cChannels != 1 && details->cChannels != line.channels)
        return MMSYSERR_INVALPARAM;
    if (control.IsList() ? details->cMultipleItems != control.items.size() : details->cMultipleItems != 0)
        return MMSYSERR_INVALPARAM;
    if (!details->paDetails)
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

}  // namespace

std::unique_ptr<MixerDevice> MakeSoftwareMixer() { return std::make_unique<SoftwareMixer>(); }

}  // namespace audio

using namespace audio;

UINT mixerGetNumDevs()
{
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.LoadLocked();
    return (UINT)r.devices.size();
}

BOOL AudioMixerReload()
{
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.handles.empty())
        return FALSE;
    r.loaded = false;
    r.LoadLocked();
    return TRUE;
}

MMRESULT mixerOpen(LPHMIXER mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR, DWORD flags)
{
    if (!mixer)
        return MMSYSERR_INVALPARAM;
    *mixer = nullptr;
    if ((flags & CALLBACK_TYPEMASK) != CALLBACK_NULL || callback)
        return MMSYSERR_NOTSUPPORTED;
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    MMRESULT error;
    MixerDevice* device =
        ResolveLocked(reinterpret_cast<HMIXEROBJ>((UINT_PTR)deviceId), flags & MIXER_OBJECTF_TYPEMASK, &error);
    if (!device)
        return error;
    auto* open = new OpenMixer{device};
    r.handles.insert(open);
    *mixer = reinterpret_cast<HMIXER>(open);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer)
{
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* open = reinterpret_cast<OpenMixer*>(mixer);
    if (!r.handles.erase(open))
        return MMSYSERR_INVALHANDLE;
    delete open;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetDevCapsA(UINT_PTR deviceId, LPMIXERCAPSA caps, UINT capsSize)
{
    if (!caps || capsSize == 0)
        return MMSYSERR_INVALPARAM;
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    MMRESULT error;
    const bool isHandle = r.handles.count(reinterpret_cast<OpenMixer*>(deviceId)) > 0;
    MixerDevice* device = ResolveLocked(reinterpret_cast<HMIXEROBJ>(deviceId),
                                        isHandle ? MIXER_OBJECTF_HMIXER : MIXER_OBJECTF_MIXER, &error);
    if (!device)
        return error;
    MIXERCAPSA full = {};
    full.vDriverVersion = DriverVersion();
    CopyText(full.szPname, sizeof(full.szPname), device->name);
    full.fdwSupport = 0;
    full.cDestinations = (DWORD)device->destinations.size();
    std::memcpy(caps, &full, std::min<size_t>(capsSize, sizeof(full)));
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, LPMIXERLINEA line, DWORD flags)
{
    if (!line || line->cbStruct < sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    MMRESULT error;
    MixerDevice* device = ResolveLocked(mixer, flags, &error);
    if (!device)
        return error;
    const MixerLineDef* found = nullptr;
    switch (flags & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
        if (line->dwDestination >= device->destinations.size())
            return MMSYSERR_INVALPARAM;
        found = &device->destinations[line->dwDestination];
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        if (line->dwDestination >= device->destinations.size() ||
            line->dwSource >= device->destinations[line->dwDestination].sources.size())
            return MMSYSERR_INVALPARAM;
        found = &device->destinations[line->dwDestination].sources[line->dwSource];
        break;
    case MIXER_GETLINEINFOF_LINEID:
        found = device->FindLine(line->dwLineID);
        break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE:
        for (const MixerLineDef& d : device->destinations) {
            if (d.componentType == line->dwComponentType) {
                found = &d;
                break;
            }
            for (const MixerLineDef& s : d.sources)
                if (!found && s.componentType == line->dwComponentType)
                    found = &s;
            if (found)
                break;
        }
        break;
    case MIXER_GETLINEINFOF_TARGETTYPE:
        for (const MixerLineDef& d : device->destinations)
            if (d.targetType == line->Target.dwType) {
                found = &d;
                break;
            }
        break;
    default:
        return MMSYSERR_INVALFLAG;
    }
    if (!found)
        return MIXERR_INVALLINE;
    FillLine(*device, *found, line);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, LPMIXERLINECONTROLSA controls, DWORD flags)
{
    if (!controls || controls->cbStruct < sizeof(MIXERLINECONTROLSA))
        return MMSYSERR_INVALPARAM;
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    MMRESULT error;
    MixerDevice* device = ResolveLocked(mixer, flags, &error);
    if (!device)
        return error;
    if (!controls->pamxctrl || controls->cbmxctrl < sizeof(MIXERCONTROLA))
        return MMSYSERR_INVALPARAM;
    switch (flags & MIXER_GETLINECONTROLSF_QUERYMASK) {
    case MIXER_GETLINECONTROLSF_ALL: {
        const MixerLineDef* line = device->FindLine(controls->dwLineID);
        if (!line)
            return MIXERR_INVALLINE;
        if (controls->cControls != line->controls.size() || line->controls.empty())
            return MMSYSERR_INVALPARAM;
        auto* out = reinterpret_cast<BYTE*>(controls->pamxctrl);
        for (const MixerControlDef& c : line->controls) {
            FillControl(c, reinterpret_cast<LPMIXERCONTROLA>(out));
            out += controls->cbmxctrl;
        }
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYID: {
        const MixerLineDef* line = nullptr;
        const MixerControlDef* control = device->FindControl(controls->dwControlID, &line);
        if (!control)
            return MIXERR_INVALCONTROL;
        controls->dwLineID = line->lineId;
        FillControl(*control, controls->pamxctrl);
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYTYPE: {
        const MixerLineDef* line = device->FindLine(controls->dwLineID);
        if (!line)
            return MIXERR_INVALLINE;
        for (const MixerControlDef& c : line->controls)
            if (c.type == controls->dwControlType) {
                FillControl(c, controls->pamxctrl);
                return MMSYSERR_NOERROR;
            }
        return MIXERR_INVALCONTROL;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    if (!details || details->cbStruct < sizeof(MIXERCONTROLDETAILS))
        return MMSYSERR_INVALPARAM;
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    MMRESULT error;
    MixerDevice* device = ResolveLocked(mixer, flags, &error);
    if (!device)
        return error;
    const MixerLineDef* line = nullptr;
    const MixerControlDef* control = device->FindControl(details->dwControlID, &line);
    if (!control)
        return MIXERR_INVALCONTROL;
    MMRESULT rc = CheckDetails(*line, *control, details);
    if (rc != MMSYSERR_NOERROR)
        return rc;
    const DWORD channels = details->cChannels;
    switch (flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) {
    case MIXER_GETCONTROLDETAILSF_VALUE: {
        if (details->cbDetails != sizeof(LONG))
            return MMSYSERR_INVALPARAM;
        std::vector<LONG> values;
        if (!device->Read(*line, *control, values) || values.size() != device->ValueCount(*line, *control))
            return MMSYSERR_ERROR;
        auto* out = static_cast<LONG*>(details->paDetails);
        if (control->IsList()) {
            for (DWORD ch = 0; ch < channels; ++ch)
                std::copy(values.begin(), values.end(), out + ch * values.size());
        } else if (channels == 1) {
            out[0] = *std::max_element(values.begin(), values.end());
        } else {
            for (DWORD ch = 0; ch < channels; ++ch)
                out[ch] = values[std::min<size_t>(ch, values.size() - 1)];
        }
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETCONTROLDETAILSF_LISTTEXT: {
        if (!control->IsList() || details->cbDetails < sizeof(MIXERCONTROLDETAILS_LISTTEXTA))
            return MMSYSERR_INVALPARAM;
        auto* out = static_cast<BYTE*>(details->paDetails);
        for (DWORD ch = 0; ch < channels; ++ch)
            for (const MixerItem& item : control->items) {
                auto* text = reinterpret_cast<MIXERCONTROLDETAILS_LISTTEXTA*>(out);
                std::memset(text, 0, sizeof(*text));
                text->dwParam1 = item.lineId;
                text->dwParam2 = item.componentType;
                CopyText(text->szName, sizeof(text->szName), item.name);
                out += details->cbDetails;
            }
        return MMSYSERR_NOERROR;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    if (!details || details->cbStruct < sizeof(MIXERCONTROLDETAILS))
        return MMSYSERR_INVALPARAM;
    if ((flags & MIXER_SETCONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE)
        return MMSYSERR_NOTSUPPORTED;
    MixerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    MMRESULT error;
    MixerDevice* device = ResolveLocked(mixer, flags, &error);
    if (!device)
        return error;
    const MixerLineDef* line = nullptr;
    const MixerControlDef* control = device->FindControl(details->dwControlID, &line);
    if (!control)
        return MIXERR_INVALCONTROL;
    MMRESULT rc = CheckDetails(*line, *control, details);
    if (rc != MMSYSERR_NOERROR)
        return rc;
    if (details->cbDetails != sizeof(LONG))
        return MMSYSERR_INVALPARAM;
    const auto* in = static_cast<const LONG*>(details->paDetails);
    const DWORD count = device->ValueCount(*line, *control);
    std::vector<LONG> values(count);
    if (control->IsList()) {
        for (DWORD i = 0; i < count; ++i)
            values[i] = in[i] ? 1 : 0;
        const bool single = (control->type & MIXERCONTROL_CT_SUBCLASS_MASK) == MIXERCONTROL_CT_SC_LIST_SINGLE;
        if (single) {
            // A selector has exactly one source: the first one asked for.
            auto first = std::find(values.begin(), values.end(), 1);
            if (first == values.end())
                return MMSYSERR_INVALPARAM;
            std::fill(values.begin(), values.end(), 0);
            *first = 1;
        }
    } else {
        for (DWORD i = 0; i < count; ++i) {
            LONG v = in[details->cChannels == 1 ? 0 : std::min<DWORD>(i, details->cChannels - 1)];
            if (control->IsBoolean())
                v = v ? 1 : 0;
            else if ((control->type & MIXERCONTROL_CT_UNITS_MASK) == MIXERCONTROL_CT_UNITS_UNSIGNED)
                v = (LONG)std::clamp<DWORD>((DWORD)v, (DWORD)control->minimum, (DWORD)control->maximum);
            else
                v = std::clamp(v, control->minimum, control->maximum);
            values[i] = v;
        }
    }
    return device->Write(*line, *control, values) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}
