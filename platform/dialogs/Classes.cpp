#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/dialogs/Controls.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Cursor.h"
#include "platform/win/CodePage.h"

namespace dialogs {
namespace {

struct DataMap {
    std::mutex mutex;
    std::unordered_map<HWND, std::unique_ptr<ControlData>> byWindow;
};

DataMap& M()
{
    static DataMap* map = new DataMap;
    return *map;
}

}  // namespace

// Each change of the map counts one up; a thread's last look-up stands while it is unchanged
// (a control's messages come one after another for the same window).
std::atomic<unsigned> g_generation{1};
thread_local struct {
    HWND hwnd = nullptr;
    ControlData* data = nullptr;
    unsigned generation = 0;
} t_last;

ControlData* DataOf(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    const unsigned generation = g_generation.load(std::memory_order_acquire);
    if (t_last.hwnd == hwnd && t_last.generation == generation)
        return t_last.data;
    std::lock_guard<std::mutex> lock(M().mutex);
    auto found = M().byWindow.find(hwnd);
    ControlData* data = found == M().byWindow.end() ? nullptr : found->second.get();
    t_last = {hwnd, data, g_generation.load(std::memory_order_relaxed)};
    return data;
}

void (*g_windowMade)(HWND) = nullptr;

void SetData(HWND hwnd, std::unique_ptr<ControlData> data)
{
    std::unique_ptr<ControlData> stale;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        auto& slot = M().byWindow[hwnd];
        stale = std::move(slot);
        slot = std::move(data);
        g_generation.fetch_add(1, std::memory_order_release);
    }
    if (g_windowMade)
        g_windowMade(hwnd);
}

void DropData(HWND hwnd)
{
    std::unique_ptr<ControlData> gone;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        auto found = M().byWindow.find(hwnd);
        if (found == M().byWindow.end())
            return;
        gone = std::move(found->second);
        M().byWindow.erase(found);
        g_generation.fetch_add(1, std::memory_order_release);
    }
    // The view goes first: it may still look at the state.
    if (gone)
        gone->view.reset();
    ForgetPicture(hwnd);
}

void EnsureClasses()
{
    InstallClassLibraryHooks();
    struct Entry {
        const char* name;
        WNDPROC proc;
        UINT style;
    };
    static const Entry kClasses[] = {
        {"#32770", DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS},
        {"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
        {"Edit", EditProc, CS_DBLCLKS | CS_PARENTDC},
        {"Static", StaticProc, CS_DBLCLKS | CS_PARENTDC},
        {"ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
        {"SysTreeView32", TreeViewProc, CS_DBLCLKS},
    };
    for (const Entry& e : kClasses) {
        WNDCLASSA info{};
        if (GetClassInfoA(nullptr, e.name, &info))
            continue;
        WNDCLASSA wc{};
        wc.style = e.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = e.proc;
        wc.lpszClassName = e.name;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        if (std::string(e.name) == "Edit")
            wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
        // The procedures keep their state outside the window; a dialog keeps the class
        // library's object pointer in its extra bytes.
        wc.cbWndExtra = std::string(e.name) == "#32770" ? int(sizeof(LONG_PTR) * 3) : 0;
        RegisterClassA(&wc);
    }
}

bool HasNativeInput(HWND hwnd)
{
    ControlData* data = DataOf(hwnd);
    return data && data->view && data->view->NativeInput();
}

std::string TextOf(HWND hwnd)
{
    const int length = GetWindowTextLengthA(hwnd);
    std::string text(size_t(length) + 1, '\0');
    const int copied = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

HFONT FontOf(HWND hwnd)
{
    if (ControlData* data = DataOf(hwnd))
        if (data->font)
            return data->font;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

unsigned char MnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return Cp1252ToLower(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

void NotifyParent(HWND hwnd, WORD code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    const int id = int(GetWindowLongPtrA(hwnd, GWLP_ID));
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(hwnd));
}

LRESULT NotifyParent(HWND hwnd, UINT code, NMHDR* header)
{
    HWND parent = GetParent(hwnd);
    if (!parent || !header)
        return 0;
    header->hwndFrom = hwnd;
    header->idFrom = UINT_PTR(GetWindowLongPtrA(hwnd, GWLP_ID));
    header->code = code;
    return SendMessageA(parent, WM_NOTIFY, WPARAM(header->idFrom), LPARAM(header));
}

}  // namespace dialogs
