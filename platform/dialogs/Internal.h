// Inside platform/dialogs: the state each window class of the layer keeps per window, and
// the view a backend attaches to it.
//
// The state of a control is its truth; a view (the GTK backend's widget) only shows it and
// hands the user's actions back as messages. State and view are touched only on the
// window's own thread: a window procedure runs there, and so does the backend's sync.
#pragma once

#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/Controls.h"
#include "platform/dialogs/DialogTable.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/WinTypes.h"

namespace dialogs {

enum class Kind { Dialog, Button, Edit, Static, ComboBox, TreeView };

struct ControlData;
struct TreeItem;

// What a backend shows of one window. Every call comes on the window's thread.
class View {
public:
    virtual ~View() = default;
    // Whether the user works the control through the view itself (a native widget): the
    // procedure then leaves raw keys and clicks to it.
    virtual bool NativeInput() const { return false; }
    // Text, visibility, enabled state, position, style or focus may have changed.
    virtual void WindowChanged() {}
    virtual void FontChanged() {}
    // Pixels the window shows changed inside this client rectangle.
    virtual void PixelsChanged(const RECT&) {}
    // Combo boxes: items, selection, dropped-down state.
    virtual void ItemsChanged() {}
    virtual void SelectionChanged() {}
    virtual void DroppedChanged() {}
    // Tree views.
    virtual void ItemInserted(TreeItem*) {}
    virtual void ItemDeleting(TreeItem*) {}
    virtual void ItemChanged(TreeItem*) {}
    virtual void ItemExpanded(TreeItem*) {}
    virtual void ImageListChanged() {}
    virtual void TreeSelectionChanged() {}
    // WM_SETREDRAW turned the control's drawing off or back on (TreeData::redraw).
    virtual void RedrawChanged() {}
    // Edit controls: text selection or the read-only state.
    virtual void EditStateChanged() {}
    // Top-level windows: the user pressed on a sizing border (hit-test code) at a desktop
    // point; the view lets the window system resize the window from there.
    virtual void BeginResizeDrag(int, POINT, DWORD) {}
};

// The backend hears of every window of the layer's classes as it is made (null: headless).
extern void (*g_windowMade)(HWND hwnd);

struct ControlData {
    explicit ControlData(Kind k, HWND h) : kind(k), hwnd(h) {}
    virtual ~ControlData() = default;
    Kind kind;
    HWND hwnd;
    HFONT font = nullptr;
    std::unique_ptr<View> view;
};

struct ButtonData : ControlData {
    explicit ButtonData(HWND h) : ControlData(Kind::Button, h) {}
    UINT state = 0;          // BST_CHECKED, BST_PUSHED, BST_FOCUS
    bool mouseDown = false;  // captured by a press of the left button
    bool spaceDown = false;
    HANDLE image = nullptr;
};

struct EditData : ControlData {
    explicit EditData(HWND h) : ControlData(Kind::Edit, h) {}
    DWORD selStart = 0;
    DWORD selEnd = 0;
    UINT limit = 30000;
};

struct StaticData : ControlData {
    explicit StaticData(HWND h) : ControlData(Kind::Static, h) {}
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

struct ComboItem {
    std::string text;
    LPARAM data = 0;
};

struct ComboData : ControlData {
    explicit ComboData(HWND h) : ControlData(Kind::ComboBox, h) {}
    std::vector<ComboItem> items;
    int selected = CB_ERR;
    bool dropped = false;
    UINT limit = 0;       // 0: no limit
    int listHeight = 0;   // the height the control was made with: its dropped list's
};

struct TreeItem {
    HTREEITEM handle = nullptr;
    TreeItem* parent = nullptr;  // null for items at the root
    std::vector<TreeItem*> children;
    std::string text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    LPARAM lParam = 0;
};

struct TreeData : ControlData {
    explicit TreeData(HWND h) : ControlData(Kind::TreeView, h) {}
    std::unordered_map<HTREEITEM, std::unique_ptr<TreeItem>> items;
    std::vector<TreeItem*> roots;
    HIMAGELIST imageList = nullptr;
    int indent = 19;
    int itemHeight = 0;  // set by TVM_SETITEMHEIGHT; 0: from the font and pictures
    HTREEITEM selected = nullptr;
    uintptr_t nextHandle = 1;
    int scrollTop = 0;  // first visible row
    bool redraw = true;  // off (WM_SETREDRAW) while the program fills the tree in bulk

