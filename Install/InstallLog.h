// The install log: everything an installation creates (files, folders, registry values
// and keys), written for the uninstaller once the installation succeeded, rolled back
// by the installer itself, newest first, when it failed or was cancelled.
//
// An installation over an earlier one overwrites files and registry values that were
// there before. The log keeps what it overwrote (not archived): a rollback puts the old
// file or value back instead of deleting it, a finished installation drops it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/Registry.h"

class CLoggedFile : public CObject {
    DECLARE_DYNAMIC(CLoggedFile)
public:
    CString m_path;
    DWORD m_size = 0;  // low 32 bits; all ones when the file did not exist
    WORD m_reserved1 = 0;
    WORD m_reserved2 = 0;
};

class CLoggedRegValue : public CObject {
    DECLARE_DYNAMIC(CLoggedRegValue)
public:
    CString m_valueName;
    CString m_keyPath;
    DWORD m_root = 0;  // the root key's handle value
};

class CLoggedRegKey : public CObject {
    DECLARE_DYNAMIC(CLoggedRegKey)
public:
    CString m_keyPath;
    DWORD m_root = 0;
};

// A list owns its records. Archived as a 32-bit count and the records, without class tags.
template <class Record>
class CLoggedList : public CObject {
public:
    int GetCount() const { return int(m_records.size()); }
    const Record& GetAt(int index) const { return *m_records[size_t(index)]; }
    Record& Add() { return *m_records.emplace_back(std::make_unique<Record>()); }
    void RemoveAll() { m_records.clear(); }

protected:
    std::vector<std::unique_ptr<Record>> m_records;
};

class CLoggedFileList : public CLoggedList<CLoggedFile> {
    DECLARE_DYNAMIC(CLoggedFileList)
public:
    void Serialize(CArchive& ar) override;
};

class CLoggedRegValueList : public CLoggedList<CLoggedRegValue> {
    DECLARE_DYNAMIC(CLoggedRegValueList)
public:
    void Serialize(CArchive& ar) override;
};

class CLoggedRegKeyList : public CLoggedList<CLoggedRegKey> {
    DECLARE_DYNAMIC(CLoggedRegKeyList)
public:
    void Serialize(CArchive& ar) override;
};

// Rollback failure flags.
#define ROLLBACK_DELETEFILE 0x01
#define ROLLBACK_DELETEFOLDER 0x02
#define ROLLBACK_FILE 0x04
#define ROLLBACK_FOLDER 0x08
#define ROLLBACK_VALUE 0x10
#define ROLLBACK_KEYDELETE 0x20
#define ROLLBACK_KEYOPEN 0x40

class CInstallLog : public CObject {
    DECLARE_DYNAMIC(CInstallLog)

public:
    CInstallLog();
    ~CInstallLog() override;
    CInstallLog(const CInstallLog&) = delete;
    CInstallLog& operator=(const CInstallLog&) = delete;

    // Every Add does nothing while recording is off.
    void AddFile(LPCSTR path);
    void AddDirectory(LPCSTR path);
    void AddRegistryValue(HKEY root, LPCSTR keyPath, LPCSTR valueName);
    void AddRegistryKey(HKEY root, LPCSTR keyPath);
    void AddProductKey(HKEY root, LPCSTR keyPath);
    void AddDeleteFile(LPCSTR pattern);
    void AddDeleteFolder(LPCSTR path);
    void AddKeepFile(LPCSTR pattern);
    void AddKeepFolder(LPCSTR pattern);
    void SetProductName(LPCSTR name) { m_productName = name; }

    // Creates every missing level of the folder, recording each level it creates.
    bool CreateDirectoryPath(LPCSTR path);

    // Before an installation step overwrites a file or a registry value: keeps what is
    // there now, unless this installation made it or it is kept already. Does nothing
    // while recording is off or when there is nothing there.
    void KeepOldFile(LPCSTR path);
    void KeepOldValue(HKEY root, LPCSTR keyPath, LPCSTR valueName);
    // The installation stands: what was kept is thrown away.
    void DropKeptItems();
    // What a run that was killed kept on the volume of that path goes. Only while no other
    // installer runs (the instance mutex is held).
    static void CleanLeftKeptFolders(LPCSTR anyPathOnVolume);

    void Serialize(CArchive& ar) override;
    // Undoes everything recorded; 0 when everything was undone, else ROLLBACK_* flags.
    // The recorded lists stay as they are; what was kept is put back and then dropped.
    int Rollback();

    void SetVersion(DWORD version) { m_version = version; }
    DWORD GetVersion() const { return m_version; }
    void SetRecording(bool on) { m_recording = on ? 1 : 0; }
    bool IsRecording() const { return m_recording != 0; }
    bool LastSerializationOk() const { return m_lastSerializationOk != 0; }

    const CLoggedFileList& GetFiles() const { return m_files; }
    const CLoggedRegValueList& GetRegistryValues() const { return m_registryValues; }
    const CLoggedRegKeyList& GetRegistryKeys() const { return m_registryKeys; }
    const CLoggedRegKeyList& GetProductKeys() const { return m_productKeys; }
    const CStringArray& GetFolders() const { return m_folders; }
    const CStringArray& GetDeleteFiles() const { return m_deleteFiles; }
    const CStringArray& GetDeleteFolders() const { return m_deleteFolders; }
    const CStringArray& GetKeepFiles() const { return m_keepFiles; }
    const CStringArray& GetKeepFolders() const { return m_keepFolders; }
    const CString& GetProductName() const { return m_productName; }
    // Empties the delete and keep lists (what the uninstall log adds for the uninstaller).
    void ClearUninstallerLists();
    int GetKeptFileCount() const { return int(m_keptFiles.size()); }
    int GetKeptValueCount() const { return int(m_keptValues.size()); }

private:
    struct KeptFile {
        CString path;
        CString copy;  // where the old file waits
    };
    struct KeptValue {
        DWORD root;
        CString keyPath;
        CString valueName;
        DWORD type;
        std::string data;
    };
    const KeptFile* FindKeptFile(const CString& path) const;
    const KeptValue* FindKeptValue(DWORD root, const CString& keyPath, const CString& valueName) const;
    bool RestoreFile(const KeptFile& kept);
    bool RestoreValue(const KeptValue& kept);
    int RollbackKey(const CLoggedRegKey& key);

    DWORD m_version;
    BYTE m_recording;
    BYTE m_lastSerializationOk;
    CLoggedFileList m_files;
    CLoggedRegValueList m_registryValues;
    CLoggedRegKeyList m_registryKeys;
    CStringArray m_folders;
    CStringArray m_deleteFiles;
    CStringArray m_deleteFolders;
    CLoggedRegKeyList m_productKeys;
    CStringArray m_keepFiles;
    CStringArray m_keepFolders;
    CString m_productName;

    CString m_keptFolder;  // made when the first file is kept
    std::vector<KeptFile> m_keptFiles;
    std::vector<KeptValue> m_keptValues;
};

// Exact byte comparison; '*' stands for any run of characters (a run of stars for one),
// '?' for exactly one. An empty name matches nothing.
bool MatchWildcard(LPCSTR pattern, LPCSTR name);
// The pattern's file name and extension against the path's; folders are not compared.
bool MatchFileName(LPCSTR pattern, LPCSTR path);
