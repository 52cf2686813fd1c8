// The real desktop: one SDL window, run by a thread of its own so that exposes are answered
// and input is taken in while the program's thread is busy or blocked.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/CursorData.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"

namespace ui {

namespace {

int VirtualKeyFromSdl(const SDL_Keysym& key)
{
    // Letters follow the keyboard layout, as Windows' virtual keys do; the rest goes by position.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 'A' + (key.sym - SDLK_a);
    const SDL_Scancode s = key.scancode;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return 'A' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return '1' + (s - SDL_SCANCODE_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return VK_F1 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD1 + (s - SDL_SCANCODE_KP_1);
    switch (s) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    default: return 0;
    }
}

SDL_SystemCursor SystemCursorFor(int id)
{
    switch (id) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Decodes UTF-8 text input into Windows-1252 characters; others are dropped.
std::vector<BYTE> TextToCp1252(const char* text)
{
    std::vector<BYTE> out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t c = *p;
        int extra = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            extra = 1;
        } else if (c >= 0x80) {
            ++p;
            continue;
        }
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
        }
        if (!valid)
            continue;
        if (const unsigned char b = UnicodeCharToCp1252(c))
            out.push_back(b);
    }
    return out;
}

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const DESKTOPSETTINGS& settings)
        : m_settings(settings), m_title(Cp1252ToUtf8(settings.title ? settings.title : "Tovi"))
    {
    }

    bool Start()
    {
        m_thread = std::thread([this] { Run(); });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_started; });
        if (!m_running) {
            lock.unlock();
            m_thread.join();
            return false;
        }
        return true;
    }

    ~SdlBackend() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        Wake();
        if (m_thread.joinable())
            m_thread.join();
    }

    void PictureChanged(const RECT& dirty) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_hasDirty) {
                m_dirty.left = std::min(m_dirty.left, dirty.left);
                m_dirty.top = std::min(m_dirty.top, dirty.top);
                m_dirty.right = std::max(m_dirty.right, dirty.right);
                m_dirty.bottom = std::max(m_dirty.bottom, dirty.bottom);
            } else {
                m_dirty = dirty;
                m_hasDirty = true;
            }
            ++m_requested;
        }
        Wake();
    }

    void Flush() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const unsigned long long target = m_requested;
        m_cv.wait(lock, [&] { return m_shown >= target || !m_running; });
    }

    void CursorChanged(HCURSOR cursor, bool visible) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cursor = cursor;
            m_cursorVisible = visible;
            m_cursorChanged = true;
        }
        Wake();
    }

    void CursorDestroyed(HCURSOR cursor) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_destroyed.push_back(cursor);
        }
        Wake();
    }

    int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) override
    {
        static const int kinds[6][3] = {{IDOK, 0, 0},        {IDOK, IDCANCEL, 0},    {IDABORT, IDRETRY, IDIGNORE},
                                        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0},  {IDRETRY, IDCANCEL, 0}};
        const UINT kind = std::min<UINT>(type & MB_TYPEMASK, 5);
        const UINT defaultIndex = (type & MB_DEFMASK) >> 8;
        std::vector<SDL_MessageBoxButtonData> buttons;
        bool hasCancel = false;
        for (int i = 0; i < 3 && kinds[kind][i]; ++i) {
            const int id = kinds[kind][i];
            SDL_MessageBoxButtonData button{};
            button.buttonid = id;
            button.text = ButtonText(id);
            if (UINT(i) == defaultIndex || (defaultIndex >= 3 && i == 0))
                button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (id == IDCANCEL || (kind == 0 && id == IDOK)) {
                button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
                hasCancel = true;
            }
            buttons.push_back(button);
        }
        SDL_MessageBoxData data{};
        const UINT icon = type & MB_ICONMASK;
        data.flags = icon == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR
                     : icon == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
        data.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = int(buttons.size());
        data.buttons = buttons.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) != 0) {
            // No box could be shown (no X core fonts, no zenity): the text must not be lost.
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
            return 0;
        }
        if (chosen < 0)
            return hasCancel ? (kind == 0 ? IDOK : IDCANCEL) : 0;  // closed: Cancel, else the default
        return chosen;
    }

