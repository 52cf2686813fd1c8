#include "platform/dialogs/FolderBrowser.h"

#include <gtk/gtk.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/GtkRun.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Path.h"

namespace {

struct Headless {
    std::mutex mutex;
    std::vector<dialogs::FOLDERDIALOGREQUEST> shown;
    std::function<std::optional<std::string>(const dialogs::FOLDERDIALOGREQUEST&)> answer;
};

Headless& H()
{
    static auto* headless = new Headless;
    return *headless;
}

// The selection the callback sends to the browser's handle, by handle.
std::map<HWND, std::string>& Selections()
{
    static auto* selections = new std::map<HWND, std::string>;
    return *selections;
}

const char kBrowserClass[] = "SHBrowseForFolder";

LRESULT CALLBACK BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == BFFM_SETSELECTIONA) {
        // A path only: this browser knows no item lists but its own.
        if (wParam && lParam)
            Selections()[hwnd] = reinterpret_cast<LPCSTR>(lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::optional<std::string> RunChooser(const dialogs::FOLDERDIALOGREQUEST& request)
{
    GtkWidget* chooser = gtk_file_chooser_dialog_new(Cp1252ToUtf8(request.title).c_str(), nullptr,
                                                     GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                                     GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(chooser), TRUE);
    if (!request.selection.empty()) {
        // The chooser opens in the folder above, with the selected one picked in it.
        std::string host = HostPathFromWin(request.selection);
        if (!gtk_file_chooser_select_filename(files, host.c_str()))
            gtk_file_chooser_set_current_folder(files, host.c_str());
    }
    const int response = dialogs::RunGtkDialog(chooser);
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT)
        if (gchar* name = gtk_file_chooser_get_filename(files)) {
            chosen = Utf8ToCp1252(WinPathFromHost(name));
            g_free(name);
        }
    gtk_widget_destroy(chooser);
    return chosen;
}

}  // namespace

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info)
{
    if (!info)
        return nullptr;
    WNDCLASSA known{};
    if (!GetClassInfoA(nullptr, kBrowserClass, &known)) {
        WNDCLASSA cls{};
        cls.lpfnWndProc = BrowserProc;
        cls.lpszClassName = kBrowserClass;
        RegisterClassA(&cls);
    }
    HWND browser = CreateWindowExA(0, kBrowserClass, "", WS_POPUP, 0, 0, 0, 0, info->hwndOwner, nullptr, nullptr,
                                   nullptr);
    dialogs::FOLDERDIALOGREQUEST request;
    request.title = info->lpszTitle ? info->lpszTitle : "";
    request.owner = info->hwndOwner;
    if (info->pidlRoot) {
        char root[MAX_PATH];
        if (SHGetPathFromIDListA(info->pidlRoot, root))
            request.root = root;
    }
    if (info->lpfn)
        info->lpfn(browser, BFFM_INITIALIZED, 0, info->lParam);
    auto selected = Selections().find(browser);
    if (selected != Selections().end()) {
        request.selection = selected->second;
        Selections().erase(selected);
    }
    if (browser)
        DestroyWindow(browser);

    std::optional<std::string> chosen;
    if (DialogsHaveWindowSystem()) {
        chosen = RunChooser(request);
    } else {
        std::function<std::optional<std::string>(const dialogs::FOLDERDIALOGREQUEST&)> answer;
        {
            std::lock_guard<std::mutex> lock(H().mutex);
            H().shown.push_back(request);
            answer = H().answer;
        }
        if (answer)
            chosen = answer(request);
    }
    if (!chosen)
        return nullptr;
    if (info->pszDisplayName) {
        std::string name = *chosen;
        while (name.size() > 3 && name.back() == '\\')
            name.pop_back();
        size_t slash = name.find_last_of('\\');
        std::string display = slash == std::string::npos || name.size() <= 3 ? name : name.substr(slash + 1);
        std::strncpy(info->pszDisplayName, display.c_str(), MAX_PATH - 1);
        info->pszDisplayName[MAX_PATH - 1] = '\0';
    }
    info->iImage = 0;
    return ILCreateFromPathA(chosen->c_str());
}

namespace dialogs {

std::vector<FOLDERDIALOGREQUEST> HeadlessFolderDialogs()
{
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().shown;
}

void HeadlessAnswerFolderDialogs(std::function<std::optional<std::string>(const FOLDERDIALOGREQUEST&)> answer)
{
    std::lock_guard<std::mutex> lock(H().mutex);
    H().answer = std::move(answer);
}

void HeadlessResetFolderDialogs()
{
    std::lock_guard<std::mutex> lock(H().mutex);
    H().shown.clear();
    H().answer = nullptr;
}

}  // namespace dialogs
