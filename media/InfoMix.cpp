#include "media/InfoMix.h"

#include <cstring>

#include "app/services/Trace.h"
#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CElementMixer, CObject, 1)

namespace {

HMIXEROBJ Object(HMIXER mixer)
{
    return reinterpret_cast<HMIXEROBJ>(mixer);
}

}  // namespace

void CElementMixer::Serialize(CArchive& ar)
{
    m_values.Serialize(ar);
    if (ar.IsStoring())
        ar << m_mixerIndex << m_controlId << m_valueKind << m_itemCount;
    else
        ar >> m_mixerIndex >> m_controlId >> m_valueKind >> m_itemCount;
}

CInfoMix::~CInfoMix()
{
    for (int i = 0; i < m_tabMixer.GetSize(); ++i)
        delete m_tabMixer[i];
    m_tabMixer.RemoveAll();
}

void CInfoMix::Fail(int level, const CString& text)
{
    m_lastError = text;
    TOVI_TRACE(level, "%s", (LPCSTR)text);
}

DWORD CInfoMix::GetValueKind(DWORD controlType)
{
    switch (controlType) {
    case MIXERCONTROL_CONTROLTYPE_BOOLEANMETER:
    case MIXERCONTROL_CONTROLTYPE_BOOLEAN:
    case MIXERCONTROL_CONTROLTYPE_ONOFF:
    case MIXERCONTROL_CONTROLTYPE_MUTE:
    case MIXERCONTROL_CONTROLTYPE_MONO:
    case MIXERCONTROL_CONTROLTYPE_LOUDNESS:
    case MIXERCONTROL_CONTROLTYPE_STEREOENH:
    case MIXERCONTROL_CONTROLTYPE_BUTTON:
    case MIXERCONTROL_CONTROLTYPE_SINGLESELECT:
    case MIXERCONTROL_CONTROLTYPE_MUX:
    case MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT:
    case MIXERCONTROL_CONTROLTYPE_MIXER:
        return MIXER_VALUE_BOOLEAN;
    case MIXERCONTROL_CONTROLTYPE_SIGNEDMETER:
    case MIXERCONTROL_CONTROLTYPE_PEAKMETER:
    case MIXERCONTROL_CONTROLTYPE_SIGNED:
    case MIXERCONTROL_CONTROLTYPE_DECIBELS:
    case MIXERCONTROL_CONTROLTYPE_SLIDER:
    case MIXERCONTROL_CONTROLTYPE_PAN:
    case MIXERCONTROL_CONTROLTYPE_QSOUNDPAN:
        return MIXER_VALUE_SIGNED;
    case MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER:
    case MIXERCONTROL_CONTROLTYPE_UNSIGNED:
    case MIXERCONTROL_CONTROLTYPE_PERCENT:
    case MIXERCONTROL_CONTROLTYPE_FADER:
    case MIXERCONTROL_CONTROLTYPE_VOLUME:
    case MIXERCONTROL_CONTROLTYPE_BASS:
    case MIXERCONTROL_CONTROLTYPE_TREBLE:
    case MIXERCONTROL_CONTROLTYPE_EQUALIZER:
    case MIXERCONTROL_CONTROLTYPE_MICROTIME:
    case MIXERCONTROL_CONTROLTYPE_MILLITIME:
        return MIXER_VALUE_UNSIGNED;
    default:
        return MIXER_VALUE_NONE;
    }
}

BOOL CInfoMix::GetElements(CObArray* list)
{
    if (m_tabMixer.GetSize() == 0 && !FillMixerInfoTree())
        return FALSE;
    if (list)
        for (int i = 0; i < m_tabMixer.GetSize(); ++i)
            list->Add(m_tabMixer[i]);
    return TRUE;
}

