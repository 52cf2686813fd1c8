#include "platform/ui/Desktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/ui/Backend.h"
#include "platform/ui/Core.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"

namespace ui {

namespace {

// No real window (the state until DesktopInit opens one).
std::atomic<bool> g_headless{true};
// The headless clock drives time; off until headless mode is chosen or a test drives it.
std::atomic<bool> g_headlessClock{false};
std::atomic<ULONGLONG> g_clock{0};
std::atomic<int> g_width{1024};
std::atomic<int> g_height{768};

struct Picture {
    std::mutex mutex;
    std::vector<DWORD> pixels;  // g_width * g_height, or empty before the first present
};
Picture& P()
{
    static Picture* picture = new Picture;
    return *picture;
}

// Guards the backend pointer; a call holds its own reference so the backend outlives it.
std::mutex& BackendMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
std::shared_ptr<Backend>& TheBackend()
{
    static std::shared_ptr<Backend>* backend = new std::shared_ptr<Backend>;
    return *backend;
}

std::shared_ptr<Backend> CurrentBackend()
{
    std::lock_guard<std::mutex> lock(BackendMutex());
    return TheBackend();
}

std::weak_ptr<Queue> g_initQueue;

struct Boxes {
    std::vector<HEADLESSMESSAGEBOX> shown;
    std::function<int(const HEADLESSMESSAGEBOX&)> answer;
};
Boxes& B()
{
    static Boxes* boxes = new Boxes;
    return *boxes;
}

ULONGLONG MonotonicMilliseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ULONGLONG(ts.tv_sec) * 1000ull + ULONGLONG(ts.tv_nsec) / 1000000ull;
}

bool ParseSize(const char* text, int& width, int& height)
{
    if (!text)
        return false;
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* second = end + 1;
    long h = std::strtol(second, &end, 10);
    if (end == second || *end != '\0')
        return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// "1", "true", "yes" or "0", "false", "no"; anything else leaves the setting alone.
void ParseFlag(const char* text, BOOL& flag)
{
    if (!text)
        return;
    std::string value;
    for (const char* p = text; *p; ++p)
        value += char(std::tolower(static_cast<unsigned char>(*p)));
    if (value == "1" || value == "true" || value == "yes")
        flag = TRUE;
    else if (value == "0" || value == "false" || value == "no")
        flag = FALSE;
}

void ApplyEnvironment(DESKTOPSETTINGS& settings)
{
    ParseSize(std::getenv("TOVI_DISPLAY_SIZE"), settings.width, settings.height);
    ParseSize(std::getenv("TOVI_WINDOW_SIZE"), settings.windowWidth, settings.windowHeight);
    ParseFlag(std::getenv("TOVI_FULLSCREEN"), settings.fullScreen);
    ParseFlag(std::getenv("TOVI_HEADLESS"), settings.headless);
}

// The answer a box gives when nobody chooses: its default button.
int DefaultAnswer(UINT type)
{
    static const int buttons[6][3] = {
        {IDOK, IDOK, IDOK},          {IDOK, IDCANCEL, IDCANCEL},  {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},     {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const UINT kind = type & MB_TYPEMASK;
    const UINT which = (type & MB_DEFMASK) >> 8;
    return buttons[kind < 6 ? kind : 0][which < 3 ? which : 0];
}

}  // namespace

ULONGLONG HeadlessTicks()
{
    return g_clock;
}

ULONGLONG Now()
{
    return g_headlessClock ? g_clock.load() : MonotonicMilliseconds();
}

bool UsesHeadlessClock()
{
    return g_headlessClock;
}

void UseHeadlessClockLocked(bool on)
{
    if (g_headlessClock == on)
        return;
    if (on)
        g_clock = MonotonicMilliseconds();  // time goes on from where it stood
    g_headlessClock = on;
    SetTickSource(on ? &HeadlessTicks : nullptr);
    MultimediaClockChanged();
    WakeAll();
}

void SetHeadlessClockLocked(ULONGLONG value)
{
    UseHeadlessClockLocked(true);
    g_clock = value;
    MultimediaClockChanged();
    WakeAll();
}

void ReadPicture(const RECT& area, DWORD* pixels, int pitch)
{
    Picture& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    const int width = g_width;
    for (LONG y = area.top; y < area.bottom; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(pixels) + ptrdiff_t(y) * pitch);
        if (p.pixels.empty())
            std::fill(row + area.left, row + area.right, 0u);
        else
            std::memcpy(row + area.left, &p.pixels[size_t(y) * size_t(width) + size_t(area.left)],
                        size_t(area.right - area.left) * 4);
    }
}

void RequestQuit()
{
    Guard lock(Mutex());
    if (QueueRef queue = g_initQueue.lock()) {
        queue->quit = true;
        queue->quitCode = 0;
        queue->wake.notify_all();
    }
}

RECT LetterboxRect(int windowWidth, int windowHeight, int desktopWidth, int desktopHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0 || desktopWidth <= 0 || desktopHeight <= 0)
        return RECT{0, 0, 0, 0};
    long long w, h;
    const long long W = windowWidth, H = windowHeight, dw = desktopWidth, dh = desktopHeight;
    if (W * dh <= H * dw) {
        w = W;
        h = std::max(1LL, (W * dh * 2 + dw) / (dw * 2));
    } else {
        h = H;
        w = std::max(1LL, (H * dw * 2 + dh) / (dh * 2));
    }
    const LONG left = LONG((W - w) / 2);
    const LONG top = LONG((H - h) / 2);
    return RECT{left, top, LONG(left + w), LONG(top + h)};
}

POINT WindowToDesktop(int x, int y, const RECT& box, int desktopWidth, int desktopHeight)
{
    const long long w = box.right - box.left;
    const long long h = box.bottom - box.top;
    if (w <= 0 || h <= 0)
        return POINT{0, 0};
    // The desktop pixel whose area holds the centre of the window pixel.
    const long long cx = std::clamp<long long>(x - box.left, 0, w - 1);
    const long long cy = std::clamp<long long>(y - box.top, 0, h - 1);
    const LONG dx = LONG(std::min<long long>((2 * cx + 1) * desktopWidth / (2 * w), desktopWidth - 1));
    const LONG dy = LONG(std::min<long long>((2 * cy + 1) * desktopHeight / (2 * h), desktopHeight - 1));
    return POINT{dx, dy};
}

void BackendCursorChanged(HCURSOR cursor, bool visible)
{
    std::lock_guard<std::mutex> lock(BackendMutex());
    if (auto& backend = TheBackend())
        backend->CursorChanged(cursor, visible);
}

void BackendCursorDestroyed(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(BackendMutex());
    if (auto& backend = TheBackend())
        backend->CursorDestroyed(cursor);
}

int BackendMessageBox(const char* text, const char* caption, UINT type)
{
    if (auto backend = CurrentBackend()) {
        const int answer =
            backend->ShowMessageBox(Cp1252ToUtf8(text ? text : ""), Cp1252ToUtf8(caption ? caption : "Error"), type);
        return answer > 0 ? answer : DefaultAnswer(type);
    }
    HEADLESSMESSAGEBOX box{text ? text : "", caption ? caption : "Error", type, 0};
    std::function<int(const HEADLESSMESSAGEBOX&)> answer;
    {
        Guard lock(Mutex());
        answer = B().answer;
    }
    box.answer = answer ? answer(box) : DefaultAnswer(type);
    Guard lock(Mutex());
    B().shown.push_back(box);
    return box.answer;
}

}  // namespace ui

