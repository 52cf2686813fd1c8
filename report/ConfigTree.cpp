#include "report/ConfigTree.h"

#include <array>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Communs/Classes/FileHelpers.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/mfc/StdioFile.h"
#include "platform/win/CodePage.h"
#include "report/ReportNames.h"
#include "report/TempFile.h"

namespace {

enum class Reading { None, Lines, LinesThenDevices, Nested };

struct SkeletonNode {
    const char* text;
    int picture;
    const char* section;
    Reading reading;
    int parent;  // index in the table; -1 for the root
};

// The skeleton in display order.
const SkeletonNode kSkeleton[CConfigTree::kNodeCount] = {
    {"Computer", 0, nullptr, Reading::None, -1},
    {"General", 4, report::kGeneral, Reading::Lines, 0},
    {"System", 5, report::kSystem, Reading::Lines, 0},
    {"User", 6, report::kUserId, Reading::Lines, 0},
    {"User NT attributes", 6, report::kUserNt, Reading::Lines, 3},
    {"Times", 7, report::kTimes, Reading::Lines, 0},
    {"Processor", 8, report::kCpu, Reading::Lines, 0},
    {"Memory", 9, report::kMemory, Reading::Lines, 0},
    {"Drives", 10, report::kDrives, Reading::Lines, 0},
    {"Video Settings", 11, report::kVideo, Reading::Lines, 0},
    {"Available Resolutions", 11, report::kResolutions, Reading::Lines, 9},
    {"Audio Settings", 12, nullptr, Reading::None, 0},
    {"Sound IN", 13, report::kSoundIn, Reading::LinesThenDevices, 11},
    {"Sound OUT", 14, report::kSoundOut, Reading::LinesThenDevices, 11},
    {"Sound Mapper", 15, report::kSoundMapper, Reading::Lines, 11},
    {"Modems", 26, report::kModems, Reading::LinesThenDevices, 0},
    {"Mail parameters", 16, report::kMail, Reading::Lines, 0},
    {"MCI", 17, report::kMci, Reading::Lines, 0},
    {"Running processes", 18, report::kProcesses, Reading::Lines, 0},
    {"Startup settings", 19, nullptr, Reading::None, 0},
    {"Win.ini settings", 20, report::kWinIni, Reading::Lines, 19},
    {"Start", 21, report::kStartup, Reading::Lines, 19},
    {"Registry Startup", 15, report::kRegistryStartup, Reading::Nested, 19},
    {"Autoexec.bat", 22, report::kAutoexec, Reading::Lines, 19},
    {"Config.sys", 23, report::kConfigSys, Reading::Lines, 19},
    {"Fonts", 27, report::kFont, Reading::Nested, 0},
    {"Misc", 24, report::kMisc, Reading::Lines, 0},
    {"Programs versions", 22, report::kVersions, Reading::Lines, 0},
    {"L&H Registry keys", 25, report::kSpeechKit, Reading::Nested, 0},
    {"Morvane Registry Data", 15, nullptr, Reading::None, 0},
    {"Registry on HKEY_LOCAL_MACHINE/Software/Morvane/", 15, report::kMakerMachine, Reading::Nested, 29},
    {"Registry on HKEY_CURRENT_USER/Software/Morvane/", 15, report::kMakerUser, Reading::Nested, 29},
};

// "L1", "S12" ...: made for every line of a report, so without a format.
CString Key(const char* prefix, long n)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    *--p = '\0';
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    return CString(prefix) + p;
}

// Section names compare without regard to case, as the file class finds them.
std::string SectionKey(const CString& name)
{
    // A whole report goes through here: one table instead of a call a character.
    static const std::array<char, 256> s_lower = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[size_t(c)] = char(Cp1252ToLower(static_cast<unsigned char>(c)));
        return table;
    }();
    std::string key(static_cast<LPCSTR>(name));
    for (char& c : key)
        c = s_lower[static_cast<unsigned char>(c)];
    return key;
}

}  // namespace

CConfigTree::CConfigTree() : m_font(nullptr), m_baseFontHeight(0), m_nodes{} {}

CConfigTree::~CConfigTree()
{
    delete m_font;
    m_imageLists.RemoveAll();
    m_iconSizes.RemoveAll();
}

int CConfigTree::AddImageList(CImageList* list, bool apply)
{
    if (!list || list->GetImageCount() < kPictureCount)
        return -1;
    int width = 0, height = 0;
    ImageList_GetIconSize(list->GetSafeHandle(), &width, &height);
    const int index = m_imageLists.Add(list);
    m_iconSizes.Add(width);
    if (apply)
        SetIconSize(width);
    return index;
}

