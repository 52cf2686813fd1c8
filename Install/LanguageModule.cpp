#include "Install/LanguageModule.h"

#include <string>
#include <vector>

#include "Communs/Classes/FileHelpers.h"
#include "platform/sys/Nls.h"
#include "platform/win/Module.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNAMIC(CLanguageModule, CObject)

const LanguageEntry g_languageTable[kLanguageCount] = {
    {"Undefined", "XXX", 0, 1252, 0x0000},        {"Albanian", "ALB", 238, 1250, 0x001C},
    {"Arabic", "ARA", 178, 1256, 0x0001},         {"Bahasa", "BAH", 0, 1252, 0x0000},
    {"Belgian", "BEL", 0, 1252, 0x0000},          {"Brazilian", "BRA", 0, 1252, 0x0416},
    {"Bulgarian", "BUL", 204, 1250, 0x0002},      {"Castilan", "CAS", 0, 1252, 0x0000},
    {"Catalan", "CAT", 0, 1252, 0x0003},          {"Chinese", "CHI", 136, 936, 0x0004},
    {"Croato", "CRO", 238, 1250, 0x001A},         {"Czech", "CZE", 238, 1250, 0x0005},
    {"Danish", "DAN", 0, 1252, 0x0006},           {"Dutch", "DUT", 0, 1252, 0x0013},
    {"EnglishUK", "ANG", 0, 1252, 0x0009},        {"EnglishUS", "AME", 0, 1252, 0x0409},
    {"Finnish", "FIN", 0, 1252, 0x000B},          {"French", "FRA", 0, 1252, 0x000C},
    {"German", "ALL", 0, 1252, 0x0007},           {"Greek", "GRE", 161, 1253, 0x0008},
    {"Hebrew", "HEB", 177, 1255, 0x000D},         {"Hungarian", "HUN", 238, 1250, 0x000E},
    {"Icelandic", "ICE", 0, 1252, 0x000F},        {"Italian", "ITA", 0, 1252, 0x0010},
    {"Japanese", "JPN", 128, 932, 0x0011},        {"Korean", "KOR", 129, 949, 0x0412},
    {"Norwegian", "NOR", 0, 1252, 0x0014},        {"Polish", "POL", 238, 1250, 0x0015},
    {"Portugese", "POR", 0, 1252, 0x0016},        {"Rhaeto", "RHA", 0, 1252, 0x0000},
    {"Romanian", "ROM", 238, 1250, 0x0018},       {"Russian", "RUS", 204, 1251, 0x0019},
    {"Slovak", "SLO", 238, 1250, 0x001B},         {"Spanish", "ESP", 0, 1252, 0x000A},
    {"Swedish", "SWE", 0, 1252, 0x001D},          {"Thai", "THA", 222, 874, 0x001E},
    {"Turkish", "TUR", 162, 1254, 0x001F},        {"Urdu (Pakistan)", "URP", 0, 1252, 0x0420},
    {"Vietnamese", "VIE", 163, 1258, 0x002A},     {"ChineseSimp", "CHS", 134, 936, 0x0804},
    {"ChineseTrad", "CHT", 136, 950, 0x0404},     {"Estonian", "EST", 186, 1257, 0x0025},
    {"PinYin", "PIN", 134, 936, 0x0804},          {"Kana", "KAN", 128, 932, 0x0011},
    {"Afrikaans", "AFR", 0, 1252, 0x0036},        {"Basque", "BAS", 0, 1252, 0x002D},
    {"Byelorussian", "BYE", 204, 1251, 0x0023},   {"Faeroese", "FAE", 238, 1250, 0x0038},
    {"Farsi", "FAR", 178, 1256, 0x0029},          {"Indonesian", "IND", 0, 1252, 0x0021},
    {"Latvian", "LAT", 186, 1257, 0x0026},        {"Lithuanian", "LIT", 186, 1257, 0x0027},
    {"Serbian (Latin)", "SBL", 238, 1250, 0x081A}, {"Serbian (Cyril)", "SBC", 204, 1251, 0x0C1A},
    {"Slovenian", "SLV", 238, 1250, 0x0024},      {"Ukrainian", "UKR", 204, 1251, 0x0022},
    {"Romaji", "RMJ", 0, 1252, 0x000C},           {"Azeri (Latin)", "AZL", 162, 1254, 0x042C},
    {"Azeri (Cyrillic)", "AZC", 204, 1251, 0x082C}, {"Kazak", "KAZ", 204, 1251, 0x003F},
    {"Macedonian", "MAS", 204, 1251, 0x002F},     {"Malay (Malaysia)", "MAM", 0, 1252, 0x043E},
    {"Swahili", "SWA", 0, 1252, 0x0041},          {"Tatar", "TAT", 204, 1251, 0x0044},
    {"Uzbek (Latin)", "UZL", 162, 1254, 0x0443},  {"Uzbek (Cyrillic)", "UZC", 204, 1251, 0x0843},
};