using namespace ui;

void DesktopDefaultSettings(DESKTOPSETTINGS* settings)
{
    if (!settings)
        return;
    *settings = DESKTOPSETTINGS{1024, 768, 0, 0, FALSE, FALSE, nullptr};
    ApplyEnvironment(*settings);
}

BOOL DesktopInit(const DESKTOPSETTINGS* given)
{
    DESKTOPSETTINGS settings{1024, 768, 0, 0, FALSE, FALSE, nullptr};
    if (given)
        settings = *given;
    ApplyEnvironment(settings);
    if (settings.width <= 0 || settings.height <= 0)
        return FALSE;
    if (settings.windowWidth <= 0 || settings.windowHeight <= 0) {
        settings.windowWidth = settings.width;
        settings.windowHeight = settings.height;
    }
    DesktopShutdown();
    {
        Picture& p = P();
        std::lock_guard<std::mutex> lock(p.mutex);
        g_width = settings.width;
        g_height = settings.height;
        p.pixels.clear();
    }
    {
        Guard lock(Mutex());
        g_initQueue = CurrentQueue();
        UseHeadlessClockLocked(settings.headless != FALSE);
    }
    if (settings.headless)
        return TRUE;
    // The window's thread must be gone before the process tears itself down.
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(DesktopShutdown);
    }
    std::shared_ptr<Backend> backend = CreateSdlBackend(settings);
    if (!backend)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(BackendMutex());
        TheBackend() = std::move(backend);
    }
    g_headless = false;
    Guard lock(Mutex());
    WakeAll();
    CursorChanged();
    return TRUE;
}

