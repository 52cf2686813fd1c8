#include "platform/dialogs/DialogTable.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win/CodePage.h"

namespace {

struct Tables {
    std::mutex mutex;
    std::map<UINT, DIALOGTABLEMAKER> makers;
};

Tables& T()
{
    static Tables* tables = new Tables;
    return *tables;
}

std::string Lower(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        out += char(Cp1252ToLower(c));
    return out;
}

// Rounds a * b / c to the nearest integer, halves away from zero, as MulDiv does.
int MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long product = (long long)a * b;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = product < 0 ? -product : product;
    const long long divisor = c < 0 ? -(long long)c : c;
    const long long quotient = (magnitude + divisor / 2) / divisor;
    return int(negative ? -quotient : quotient);
}

}  // namespace

void RegisterDialogTable(UINT id, DIALOGTABLEMAKER maker)
{
    std::lock_guard<std::mutex> lock(T().mutex);
    T().makers[id] = maker;
}

bool FindDialogTable(UINT id, DIALOGTABLE& table)
{
    DIALOGTABLEMAKER maker = nullptr;
    {
        std::lock_guard<std::mutex> lock(T().mutex);
        auto found = T().makers.find(id);
        if (found == T().makers.end() || !found->second)
            return false;
        maker = found->second;
    }
    table = maker();
    return true;
}

std::string MapDialogFaceName(const std::string& faceName)
{
    const std::string key = Lower(faceName);
    if (key.empty() || key == "ms sans serif" || key == "ms shell dlg" || key == "ms shell dlg 2" || key == "helv" ||
        key == "arial" || key == "microsoft sans serif" || key == "tahoma")
        return "Liberation Sans";
    if (key == "times new roman" || key == "ms serif")
        return "Liberation Serif";
    if (key == "courier new" || key == "courier")
        return "Liberation Mono";
    return faceName;
}

SIZE DialogBaseUnits(const std::string& fontName, int pointSize)
{
    LOGFONTA logFont{};
    // Points at 96 pixels per inch, a character height as the templates mean it.
    logFont.lfHeight = -MulDivRound(pointSize > 0 ? pointSize : 8, 96, 72);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = ANSI_CHARSET;
    const std::string face = MapDialogFaceName(fontName);
    std::strncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&logFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    // The average width as the window system takes it: the alphabet's width over 26,
    // halved with rounding up.
    SIZE units{LONG((extent.cx / 26 + 1) / 2), metrics.tmHeight};
    if (units.cx <= 0)
        units.cx = 6;
    if (units.cy <= 0)
        units.cy = 13;
    return units;
}

RECT DialogUnitsToPixels(const RECT& units, SIZE base)
{
    return RECT{MulDivRound(units.left, base.cx, 4), MulDivRound(units.top, base.cy, 8),
                MulDivRound(units.right, base.cx, 4), MulDivRound(units.bottom, base.cy, 8)};
}
