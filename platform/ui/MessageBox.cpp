#include "platform/ui/MessageBox.h"

#include <atomic>

#include "platform/ui/Core.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Hooks.h"
#include "platform/ui/Message.h"

using namespace ui;

namespace {
std::atomic<MESSAGEBOXHOOK> g_boxHook{nullptr};
}  // namespace

void SetMessageBoxHook(MESSAGEBOXHOOK hook)
{
    g_boxHook = hook;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const bool disableOwner = owner && IsWindow(owner) && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    {
        Guard lock(Mutex());
        ++S().modalBoxes;
    }

    int answer;
    if (MESSAGEBOXHOOK hook = g_boxHook.load()) {
        answer = hook(owner, text, caption ? caption : "Error", type);
    } else if (DesktopIsHeadless()) {
        answer = BackendMessageBox(text, caption, type);
    } else {
        // The box blocks its own thread; this one goes on with its messages meanwhile.
        const std::string textCopy = text ? text : "";
        const std::string captionCopy = caption ? caption : "Error";
        bool done = false;
        int result = 0;
        QueueRef self;
        {
            Guard lock(Mutex());
            self = CurrentQueue();
        }
        std::thread box([&] {
            const int chosen = BackendMessageBox(textCopy.c_str(), captionCopy.c_str(), type);
            Guard lock(Mutex());
            result = chosen;
            done = true;
            self->wake.notify_all();
        });
        bool quit = false;
        int quitCode = 0;
        for (;;) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    // Kept for the loop that asked for it, after the box.
                    quit = true;
                    quitCode = int(message.wParam);
                    continue;
                }
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            bool finished;
            {
                Guard lock(Mutex());
                finished = done;
            }
            if (finished)
                break;
            WaitForMessageOr([&] { return done; });
        }
        box.join();
        answer = result;
        if (quit)
            PostQuitMessage(quitCode);
    }

    {
        Guard lock(Mutex());
        --S().modalBoxes;
    }
    if (disableOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return answer;
}