    TreeItem* Item(HTREEITEM handle) const
    {
        auto found = items.find(handle);
        return found == items.end() ? nullptr : found->second.get();
    }
};

struct DialogData : ControlData {
    explicit DialogData(HWND h) : ControlData(Kind::Dialog, h) {}
    SIZE baseUnits{6, 13};
    HWND lastFocus = nullptr;  // restored when the dialog gets the focus back
    HICON icons[2] = {nullptr, nullptr};  // ICON_SMALL, ICON_BIG
    bool ownsFont = false;
    HFONT ownedFont = nullptr;  // the font it made, once another was set in its place
    int defId = IDOK;
};

// The state of a window of the layer's classes, or null. On the window's thread.
ControlData* DataOf(HWND hwnd);
template <class T>
T* DataAs(HWND hwnd, Kind kind)
{
    ControlData* data = DataOf(hwnd);
    return data && data->kind == kind ? static_cast<T*>(data) : nullptr;
}
void SetData(HWND hwnd, std::unique_ptr<ControlData> data);
void DropData(HWND hwnd);

// The state of a control's window procedure, made at WM_NCCREATE and dropped at
// WM_NCDESTROY. Null when the message ends here: then 'result' is its answer (for a window
// without state of this kind, DefWindowProc's).
template <class T>
T* ControlProcData(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Kind kind, LRESULT& result)
{
    if (message == WM_NCCREATE) {
        SetData(hwnd, std::make_unique<T>(hwnd));
        result = TRUE;
        return nullptr;
    }
    if (message == WM_NCDESTROY) {
        DropData(hwnd);
        result = 0;
        return nullptr;
    }
    T* data = DataAs<T>(hwnd, kind);
    if (!data)
        result = DefWindowProcA(hwnd, message, wParam, lParam);
    return data;
}

// A dialog window's state (made when a window of class "#32770" has none yet), or null.
DialogData* DialogDataOf(HWND hwnd);
bool IsDialogClass(HWND hwnd);

// The font, the window rectangle (desktop coordinates, or the parent's client for a child
// dialog) and the controls of a dialog made from a control table.
HFONT CreateTableFont(const DIALOGTABLE& table);
RECT TableWindowRect(const DIALOGTABLE& table, SIZE baseUnits, HWND owner);
BOOL CreateTableControls(HWND dialog, const DIALOGTABLE& table, SIZE baseUnits, HFONT font);

// The layer's classes, registered when first needed (again after a headless reset), and the
// class library's hook for DC objects.
void EnsureClasses();
void InstallClassLibraryHooks();
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TreeViewProc(HWND, UINT, WPARAM, LPARAM);

// Whether the window's view takes the user's input itself.
bool HasNativeInput(HWND hwnd);

// Window text of any window as a string.
std::string TextOf(HWND hwnd);
// The window's font: its own (WM_SETFONT) or the stock GUI font.
HFONT FontOf(HWND hwnd);
// The first "&x" mnemonic of a text, lower-cased; 0 when none ("&&" is a literal "&").
unsigned char MnemonicOf(const std::string& text);
// Sends WM_COMMAND with the notification code to the window's parent.
void NotifyParent(HWND hwnd, WORD code);
// Sends WM_NOTIFY with the record (which begins with an NMHDR the call fills in).
LRESULT NotifyParent(HWND hwnd, UINT code, NMHDR* header);

// Tells the window's view (if any) through 'call'.
template <class F>
void Tell(HWND hwnd, F call)
{
    if (ControlData* data = DataOf(hwnd))
        if (data->view)
            call(*data->view);
}

// The height of a tree item in pixels (from the font and the pictures unless set).
int TreeItemHeight(HWND tree);

// Layer-internal messages: the backend hands the user's actions on native widgets to the
// control's procedure through them, so that they run in the thread's message order.
#define WM_LAYER_FIRST 0x03F0
#define WM_LAYER_TREEEXPAND (WM_LAYER_FIRST + 0)    // wParam item, lParam TVE_EXPAND or TVE_COLLAPSE
#define WM_LAYER_TREESELECT (WM_LAYER_FIRST + 1)    // wParam item
#define WM_LAYER_TREEDBLCLK (WM_LAYER_FIRST + 2)    // wParam item
#define WM_LAYER_COMBOSELECT (WM_LAYER_FIRST + 3)   // wParam index chosen in the list
#define WM_LAYER_COMBODROPPED (WM_LAYER_FIRST + 4)  // wParam TRUE when the list opened
#define WM_LAYER_EDITTEXT (WM_LAYER_FIRST + 5)      // lParam std::string* (deleted by the receiver)
#define WM_LAYER_RESIZED (WM_LAYER_FIRST + 6)       // the window system resized a dialog: lParam width, height
#define WM_LAYER_PRESSED (WM_LAYER_FIRST + 7)       // a press on a dialog's background: lParam desktop x, y; wParam time

}  // namespace dialogs
