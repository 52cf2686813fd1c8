// The report shown as a tree: a fixed skeleton of category nodes under "Computer", each
// filled with its section's lines, device folders and registry folder hierarchies.
#pragma once

#include <set>
#include <string>
#include <unordered_set>

#include "Communs/Classes/IniFile.h"
#include "platform/dialogs/ImageList.h"
#include "platform/dialogs/TreeCtrl.h"
#include "platform/gdi/GdiObject.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CConfigTree : public CTreeCtrl {
public:
    // Pictures every image list holds, side by side.
    static constexpr int kPictureCount = 28;
    static constexpr int kRootPicture = 0;
    static constexpr int kClosedFolder = 1;
    static constexpr int kOpenFolder = 2;
    static constexpr int kLeafPicture = 3;
    // How deep registry folders go: a deeper report is cut there.
    static constexpr int kMaxNestedDepth = 512;

    CConfigTree();
    ~CConfigTree() override;

    // -1 for a missing list or one with fewer than 28 pictures; else the list's index.
    int AddImageList(CImageList* list, bool apply);
    BOOL SetupFont();
    // The size chosen, 0 without a window or an image list.
    int SetIconSize(int size);
    void ClearTree();
    void ResetTree();
    bool BuildFromText(const CString& text);
    void ReadNestedList(const CString& section, CIniFile& file, HTREEITEM parent);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnDblClk(NMHDR* header, LRESULT* result);

    // The skeleton's nodes (root first), for the dialog and tests.
    static constexpr int kNodeCount = 32;
    HTREEITEM Node(int index) const { return index >= 0 && index < kNodeCount ? m_nodes[index] : nullptr; }

private:
    void InsertLines(CIniFile& file, const char* section, HTREEITEM parent);
    // The "L<n>" lines of the current section.
    void InsertCurrentLines(CIniFile& file, HTREEITEM parent);
    void InsertDeviceFolders(CIniFile& file, const char* section, HTREEITEM parent);
    void ReadNested(const CString& section, CIniFile& file, HTREEITEM parent, int depth);
    HTREEITEM Insert(const CString& text, int picture, HTREEITEM parent);
    bool FindSection(CIniFile& file, const CString& section);

    CArray<CImageList*, CImageList*> m_imageLists;
    CArray<int, int> m_iconSizes;
    CFont* m_font;
    LONG m_baseFontHeight;
    HTREEITEM m_nodes[kNodeCount];
    // Sections read into folders during one build, so that a report whose section names
    // itself (or an ancestor) cannot recurse without end.
    std::set<std::string> m_readSections;
    // The report's text in lower case during a build, to know at once what it lacks.
    std::string m_lowerText;
    std::unordered_set<std::string> m_headers;  // "[name]" of every header line, in small letters
};