void DesktopUseExternalScreen(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    DesktopShutdown();
    Picture& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    g_width = width;
    g_height = height;
    p.pixels.clear();
}

void DesktopShutdown()
{
    std::shared_ptr<Backend> backend;
    {
        std::lock_guard<std::mutex> lock(BackendMutex());
        backend = std::move(TheBackend());
        TheBackend().reset();
    }
    backend.reset();
    g_headless = true;
}

BOOL DesktopIsHeadless()
{
    return g_headless ? TRUE : FALSE;
}

SIZE DesktopGetSize()
{
    return SIZE{g_width, g_height};
}

void DesktopPresent(const void* pixels, int width, int height, int pitch)
{
    const RECT all{0, 0, width, height};
    DesktopPresentRect(pixels, width, height, pitch, &all);
}

void DesktopPresentRect(const void* pixels, int width, int height, int pitch, const RECT* rect)
{
    if (!pixels || !rect || width <= 0 || height <= 0 || pitch < width * 4)
        return;
    RECT area;
    {
        Picture& p = P();
        std::lock_guard<std::mutex> lock(p.mutex);
        const int dw = g_width;
        const int dh = g_height;
        const RECT bounds{0, 0, std::min(width, dw), std::min(height, dh)};
        if (!IntersectRect(&area, rect, &bounds))
            return;
        if (p.pixels.empty())
            p.pixels.assign(size_t(dw) * size_t(dh), 0);
        for (LONG y = area.top; y < area.bottom; ++y)
            std::memcpy(&p.pixels[size_t(y) * size_t(dw) + size_t(area.left)],
                        static_cast<const BYTE*>(pixels) + ptrdiff_t(y) * pitch + ptrdiff_t(area.left) * 4,
                        size_t(area.right - area.left) * 4);
    }
    if (auto backend = CurrentBackend())
        backend->PictureChanged(area);
}

std::vector<DWORD> DesktopGetPicture()
{
    Picture& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.pixels.empty())
        return std::vector<DWORD>(size_t(g_width) * size_t(g_height), 0);
    return p.pixels;
}

void DesktopFlush()
{
    if (auto backend = CurrentBackend())
        backend->Flush();
}

ULONGLONG HeadlessClockNow()
{
    return g_clock;
}

void HeadlessSetClock(ULONGLONG milliseconds)
{
    Guard lock(Mutex());
    SetHeadlessClockLocked(milliseconds);
}

void HeadlessAdvanceClock(DWORD milliseconds)
{
    Guard lock(Mutex());
    UseHeadlessClockLocked(true);
    AdvanceHeadlessClock(lock, g_clock + milliseconds);
}

std::vector<HEADLESSMESSAGEBOX> HeadlessMessageBoxes()
{
    Guard lock(Mutex());
    return B().shown;
}

void HeadlessAnswerMessageBoxes(std::function<int(const HEADLESSMESSAGEBOX& box)> answer)
{
    Guard lock(Mutex());
    B().answer = std::move(answer);
}

void HeadlessReset()
{
    Guard lock(Mutex());
    ResetMultimediaTimers(lock);
    ResetTree();
    ResetInput();
    ResetCursors();
    B().shown.clear();
    B().answer = nullptr;
    SetHeadlessClockLocked(0);
    lock.unlock();
    Picture& p = P();
    std::lock_guard<std::mutex> pictureLock(p.mutex);
    p.pixels.clear();
}
