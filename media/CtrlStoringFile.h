// CCtrlStoringFile: the quota on the child's recordings in the hard disk's "_SpeechChild"
// folder. The running total and the quota are process-wide; every writer of a recording
// adds what it writes and subtracts what it replaces. Totals are 64-bit: a quota of
// several gigabytes must not wrap.
#pragma once

#include "platform/mfc/File.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

// Bytes of recordings on disk, as counted, and the bytes allowed.
extern ULONGLONG g_storedSpeechSize;
extern ULONGLONG g_speechQuota;

class CCtrlStoringFile : public CObject {
    DECLARE_DYNAMIC(CCtrlStoringFile)
public:
    CCtrlStoringFile() = default;

    // Sums the lengths of the folder's entries into the stored total and returns it.
    ULONGLONG ComputeStoredSize();
    void AddStoredSize(ULONGLONG bytes);
    // Never below zero: a file that was not counted must not wrap the total.
    void SubtractStoredSize(ULONGLONG bytes);
    ULONGLONG GetStoredSize() const { return g_storedSpeechSize; }
    ULONGLONG GetQuota() const { return g_speechQuota; }
    void SetQuota(ULONGLONG bytes) { g_speechQuota = bytes; }
    BOOL IsUnderQuota() const { return g_speechQuota > g_storedSpeechSize; }
    BOOL CanStore(ULONGLONG bytes) const { return g_storedSpeechSize + bytes <= g_speechQuota; }

    // Deletes recordings oldest first until 'bytesToFree' bytes are gone. 'freed' gets
    // what was really deleted, and the stored total goes down by as much, so callers do
    // not subtract it again. TRUE when the amount was reached.
    BOOL DeleteOldestFiles(ULONGLONG bytesToFree, ULONGLONG& freed);
};

// Whether a recording's write failed for lack of room on the disk: only then can deleting
// the oldest recordings help, so only then are they deleted.
bool IsLackOfRoom(const CFileException& error);

// The recordings folder: the hard-disk root + "\_SpeechChild".
CString GetRecordingsFolder();
// A hard-disk copy without its recordings folder yet gets it when a file is to be written
// straight in it: the child's voice, or a number joined for the child to hear, must not be
// dropped for want of it. Any other missing folder stays a failed write.
void MakeRecordingsFolderFor(const CString& file);

// Text helpers of the font container. The buffer holds at least 1000 bytes: an ANSI
// text becomes UTF-16 (at most 500 units with the terminator) in the same buffer, and
// back. FALSE, buffer unchanged, when the result does not fit.
BOOL ConvertToWideInPlace(char* buffer);
BOOL ConvertToAnsiInPlace(char* buffer);
