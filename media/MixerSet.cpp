#include "media/MixerSet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/services/Trace.h"

namespace {

DWORD Destination(BOOL recording)
{
    return recording ? MIXERLINE_COMPONENTTYPE_DST_WAVEIN : MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
}

HMIXEROBJ Object(HMIXER mixer)
{
    return reinterpret_cast<HMIXEROBJ>(mixer);
}

}  // namespace

CMixerBase::CMixerBase()
{
    std::memset(&m_control, 0, sizeof(m_control));
    std::memset(&m_details, 0, sizeof(m_details));
}

CMixerBase::~CMixerBase()
{
    Close();
}

void CMixerBase::Close()
{
    if (m_hMixer) {
        mixerClose(m_hMixer);
        m_hMixer = nullptr;
    }
    m_values.clear();
    m_details.paDetails = nullptr;
}

BOOL CMixerBase::Init(UINT mixerIndex, DWORD destinationType, DWORD sourceType, DWORD controlType)
{
    Close();
    if (mixerOpen(&m_hMixer, mixerIndex, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) {
        m_hMixer = nullptr;
        m_lastError = "CMixerBase::Init : Could not open mixer device";
        return FALSE;
    }
    auto fail = [this](const char* text) {
        m_lastError = text;
        Close();
        return FALSE;
    };

    MIXERCAPS caps = {};
    if (mixerGetDevCaps((UINT_PTR)mixerIndex, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
        return fail("CMixerBase::Init : Warning, the destination line was not found.");
    MIXERLINE destination = {};
    bool found = false;
    for (DWORD d = 0; d < caps.cDestinations && !found; ++d) {
        std::memset(&destination, 0, sizeof(destination));
        destination.cbStruct = sizeof(destination);
        destination.dwDestination = d;
        if (mixerGetLineInfo(Object(m_hMixer), &destination, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION) !=
            MMSYSERR_NOERROR)
            return fail("CMixerBase::Init : Warning, the destination line was not found.");
        found = destination.dwComponentType == destinationType;
    }
    if (!found)
        return fail("CMixerBase::Init : Warning, the destination line was not found.");
    m_destinationName = destination.szName;

    MIXERLINE line = destination;
    if (sourceType != NO_SOURCE) {
        found = false;
        for (DWORD s = 0; s < destination.cConnections && !found; ++s) {
            std::memset(&line, 0, sizeof(line));
            line.cbStruct = sizeof(line);
            line.dwDestination = destination.dwDestination;
            line.dwSource = s;
            if (mixerGetLineInfo(Object(m_hMixer), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE) !=
                MMSYSERR_NOERROR)
                break;
            found = line.dwComponentType == sourceType;
        }
        if (!found)
            return fail("CMixerBase::Init : Warning, the source line not found.");
    }
    m_lineFound = TRUE;
    m_lineName = line.szName;
    m_lineShortName = line.szShortName;

    if (line.cControls == 0)
        return fail("CMixerBase::Init : No controls available for this audio line");
    MIXERLINECONTROLS controls = {};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = controlType;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(MIXERCONTROL);
    controls.pamxctrl = &m_control;
    std::memset(&m_control, 0, sizeof(m_control));
    m_control.cbStruct = sizeof(m_control);
    if (mixerGetLineControls(Object(m_hMixer), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
        MMSYSERR_NOERROR)
        return fail("CMixerBase::Init - mixerGetLineControls failed");
    if (!InitMXDetails()) {
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CMixerBase::InitMXDetails()
{
    std::memset(&m_details, 0, sizeof(m_details));
    m_details.cbStruct = sizeof(m_details);
    m_details.dwControlID = m_control.dwControlID;
    m_details.cChannels = 1;
    m_details.cMultipleItems = m_control.cMultipleItems;
    switch (m_control.dwControlType & MIXERCONTROL_CT_UNITS_MASK) {
    case MIXERCONTROL_CT_UNITS_BOOLEAN:
    case MIXERCONTROL_CT_UNITS_SIGNED:
    case MIXERCONTROL_CT_UNITS_UNSIGNED:
    case MIXERCONTROL_CT_UNITS_DECIBELS:
    case MIXERCONTROL_CT_UNITS_PERCENT:
        break;
    default:
        m_lastError = "CMixerBase::InitMXDetails : Control uses unknown units.";
        return FALSE;
    }
    m_details.cbDetails = sizeof(DWORD);
    const DWORD count =
        (m_control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? std::max<DWORD>(m_control.cMultipleItems, 1) : 1;
    try {
        m_values.assign(count, 0);
    } catch (const std::bad_alloc&) {
        m_lastError = "CMixerBase::InitMXDetails : Memory allocation error.";
        return FALSE;
    }
    m_details.paDetails = m_values.data();
    return TRUE;
}

BOOL CMixerBase::SetMixerControlValue()
{
    m_details.paDetails = m_values.data();
    const MMRESULT result =
        mixerSetControlDetails(Object(m_hMixer), &m_details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    if (result != MMSYSERR_NOERROR) {
        m_lastError.Format("CMixerBase::SetMixerControlValue mixerSetControlDetails error : %d", int(result));
        return FALSE;
    }
    return TRUE;
}

BOOL CMixerBase::GetMixerControlValue()
{
    m_details.paDetails = m_values.data();
    const MMRESULT result =
        mixerGetControlDetails(Object(m_hMixer), &m_details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
    if (result != MMSYSERR_NOERROR) {
        m_lastError.Format("CMixerBase::GetMixerControlValue mixerGetControlDetails error : %d", int(result));
        return FALSE;
    }
    return TRUE;
}

CString CMixerBase::GetControlTypeName(DWORD controlType)
{
    struct Name {
        DWORD type;
        const char* name;
    };
    static const Name kNames[] = {
        {MIXERCONTROL_CONTROLTYPE_CUSTOM, "MIXERCONTROL_CONTROLTYPE_CUSTOM"},
        {MIXERCONTROL_CONTROLTYPE_BOOLEANMETER, "MIXERCONTROL_CONTROLTYPE_BOOLEANMETER"},
        {MIXERCONTROL_CONTROLTYPE_SIGNEDMETER, "MIXERCONTROL_CONTROLTYPE_SIGNEDMETER"},
        {MIXERCONTROL_CONTROLTYPE_PEAKMETER, "MIXERCONTROL_CONTROLTYPE_PEAKMETER"},
        {MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER, "MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER"},
        {MIXERCONTROL_CONTROLTYPE_BOOLEAN, "MIXERCONTROL_CONTROLTYPE_BOOLEAN"},
        {MIXERCONTROL_CONTROLTYPE_ONOFF, "MIXERCONTROL_CONTROLTYPE_ONOFF"},
        {MIXERCONTROL_CONTROLTYPE_MUTE, "MIXERCONTROL_CONTROLTYPE_MUTE"},
        {MIXERCONTROL_CONTROLTYPE_MONO, "MIXERCONTROL_CONTROLTYPE_MONO"},
        {MIXERCONTROL_CONTROLTYPE_LOUDNESS, "MIXERCONTROL_CONTROLTYPE_LOUDNESS"},
        {MIXERCONTROL_CONTROLTYPE_STEREOENH, "MIXERCONTROL_CONTROLTYPE_STEREOENH"},
        {MIXERCONTROL_CONTROLTYPE_BUTTON, "MIXERCONTROL_CONTROLTYPE_BUTTON"},
        {MIXERCONTROL_CONTROLTYPE_DECIBELS, "MIXERCONTROL_CONTROLTYPE_DECIBELS"},
        {MIXERCONTROL_CONTROLTYPE_SIGNED, "MIXERCONTROL_CONTROLTYPE_SIGNED"},
        {MIXERCONTROL_CONTROLTYPE_UNSIGNED, "MIXERCONTROL_CONTROLTYPE_UNSIGNED"},
        {MIXERCONTROL_CONTROLTYPE_PERCENT, "MIXERCONTROL_CONTROLTYPE_PERCENT"},
        {MIXERCONTROL_CONTROLTYPE_SLIDER, "MIXERCONTROL_CONTROLTYPE_SLIDER"},
        {MIXERCONTROL_CONTROLTYPE_PAN, "MIXERCONTROL_CONTROLTYPE_PAN"},
        {MIXERCONTROL_CONTROLTYPE_QSOUNDPAN, "MIXERCONTROL_CONTROLTYPE_QSOUNDPAN"},
        {MIXERCONTROL_CONTROLTYPE_FADER, "MIXERCONTROL_CONTROLTYPE_FADER"},
        {MIXERCONTROL_CONTROLTYPE_VOLUME, "MIXERCONTROL_CONTROLTYPE_VOLUME"},
        {MIXERCONTROL_CONTROLTYPE_BASS, "MIXERCONTROL_CONTROLTYPE_BASS"},
        {MIXERCONTROL_CONTROLTYPE_TREBLE, "MIXERCONTROL_CONTROLTYPE_TREBLE"},
        {MIXERCONTROL_CONTROLTYPE_EQUALIZER, "MIXERCONTROL_CONTROLTYPE_EQUALIZER"},
        {MIXERCONTROL_CONTROLTYPE_SINGLESELECT, "MIXERCONTROL_CONTROLTYPE_SINGLESELECT"},
        {MIXERCONTROL_CONTROLTYPE_MUX, "MIXERCONTROL_CONTROLTYPE_MUX"},
        {MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT, "MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT"},
        {MIXERCONTROL_CONTROLTYPE_MIXER, "MIXERCONTROL_CONTROLTYPE_MIXER"},
        {MIXERCONTROL_CONTROLTYPE_MICROTIME, "MIXERCONTROL_CONTROLTYPE_MICROTIME"},
        {MIXERCONTROL_CONTROLTYPE_MILLITIME, "MIXERCONTROL_CONTROLTYPE_MILLITIME"},
    };
    for (const Name& n : kNames)
        if (n.type == controlType)
            return n.name;
    return "---- UNKNOWN CONTROL TYPE ----";
}

CString CMixerBase::GetLineTypeName(DWORD lineType)
{
    static const char* const kDestinations[] = {
        "MIXERLINE_COMPONENTTYPE_DST_UNDEFINED", "MIXERLINE_COMPONENTTYPE_DST_DIGITAL",
        "MIXERLINE_COMPONENTTYPE_DST_LINE",      "MIXERLINE_COMPONENTTYPE_DST_MONITOR",
        "MIXERLINE_COMPONENTTYPE_DST_SPEAKERS",  "MIXERLINE_COMPONENTTYPE_DST_HEADPHONES",
        "MIXERLINE_COMPONENTTYPE_DST_TELEPHONE", "MIXERLINE_COMPONENTTYPE_DST_WAVEIN",
        "MIXERLINE_COMPONENTTYPE_DST_VOICEIN"};
    static const char* const kSources[] = {
        "MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED",   "MIXERLINE_COMPONENTTYPE_SRC_DIGITAL",
        "MIXERLINE_COMPONENTTYPE_SRC_LINE",        "MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE",
        "MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER", "MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC",
        "MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE",   "MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER",
        "MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT",     "MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY",
        "MIXERLINE_COMPONENTTYPE_SRC_ANALOG"};
    if (lineType <= MIXERLINE_COMPONENTTYPE_DST_LAST)
        return kDestinations[lineType];
    if (lineType >= MIXERLINE_COMPONENTTYPE_SRC_FIRST && lineType <= MIXERLINE_COMPONENTTYPE_SRC_LAST)
        return kSources[lineType - MIXERLINE_COMPONENTTYPE_SRC_FIRST];
    if (lineType == NO_SOURCE)
        return "NO_SOURCE";
    return "---- UNKNOWN LINE TYPE ----";
}

// Writes 0 (not muted, not off) to a switch of the line when it has one.
BOOL CMixerSet::ClearSwitch(UINT mixer, DWORD destination, DWORD source, DWORD controlType, const char* label,
                            bool* written, bool* failed)
{
    if (!Init(mixer, destination, source, controlType))
        return TRUE;
    if (m_control.cMultipleItems > 0) {
        m_lastError = "Bad control Type";
        TOVI_TRACE(2, "MixerSet:SelectSource : %s%s", label, (LPCSTR)m_lastError);
        Close();
        *failed = true;
        return FALSE;
    }
    Values()[0] = 0;
    if (SetMixerControlValue())
        *written = true;
    else
        TOVI_TRACE(2, "MixerSet:SelectSource : %s", (LPCSTR)m_lastError);
    Close();
    return TRUE;
}

BOOL CMixerSet::SelectSource(BOOL recording, DWORD sourceType)
{
    TOVI_TRACE(0, "%s%s", recording ? "S\xE9lection source en entr\xE9" "e " : "S\xE9lection source en diffusion ",
               (LPCSTR)GetLineTypeName(sourceType));
    const UINT devices = mixerGetNumDevs();
    if (devices == 0) {
        m_lastError = "No mixer device present";
        TOVI_TRACE(2, "MixerSet:SelectSource : %s", (LPCSTR)m_lastError);
        return FALSE;
    }
    const DWORD destination = Destination(recording);
    bool written = false;
    bool failed = false;
    for (UINT m = 0; m < devices; ++m) {
        TOVI_TRACE(0, "MixerSet:SelectSource : R\xE8glages au niveau de la DestLine Mixer n\xB0%d", int(m));
        if (!ClearSwitch(m, destination, NO_SOURCE, MIXERCONTROL_CONTROLTYPE_MUTE, "CONTROLTYPE_MUTE ", &written,
                         &failed) ||
            !ClearSwitch(m, destination, NO_SOURCE, MIXERCONTROL_CONTROLTYPE_ONOFF, "CONTROLTYPE_ONOFF ", &written,
                         &failed))
            return FALSE;
        TOVI_TRACE(0, "MixerSet:SelectSource : R\xE8glages au niveau de la SourceLine Mixer n\xB0%d", int(m));
        if (!ClearSwitch(m, destination, sourceType, MIXERCONTROL_CONTROLTYPE_MUTE, "CONTROLTYPE_MUTE ", &written,
                         &failed))
            return FALSE;

        // The selectors list the sources by their full names.
        const CString sourceName = m_lineName;
        if (sourceName.IsEmpty())
            continue;
        TOVI_TRACE(0, "MixerSet:DestLine : s\xE9lection d'une ligne comme source Mixer n\xB0%d", int(m));
        const DWORD selectors[] = {MIXERCONTROL_CONTROLTYPE_SINGLESELECT, MIXERCONTROL_CONTROLTYPE_MUX,
                                   MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT, MIXERCONTROL_CONTROLTYPE_MIXER};
        for (DWORD type : selectors) {
            if (!Init(m, destination, NO_SOURCE, type))
                continue;
            const DWORD items = m_control.cMultipleItems;
            std::vector<MIXERCONTROLDETAILS_LISTTEXT> texts(std::max<DWORD>(items, 1));
            MIXERCONTROLDETAILS details = {};
            details.cbStruct = sizeof(details);
            details.dwControlID = m_control.dwControlID;
            details.cChannels = 1;
            details.cMultipleItems = items;
            details.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXT);
            details.paDetails = texts.data();
            const MMRESULT result = mixerGetControlDetails(reinterpret_cast<HMIXEROBJ>(m_hMixer), &details,
                                                           MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT);
            if (result != MMSYSERR_NOERROR) {
                Close();
                m_lastError.Format("SelectSource : mixerGetControlDetails failed : %d", int(result));
                TOVI_TRACE(2, "MixerSet:%s", (LPCSTR)m_lastError);
                return FALSE;
            }
            bool matched = false;
            for (DWORD i = 0; i < items && i < ValueCount(); ++i) {
                const bool same = std::strncmp(texts[i].szName, sourceName, MIXER_LONG_NAME_CHARS) == 0;
                Values()[i] = same ? 1 : 0;
                matched = matched || same;
            }
            if (matched) {
                if (SetMixerControlValue())
                    written = true;
                else
                    TOVI_TRACE(2, "MixerSet:SelectSource : %s", (LPCSTR)m_lastError);
            }
            Close();
        }
    }
    if (!written) {
        m_lastError = "Source not Set !";
        TOVI_TRACE(2, "MixerSet:SelectSource : %s", (LPCSTR)m_lastError);
        return FALSE;
    }
    return TRUE;
}

BOOL CMixerSet::SetVolume(BOOL recording, DWORD level, DWORD sourceType)
{
    const UINT devices = mixerGetNumDevs();
    if (devices == 0) {
        m_lastError = "No mixer device present";
        TOVI_TRACE(2, "MixerSet:SetVolume : %s", (LPCSTR)m_lastError);
        return FALSE;
    }
    for (UINT m = 0; m < devices; ++m) {
        if (!Init(m, Destination(recording), sourceType, MIXERCONTROL_CONTROLTYPE_VOLUME))
            continue;
        const ULONGLONG minimum = m_control.Bounds.s2.dwMinimum;
        const ULONGLONG maximum = m_control.Bounds.s2.dwMaximum;
        Values()[0] = DWORD(minimum + ULONGLONG(level) * (maximum - minimum) / 10000);
        if (!SetMixerControlValue()) {
            Close();
            TOVI_TRACE(2, "MixerSet:SetVolume : %s", (LPCSTR)m_lastError);
            return FALSE;
        }
        TOVI_TRACE(0, "Volume mis \xE0 %d (%s)", int(level), (LPCSTR)GetLineTypeName(sourceType));
        Close();
    }
    return TRUE;
}

BOOL CMixerSet::GetVolume(BOOL recording, DWORD* level, DWORD sourceType)
{
    *level = DWORD(-1);
    const UINT devices = mixerGetNumDevs();
    if (devices == 0) {
        m_lastError = "No mixer device present";
        TOVI_TRACE(2, "MixerSet:GetVolume : %s", (LPCSTR)m_lastError);
        return FALSE;
    }
    for (UINT m = 0; m < devices; ++m) {
        if (!Init(m, Destination(recording), sourceType, MIXERCONTROL_CONTROLTYPE_VOLUME))
            continue;
        if (!GetMixerControlValue()) {
            Close();
            TOVI_TRACE(2, "MixerSet:GetVolume : %s", (LPCSTR)m_lastError);
            return FALSE;
        }
        const ULONGLONG minimum = m_control.Bounds.s2.dwMinimum;
        const ULONGLONG maximum = m_control.Bounds.s2.dwMaximum;
        const ULONGLONG value = Values()[0];
        // A control without a range reads as its bottom.
        *level = (maximum > minimum && value > minimum) ? DWORD((value - minimum) * 10000 / (maximum - minimum)) : 0;
        TOVI_TRACE(0, "Volume lu \xE0 %d (%s)", int(*level), (LPCSTR)GetLineTypeName(sourceType));
        Close();
    }
    return TRUE;
}
