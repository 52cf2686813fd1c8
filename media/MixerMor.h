// CMixerSnapshot: keeps the user's mixer as it was found. Start-up saves every control
// value to "mixer.ser" and then selects the microphone for recording and the wave output
// for playback at usable levels; shut-down writes the saved values back.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CObArray;

class CMixerSnapshot {
public:
    CMixerSnapshot() = default;

    BOOL Save(CString path);
    // The file is deleted only once its values are back in the mixers.
    BOOL Restore(CString path);
    BOOL SetupRecordingLine();
    BOOL SetupPlaybackLine();
    // Levels 0..10000.
    BOOL SetRecordingVolume(DWORD level);
    BOOL SetPlaybackVolume(DWORD level);
    BOOL GetRecordingVolume(DWORD* level);
    BOOL GetPlaybackVolume(DWORD* level);
    CString GetLastError() const { return m_lastError; }

private:
    BOOL SetupLine(BOOL recording, DWORD sourceType, bool* sourceSelected, bool* volumePresent);
    DWORD VolumeLine(BOOL recording) const;

    CString m_lastError;
    bool m_playbackSelected = false;
    bool m_waveVolumePresent = false;
    bool m_recordingSelected = false;
    bool m_microphoneVolumePresent = false;
};

// Reads the records of a snapshot file: only objects of the class "CElementMixer" of
// schema 1, each once. The caller deletes the records; FALSE (and none) on any error.
BOOL ReadMixerRecords(CString path, CObArray* records);
// Whether the file is a snapshot that Restore can read.
BOOL IsMixerSnapshot(CString path);
