#include "media/SpeechKitApi.h"

#include <cstring>
#include <vector>

#include "Communs/Classes/FileHelpers.h"
#include "platform/ui/Window.h"
#include "platform/win/Registry.h"

ASRAPI g_asrApi = {};

namespace {

const char kCommonKey[] = "SOFTWARE\\L&H\\Common";
const char kBritishG2PKey[] = "SOFTWARE\\L&H\\G2P\\ENG_GB\\V2.00";
const char kAmericanG2PKey[] = "SOFTWARE\\L&H\\G2P\\ENG_USA\\V2.00";

bool HasOrdinal(int ordinal)
{
    return (ordinal >= 1 && ordinal <= 25) || (ordinal >= 28 && ordinal <= 99) ||
           (ordinal >= 110 && ordinal <= 119);
}

template <typename F, typename... A>
ASRRESULT Forward(int ordinal, A... arguments)
{
    FARPROC entry = GetAsrEntry(ordinal);
    if (!entry)
        return ASRERR_NOTBOUND;
    return reinterpret_cast<F>(entry)(arguments...);
}

// A value as stored: its type and bytes. FALSE when it is absent.
bool ReadValue(HKEY key, LPCSTR name, DWORD& type, std::vector<BYTE>& data)
{
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data.assign(size, 0);
    if (size == 0)
        return true;
    if (RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    return true;
}

// Empty: no bytes, or a text with nothing before its terminator.
bool IsEmptyValue(DWORD type, const std::vector<BYTE>& data)
{
    if (data.empty())
        return true;
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return data[0] == 0;
    return false;
}

LONG WriteText(HKEY key, LPCSTR name, const CString& text)
{
    // Stored without its terminator, as the kit's own installation writes it.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                          DWORD(text.GetLength()));
}

void SetValueInKey(LPCSTR keyName, LPCSTR valueName, const CString& text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    SetValueWithBackup(key, valueName, text);
    RegCloseKey(key);
}

void RestoreValueInKey(LPCSTR keyName, LPCSTR valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RestoreValueFromBackup(key, valueName);
    RegCloseKey(key);
}

// Creates or opens a G2P key; a key made new gets the values a kit installation gives it.
void CreateG2PKey(LPCSTR keyName, LPCSTR language, LPCSTR ttsVersion)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return;
    if (disposition == REG_CREATED_NEW_KEY) {
        WriteText(key, "Current Version", "2.00");
        WriteText(key, "Language", language);
        WriteText(key, "Original Language", language);
        WriteText(key, "TTS Version", ttsVersion);
    }
    RegCloseKey(key);
}

}  // namespace

FARPROC GetAsrEntry(int ordinal)
{
    if (!g_asrApi.module || ordinal < 1 || ordinal > ASRAPI_MAX_ORDINAL)
        return nullptr;
    return g_asrApi.entries[ordinal];
}

BOOL IsAsrApiBound()
{
    return g_asrApi.module != nullptr;
}

CString GetApiLibraryPath(const CString& directory, WORD version)
{
    switch (version) {
    case 1500:
        return directory + "asrapi.dll";
    case 1600:
        return directory + "asr32313.dll";
    case 1602:
        return directory + "Asr1602\\asr3234.dll";
    default:
        return CString();
    }
}

CString GetApiIniPath(const CString& directory, WORD version)
{
    switch (version) {
    case 1500: {
        const CString own = directory + "Asr1500\\asrapi.ini";
        return FileExists(own) ? own : directory + "asrapi.ini";
    }
    case 1600:
        return directory + "Asr1600\\asrapi.ini";
    case 1602:
        return directory + "Asr1602\\LhAsrBin\\asrapi.ini";
    default:
        return CString();
    }
}

CString GetApiRegistryKey(WORD version)
{
    switch (version) {
    case 1500:
        return "SOFTWARE\\L&H\\ASR\\V3.1.1";
    case 1600:
        return "SOFTWARE\\L&H\\ASR\\V3.1.3";
    default:
        return CString();
    }
}