BOOL CInfoMix::FillMixerInfoTree()
{
    m_deviceCount = mixerGetNumDevs();
    TOVI_TRACE(0, "Nombre de Mixers : %d", int(m_deviceCount));
    if (m_deviceCount == 0) {
        m_lastError = "No mixer device present";
        return FALSE;
    }
    CString text;
    for (UINT i = 0; i < m_deviceCount; ++i) {
        TOVI_TRACE(0, "*****************Mixer n\xB0%d*******************", int(i));
        HMIXER mixer = nullptr;
        MMRESULT result = mixerOpen(&mixer, i, 0, 0, MIXER_OBJECTF_MIXER);
        if (result != MMSYSERR_NOERROR) {
            text.Format("Error opening mixer device : %d", int(result));
            Fail(1, text);
            continue;
        }
        MixerRecord record = {};
        result = mixerGetDevCaps((UINT_PTR)i, &record.caps, sizeof(record.caps));
        if (result != MMSYSERR_NOERROR) {
            text.Format("Error querying device capabilities : %d", int(result));
            Fail(1, text);
            mixerClose(mixer);
            continue;
        }
        TOVI_TRACE(0, "Nom : %s", record.caps.szPname);
        TOVI_TRACE(0, "Version driver : %d,%d", int(HIBYTE(record.caps.vDriverVersion)),
                   int(LOBYTE(record.caps.vDriverVersion)));
        TOVI_TRACE(0, "Dest Lines : %d", int(record.caps.cDestinations));

        for (DWORD d = 0; d < record.caps.cDestinations; ++d) {
            TOVI_TRACE(0, "+++++++++++Ligne de destination n\xB0%d++++++++++", int(d));
            LineRecord destination = {};
            destination.line.cbStruct = sizeof(MIXERLINE);
            destination.line.dwDestination = d;
            result = mixerGetLineInfo(Object(mixer), &destination.line,
                                      MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION);
            if (result != MMSYSERR_NOERROR) {
                text.Format("FillMixerInfoTree : mixerGetLineInfo1 failed : %d", int(result));
                Fail(2, text);
                continue;
            }
            if (!AddControls(i, mixer, destination)) {
                mixerClose(mixer);
                return FALSE;
            }
            TOVI_TRACE(0, "Nombre de lignes source %d", int(destination.line.cConnections));
            for (DWORD s = 0; s < destination.line.cConnections; ++s) {
                TOVI_TRACE(0, "----------------Ligne source n\xB0%d-------------", int(s));
                LineRecord source = {};
                source.line.cbStruct = sizeof(MIXERLINE);
                source.line.dwDestination = d;
                source.line.dwSource = s;
                result = mixerGetLineInfo(Object(mixer), &source.line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE);
                if (result != MMSYSERR_NOERROR) {
                    text.Format("FillMixerInfoTree : mixerGetLineInfo2 failed : %d", int(result));
                    Fail(2, text);
                    continue;
                }
                if (!AddControls(i, mixer, source)) {
                    mixerClose(mixer);
                    return FALSE;
                }
                destination.sources.push_back(std::move(source));
            }
            record.destinations.push_back(std::move(destination));
        }
        m_tree.push_back(std::move(record));
        result = mixerClose(mixer);
        if (result != MMSYSERR_NOERROR) {
            text.Format("Error on mixerClose : %d", int(result));
            Fail(2, text);
            return FALSE;
        }
    }
    if (m_tabMixer.GetSize() == 0) {
        Fail(2, "TabMixer empty");
        return FALSE;
    }
    return TRUE;
}

