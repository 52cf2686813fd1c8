// Loads a private copy of the speech kit the way the program binds it: the library opened
// at run time, its entry points taken by ordinal from the table it exports. Each loader
// has its own folder (the copy, its ini file and its database), so tests run side by side.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "speechkit/AsrApi.h"

struct KitOrdinalEntry {
    uint16_t ordinal;
    const char* name;
    void (*proc)();
};

class CKitLoader {
public:
    static constexpr const char* kDatabaseName = "ASR1600 - Office";

    // 'fileName' is the name the library is copied under (it decides where the kit looks
    // for its ini file); 'iniFolder' is that folder relative to the copy's folder.
    explicit CKitLoader(const std::string& fileName = "asr32313.so",
                        const std::string& iniFolder = "Asr1600")
    {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/speechkit-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        m_root = pattern;
        m_library = m_root + "/" + fileName;
        Copy(std::string(TOVI_BINARY_DIR) + "/bin/asr32313.so", m_library);
        m_iniFolder = m_root + "/" + iniFolder;
        MakeFolders(m_iniFolder);
        m_databaseFolder = m_root + "/Asr1600/Mic1600";
        WriteIni(std::string("[Databases]\r\nNbrOfDatabases=1\r\nDBDir1Name=") + kDatabaseName +
                 "\r\nDBDir1=" + Windows(m_databaseFolder) + "\r\n");
    }

    ~CKitLoader()
    {
        Unload();
        if (!m_root.empty())
            nftw(m_root.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }

    CKitLoader(const CKitLoader&) = delete;
    CKitLoader& operator=(const CKitLoader&) = delete;

    bool Load()
    {
        m_handle = dlopen(m_library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            return false;
        auto* table = static_cast<const KitOrdinalEntry*>(dlsym(m_handle, "WinOrdinalExports"));
        if (!table)
            return false;
        for (; table->ordinal; ++table)
            m_procs[table->ordinal] = table->proc;
        return true;
    }

    void Unload()
    {
        m_procs.clear();
        if (m_handle)
            dlclose(m_handle);
        m_handle = nullptr;
    }

    template <typename F>
    F Fn(int ordinal) const
    {
        auto it = m_procs.find(ordinal);
        return it == m_procs.end() ? nullptr : reinterpret_cast<F>(it->second);
    }
    bool Has(int ordinal) const { return m_procs.count(ordinal) != 0; }
    size_t OrdinalCount() const { return m_procs.size(); }

    void WriteIni(const std::string& text) const { WriteFile(m_iniFolder + "/asrapi.ini", text); }

    const std::string& Root() const { return m_root; }
    const std::string& DatabaseFolder() const { return m_databaseFolder; }

    static std::string Windows(std::string path)
    {
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::string text;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0)
                text.append(buf, n);
            fclose(f);
        }
        return text;
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        if (FILE* f = fopen(path.c_str(), "wb")) {
            fwrite(text.data(), 1, text.size(), f);
            fclose(f);
        }
    }

private:
    static void Copy(const std::string& from, const std::string& to)
    {
        const std::string data = ReadFile(from);
        WriteFile(to, data);
        chmod(to.c_str(), 0755);
    }
    static void MakeFolders(const std::string& path)
    {
        for (size_t pos = 1; pos <= path.size(); ++pos)
            if (pos == path.size() || path[pos] == '/')
                mkdir(path.substr(0, pos).c_str(), 0755);
    }
    static int Remove(const char* path, const struct stat*, int, struct FTW*)
    {
        ::remove(path);
        return 0;
    }

    std::string m_root, m_library, m_iniFolder, m_databaseFolder;
    void* m_handle = nullptr;
    std::map<int, void (*)()> m_procs;
};
