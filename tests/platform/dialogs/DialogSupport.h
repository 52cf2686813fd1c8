// What the dialog tests share: a headless desktop, a loop that handles everything queued
// (input and paint included) the way a dialog's modal loop does, and a temporary folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <unistd.h>

#include "platform/dialogs/Headless.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/User.h"

namespace dialogtest {

// Handles what is queued for this thread until nothing is left, keys through the
// pre-translation of the windows from the message's up to 'dialog'.
inline void Pump(HWND dialog = nullptr)
{
    MSG message;
    for (int guard = 0; guard < 100000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (message.message == WM_QUIT)
            break;
        if (dialog && CWnd::WalkPreTranslateTree(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Moves the headless clock in steps, handling what falls due at each.
inline void Advance(DWORD milliseconds, HWND dialog = nullptr, DWORD step = 10)
{
    for (DWORD done = 0; done < milliseconds; done += step) {
        HeadlessAdvanceClock(step);
        Pump(dialog);
    }
}

inline void Key(int vk, HWND dialog = nullptr)
{
    DesktopInjectKey(vk, TRUE);
    DesktopInjectKey(vk, FALSE);
    Pump(dialog);
}

class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-dialogs-XXXXXX";
        if (char* made = mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempFolder()
    {
        if (!m_path.empty())
            nftw(m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
                 FTW_DEPTH | FTW_PHYS);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string Host(const std::string& name) const { return m_path + "/" + name; }
    std::string Win(const std::string& name = std::string()) const
    {
        std::string win = "Z:" + m_path;
        for (char& c : win)
            if (c == '/')
                c = '\\';
        return name.empty() ? win : win + "\\" + name;
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        if (FILE* f = std::fopen(Host(name).c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    std::string Read(const std::string& name) const
    {
        std::string out;
        if (FILE* f = std::fopen(Host(name).c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                out.append(buffer, n);
            std::fclose(f);
        }
        return out;
    }
    bool Exists(const std::string& name) const { return access(Host(name).c_str(), F_OK) == 0; }

private:
    std::string m_path;
};

}  // namespace dialogtest