BOOL CConfigTree::SetupFont()
{
    LOGFONTA logFont{};
    if (CFont* current = GetFont())
        current->GetLogFont(&logFont);
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    std::strcpy(logFont.lfFaceName, "Arial");
    CFont* font = new CFont;
    font->CreateFontIndirect(&logFont);
    delete m_font;
    m_font = font;
    SetFont(m_font, TRUE);
    m_baseFontHeight = logFont.lfHeight;
    ClearTree();
    return TRUE;
}

int CConfigTree::SetIconSize(int size)
{
    if (!m_hWnd || m_imageLists.GetSize() == 0)
        return 0;
    // From the last list down: an equal size wins, else the nearest, the later on a tie.
    int chosen = -1;
    for (int i = m_iconSizes.GetSize() - 1; i >= 0; --i) {
        if (m_iconSizes[i] == size) {
            chosen = i;
            break;
        }
        if (chosen < 0 || std::abs(m_iconSizes[i] - size) < std::abs(m_iconSizes[chosen] - size))
            chosen = i;
    }
    SetImageList(m_imageLists[chosen], TVSIL_NORMAL);

    LOGFONTA logFont{};
    if (CFont* current = GetFont())
        current->GetLogFont(&logFont);
    delete m_font;
    m_font = nullptr;
    logFont.lfHeight = LONG(double(m_iconSizes[chosen]) * double(m_baseFontHeight) * 0.0625);
    m_font = new CFont;
    m_font->CreateFontIndirect(&logFont);
    SetFont(m_font, TRUE);
    SetIndent(UINT(GetItemHeight() + 3));
    return m_iconSizes[chosen];
}

HTREEITEM CConfigTree::Insert(const CString& text, int picture, HTREEITEM parent)
{
    return InsertItem(text, picture, picture, parent, TVI_LAST);
}

void CConfigTree::ClearTree()
{
    DeleteAllItems();
    std::memset(m_nodes, 0, sizeof m_nodes);
    m_nodes[0] = Insert(kSkeleton[0].text, kSkeleton[0].picture, TVI_ROOT);
    Expand(m_nodes[0], TVE_EXPAND);
}

void CConfigTree::ResetTree()
{
    DeleteAllItems();
    std::memset(m_nodes, 0, sizeof m_nodes);
    for (int i = 0; i < kNodeCount; ++i) {
        const SkeletonNode& node = kSkeleton[i];
        m_nodes[i] = Insert(node.text, node.picture, node.parent < 0 ? TVI_ROOT : m_nodes[node.parent]);
    }
    Expand(m_nodes[0], TVE_EXPAND);
}

bool CConfigTree::FindSection(CIniFile& file, const CString& section)
{
    // The file class looks for a line that begins with "[section]"; a text without that
    // anywhere has no such line, and the whole search is saved.
    std::string pattern = "[" + SectionKey(section) + "]";
    // The headers are indexed once per report; a name holding a bracket of its own is
    // looked for in the text itself.
    const bool present = pattern.find(']') + 1 == pattern.size() ? m_headers.count(pattern) != 0
                                                                 : m_lowerText.find(pattern) != std::string::npos;
    if (!present)
        return false;
    return file.FindSection(section);
}

void CConfigTree::InsertLines(CIniFile& file, const char* section, HTREEITEM parent)
{
    if (!FindSection(file, section))
        return;
    InsertCurrentLines(file, parent);
}

void CConfigTree::InsertCurrentLines(CIniFile& file, HTREEITEM parent)
{
    for (long n = 1;; ++n) {
        const CString value = file.FindKey(Key(report::kLineKey, n));
        if (value == report::kNotFound)
            break;
        Insert(value, kLeafPicture, parent);
    }
}

void CConfigTree::InsertDeviceFolders(CIniFile& file, const char* section, HTREEITEM parent)
{
    if (!FindSection(file, section))
        return;
    // The names first, while the section is current: finding it again after each child
    // would walk round the whole report every time.
    std::vector<CString> names;
    for (long j = 1;; ++j) {
        const CString name = file.FindKey(Key(report::kChildKey, j));
        if (name == report::kNotFound)
            break;
        names.push_back(name);
    }
    for (long j = 1; j <= long(names.size()); ++j) {
        const CString& name = names[size_t(j - 1)];
        // A missing section leaves none current: its "L1" is missing too.
        const CString first = FindSection(file, name) ? file.FindKey(Key(report::kLineKey, 1)) : report::kNotFound;
        if (first != report::kNotFound) {
            CString label;
            label.Format("%ld - %s", j, LPCSTR(first));
            HTREEITEM folder = Insert(label, kClosedFolder, parent);
            // Its section is current: finding it again from inside would walk round the
            // whole report.
            InsertCurrentLines(file, folder);
        }
    }
    FindSection(file, section);
}