BOOL CInfoMix::AddControls(UINT mixerIndex, HMIXER mixer, LineRecord& record)
{
    MIXERLINE& line = record.line;
    TOVI_TRACE(0, "Nom : %s", line.szName);
    TOVI_TRACE(0, "Nom court : %s", line.szShortName);
    TOVI_TRACE(0, "Type : %s", (LPCSTR)GetLineTypeName(line.dwComponentType));
    TOVI_TRACE(0, "Nombre de contr\xF4les : %d", int(line.cControls));
    if (line.cControls == 0)
        return TRUE;

    CString text;
    record.controls.assign(line.cControls, MIXERCONTROL{});
    for (MIXERCONTROL& c : record.controls)
        c.cbStruct = sizeof(MIXERCONTROL);
    MIXERLINECONTROLS controls = {};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.cControls = line.cControls;
    controls.cbmxctrl = sizeof(MIXERCONTROL);
    controls.pamxctrl = record.controls.data();
    MMRESULT result = mixerGetLineControls(Object(mixer), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL);
    if (result != MMSYSERR_NOERROR) {
        text.Format("AddControls : mixerGetLineControls failed : %d", int(result));
        Fail(2, text);
        return FALSE;
    }
    record.itemNames.resize(record.controls.size());

    for (size_t k = 0; k < record.controls.size(); ++k) {
        const MIXERCONTROL& control = record.controls[k];
        TOVI_TRACE(0, "-> Controle n\xB0%d", int(k));
        TOVI_TRACE(0, "Nom : %s", control.szName);
        TOVI_TRACE(0, "Nom court : %s", control.szShortName);
        TOVI_TRACE(0, "Type : %s", (LPCSTR)GetControlTypeName(control.dwControlType));
        TOVI_TRACE(0, "Nombre d'item : %d", int(control.cMultipleItems));
        if (control.cMultipleItems > 0) {
            const DWORD channels = (control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : line.cChannels;
            std::vector<MIXERCONTROLDETAILS_LISTTEXT>& names = record.itemNames[k];
            names.assign(size_t(control.cMultipleItems) * std::max<DWORD>(channels, 1), {});
            MIXERCONTROLDETAILS details = {};
            details.cbStruct = sizeof(details);
            details.dwControlID = control.dwControlID;
            details.cChannels = channels;
            details.cMultipleItems = control.cMultipleItems;
            details.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXT);
            details.paDetails = names.data();
            result = mixerGetControlDetails(Object(mixer), &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT);
            if (result != MMSYSERR_NOERROR) {
                text.Format("AddControls : mixerGetControlDetails failed : %d", int(result));
                Fail(2, text);
                return FALSE;
            }
            for (size_t n = 0; n < names.size(); ++n) {
                TOVI_TRACE(0, "         Item %d", int(n));
                TOVI_TRACE(0, "         Nom : %s", names[n].szName);
            }
        }
        if ((control.fdwControl & MIXERCONTROL_CONTROLF_DISABLED) ||
            (control.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER)
            continue;

        CElementMixer* element = new CElementMixer;
        element->m_mixerIndex = mixerIndex;
        element->m_lineType = line.dwComponentType;
        element->m_controlId = control.dwControlID;
        element->m_controlType = control.dwControlType;
        element->m_valueKind = GetValueKind(control.dwControlType);
        element->m_itemCount = control.cMultipleItems > 1 ? control.cMultipleItems : 0;
        if (element->m_valueKind != MIXER_VALUE_NONE) {
            std::vector<DWORD> values(std::max<DWORD>(element->m_itemCount, 1), 0);
            MIXERCONTROLDETAILS details = {};
            details.cbStruct = sizeof(details);
            details.dwControlID = control.dwControlID;
            details.cChannels = 1;
            details.cMultipleItems = element->m_itemCount;
            details.cbDetails = sizeof(DWORD);
            details.paDetails = values.data();
            result = mixerGetControlDetails(Object(mixer), &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
            if (result != MMSYSERR_NOERROR) {
                delete element;
                text.Format("AddControls : mixerGetControlDetails failed : %d", int(result));
                Fail(2, text);
                return FALSE;
            }
            for (DWORD v : values)
                element->m_values.Add(v);
        }
        m_tabMixer.Add(element);
    }
    return TRUE;
}

BOOL CInfoMix::SetMixerValue(CObArray* list)
{
    if (!list)
        return FALSE;
    HMIXER mixer = nullptr;
    UINT open = 0;
    CString text;
    BOOL result = TRUE;
    for (int i = 0; i < list->GetSize() && result; ++i) {
        const CElementMixer* element = dynamic_cast<const CElementMixer*>(list->GetAt(i));
        if (!element)
            continue;
        if (!mixer || element->m_mixerIndex != open) {
            if (mixer) {
                const MMRESULT closed = mixerClose(mixer);
                mixer = nullptr;
                if (closed != MMSYSERR_NOERROR) {
                    text.Format("InfoMix:SetMixerValue : Error on mixerClose : %d", int(closed));
                    Fail(2, text);
                    return FALSE;
                }
            }
            const MMRESULT opened = mixerOpen(&mixer, element->m_mixerIndex, 0, 0, MIXER_OBJECTF_MIXER);
            if (opened != MMSYSERR_NOERROR) {
                mixer = nullptr;
                text.Format("InfoMix:SetMixerValue :Error opening mixer device : %d", int(opened));
                Fail(2, text);
                return FALSE;
            }
            open = element->m_mixerIndex;
        }
        if (element->m_valueKind == MIXER_VALUE_NONE)
            continue;
        // The record comes from a file: it must carry as many values as it says items.
        const DWORD needed = std::max<DWORD>(element->m_itemCount, 1);
        if (DWORD(element->m_values.GetSize()) != needed)
            continue;
        std::vector<DWORD> values(element->m_values.GetData(), element->m_values.GetData() + needed);
        MIXERCONTROLDETAILS details = {};
        details.cbStruct = sizeof(details);
        details.dwControlID = element->m_controlId;
        details.cChannels = 1;
        details.cMultipleItems = element->m_itemCount;
        details.cbDetails = sizeof(DWORD);
        details.paDetails = values.data();
        const MMRESULT written =
            mixerSetControlDetails(Object(mixer), &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
        if (written != MMSYSERR_NOERROR) {
            text.Format("InfoMix:SetMixerValue : mixerSetControlDetails failed : %d", int(written));
            Fail(2, text);
            result = FALSE;
        }
    }
    if (mixer)
        mixerClose(mixer);
    return result;
}
