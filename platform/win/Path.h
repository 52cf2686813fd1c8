// The one boundary between Windows-form paths, which the program keeps in its strings,
// and the host's paths.
//
// Inside the program paths keep backslashes and drive letters ("C:\Tovi\bin\Tovi.ini").
// A host path seen by the program is given in Windows form on drive Z:, which stands
// for the host's whole file system ("/home/ann/course" reads "Z:\home\ann\course"),
// so full paths always carry a drive, as on Windows. Translating back:
//   - a drive letter maps through the drive table (see SetDriveMapping);
//   - "\" and "/" both separate, doubled separators count once;
//   - each component is resolved without regard to case against what is on disk:
//     an exact match first, otherwise the first of the case-insensitive matches in
//     byte order, so that the choice is the same every time;
//   - a component that does not exist (a file about to be created) is kept as written.
#pragma once

#include <string>

// The drive table. By default it is read once from the environment variable
// TOVI_DRIVES, a list like "C=/srv/c;D=/media/cdrom". A drive without an entry maps to
// the folder "drive_<letter>" under the user's data folder
// ($XDG_DATA_HOME/tovi, or ~/.local/share/tovi), except Z:, which maps to "/".
void SetDriveMapping(char letter, const std::string& hostFolder);
void ClearDriveMappings();
std::string GetDriveMapping(char letter);

// Windows form to a host path that can be opened.
std::string HostPathFromWin(const char* winPath);
inline std::string HostPathFromWin(const std::string& winPath) { return HostPathFromWin(winPath.c_str()); }

// A host path to the Windows form the program works with: on the drive whose folder holds
// it (the deepest), else on Z:.
std::string WinPathFromHost(const std::string& hostPath);

// Lookups on a thread that has a scope open remember how each folder spells the names
// asked for, and what a folder holds once they had to list it, until its last scope
// closes. Meant for a burst of lookups (a screen load) that would otherwise read the
// same folders again and again; changes made by other programs during it may go unseen.
class CPathLookupScope {
public:
    CPathLookupScope();
    ~CPathLookupScope();
    CPathLookupScope(const CPathLookupScope&) = delete;
    CPathLookupScope& operator=(const CPathLookupScope&) = delete;
};

// Called, once it is done, by whatever in this layer creates, deletes or renames a file
// or folder: no lookup of any thread then answers from what it remembered before.
void NoteFolderChange();

// Notes a folder change when it goes, for functions with many ways out.
class CFolderChangeNote {
public:
    CFolderChangeNote() = default;
    ~CFolderChangeNote() { NoteFolderChange(); }
    CFolderChangeNote(const CFolderChangeNote&) = delete;
    CFolderChangeNote& operator=(const CFolderChangeNote&) = delete;
};