BOOL SetValueWithBackup(HKEY key, LPCSTR name, const CString& text)
{
    const CString backupName = CString(name) + ".backup";
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(key, backupName, type, data) || IsEmptyValue(type, data)) {
        if (ReadValue(key, name, type, data) && !IsEmptyValue(type, data)) {
            // Without a copy the value found before must not be overwritten: it could
            // never be put back.
            if (RegSetValueExA(key, backupName, 0, type, data.data(), DWORD(data.size())) != ERROR_SUCCESS)
                return FALSE;
        }
    }
    return WriteText(key, name, text) == ERROR_SUCCESS;
}

BOOL RestoreValueFromBackup(HKEY key, LPCSTR name)
{
    const CString backupName = CString(name) + ".backup";
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(key, backupName, type, data) || IsEmptyValue(type, data))
        return FALSE;
    if (RegSetValueExA(key, name, 0, type, data.data(), DWORD(data.size())) != ERROR_SUCCESS)
        return FALSE;
    return RegDeleteValueA(key, backupName) == ERROR_SUCCESS;
}

BOOL CreateKitKeys()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, GetApiRegistryKey(1600), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(key);
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCommonKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    CreateG2PKey(kBritishG2PKey, "British English", "V5.00");
    CreateG2PKey(kAmericanG2PKey, "American English", "V5.10");
    return TRUE;
}

void SetupCommonValues(const CString& directory)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCommonKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    SetValueWithBackup(key, "User Dictionary Engine", directory + "ASR1600\\LHSP\\TTSDCT32.DLL");
    SetValueWithBackup(key, "UDCT Version", "5.00");
    RegCloseKey(key);
}

void SetupG2PValues(const CString& directory, CString& britishKey, CString& americanKey)
{
    britishKey = kBritishG2PKey;
    americanKey = kAmericanG2PKey;
    SetValueInKey(britishKey, "Name", directory + "ASR1600\\LHSP\\G2P\\Eng_gl50.dll");
    SetValueInKey(americanKey, "Name", directory + "ASR1600\\LHSP\\G2P\\Eng_ul50.dll");
}

void RestoreCommonValues()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCommonKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RestoreValueFromBackup(key, "User Dictionary Engine");
    RestoreValueFromBackup(key, "UDCT Version");
    RegCloseKey(key);
}

void RestoreG2PValues(const CString& britishKey, const CString& americanKey)
{
    if (!britishKey.IsEmpty())
        RestoreValueInKey(britishKey, "Name");
    if (!americanKey.IsEmpty())
        RestoreValueInKey(americanKey, "Name");
}

BOOL BindAsrApi(const CString& directory, WORD version)
{
    if (g_asrApi.module)
        return FALSE;
    const CString registryKey = GetApiRegistryKey(version);
    if (!registryKey.IsEmpty())
        SetValueInKey(registryKey, "directory", GetFileDirectory(GetApiIniPath(directory, version)));
    const CString library = GetApiLibraryPath(directory, version);
    if (library.IsEmpty())
        return FALSE;
    HMODULE module = LoadLibraryA(library);
    if (!module) {
        // Nothing will use the value: give the one found before back at once.
        if (!registryKey.IsEmpty())
            RestoreValueInKey(registryKey, "directory");
        return FALSE;
    }
    for (int ordinal = 0; ordinal <= ASRAPI_MAX_ORDINAL; ++ordinal)
        g_asrApi.entries[ordinal] =
            HasOrdinal(ordinal) ? GetProcAddress(module, MAKEINTRESOURCEA(ordinal)) : nullptr;
    g_asrApi.module = module;
    return TRUE;
}

void DestroyStaleApiWindow()
{
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
        char title[512];
        GetWindowTextA(window, title, sizeof title);
        if (strcmp(title, "AsrApiWnd$V3.1.1") == 0) {
            DestroyWindow(window);
            return;
        }
    }
}

