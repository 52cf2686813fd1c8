// Shared by the video tests: the test videos made at build time, the headless desktop
// and audio backend, and reading back the frame number a picture shows.
//
// Every frame of the "bits" videos shows its number as eight vertical bars of equal
// width: bar i (from the left) is white when bit i of the number is set, black otherwise.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"
#include "platform/video/DShow.h"
#include "platform/win/Path.h"

namespace videotest {

inline std::string Fixture(const std::string& name)
{
    return std::string(VIDEO_FIXTURES) + "/" + name;
}

inline std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The Windows form of a host path.
inline std::wstring WinWide(const std::string& hostPath)
{
    return Wide(WinPathFromHost(hostPath));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Threads of this process, the test's own included.
inline int ThreadCount()
{
    int n = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++n;
    return n;
}

// The thread count once it has come down to 'expected', or after two seconds: a thread
// that ends itself (a callback thread deleting its owner) leaves the list a moment later.
inline int ThreadCountSettlingAt(int expected)
{
    int n = ThreadCount();
    for (int i = 0; i < 200 && n != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        n = ThreadCount();
    }
    return n;
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovi-video-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(const std::string& name = "") const { return name.empty() ? m_path : m_path + "/" + name; }

private:
    std::string m_path;
};

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

// The desktop colour the tests lay before a video draws: a frame never shows it.
constexpr DWORD kBackdrop = 0x00204080;

// A headless desktop of 1024 x 768 painted with the backdrop colour, a visible popup
// covering it to own the videos, and the headless audio backend.
class HeadlessScreen {
public:
    HeadlessScreen()
    {
        DESKTOPSETTINGS settings{1024, 768, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
        HeadlessReset();
        AudioSelectBackend(AUDIO_BACKEND_HEADLESS);
        HeadlessAudioReset();
        WNDCLASSA cls{};
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "VideoTestWindow";
        RegisterClassA(&cls);
        m_window = CreateWindowExA(0, "VideoTestWindow", "screen", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                   nullptr, nullptr, nullptr);
        PaintBackdrop();
    }
    ~HeadlessScreen()
    {
        if (m_window)
            DestroyWindow(m_window);
        HeadlessAudioReset();
        HeadlessReset();
    }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    HWND Window() const { return m_window; }

    static void PaintBackdrop()
    {
        std::vector<DWORD> picture(size_t(1024) * 768, kBackdrop);
        DesktopPresent(picture.data(), 1024, 768, 1024 * 4);
    }

private:
    HWND m_window = nullptr;
};

inline DWORD Shown(const std::vector<DWORD>& picture, int x, int y)
{
    return picture[size_t(y) * 1024 + size_t(x)] & 0x00FFFFFF;
}

// The frame number shown in the rectangle of the desktop picture, -1 when the bars are
// not there (not drawn, or not clean black and white).
inline int FrameShown(const std::vector<DWORD>& picture, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int y = (rect.top + rect.bottom) / 2;
    int number = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int x = rect.left + (2 * bit + 1) * width / 16;
        const DWORD p = Shown(picture, x, y);
        const int b = int(p & 0xFF), g = int(p >> 8 & 0xFF), r = int(p >> 16 & 0xFF);
        if (b > 200 && g > 200 && r > 200)
            number |= 1 << bit;
        else if (!(b < 55 && g < 55 && r < 55))
            return -1;
    }
    return number;
}

inline int FrameShown(const RECT& rect)
{
    return FrameShown(DesktopGetPicture(), rect);
}

// The same reading from a packed 32-bit bottom-up DIB.
inline int FrameInDib(const std::vector<uint8_t>& dib, int width, int height)
{
    const size_t header = 40;
    const int row = height - 1 - height / 2;  // the middle row, counted from the bottom
    int number = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int x = (2 * bit + 1) * width / 16;
        const uint8_t* p = &dib[header + (size_t(row) * size_t(width) + size_t(x)) * 4];
        if (p[0] > 200 && p[1] > 200 && p[2] > 200)
            number |= 1 << bit;
        else if (!(p[0] < 55 && p[1] < 55 && p[2] < 55))
            return -1;
    }
    return number;
}

// The frequency of a stereo 16-bit stretch (left channel) from its zero crossings, and
// its mean absolute level.
struct Tone {
    double frequency;
    double level;
};
inline Tone Measure(const std::vector<SHORT>& stereo, size_t firstFrame, size_t frames)
{
    int crossings = 0;
    double sum = 0;
    for (size_t i = firstFrame + 1; i < firstFrame + frames && 2 * i < stereo.size(); ++i) {
        const int a = stereo[2 * (i - 1)], b = stereo[2 * i];
        if ((a < 0) != (b < 0))
            ++crossings;
        sum += std::abs(b);
    }
    return Tone{crossings / 2.0 * 44100.0 / double(frames), sum / double(frames)};
}

// A graph with all its interfaces, released together.
struct Player {
    IGraphBuilder* graph = nullptr;
    IMediaControl* control = nullptr;
    IMediaSeeking* seeking = nullptr;
    IMediaEventEx* events = nullptr;
    IVideoWindow* window = nullptr;
    IBasicVideo* video = nullptr;

    Player()
    {
        if (FAILED(FilterGraphCreate(IID_IGraphBuilder, reinterpret_cast<void**>(&graph))))
            return;
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking));
        graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
        graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&window));
        graph->QueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(&video));
    }
    ~Player() { Release(); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Release()
    {
        if (video)
            video->Release();
        if (window)
            window->Release();
        if (events)
            events->Release();
        if (seeking)
            seeking->Release();
        if (control)
            control->Release();
        if (graph)
            graph->Release();
        video = nullptr;
        window = nullptr;
        events = nullptr;
        seeking = nullptr;
        control = nullptr;
        graph = nullptr;
    }

    HRESULT Render(const std::string& hostPath) { return graph->RenderFile(WinWide(hostPath).c_str(), nullptr); }

    // Lets the decode thread catch up with the headless clock.
    void Settle() { ASSERT_EQ(FilterGraphSettle(graph, 10000), S_OK); }
    // Moves the headless clock on and lets the decode thread catch up.
    void Advance(DWORD ms)
    {
        HeadlessAdvanceClock(ms);
        Settle();
    }
    LONGLONG Position()
    {
        LONGLONG current = -1, stop = -1;
        seeking->GetPositions(&current, &stop);
        return current;
    }
    LONGLONG StopPosition()
    {
        LONGLONG current = -1, stop = -1;
        seeking->GetPositions(&current, &stop);
        return stop;
    }
    void SeekTo(LONGLONG position)
    {
        ASSERT_EQ(seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
                  S_OK);
    }
};

}  // namespace videotest
