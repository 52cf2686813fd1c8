#include "platform/dialogs/Headless.h"

#include <mutex>

#include "platform/dialogs/Backend.h"
#include "platform/dialogs/Internal.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"

namespace dialogs {
namespace {

struct FileDialogs {
    std::mutex mutex;
    std::vector<FILEDIALOGREQUEST> shown;
    std::function<std::optional<std::string>(const FILEDIALOGREQUEST&)> answer;
};

FileDialogs& F()
{
    static FileDialogs* dialogs = new FileDialogs;
    return *dialogs;
}

}  // namespace

std::optional<std::string> HeadlessFileDialog(const FILEDIALOGREQUEST& request)
{
    std::function<std::optional<std::string>(const FILEDIALOGREQUEST&)> answer;
    {
        std::lock_guard<std::mutex> lock(F().mutex);
        F().shown.push_back(request);
        answer = F().answer;
    }
    return answer ? answer(request) : std::nullopt;
}

std::vector<FILEDIALOGREQUEST> HeadlessFileDialogs()
{
    std::lock_guard<std::mutex> lock(F().mutex);
    return F().shown;
}

void HeadlessAnswerFileDialogs(std::function<std::optional<std::string>(const FILEDIALOGREQUEST&)> answer)
{
    std::lock_guard<std::mutex> lock(F().mutex);
    F().answer = std::move(answer);
}

void HeadlessResetFileDialogs()
{
    std::lock_guard<std::mutex> lock(F().mutex);
    F().shown.clear();
    F().answer = nullptr;
}

void HeadlessChooseComboItem(HWND combo, int index)
{
    PostMessageA(combo, WM_LAYER_COMBOSELECT, WPARAM(index), 0);
}

void HeadlessTypeComboText(HWND combo, const std::string& text)
{
    PostMessageA(combo, WM_LAYER_EDITTEXT, 0, LPARAM(new std::string(text)));
}

void HeadlessDropDownCombo(HWND combo, bool open)
{
    PostMessageA(combo, WM_LAYER_COMBODROPPED, open ? TRUE : FALSE, 0);
}

void HeadlessExpandTreeItem(HWND tree, HTREEITEM item, bool expand)
{
    PostMessageA(tree, WM_LAYER_TREEEXPAND, WPARAM(item), expand ? TVE_EXPAND : TVE_COLLAPSE);
}

void HeadlessSelectTreeItem(HWND tree, HTREEITEM item)
{
    PostMessageA(tree, WM_LAYER_TREESELECT, WPARAM(item), 0);
}

void HeadlessDoubleClickTreeItem(HWND tree, HTREEITEM item)
{
    PostMessageA(tree, WM_LAYER_TREEDBLCLK, WPARAM(item), 0);
}

POINT HeadlessCentre(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void HeadlessClick(HWND window)
{
    const POINT centre = HeadlessCentre(window);
    DesktopInjectMouseMove(centre.x, centre.y);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
}

}  // namespace dialogs
