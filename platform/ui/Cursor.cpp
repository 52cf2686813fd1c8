#include "platform/ui/Cursor.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ui/Core.h"
#include "platform/ui/CursorData.h"
#include "platform/win/Path.h"

namespace ui {

namespace {

struct Cursors {
    std::map<uintptr_t, std::shared_ptr<const CursorData>> byHandle;
    std::map<int, HCURSOR> system;  // IDC_ number -> handle, shared for the whole run
    uintptr_t next = 0x20010;
};

Cursors& C()
{
    static Cursors* cursors = new Cursors;
    return *cursors;
}

HCURSOR AddLocked(std::shared_ptr<CursorData> data)
{
    Cursors& c = C();
    HCURSOR handle = reinterpret_cast<HCURSOR>(c.next);
    c.next += 4;
    c.byHandle[reinterpret_cast<uintptr_t>(handle)] = std::move(data);
    return handle;
}

bool IsSystem(HCURSOR cursor)
{
    for (auto& entry : C().system)
        if (entry.second == cursor)
            return true;
    return false;
}

bool CopyPicture(int width, int height, const void* pixels, int pitch, int hotX, int hotY, DWORD jiffies,
                 CursorPicture& out)
{
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || !pixels || pitch < width * 4)
        return false;
    out.width = width;
    out.height = height;
    out.hotX = std::clamp(hotX, 0, width - 1);
    out.hotY = std::clamp(hotY, 0, height - 1);
    out.jiffies = jiffies;
    out.pixels.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.pixels[size_t(y) * size_t(width) * 4], static_cast<const BYTE*>(pixels) + ptrdiff_t(y) * pitch,
                    size_t(width) * 4);
    return true;
}

}  // namespace

std::shared_ptr<const CursorData> GetCursorData(HCURSOR cursor)
{
    Guard lock(Mutex());
    auto found = C().byHandle.find(reinterpret_cast<uintptr_t>(cursor));
    return found == C().byHandle.end() ? nullptr : found->second;
}

HCURSOR AddCursor(std::vector<CursorPicture> frames)
{
    if (frames.empty())
        return nullptr;
    for (const CursorPicture& frame : frames)
        if (frame.width <= 0 || frame.height <= 0 ||
            frame.pixels.size() != size_t(frame.width) * size_t(frame.height) * 4)
            return nullptr;
    auto data = std::make_shared<CursorData>();
    data->frames = std::move(frames);
    Guard lock(Mutex());
    return AddLocked(std::move(data));
}

void CursorChanged()
{
    const State& s = S();
    BackendCursorChanged(s.cursor, s.cursorCount >= 0 && s.cursor != nullptr);
}

void ResetCursors()
{
    Cursors& c = C();
    for (auto it = c.byHandle.begin(); it != c.byHandle.end();) {
        if (IsSystem(reinterpret_cast<HCURSOR>(it->first))) {
            ++it;
        } else {
            BackendCursorDestroyed(reinterpret_cast<HCURSOR>(it->first));
            it = c.byHandle.erase(it);
        }
    }
    S().cursor = nullptr;
    S().cursorCount = 0;
    CursorChanged();
}

}  // namespace ui

using namespace ui;

HCURSOR SetCursor(HCURSOR cursor)
{
    Guard lock(Mutex());
    if (cursor && !C().byHandle.count(reinterpret_cast<uintptr_t>(cursor)))
        cursor = nullptr;
    HCURSOR previous = S().cursor;
    S().cursor = cursor;
    if (previous != cursor)
        CursorChanged();
    return previous;
}

HCURSOR GetCursor()
{
    Guard lock(Mutex());
    return S().cursor;
}

int ShowCursor(BOOL show)
{
    Guard lock(Mutex());
    State& s = S();
    s.cursorCount += show ? 1 : -1;
    CursorChanged();
    return s.cursorCount;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Only the system cursors: the programs carry no cursor resources.
    if (instance || !IS_INTRESOURCE(name))
        return nullptr;
    const int id = int(reinterpret_cast<ULONG_PTR>(name));
    switch (id) {
    case 32512: case 32513: case 32514: case 32515: case 32516:
    case 32646: case 32648: case 32649: case 32650:
        break;
    default:
        return nullptr;
    }
    Guard lock(Mutex());
    Cursors& c = C();
    auto found = c.system.find(id);
    if (found != c.system.end())
        return found->second;
    auto data = std::make_shared<CursorData>();
    data->system = id;
    HCURSOR handle = AddLocked(std::move(data));
    c.system[id] = handle;
    return handle;
}

HCURSOR LoadCursorFromFileA(LPCSTR path)
{
    if (!path || !*path)
        return nullptr;
    std::ifstream file(HostPathFromWin(path), std::ios::binary);
    if (!file)
        return nullptr;
    // Cursor files are small; a bigger file is not one.
    const size_t kMaxSize = 4 << 20;
    std::vector<BYTE> bytes;
    bytes.reserve(64 * 1024);
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        if (bytes.size() > kMaxSize)
            return nullptr;
    }
    std::vector<CursorPicture> frames;
    if (!ParseCursorFile(bytes.data(), bytes.size(), frames))
        return nullptr;
    return AddCursor(std::move(frames));
}

HCURSOR CreateCursorFromPixels(int width, int height, const void* pixels, int pitch, int hotX, int hotY)
{
    CursorPicture picture;
    if (!CopyPicture(width, height, pixels, pitch, hotX, hotY, 0, picture))
        return nullptr;
    std::vector<CursorPicture> frames;
    frames.push_back(std::move(picture));
    return AddCursor(std::move(frames));
}

HCURSOR CreateAnimatedCursor(const CURSORFRAME* frames, UINT count)
{
    if (!frames || count == 0 || count > 1024)
        return nullptr;
    std::vector<CursorPicture> pictures(count);
    for (UINT i = 0; i < count; ++i) {
        const CURSORFRAME& f = frames[i];
        if (!CopyPicture(f.width, f.height, f.pixels, f.pitch, f.hotX, f.hotY, f.jiffies ? f.jiffies : 1, pictures[i]))
            return nullptr;
    }
    return AddCursor(std::move(pictures));
}

BOOL DestroyCursor(HCURSOR cursor)
{
    Guard lock(Mutex());
    Cursors& c = C();
    auto found = c.byHandle.find(reinterpret_cast<uintptr_t>(cursor));
    if (found == c.byHandle.end() || IsSystem(cursor))
        return FALSE;
    c.byHandle.erase(found);
    BackendCursorDestroyed(cursor);
    if (S().cursor == cursor) {
        S().cursor = nullptr;
        CursorChanged();
    }
    return TRUE;
}