BOOL UnbindAsrApi(WORD version)
{
    if (!g_asrApi.module)
        return TRUE;
    if (version == 1500)
        DestroyStaleApiWindow();
    if (!FreeLibrary(g_asrApi.module))
        return FALSE;
    g_asrApi.module = nullptr;
    const CString registryKey = GetApiRegistryKey(version);
    if (!registryKey.IsEmpty())
        RestoreValueInKey(registryKey, "directory");
    return TRUE;
}

ASRRESULT AsrCtxAddWordEx(ASRHANDLE context, INT32 reserved, LPCSTR wordClass, LPCSTR word, INT32 reserved2,
                          INT32 reserved3, LPCSTR transcription, INT32 transcriptionSize)
{
    typedef INT32 (*F)(ASRHANDLE, INT32, LPCSTR, LPCSTR, INT32, INT32, LPCSTR, INT32);
    return Forward<F>(3, context, reserved, wordClass, word, reserved2, reserved3, transcription, transcriptionSize);
}

ASRRESULT AsrCtxClose(ASRHANDLE context, INT32 save)
{
    return Forward<INT32 (*)(ASRHANDLE, INT32)>(4, context, save);
}

ASRRESULT AsrCtxOpen(ASRHANDLE database, LPCSTR user, LPCSTR name, INT32 edit, ASRHANDLE* context)
{
    return Forward<INT32 (*)(ASRHANDLE, LPCSTR, LPCSTR, INT32, ASRHANDLE*)>(9, database, user, name, edit, context);
}

ASRRESULT AsrDbInfo(ASRHANDLE database, INT32 kind, char* buffer, DWORD* size)
{
    return Forward<INT32 (*)(ASRHANDLE, INT32, char*, DWORD*)>(11, database, kind, buffer, size);
}

ASRRESULT AsrDbClose(ASRHANDLE database)
{
    return Forward<INT32 (*)(ASRHANDLE)>(15, database);
}

ASRRESULT AsrDbOpen(LPCSTR name, ASRHANDLE* database)
{
    return Forward<INT32 (*)(LPCSTR, ASRHANDLE*)>(21, name, database);
}

ASRRESULT AsrEndAcquisition(ASRHANDLE engine)
{
    return Forward<INT32 (*)(ASRHANDLE)>(22, engine);
}

ASRRESULT AsrRecAcqOpen(ASRHANDLE engine, const void* waveFormat, INT32 source)
{
    return Forward<INT32 (*)(ASRHANDLE, const void*, INT32)>(29, engine, waveFormat, source);
}

ASRRESULT AsrStopRecognizer(ASRHANDLE engine)
{
    return Forward<INT32 (*)(ASRHANDLE)>(31, engine);
}

ASRRESULT AsrRecRelease(ASRHANDLE engine)
{
    return Forward<INT32 (*)(ASRHANDLE)>(35, engine);
}

ASRRESULT AsrRecActivateContexts(ASRHANDLE engine, const ASRCONTEXTENTRY* entries, INT32 count, INT32 reserved)
{
    return Forward<INT32 (*)(ASRHANDLE, const ASRCONTEXTENTRY*, INT32, INT32)>(36, engine, entries, count, reserved);
}

ASRRESULT AsrRecAcqWaveBuffer(ASRHANDLE engine, const void* samples, DWORD bytes)
{
    return Forward<INT32 (*)(ASRHANDLE, const void*, DWORD)>(39, engine, samples, bytes);
}

ASRRESULT AsrRecAcqEnd(ASRHANDLE engine)
{
    return Forward<INT32 (*)(ASRHANDLE)>(55, engine);
}

