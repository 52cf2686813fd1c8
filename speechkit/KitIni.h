// Where the kit's own files are: its ini file, found beside the library by the library's
// file name, and the database folders that the ini file names.
//
// The ini file ("asrapi.ini") is Windows profile text: "[Section]" lines and "key=value"
// lines, names without regard to case, values trimmed, ';' starting a comment line, CR LF
// or LF. The kit reads one section:
//
//     [Databases]
//     NbrOfDatabases=1
//     DBDir1Name=ASR1600 - Office
//     DBDir1=C:\Program\bin\Asr1600\Mic1600
//
// Database n (1..NbrOfDatabases) is opened by the name DBDir<n>Name and kept in the folder
// DBDir<n>, a Windows-form path: "\" or "/" separate, each component is matched on disk
// without regard to case, a drive letter maps through TOVI_DRIVES ("C=/srv/c;D=/media/cd")
// or else to "drive_<letter>" under $XDG_DATA_HOME/tovi (~/.local/share/tovi), except Z:,
// which is the host's whole file system ("Z:\home\ann" is /home/ann).
//
// Where the ini file is, by the library's name (its folder written D):
//   asr32313.so  D/Asr1600/asrapi.ini
//   asr3234.so   D/LhAsrBin/asrapi.ini   (the library itself lives in the Asr1602 folder)
//   asrapi.so    D/Asr1500/asrapi.ini, or D/asrapi.ini when that does not exist
//   other        D/Asr1600/asrapi.ini
#pragma once

#include <string>

namespace speechkit {

// Value of a key in ini text; false when absent.
bool IniValue(const std::string& text, const std::string& section, const std::string& key,
              std::string& value);

// A Windows-form path to the host path to open (see above).
std::string HostPathFromWindows(const std::string& path);

// The ini file for the library at 'libraryPath'.
std::string KitIniPath(const std::string& libraryPath);

// Host path of this library's file (dladdr).
std::string ThisLibraryPath();

// Folder of the database named 'name' in the ini file at 'iniPath'; empty when the ini
// file is missing or does not name it.
std::string DatabaseFolder(const std::string& iniPath, const std::string& name);

}  // namespace speechkit
