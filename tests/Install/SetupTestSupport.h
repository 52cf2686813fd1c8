// A private world for installer tests: home, XDG folders, registry store, lock files,
// temporary folder and drive letters all in one temporary folder, put back afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CSetupSandbox {
public:
    CSetupSandbox();
    ~CSetupSandbox();
    CSetupSandbox(const CSetupSandbox&) = delete;
    CSetupSandbox& operator=(const CSetupSandbox&) = delete;

    // Host path below the sandbox.
    std::string Host(const std::string& relative) const { return m_root + "/" + relative; }
    // Drive C: is the folder "c", E: the folder "e".
    static CString OnC(const char* relative) { return CString("C:\\") + relative; }
    static CString OnE(const char* relative) { return CString("E:\\") + relative; }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
    std::map<std::string, std::string> m_saved;  // variable -> old value ("\x01" when unset)
};

void WriteHostFile(const std::string& path, const std::string& bytes);
std::string ReadHostFile(const std::string& path);
bool HostFileExists(const std::string& path);
bool HostFolderExists(const std::string& path);
void MakeHostFolder(const std::string& path);

// A resource file holding string blocks: the strings by id (UTF-16).
std::string MakeStringModule(const std::map<UINT, std::u16string>& strings);
// A resource file with one raw RT_STRING entry of that block number.
std::string MakeRawStringBlock(WORD block, const std::string& data);

// Every file and folder below a host folder, with the files' bytes: what a test compares
// before and after.
std::map<std::string, std::string> SnapshotTree(const std::string& folder);
// Every key and value of a registry root (names, types and data; not the times).
std::map<std::string, std::string> SnapshotRegistry(HKEY root);

// The lines of the layer's error file.
std::vector<std::string> ErrorFileLines();