int UserLanguageIndex()
{
    return LanguageIndexFromLangId(GetUserDefaultLangID());
}

int LanguageIndexFromLangId(WORD id)
{
    for (int i = 0; i < kLanguageCount; ++i)
        if (g_languageTable[i].langId == id)
            return i;
    for (int i = 0; i < kLanguageCount; ++i)
        if ((g_languageTable[i].langId & 0x3FF) == (id & 0x3FF))
            return i;
    return 0;
}

int LanguageIndexFromCode(LPCSTR text)
{
    CString code = CString(text ? text : "").Left(3);
    code.MakeUpper();
    for (int i = 1; i < kLanguageCount; ++i)
        if (code == g_languageTable[i].code)
            return i;
    return 0;
}

CString GetLanguageCode(int index)
{
    if (index < 0 || index >= kLanguageCount)
        index = 0;
    return g_languageTable[index].code;
}

BOOL CLanguageModule::Load(LPCSTR path)
{
    m_languageIndex = LanguageIndexFromCode(GetFileNameAndExtension(path ? path : ""));
    if (m_languageIndex == 0)
        return FALSE;
    m_codePage = g_languageTable[m_languageIndex].codePage;
    m_hLibrary = LoadLibraryA(path);
    if (reinterpret_cast<ULONG_PTR>(m_hLibrary) <= 31) {
        m_hLibrary = nullptr;
        return FALSE;
    }
    return TRUE;
}

void CLanguageModule::Free()
{
    if (m_hLibrary)
        FreeLibrary(m_hLibrary);
    m_hLibrary = nullptr;
}

CString CLanguageModule::GetString(UINT id) const
{
    CString text;
    if (FindString(id, text))
        return text;
    text.Format("\xBF%ld?", long(id));
    return text;
}

BOOL CLanguageModule::FindString(UINT id, CString& result) const
{
    if (!m_hLibrary)
        return FALSE;
    CString block;
    block.Format("#%u", id / 16 + 1);
    HRSRC resource = FindResourceA(m_hLibrary, block, RT_STRING);
    if (!resource)
        return FALSE;
    HGLOBAL loaded = LoadResource(m_hLibrary, resource);
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!data)
        return FALSE;
    DWORD units = SizeofResource(m_hLibrary, resource) / 2;
    DWORD position = 0;
    UINT wanted = id % 16;
    for (UINT k = 0; position < units; ++k) {
        // Units are read byte by byte: a block need not be aligned for 16-bit reads.
        DWORD length = DWORD(data[2 * position]) | DWORD(data[2 * position + 1]) << 8;
        ++position;
        if (units - position < length)
            return FALSE;  // damaged
        if (k == wanted) {
            if (length == 0)
                return FALSE;
            std::vector<WCHAR> text(length);
            for (DWORD i = 0; i < length; ++i)
                text[i] = WCHAR(data[2 * (position + i)] | data[2 * (position + i) + 1] << 8);
            std::string converted(2 * length + 1, '\0');
            int count = WideCharToMultiByte(m_codePage, 0, text.data(), int(length), converted.data(),
                                            int(converted.size()), nullptr, nullptr);
            if (count <= 0)
                return FALSE;
            result = CString(converted.data(), count);
            return TRUE;
        }
        position += length;
    }
    return FALSE;
}

CString FormatProductText(LPCSTR text, LPCSTR productName)
{
    CString result;
    if (!text)
        return result;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '@' && p[1] == 's') {
            result += productName ? productName : "";
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}
