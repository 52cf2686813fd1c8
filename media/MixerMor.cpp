#include "media/MixerMor.h"

#include <set>

#include "app/services/Trace.h"
#include "media/InfoMix.h"
#include "media/MixerSet.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "platform/win/Files.h"

namespace {

const DWORD kLowLevel = 500;
const DWORD kUsableLevel = 5000;
const DWORD kNoLevel = DWORD(-1);

void DeleteRecords(CObArray* records)
{
    for (int i = 0; i < records->GetSize(); ++i)
        delete records->GetAt(i);
    records->RemoveAll();
}

}  // namespace

BOOL ReadMixerRecords(CString path, CObArray* records)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    std::set<CObject*> seen;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        const DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            CObject* record = ar.ReadObject(RUNTIME_CLASS(CElementMixer));
            // A null or a second reference to the same record is not a snapshot.
            if (!record || !seen.insert(record).second)
                AfxThrowArchiveException(CArchiveException::badIndex);
            records->Add(record);
        }
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        DeleteRecords(records);
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

BOOL CMixerSnapshot::Save(CString path)
{
    CInfoMix info;
    CObArray list;
    if (!info.GetElements(&list)) {
        m_lastError = info.GetLastError();
        return FALSE;
    }
    CFile file;
    try {
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
            m_lastError.Format("Error : creating file %s", (LPCSTR)path);
            return FALSE;
        }
        CArchive ar(&file, CArchive::store, 4096);
        ar.WriteCount(DWORD(list.GetSize()));
        for (int i = 0; i < list.GetSize(); ++i)
            ar.WriteObject(list[i]);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        DeleteFileA(path);
        m_lastError.Format("Error : creating file %s", (LPCSTR)path);
        return FALSE;
    }
    TOVI_TRACE(0, "Mixer.ser \xE9" "crit sur le disque");
    return TRUE;
}

BOOL IsMixerSnapshot(CString path)
{
    CObArray records;
    if (!ReadMixerRecords(path, &records))
        return FALSE;
    DeleteRecords(&records);
    return TRUE;
}

BOOL CMixerSnapshot::Restore(CString path)
{
    {
        CFile probe;
        if (!probe.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
            m_lastError.Format("Error : opening file %s", (LPCSTR)path);
            return FALSE;
        }
    }
    CObArray records;
    if (!ReadMixerRecords(path, &records)) {
        m_lastError.Format("Error : reading file %s", (LPCSTR)path);
        return FALSE;
    }
    CInfoMix info;
    BOOL result = info.SetMixerValue(&records);
    if (!result) {
        m_lastError = info.GetLastError();
    } else if (!DeleteFileA(path)) {
        m_lastError.Format("Error : reading file %s", (LPCSTR)path);
        result = FALSE;
    }
    DeleteRecords(&records);
    return result;
}

BOOL CMixerSnapshot::SetupLine(BOOL recording, DWORD sourceType, bool* sourceSelected, bool* volumePresent)
{
    CMixerSet mixer;
    if (!mixer.SelectSource(recording, sourceType)) {
        m_lastError = mixer.GetLastError();
        return FALSE;
    }
    *sourceSelected = true;

    DWORD level = kNoLevel;
    if (!mixer.GetVolume(recording, &level, sourceType)) {
        m_lastError = mixer.GetLastError();
        return FALSE;
    }
    DWORD destination = kNoLevel;
    if (level == kNoLevel) {
        *volumePresent = false;
        if (!mixer.GetVolume(recording, &destination, NO_SOURCE)) {
            m_lastError = mixer.GetLastError();
            return FALSE;
        }
        if (destination == kNoLevel)
            return TRUE;
        level = destination;
    } else {
        *volumePresent = true;
        if (!mixer.GetVolume(recording, &destination, NO_SOURCE)) {
            m_lastError = mixer.GetLastError();
            return FALSE;
        }
        if (destination != kNoLevel && destination < kLowLevel &&
            !mixer.SetVolume(recording, kUsableLevel, NO_SOURCE)) {
            m_lastError = mixer.GetLastError();
            return FALSE;
        }
    }
    if (level < kLowLevel) {
        const BOOL set = recording ? SetRecordingVolume(kUsableLevel) : SetPlaybackVolume(kUsableLevel);
        if (!set)
            return FALSE;
    }
    return TRUE;
}

BOOL CMixerSnapshot::SetupRecordingLine()
{
    return SetupLine(TRUE, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, &m_recordingSelected, &m_microphoneVolumePresent);
}

BOOL CMixerSnapshot::SetupPlaybackLine()
{
    return SetupLine(FALSE, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, &m_playbackSelected, &m_waveVolumePresent);
}

DWORD CMixerSnapshot::VolumeLine(BOOL recording) const
{
    if (recording)
        return (m_recordingSelected && m_microphoneVolumePresent) ? MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE : NO_SOURCE;
    return (m_playbackSelected && m_waveVolumePresent) ? MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT : NO_SOURCE;
}

BOOL CMixerSnapshot::SetRecordingVolume(DWORD level)
{
    CMixerSet mixer;
    if (!mixer.SetVolume(TRUE, level, VolumeLine(TRUE))) {
        m_lastError = mixer.GetLastError();
        return FALSE;
    }
    return TRUE;
}

BOOL CMixerSnapshot::SetPlaybackVolume(DWORD level)
{
    CMixerSet mixer;
    if (!mixer.SetVolume(FALSE, level, VolumeLine(FALSE))) {
        m_lastError = mixer.GetLastError();
        return FALSE;
    }
    return TRUE;
}

BOOL CMixerSnapshot::GetRecordingVolume(DWORD* level)
{
    CMixerSet mixer;
    mixer.GetVolume(TRUE, level, VolumeLine(TRUE));
    return TRUE;
}

BOOL CMixerSnapshot::GetPlaybackVolume(DWORD* level)
{
    CMixerSet mixer;
    if (!mixer.GetVolume(FALSE, level, VolumeLine(FALSE))) {
        m_lastError = mixer.GetLastError();
        return FALSE;
    }
    return TRUE;
}
