// Report texts into the tree, headless: sections, line and list keys, device folders and
// registry folders that name each other or go deep.
#include <cstdint>
#include <string>

#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"
#include "report/ConfigTree.h"

namespace {

struct Tree {
    CWnd parent;
    CConfigTree tree;
    Tree()
    {
        DESKTOPSETTINGS settings;
        DesktopDefaultSettings(&settings);
        settings.headless = TRUE;
        DesktopInit(&settings);
        parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
        tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 300, 200), &parent, 1004);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tree* tree = new Tree;
    // The dialog hands the tree a text without zero bytes: it comes from a text file.
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    tree->tree.BuildFromText(text.c_str());
    return 0;
}
