// One audio mixer device: its lines and controls, and where their values live. Inside
// platform/audio only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

namespace audio {

struct MixerItem {
    std::string name;
    DWORD lineId;
    DWORD componentType;
};

struct MixerControlDef {
    DWORD id = 0;
    DWORD type = 0;
    DWORD flags = 0;  // MIXERCONTROL_CONTROLF_*
    LONG minimum = 0;
    LONG maximum = 0;
    DWORD steps = 0;
    std::string name;
    std::string shortName;
    std::vector<MixerItem> items;  // list controls only

    bool IsList() const { return !items.empty(); }
    bool IsBoolean() const { return (type & MIXERCONTROL_CT_UNITS_MASK) == MIXERCONTROL_CT_UNITS_BOOLEAN; }
    bool IsUniform() const { return (flags & MIXERCONTROL_CONTROLF_UNIFORM) != 0; }
};

struct MixerLineDef {
    DWORD destination = 0;
    DWORD source = 0;
    bool isSource = false;
    DWORD lineId = 0;
    DWORD componentType = 0;
    DWORD channels = 1;
    DWORD targetType = MIXERLINE_TARGETTYPE_UNDEFINED;
    std::string name;
    std::string shortName;
    std::vector<MixerControlDef> controls;
    std::vector<MixerLineDef> sources;  // destinations only
};

// Values of a control: one per item for a list control, else one per channel (one for a
// uniform control).
class MixerDevice {
public:
    virtual ~MixerDevice() = default;

    std::string name;
    std::vector<MixerLineDef> destinations;

    virtual bool Read(const MixerLineDef& line, const MixerControlDef& control, std::vector<LONG>& values) = 0;
    virtual bool Write(const MixerLineDef& line, const MixerControlDef& control, const std::vector<LONG>& values) = 0;

    const MixerLineDef* FindLine(DWORD lineId) const;
    const MixerControlDef* FindControl(DWORD controlId, const MixerLineDef** line) const;
    DWORD ValueCount(const MixerLineDef& line, const MixerControlDef& control) const
    {
        if (control.IsList())
            return (DWORD)control.items.size();
        return control.IsUniform() ? 1 : line.channels;
    }
};

std::unique_ptr<MixerDevice> MakeSoftwareMixer();
// The mixers of the ALSA sound cards; empty when there is none.
std::vector<std::unique_ptr<MixerDevice>> OpenAlsaMixers();

}  // namespace audio