ASRRESULT AsrRecCreate(ASRHANDLE database, LPCSTR platform, INT32 reserved, ASRERRORCALLBACK onError,
                       ASRSTATECALLBACK onState, ASRNOTIFYCALLBACK onNotify, void* userData, ASRHANDLE* engine)
{
    typedef INT32 (*F)(ASRHANDLE, LPCSTR, INT32, ASRERRORCALLBACK, ASRSTATECALLBACK, ASRNOTIFYCALLBACK, void*,
                       ASRHANDLE*);
    return Forward<F>(42, database, platform, reserved, onError, onState, onNotify, userData, engine);
}

ASRRESULT AsrErrorText(ASRHANDLE handle, INT32 code, INT32 parameter, char* buffer, DWORD* size)
{
    return Forward<INT32 (*)(ASRHANDLE, INT32, INT32, char*, DWORD*)>(48, handle, code, parameter, buffer, size);
}

ASRRESULT AsrRecStart(ASRHANDLE engine, INT32 reserved, INT32 reserved2)
{
    return Forward<INT32 (*)(ASRHANDLE, INT32, INT32)>(50, engine, reserved, reserved2);
}

ASRRESULT AsrRecSetActiveWords(ASRHANDLE engine, ASRHANDLE context, INT32 reserved, INT32 reserved2, LPCSTR text)
{
    return Forward<INT32 (*)(ASRHANDLE, ASRHANDLE, INT32, INT32, LPCSTR)>(57, engine, context, reserved, reserved2,
                                                                          text);
}

ASRRESULT AsrRecSetMode(ASRHANDLE engine, INT32 mode, INT32 reserved)
{
    return Forward<INT32 (*)(ASRHANDLE, INT32, INT32)>(58, engine, mode, reserved);
}

ASRRESULT AsrRecSetParam(ASRHANDLE engine, INT32 id, const void* value, INT32 size)
{
    return Forward<INT32 (*)(ASRHANDLE, INT32, const void*, INT32)>(59, engine, id, value, size);
}

ASRRESULT AsrUserCreate(ASRHANDLE database, LPCSTR user)
{
    return Forward<INT32 (*)(ASRHANDLE, LPCSTR)>(66, database, user);
}

ASRRESULT AsrCtxCreate(ASRHANDLE database, LPCSTR user, LPCSTR language, LPCSTR type, LPCSTR name)
{
    return Forward<INT32 (*)(ASRHANDLE, LPCSTR, LPCSTR, LPCSTR, LPCSTR)>(69, database, user, language, type, name);
}

ASRRESULT AsrCtxDelete(ASRHANDLE database, LPCSTR user, LPCSTR name)
{
    return Forward<INT32 (*)(ASRHANDLE, LPCSTR, LPCSTR)>(70, database, user, name);
}

ASRRESULT AsrUserDelete(ASRHANDLE database, LPCSTR user)
{
    return Forward<INT32 (*)(ASRHANDLE, LPCSTR)>(76, database, user);
}

ASRRESULT AsrUserSelectLanguage(ASRHANDLE database, LPCSTR user, LPCSTR language, INT32 reserved)
{
    return Forward<INT32 (*)(ASRHANDLE, LPCSTR, LPCSTR, INT32)>(77, database, user, language, reserved);
}

ASRRESULT AsrUserAttachLanguage(ASRHANDLE database, LPCSTR user, INT32 reserved, LPCSTR language)
{
    return Forward<INT32 (*)(ASRHANDLE, LPCSTR, INT32, LPCSTR)>(80, database, user, reserved, language);
}

ASRRESULT AsrResultFree(ASRHANDLE data)
{
    return Forward<INT32 (*)(ASRHANDLE)>(92, data);
}

ASRRESULT AsrResultData(ASRHANDLE data, INT32 item, const void* key, DWORD keySize, void* buffer, DWORD* size)
{
    return Forward<INT32 (*)(ASRHANDLE, INT32, const void*, DWORD, void*, DWORD*)>(93, data, item, key, keySize,
                                                                                   buffer, size);
}
