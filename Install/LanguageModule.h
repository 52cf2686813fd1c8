// The installer's languages: the table that links three-letter codes, Windows language
// identifiers, code pages and character sets; the loaded language module whose string
// table holds every text the installer shows; and the product name put into those texts.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

struct LanguageEntry {
    char name[17];
    char code[4];
    BYTE charset;
    WORD codePage;
    WORD langId;  // primary language in the low 10 bits; 0 where none fits
};

inline constexpr int kLanguageCount = 66;
// Row 0, "XXX", stands for no language: every failed look-up gives it.
extern const LanguageEntry g_languageTable[kLanguageCount];

// The row of the user's default language: the same identifier, else the same primary
// language, else row 0.
int UserLanguageIndex();
// The same look-up for any language identifier.
int LanguageIndexFromLangId(WORD langId);
// The row whose code equals the text's first three characters, upper-cased; 0 when none.
int LanguageIndexFromCode(LPCSTR text);
// The code of a row; "XXX" for row 0 and for a number that is no row.
CString GetLanguageCode(int index);

// One resource-only module with a string table in the Windows layout.
class CLanguageModule : public CObject {
    DECLARE_DYNAMIC(CLanguageModule)

public:
    CLanguageModule() = default;
    // The library stays loaded: only Free releases it.
    ~CLanguageModule() override = default;

    // The file's name must start with a code of the table; FALSE when it does not or the
    // library does not load.
    BOOL Load(LPCSTR path);
    void Free();
    // The text of the id in the module's code page; "¿<id>?" when there is no module, no
    // such text, or its block is damaged.
    CString GetString(UINT id) const;
    // The same text, or FALSE when the module has none for the id.
    BOOL FindString(UINT id, CString& text) const;

    HMODULE GetLibrary() const { return m_hLibrary; }
    int GetLanguageIndex() const { return m_languageIndex; }
    WORD GetCodePage() const { return m_codePage; }

private:
    HMODULE m_hLibrary = nullptr;
    int m_languageIndex = 0;
    WORD m_codePage = 0;
};

// The text with every "@s" replaced by the product name; nothing else changes, so a "%"
// or another "@" in a text or in the name is shown as it stands.
CString FormatProductText(LPCSTR text, LPCSTR productName);
