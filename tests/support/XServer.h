// What tests of the real backend read back from the X server they run on (CTest starts each
// under an X server of its own): window geometry from xdotool, the screen's pixels from
// ImageMagick's import, both independent of the code under test.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Deadline.h"

namespace xserver {

inline std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

inline bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The X, Y, WIDTH and HEIGHT lines of xdotool's "getwindowgeometry --shell"; false when
// they name no window.
inline bool ParseGeometry(const std::string& shellLines, Geometry& g)
{
    std::istringstream lines(shellLines);
    std::string line;
    bool any = false;
    while (std::getline(lines, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            g.x = value, any = true;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return any;
}

// The window whose title is exactly 'title'.
inline bool FindWindow(const char* title, Geometry& g)
{
    return ParseGeometry(Shell(std::string("xdotool search --name '^") + title + "$' getwindowgeometry --shell 2>/dev/null"),
                         g) &&
           g.width > 0;
}

// The whole X screen as RGB bytes.
struct Screen {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

inline bool Grab(Screen& screen, const std::string& folder)
{
    const std::string path = folder + "/screen.rgb";
    const std::string size = Shell("xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}'");
    if (std::sscanf(size.c_str(), "%dx%d", &screen.width, &screen.height) != 2)
        screen.width = 1280, screen.height = 1024;
    if (std::system(("import -window root -depth 8 rgb:'" + path + "' 2>/dev/null").c_str()) != 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    screen.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return screen.rgb.size() == size_t(screen.width) * size_t(screen.height) * 3;
}

inline bool Near(const unsigned char* rgb, int r, int g, int b, int tolerance = 8)
{
    return std::abs(rgb[0] - r) <= tolerance && std::abs(rgb[1] - g) <= tolerance && std::abs(rgb[2] - b) <= tolerance;
}

// Waits (on the wall clock: a real X server is involved) until 'check' holds.
template <class Check>
bool Eventually(Check check, int seconds = testsupport::kWaitSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (check())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The same wait for what a program shows: it ends as soon as 'alive' says the program has
// died, after one last look.
template <class Check>
bool Eventually(Check check, const std::function<bool()>& alive)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(testsupport::kWaitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (check())
            return true;
        if (!alive())
            return check();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Does 'act', then waits a while for 'check'; does it again while that is not so, up to
// the shared wait. A key or click that comes while the program is busy is dropped. Ends at
// once, after one last look, when 'alive' says the program has died.
inline bool RetryUntil(const std::function<void()>& act, const std::function<bool()>& check,
                       const std::function<bool()>& alive, int secondsPerTry = 10)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(testsupport::kWaitSeconds);
    do {
        act();
        if (Eventually(check, secondsPerTry))
            return true;
        if (!alive())
            return check();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace xserver