private:
    static const char* ButtonText(int id)
    {
        switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "Abort";
        case IDRETRY: return "Retry";
        case IDIGNORE: return "Ignore";
        case IDYES: return "Yes";
        default: return "No";
        }
    }

    void Wake()
    {
        Uint32 type;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_running || m_wakePending)
                return;
            m_wakePending = true;
            type = m_wakeEvent;
        }
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }

    void Signal(bool running)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_started = true;
        m_running = running;
        m_cv.notify_all();
    }

    bool Open()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The click that brings the window forward is a click too, as on Windows.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (m_settings.fullScreen) {
            // Already covering the screen when asked for full screen, so that it does so also
            // where no window manager carries the request out.
            SDL_Rect screen{0, 0, m_settings.windowWidth, m_settings.windowHeight};
            SDL_GetDisplayBounds(0, &screen);
            m_window = SDL_CreateWindow(m_title.c_str(), screen.x, screen.y, screen.w, screen.h,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        m_settings.windowWidth, m_settings.windowHeight, SDL_WINDOW_RESIZABLE);
        }
        if (!m_window)
            return false;
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer)
            return false;
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      m_settings.width, m_settings.height);
        if (!m_texture)
            return false;
        m_wakeEvent = SDL_RegisterEvents(1);
        if (m_wakeEvent == Uint32(-1))
            return false;
        m_staging.assign(size_t(m_settings.width) * size_t(m_settings.height), 0);
        return true;
    }

    void Close()
    {
        for (auto& entry : m_sdlCursors)
            for (SDL_Cursor* cursor : entry.second)
                SDL_FreeCursor(cursor);
        m_sdlCursors.clear();
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL lets it release everything it holds.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    RECT Letterbox(int* outputWidth = nullptr, int* outputHeight = nullptr)
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        if (outputWidth)
            *outputWidth = w;
        if (outputHeight)
            *outputHeight = h;
        return LetterboxRect(w, h, m_settings.width, m_settings.height);
    }

    POINT ToDesktop(int x, int y)
    {
        int outputWidth, outputHeight, windowWidth, windowHeight;
        const RECT box = Letterbox(&outputWidth, &outputHeight);
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        // Window points to output pixels (they differ on high-density screens).
        if (windowWidth > 0 && windowHeight > 0) {
            x = int((long long)x * outputWidth / windowWidth);
            y = int((long long)y * outputHeight / windowHeight);
        }
        return WindowToDesktop(x, y, box, m_settings.width, m_settings.height);
    }

    void MovePointer(int x, int y)
    {
        const POINT p = ToDesktop(x, y);
        POINT current;
        GetCursorPos(&current);
        if (p.x != current.x || p.y != current.y)
            DesktopInjectMouseMove(p.x, p.y);
    }

    static int ButtonFor(Uint8 button)
    {
        switch (button) {
        case SDL_BUTTON_LEFT: return VK_LBUTTON;
        case SDL_BUTTON_RIGHT: return VK_RBUTTON;
        case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
        default: return 0;
        }
    }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                m_redraw = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ReleaseKeys();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEMOTION:
            MovePointer(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int button = ButtonFor(event.button.button)) {
                MovePointer(event.button.x, event.button.y);
                DesktopInjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const int key = VirtualKeyFromSdl(event.key.keysym)) {
                const bool down = event.type == SDL_KEYDOWN;
                if (down)
                    m_keysDown.push_back(key);
                else
                    m_keysDown.erase(std::remove(m_keysDown.begin(), m_keysDown.end(), key), m_keysDown.end());
                DesktopInjectKey(key, down);
            }
            break;
        case SDL_TEXTINPUT:
            for (BYTE c : TextToCp1252(event.text.text))
                DesktopInjectChar(c);
            break;
        default:
            break;
        }
    }

    // Keys held when the window loses the keyboard would otherwise stay down for good.
    void ReleaseKeys()
    {
        std::vector<int> keys;
        keys.swap(m_keysDown);
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (int key : keys)
            DesktopInjectKey(key, FALSE);
    }

    const std::vector<SDL_Cursor*>& SdlCursorsFor(HCURSOR cursor)
    {
        auto found = m_sdlCursors.find(cursor);
        if (found != m_sdlCursors.end())
            return found->second;
        std::vector<SDL_Cursor*>& made = m_sdlCursors[cursor];
        m_frameTimes[cursor].clear();
        std::shared_ptr<const CursorData> data = GetCursorData(cursor);
        if (!data)
            return made;
        if (data->system) {
            if (SDL_Cursor* c = SDL_CreateSystemCursor(SystemCursorFor(data->system)))
                made.push_back(c);
            return made;
        }
        for (const CursorPicture& picture : data->frames) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<BYTE*>(picture.pixels.data()), picture.width, picture.height, 32, picture.width * 4,
                SDL_PIXELFORMAT_ARGB8888);
            if (!surface)
                continue;
            if (SDL_Cursor* c = SDL_CreateColorCursor(surface, picture.hotX, picture.hotY)) {
                made.push_back(c);
                m_frameTimes[cursor].push_back(std::max<DWORD>(1, picture.jiffies) * 1000 / 60);
            }
            SDL_FreeSurface(surface);
        }
        return made;
    }

    void ApplyCursor(HCURSOR cursor, bool visible)
    {
        m_current = cursor;
        m_frame = 0;
        const auto& cursors = SdlCursorsFor(cursor);
        if (!visible || cursors.empty()) {
            SDL_ShowCursor(SDL_DISABLE);
            m_nextFrameAt = 0;
            return;
        }
        SDL_SetCursor(cursors[0]);
        SDL_ShowCursor(SDL_ENABLE);
        const auto& times = m_frameTimes[cursor];
        m_nextFrameAt = cursors.size() > 1 && !times.empty() ? SDL_GetTicks64() + times[0] : 0;
    }

    void StepCursorAnimation()
    {
        if (!m_nextFrameAt || SDL_GetTicks64() < m_nextFrameAt)
            return;
        const auto& cursors = m_sdlCursors[m_current];
        const auto& times = m_frameTimes[m_current];
        if (cursors.size() < 2 || times.size() != cursors.size()) {
            m_nextFrameAt = 0;
            return;
        }
        m_frame = (m_frame + 1) % cursors.size();
        SDL_SetCursor(cursors[m_frame]);
        m_nextFrameAt = SDL_GetTicks64() + times[m_frame];
    }

    void Render(const RECT* dirty)
    {
        if (dirty) {
            ReadPicture(*dirty, m_staging.data(), m_settings.width * 4);
            SDL_Rect area{int(dirty->left), int(dirty->top), int(dirty->right - dirty->left),
                          int(dirty->bottom - dirty->top)};
            if (area.w > 0 && area.h > 0)
                SDL_UpdateTexture(m_texture, &area,
                                  &m_staging[size_t(dirty->top) * size_t(m_settings.width) + size_t(dirty->left)],
                                  m_settings.width * 4);
        }
        const RECT box = Letterbox();
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_Rect target{int(box.left), int(box.top), int(box.right - box.left), int(box.bottom - box.top)};
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
        SDL_RenderPresent(m_renderer);
    }

    void Run()
    {
        if (!Open()) {
            Close();
            Signal(false);
            return;
        }
        Signal(true);
        Render(nullptr);
        bool first = true;
        for (;;) {
            int timeout = 500;
            if (m_nextFrameAt) {
                const Uint64 now = SDL_GetTicks64();
                timeout = now >= m_nextFrameAt ? 0 : int(std::min<Uint64>(m_nextFrameAt - now, 500));
            }
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, timeout)) {
                do {
                    if (event.type != m_wakeEvent)
                        Handle(event);
                } while (SDL_PollEvent(&event));
            }

            bool stop, hasDirty, cursorChanged, visible;
            RECT dirty;
            HCURSOR cursor;
            unsigned long long requested;
            std::vector<HCURSOR> destroyed;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_wakePending = false;
                stop = m_stop;
                hasDirty = m_hasDirty;
                dirty = m_dirty;
                m_hasDirty = false;
                requested = m_requested;
                cursorChanged = m_cursorChanged || first;
                m_cursorChanged = false;
                cursor = m_cursor;
                visible = m_cursorVisible;
                destroyed.swap(m_destroyed);
            }
            first = false;
            if (stop)
                break;
            if (cursorChanged)
                ApplyCursor(cursor, visible);
            for (HCURSOR gone : destroyed) {
                auto found = m_sdlCursors.find(gone);
                if (found == m_sdlCursors.end())
                    continue;
                if (gone == m_current)
                    ApplyCursor(nullptr, false);
                for (SDL_Cursor* c : found->second)
                    SDL_FreeCursor(c);
                m_sdlCursors.erase(found);
                m_frameTimes.erase(gone);
            }
            StepCursorAnimation();
            if (hasDirty || m_redraw) {
                Render(hasDirty ? &dirty : nullptr);
                m_redraw = false;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_shown = requested;
                m_cv.notify_all();
            }
        }
        Close();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
        m_cv.notify_all();
    }

    const DESKTOPSETTINGS m_settings;
    const std::string m_title;
    std::thread m_thread;

    // Shared with the window thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_started = false;
    bool m_running = false;
    bool m_stop = false;
    bool m_wakePending = false;
    Uint32 m_wakeEvent = 0;
    RECT m_dirty{};
    bool m_hasDirty = false;
    unsigned long long m_requested = 0;
    unsigned long long m_shown = 0;
    HCURSOR m_cursor = nullptr;
    bool m_cursorVisible = false;
    bool m_cursorChanged = false;
    std::vector<HCURSOR> m_destroyed;

    // The window thread's own.
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<DWORD> m_staging;
    bool m_redraw = false;
    std::vector<int> m_keysDown;
    std::map<HCURSOR, std::vector<SDL_Cursor*>> m_sdlCursors;
    std::map<HCURSOR, std::vector<DWORD>> m_frameTimes;  // milliseconds per frame
    HCURSOR m_current = nullptr;
    size_t m_frame = 0;
    Uint64 m_nextFrameAt = 0;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const DESKTOPSETTINGS& settings)
{
    auto backend = std::make_unique<SdlBackend>(settings);
    if (!backend->Start())
        return nullptr;
    return backend;
}

}  // namespace ui