void CConfigTree::ReadNestedList(const CString& section, CIniFile& file, HTREEITEM parent)
{
    ReadNested(section, file, parent, 0);
}

void CConfigTree::ReadNested(const CString& section, CIniFile& file, HTREEITEM parent, int depth)
{
    if (!FindSection(file, section))
        return;
    m_readSections.insert(SectionKey(section));
    // The section's sub-sections and lines are taken while it is current, so that it is
    // found once however many sub-sections it has; the items come out in the same order:
    // each sub-key's folder with everything below it, then the values.
    CStringArray children, lines;
    for (long n = 1;; ++n) {
        const CString value = file.FindKey(Key(report::kChildKey, n));
        if (value == report::kNotFound)
            break;
        children.Add(value);
    }
    for (long n = 1;; ++n) {
        const CString value = file.FindKey(Key(report::kLineKey, n));
        if (value == report::kNotFound)
            break;
        lines.Add(value);
    }
    for (int i = 0; i < children.GetSize(); ++i) {
        const CString& value = children[i];
        const int backslash = value.ReverseFind('\\');
        const CString label = backslash < 0 ? value : value.Mid(backslash + 1);
        HTREEITEM folder = Insert(label, kClosedFolder, parent);
        // A sub-section read already in this build (a report naming itself or an ancestor)
        // shows as a folder without being read again; so does one past the deepest level.
        if (depth + 1 < kMaxNestedDepth && !m_readSections.count(SectionKey(value)))
            ReadNested(value, file, folder, depth + 1);
    }
    for (int i = 0; i < lines.GetSize(); ++i)
        Insert(lines[i], kLeafPicture, parent);
}

bool CConfigTree::BuildFromText(const CString& text)
{
    // The window shows the tree once it is whole, at every way out.
    struct RedrawOff {
        CTreeCtrl& tree;
        explicit RedrawOff(CTreeCtrl& t) : tree(t) { tree.SetRedraw(FALSE); }
        ~RedrawOff() { tree.SetRedraw(TRUE); }
    } redrawOff(*this);
    ResetTree();
    m_readSections.clear();
    m_lowerText = SectionKey(text);
    m_headers.clear();
    for (size_t at = 0; at < m_lowerText.size(); ++at) {
        if (m_lowerText[at] == '[' && (at == 0 || m_lowerText[at - 1] == '\n')) {
            const size_t close = m_lowerText.find_first_of("]\n", at);
            if (close != std::string::npos && m_lowerText[close] == ']')
                m_headers.insert(m_lowerText.substr(at, close + 1 - at));
        }
    }
    CString path;
    try {
        path = MakePrivateTempFileName("tmp");
        if (path.IsEmpty())
            return false;
        {
            CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
            file.WriteString(text);
            file.Flush();
            file.Close();
        }
        CIniFile report;
        if (!report.Load(path)) {
            DeleteFileA(path);
            return false;
        }
        report.SetEmptyValue(report::kNotFound);
        for (int i = 0; i < kNodeCount; ++i) {
            const SkeletonNode& node = kSkeleton[i];
            switch (node.reading) {
            case Reading::Lines:
                InsertLines(report, node.section, m_nodes[i]);
                break;
            case Reading::LinesThenDevices:
                InsertLines(report, node.section, m_nodes[i]);
                InsertDeviceFolders(report, node.section, m_nodes[i]);
                break;
            case Reading::Nested:
                ReadNestedList(node.section, report, m_nodes[i]);
                break;
            case Reading::None:
                break;
            }
        }
        DeleteFileA(path);
        m_readSections.clear();
        m_lowerText.clear();
        m_headers.clear();
        return true;
    } catch (CException* error) {
        error->Delete();
        if (!path.IsEmpty())
            DeleteFileA(path);
        m_readSections.clear();
        m_lowerText.clear();
        m_headers.clear();
        return false;
    }
}

BOOL CConfigTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY)
        return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TVN_ITEMEXPANDINGA) {
        LRESULT answer = 0;
        OnItemExpanding(header, &answer);
        *result = answer;
        return TRUE;
    }
    if (header->code == NM_DBLCLK) {
        LRESULT answer = 0;
        OnDblClk(header, &answer);
        *result = answer;
        return TRUE;
    }
    return FALSE;
}

void CConfigTree::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    const NMTREEVIEWA* notice = reinterpret_cast<const NMTREEVIEWA*>(header);
    int image = 0, selected = 0;
    const bool read = GetItemImage(notice->itemNew.hItem, image, selected) != FALSE;
    if (read && image != kClosedFolder && image != kOpenFolder)
        return;
    const int picture = notice->action == TVE_EXPAND ? kOpenFolder : kClosedFolder;
    SetItemImage(notice->itemNew.hItem, picture, picture);
    *result = 0;
}

void CConfigTree::OnDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
}
