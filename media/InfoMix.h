// CInfoMix: the inventory of every mixer device, line and control, each control value
// kept as a CElementMixer record; and the write-back of such records. The records are
// what the mixer snapshot stores in "mixer.ser".
#pragma once

#include <vector>

#include "media/MixerSet.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"

// Value kinds of a record.
enum {
    MIXER_VALUE_BOOLEAN = 0,
    MIXER_VALUE_SIGNED = 1,
    MIXER_VALUE_UNSIGNED = 2,
    MIXER_VALUE_NONE = 3,
};

class CElementMixer : public CObject {
    DECLARE_SERIAL(CElementMixer)
public:
    CElementMixer() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_mixerIndex = 0;
    DWORD m_controlId = 0;
    DWORD m_valueKind = MIXER_VALUE_NONE;
    DWORD m_itemCount = 0;  // items of a list control, 0 for a control with one value
    CDWordArray m_values;
    // Not stored in the file.
    DWORD m_lineType = 0;
    DWORD m_controlType = 0;
};

class CInfoMix : public CMixerBase {
public:
    CInfoMix() = default;
    ~CInfoMix() override;

    // Enumerates when nothing was yet, then hands out the records (still owned here).
    BOOL GetElements(CObArray* list);
    BOOL FillMixerInfoTree();
    // Writes the records' values back, device by device.
    BOOL SetMixerValue(CObArray* list);
    static DWORD GetValueKind(DWORD controlType);

    const CObArray& GetTabMixer() const { return m_tabMixer; }

private:
    struct LineRecord {
        MIXERLINE line;
        std::vector<MIXERCONTROL> controls;
        std::vector<std::vector<MIXERCONTROLDETAILS_LISTTEXT>> itemNames;
        std::vector<LineRecord> sources;
    };
    struct MixerRecord {
        MIXERCAPS caps;
        std::vector<LineRecord> destinations;
    };

    BOOL AddControls(UINT mixerIndex, HMIXER mixer, LineRecord& record);
    void Fail(int level, const CString& text);

    UINT m_deviceCount = 0;
    std::vector<MixerRecord> m_tree;
    CObArray m_tabMixer;
};
