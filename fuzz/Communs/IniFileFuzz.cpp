// CIniFile on any text: load, look up, edit, write back both ways and load again.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Communs/Classes/IniFile.h"
#include "platform/win/Path.h"

namespace {

struct Files {
    std::string folder;
    std::string input, saved, values;  // host forms
    CString winInput, winSaved, winValues;

    Files()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        input = folder + "/in.ini";
        saved = folder + "/saved.ini";
        values = folder + "/values.ini";
        winInput = WinPathFromHost(input).c_str();
        winSaved = WinPathFromHost(saved).c_str();
        winValues = WinPathFromHost(values).c_str();
    }
    ~Files()
    {
        unlink(input.c_str());
        unlink(saved.c_str());
        unlink(values.c_str());
        rmdir(folder.c_str());
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

// A word taken from the input itself, so that edits hit names the text holds.
CString Word(const uint8_t* data, size_t size, size_t at)
{
    if (size == 0)
        return "k";
    std::string word;
    for (size_t i = at % size; i < size && word.size() < 8; ++i) {
        char c = char(data[i]);
        if (c == '\n' || c == '\r' || c == '\0')
            break;
        word += c;
    }
    return word.empty() ? CString("k") : CString(word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Files& files = TheFiles();
    FILE* out = std::fopen(files.input.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    CIniFile ini;
    if (!ini.Load(files.winInput))
        return 0;
    CString section = Word(data, size, size / 3);
    CString key = Word(data, size, size / 2);
    CStringList names;
    ini.GetSectionNames(names);
    if (!names.IsEmpty())
        section = names.GetHead();
    ini.GetKeyNames(section, names);
    ini.GetString(section, key);
    ini.FindKey(key);
    ini.GetLong(section, key);
    ini.GetFloat(key);
    ini.GetBool(section, key);
    ini.SetString(section, key, "value");
    ini.SetString("Added", key, Word(data, size, 1));
    ini.DeleteKey(section, Word(data, size, size / 4));
    ini.FindSection(section);
    ini.SetValue(Word(data, size, 2), "2");
    ini.DeleteKey(key);
    ini.SetValue(key, "");
    ini.SetValue(key, "again");
    if (size % 5 == 0)
        ini.DeleteSection(section);
    ini.MoveToSectionEnd();
    ini.SetValue("after", "end");

    ini.Save(files.winSaved);
    ini.SaveValues(files.winValues);
    CIniFile reloaded;
    if (reloaded.Load(files.winValues)) {
        CStringList sections;
        reloaded.GetSectionNames(sections);
        reloaded.GetString("Added", key);
        reloaded.SaveValues(files.winSaved);
    }
    CIniFile saved;
    if (saved.Load(files.winSaved))
        saved.GetString(section, key);
    return 0;
}
