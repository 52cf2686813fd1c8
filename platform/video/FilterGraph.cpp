// The filter graph: one object behind every interface of DShow.h, its file, its decode
// thread and its sound track.
//
// The caller's threads only change the fields below under the graph's lock and wake the
// decode thread; the decode thread owns the file, the decoded frames, the painter and the
// sound track, and publishes what callers wait for (the frame ready, the events, having
// nothing left to do) under the same lock.
#include "platform/video/DShow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/ui/Desktop.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Window.h"
#include "platform/video/MediaFile.h"
#include "platform/video/Picture.h"
#include "platform/video/SoundTrack.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"

namespace video {

namespace {

constexpr MediaTime kFrameAt25 = kUnitsPerSecond / 25;
constexpr MediaTime kMsUnits = kUnitsPerSecond / 1000;
// No end known: the file plays until it has nothing more.
constexpr MediaTime kNoEnd = INT64_MAX / 4;
// Decoded frames kept beyond the one shown, and at most in all (a file whose sound lies
// far from its picture makes the reader run ahead).
constexpr size_t kFramesAhead = 3;
constexpr size_t kMaxFrames = 64;
constexpr MediaTime kSoundAhead = kUnitsPerSecond / 2;
constexpr MediaTime kMaxSound = 10 * kUnitsPerSecond;
// Packets read before the thread looks at its commands again.
constexpr int kPacketsPerRound = 16;
// Longest sleep of the thread: the clock may be the headless one, which moves without
// telling anyone.
constexpr DWORD kPollRunningMs = 10;
constexpr DWORD kPollIdleMs = 50;
// How long GetCurrentImage waits for the frame to be decoded.
constexpr DWORD kImageWaitMs = 10000;

struct Event {
    LONG code;
    LONG_PTR param1;
    LONG_PTR param2;
};

class Graph final : public IGraphBuilder,
                    public IMediaControl,
                    public IMediaSeeking,
                    public IMediaEventEx,
                    public IVideoWindow,
                    public IBasicVideo {
public:
    Graph() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    // IGraphBuilder
    HRESULT RenderFile(LPCWSTR file, LPCWSTR playList) override;

    // IMediaControl
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT StopWhenReady() override;
    HRESULT GetState(LONG timeoutMs, OAFilterState* state) override;

    // IMediaSeeking
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) override;
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;

    // IMediaEventEx
    HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) override;
    HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
    HRESULT WaitForCompletion(LONG timeoutMs, LONG* code) override;

    // IVideoWindow
    HRESULT put_Owner(OAHWND owner) override;
    HRESULT get_Owner(OAHWND* owner) override;
    HRESULT put_WindowStyle(LONG style) override;
    HRESULT put_AutoShow(LONG autoShow) override;
    HRESULT put_Visible(LONG visible) override;
    HRESULT get_Visible(LONG* visible) override;
    HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override;
    HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override;

    // IBasicVideo
    HRESULT GetCurrentImage(LONG* bufferSize, LONG* dib) override;

    HRESULT Settle(DWORD timeoutMs);

private:
    typedef std::unique_lock<std::mutex> Lock;

    ~Graph();

    MediaTime PositionLocked() const;
    MediaTime EndLocked() const;
    MediaTime StopLocked() const;
    // The end of the file as far as it is known.
    MediaTime LengthLocked() const;
    LONGLONG ToFormat(MediaTime time) const;
    bool FromFormat(LONGLONG value, MediaTime* time) const;
    void ShowLocked();
    void WakeLocked() { m_wake.notify_all(); }
    // Once it returns, no frame is being drawn; with the state or window changed first,
    // none will be until they change again.
    void WaitForDrawingLocked(Lock& lock)
    {
        m_changed.wait(lock, [&] { return !m_drawing; });
    }
    // Waits on m_changed; a negative time-out is INFINITE.
    template <class Predicate>
    bool WaitLocked(Lock& lock, LONG timeoutMs, Predicate ready);

    void Decode();
    void PresentFrame(FramePainter& painter, const AVFrame* frame);

    std::atomic<ULONG> m_refs{1};
    std::mutex m_mutex;
    std::condition_variable m_wake;     // to the decode thread
    std::condition_variable m_changed;  // to callers waiting on it

    // Made by RenderFile, then the decode thread's alone until it has ended.
    std::unique_ptr<MediaFile> m_file;
    std::unique_ptr<SoundTrack> m_sound;
    std::thread m_thread;
    bool m_quit = false;

    // Fixed once rendered.
    bool m_rendered = false;
    bool m_hasVideo = false;
    int m_width = 0;
    int m_height = 0;

    FILTER_STATE m_state = State_Stopped;
    MediaTime m_anchor = 0;   // the position, when running: at the tick m_anchorMs
    DWORD m_anchorMs = 0;
    MediaTime m_duration = 0;  // as the file announces it; 0 when it does not
    MediaTime m_stop = 0;
    bool m_stopSet = false;
    MediaTime m_contentEnd = -1;  // once the decode thread has met the file's end
    MediaTime m_decodedEnd = 0;   // the end of what it has decoded so far
    bool m_frames = false;        // positions in frames at 25 a second
    ULONGLONG m_seekAsked = 0;
    ULONGLONG m_seekDone = 0;
    MediaTime m_seekTarget = 0;
    bool m_cued = false;  // the frame of the position is known (or there is none to come)
    bool m_completed = false;
    std::deque<Event> m_events;
    FramePtr m_shown;  // a reference to the frame of the position

    HWND m_owner = nullptr;
    LONG m_style = 0;
    LONG m_left = 0, m_top = 0, m_placeWidth = 0, m_placeHeight = 0;
    bool m_autoShow = true;
    bool m_visible = false;
    ULONGLONG m_repaint = 0;  // changed whenever the frame must be drawn again
    bool m_drawing = false;   // the decode thread is drawing a frame

    ULONGLONG m_settleAsked = 0;
    ULONGLONG m_settled = 0;
};

Graph::~Graph()
{
    {
        Lock lock(m_mutex);
        m_quit = true;
        WakeLocked();
    }
    if (m_thread.joinable())
        m_thread.join();
    // The sound goes before the file: its buffer stops, then its DirectSound object.
    m_sound.reset();
    m_file.reset();
}

HRESULT Graph::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid == IID_IGraphBuilder)
        *object = static_cast<IGraphBuilder*>(this);
    else if (iid == IID_IMediaControl)
        *object = static_cast<IMediaControl*>(this);
    else if (iid == IID_IMediaSeeking)
        *object = static_cast<IMediaSeeking*>(this);
    else if (iid == IID_IMediaEventEx)
        *object = static_cast<IMediaEventEx*>(this);
    else if (iid == IID_IVideoWindow)
        *object = static_cast<IVideoWindow*>(this);
    else if (iid == IID_IBasicVideo)
        *object = static_cast<IBasicVideo*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

template <class Predicate>
bool Graph::WaitLocked(Lock& lock, LONG timeoutMs, Predicate ready)
{
    if (timeoutMs < 0) {
        m_changed.wait(lock, ready);
        return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

HRESULT Graph::RenderFile(LPCWSTR file, LPCWSTR playList)
{
    if (!file)
        return E_POINTER;
    if (playList)
        return E_INVALIDARG;
    std::u32string wide;
    for (const WCHAR* c = file; *c; ++c) {
        if (wide.size() >= MAX_PATH)
            return E_INVALIDARG;
        wide.push_back(char32_t(*c));
    }
    {
        Lock lock(m_mutex);
        if (m_rendered || m_thread.joinable())
            return VFW_E_WRONG_STATE;
    }
    const std::string path = UnicodeToCp1252(wide);
    std::unique_ptr<MediaFile> media;
    HRESULT result = MediaFile::Open(HostPathFromWin(path), &media);
    if (FAILED(result))
        return result;
    std::unique_ptr<SoundTrack> sound;
    if (media->HasSound()) {
        sound = SoundTrack::Create(media->SoundRate(), media->SoundChannels());
        if (!sound) {
            media->DropSound();
            result = VFW_S_AUDIO_NOT_RENDERED;
        }
    }

    Lock lock(m_mutex);
    if (m_rendered)
        return VFW_E_WRONG_STATE;
    m_hasVideo = media->HasVideo();
    m_width = media->Width();
    m_height = media->Height();
    m_duration = media->Duration();
    m_placeWidth = m_width;
    m_placeHeight = m_height;
    m_file = std::move(media);
    m_sound = std::move(sound);
    try {
        m_thread = std::thread([this] { Decode(); });
    } catch (const std::system_error&) {
        m_file.reset();
        m_sound.reset();
        return E_OUTOFMEMORY;
    }
    m_rendered = true;
    return result;
}

MediaTime Graph::PositionLocked() const
{
    MediaTime position = m_anchor;
    if (m_state == State_Running)
        position += MediaTime(DWORD(timeGetTime() - m_anchorMs)) * kMsUnits;
    return std::clamp<MediaTime>(position, 0, EndLocked());
}

MediaTime Graph::EndLocked() const
{
    // Files announce their length from time stamps, which may stop short of the last
    // frames: the position goes on as far as frames have been found, and without a stop
    // position of its own the graph runs to the end of what the file holds.
    MediaTime end = m_contentEnd;
    if (end < 0) {
        end = std::max(m_duration, m_decodedEnd);
        if (end <= 0)
            end = kNoEnd;
    }
    if (m_stopSet)
        end = std::min(end, m_stop);
    return end;
}

MediaTime Graph::StopLocked() const
{
    if (m_stopSet)
        return m_stop;
    return std::max(m_duration, m_contentEnd);
}

MediaTime Graph::LengthLocked() const
{
    const MediaTime length = std::max(m_duration, m_contentEnd);
    return length > 0 ? length : kNoEnd;
}

LONGLONG Graph::ToFormat(MediaTime time) const
{
    return m_frames ? time / kFrameAt25 : time;
}

bool Graph::FromFormat(LONGLONG value, MediaTime* time) const
{
    if (!m_frames) {
        *time = value;
        return true;
    }
    if (value > kNoEnd / kFrameAt25 || value < -kNoEnd / kFrameAt25)
        return false;
    *time = value * kFrameAt25;
    return true;
}

void Graph::ShowLocked()
{
    if (m_autoShow)
        m_visible = true;
    ++m_repaint;
}

HRESULT Graph::Run()
{
    Lock lock(m_mutex);
    if (m_state != State_Running) {
        m_anchor = PositionLocked();
        m_anchorMs = timeGetTime();
        m_state = State_Running;
        m_completed = false;
        m_cued = false;
        ShowLocked();
        WakeLocked();
    }
    return S_OK;
}

HRESULT Graph::Pause()
{
    Lock lock(m_mutex);
    if (m_state != State_Paused) {
        m_anchor = PositionLocked();
        m_state = State_Paused;
        m_cued = false;
        ShowLocked();
        WakeLocked();
    }
    return S_OK;
}

HRESULT Graph::Stop()
{
    Lock lock(m_mutex);
    if (m_state != State_Stopped) {
        m_anchor = PositionLocked();
        m_state = State_Stopped;
        WakeLocked();
    }
    // The program may draw over the rectangle as soon as the graph has stopped.
    WaitForDrawingLocked(lock);
    return S_OK;
}

HRESULT Graph::StopWhenReady()
{
    Pause();
    OAFilterState state;
    GetState(-1, &state);
    return Stop();
}

HRESULT Graph::GetState(LONG timeoutMs, OAFilterState* state)
{
    if (!state)
        return E_POINTER;
    Lock lock(m_mutex);
    *state = m_state;
    if (m_state == State_Stopped || !m_rendered)
        return S_OK;
    const FILTER_STATE asked = m_state;
    const bool ready = WaitLocked(lock, timeoutMs, [&] { return m_cued || m_state != asked; });
    *state = m_state;
    return ready ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

HRESULT Graph::IsFormatSupported(const GUID* format)
{
    if (!format)
        return E_POINTER;
    Lock lock(m_mutex);
    if (*format == TIME_FORMAT_MEDIA_TIME)
        return S_OK;
    if (*format == TIME_FORMAT_FRAME && m_hasVideo)
        return S_OK;
    return S_FALSE;
}

HRESULT Graph::QueryPreferredFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT Graph::SetTimeFormat(const GUID* format)
{
    if (!format)
        return E_POINTER;
    if (IsFormatSupported(format) != S_OK)
        return E_INVALIDARG;
    Lock lock(m_mutex);
    m_frames = *format == TIME_FORMAT_FRAME;
    return S_OK;
}

HRESULT Graph::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    Lock lock(m_mutex);
    if (!m_rendered)
        return VFW_E_WRONG_STATE;
    if (current)
        *current = ToFormat(PositionLocked());
    if (stop)
        *stop = ToFormat(StopLocked());
    return S_OK;
}

HRESULT Graph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    const DWORD currentHow = currentFlags & AM_SEEKING_PositioningBitsMask;
    const DWORD stopHow = stopFlags & AM_SEEKING_PositioningBitsMask;
    if ((currentHow && !current) || (stopHow && !stop))
        return E_POINTER;
    if (currentHow == 3 || stopHow == 3)
        return E_INVALIDARG;
    Lock lock(m_mutex);
    if (!m_rendered)
        return VFW_E_WRONG_STATE;
    const MediaTime length = LengthLocked();
    MediaTime target = 0, end = 0;
    if (currentHow) {
        if (!FromFormat(*current, &target))
            return E_INVALIDARG;
        if (currentHow == AM_SEEKING_RelativePositioning)
            target += PositionLocked();
        target = std::clamp<MediaTime>(target, 0, length);
    }
    if (stopHow) {
        if (!FromFormat(*stop, &end))
            return E_INVALIDARG;
        if (stopHow == AM_SEEKING_RelativePositioning)
            end += StopLocked();
        end = std::clamp<MediaTime>(end, currentHow ? target : 0, length);
    }
    if (currentHow) {
        m_anchor = target;
        m_anchorMs = timeGetTime();
        m_seekTarget = target;
        ++m_seekAsked;
        m_cued = false;
        m_completed = false;
        ++m_repaint;
        if (currentFlags & AM_SEEKING_ReturnTime)
            *current = ToFormat(target);
    }
    if (stopHow) {
        m_stop = end;
        m_stopSet = true;
        m_completed = false;
        if (stopFlags & AM_SEEKING_ReturnTime)
            *stop = ToFormat(end);
    }
    WakeLocked();
    return S_OK;
}

HRESULT Graph::GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs)
{
    if (!code || !param1 || !param2)
        return E_POINTER;
    Lock lock(m_mutex);
    if (!WaitLocked(lock, timeoutMs, [&] { return !m_events.empty(); })) {
        *code = 0;
        *param1 = *param2 = 0;
        return E_ABORT;
    }
    const Event event = m_events.front();
    m_events.pop_front();
    *code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return S_OK;
}

HRESULT Graph::WaitForCompletion(LONG timeoutMs, LONG* code)
{
    if (!code)
        return E_POINTER;
    *code = 0;
    Lock lock(m_mutex);
    if (m_state != State_Running)
        return VFW_E_WRONG_STATE;
    if (!WaitLocked(lock, timeoutMs, [&] { return m_completed || m_state != State_Running; }))
        return E_ABORT;
    if (!m_completed)
        return VFW_E_WRONG_STATE;
    *code = EC_COMPLETE;
    return S_OK;
}

HRESULT Graph::put_Owner(OAHWND owner)
{
    Lock lock(m_mutex);
    m_owner = reinterpret_cast<HWND>(owner);
    ++m_repaint;
    WakeLocked();
    WaitForDrawingLocked(lock);
    return S_OK;
}

HRESULT Graph::get_Owner(OAHWND* owner)
{
    if (!owner)
        return E_POINTER;
    Lock lock(m_mutex);
    *owner = reinterpret_cast<OAHWND>(m_owner);
    return S_OK;
}

HRESULT Graph::put_WindowStyle(LONG style)
{
    Lock lock(m_mutex);
    m_style = style;
    return S_OK;
}

HRESULT Graph::put_AutoShow(LONG autoShow)
{
    Lock lock(m_mutex);
    m_autoShow = autoShow != OAFALSE;
    return S_OK;
}

HRESULT Graph::put_Visible(LONG visible)
{
    Lock lock(m_mutex);
    m_visible = visible != OAFALSE;
    ++m_repaint;
    WakeLocked();
    if (!m_visible)
        WaitForDrawingLocked(lock);
    return S_OK;
}

HRESULT Graph::get_Visible(LONG* visible)
{
    if (!visible)
        return E_POINTER;
    Lock lock(m_mutex);
    *visible = m_visible ? OATRUE : OAFALSE;
    return S_OK;
}

HRESULT Graph::SetWindowPosition(LONG left, LONG top, LONG width, LONG height)
{
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    Lock lock(m_mutex);
    m_left = left;
    m_top = top;
    m_placeWidth = width;
    m_placeHeight = height;
    ++m_repaint;
    WakeLocked();
    return S_OK;
}

HRESULT Graph::GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    Lock lock(m_mutex);
    *left = m_left;
    *top = m_top;
    *width = m_placeWidth;
    *height = m_placeHeight;
    return S_OK;
}

HRESULT Graph::GetCurrentImage(LONG* bufferSize, LONG* dib)
{
    if (!bufferSize)
        return E_POINTER;
    FramePtr frame;
    {
        Lock lock(m_mutex);
        if (!m_rendered || !m_hasVideo)
            return E_UNEXPECTED;
        WaitLocked(lock, LONG(kImageWaitMs), [&] { return (m_cued && m_shown) || m_quit; });
        frame = CloneFrame(m_shown.get());
    }
    if (!frame)
        return E_UNEXPECTED;
    const std::vector<uint8_t> image = FrameToDib(frame.get());
    if (image.empty())
        return E_UNEXPECTED;
    if (!dib) {
        *bufferSize = LONG(image.size());
        return S_OK;
    }
    if (*bufferSize < LONG(image.size()))
        return E_OUTOFMEMORY;
    std::copy(image.begin(), image.end(), reinterpret_cast<uint8_t*>(dib));
    return S_OK;
}

HRESULT Graph::Settle(DWORD timeoutMs)
{
    Lock lock(m_mutex);
    if (!m_rendered)
        return S_OK;
    const ULONGLONG asked = ++m_settleAsked;
    WakeLocked();
    const bool settled = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                            [&] { return m_settled >= asked; });
    return settled ? S_OK : S_FALSE;
}

void Graph::PresentFrame(FramePainter& painter, const AVFrame* frame)
{
    // The window's place, read under the lock; the window tree has a lock of its own.
    HWND owner;
    RECT dest;
    {
        Lock lock(m_mutex);
        owner = m_owner;
        dest = RECT{m_left, m_top, m_left + m_placeWidth, m_top + m_placeHeight};
    }
    if (dest.right <= dest.left || dest.bottom <= dest.top)
        return;
    const SIZE desktop = DesktopGetSize();
    RECT clip{0, 0, desktop.cx, desktop.cy};
    if (owner) {
        // A child window shows only inside its visible parent.
        POINT origin{0, 0};
        if (!IsWindowVisible(owner) || !ClientToScreen(owner, &origin) || !GetWindowRect(owner, &clip))
            return;
        OffsetRect(&dest, origin.x, origin.y);
    }
    painter.Present(frame, dest, clip);
}

void Graph::Decode()
{
    FramePainter painter;
    std::deque<VideoFrame> frames;  // decoded, later than the position
    VideoFrame current{nullptr, 0};  // the frame of the position
    ULONGLONG currentSerial = 0, drawnSerial = 0, drawnRepaint = ~0ULL;
    bool atEnd = false;
    MediaTime soundFrom = 0;  // sound before it is not played
    MediaTime lastPicture = -1, lastSound = -1;
    const MediaTime frameLength = m_file->FrameLength();
    const int channels = m_file->SoundChannels();
    const int rate = m_file->SoundRate();

    auto queueSound = [&](SoundChunk& chunk) {
        const size_t count = chunk.samples.size() / size_t(channels);
        const MediaTime end = chunk.time + MediaTime(count) * kUnitsPerSecond / rate;
        lastSound = std::max(lastSound, end);
        if (!m_sound || end <= soundFrom || m_sound->Queued() > kMaxSound)
            return;
        if (chunk.time < soundFrom) {
            const size_t skip = std::min(count, size_t((soundFrom - chunk.time) * rate / kUnitsPerSecond));
            chunk.samples.erase(chunk.samples.begin(), chunk.samples.begin() + ptrdiff_t(skip * size_t(channels)));
            chunk.time = soundFrom;
        }
        m_sound->Queue(std::move(chunk));
    };

    Lock lock(m_mutex);
    while (!m_quit) {
        const ULONGLONG settleAsked = m_settleAsked;
        bool busy = false;

        if (m_seekDone != m_seekAsked) {
            const ULONGLONG asked = m_seekAsked;
            const MediaTime target = m_seekTarget;
            lock.unlock();
            m_file->Seek(target);
            frames.clear();
            current = VideoFrame{nullptr, 0};
            if (m_sound)
                m_sound->Flush();
            soundFrom = target;
            atEnd = false;
            lock.lock();
            m_seekDone = asked;
            m_shown.reset();
            m_cued = false;
            continue;
        }

        const MediaTime position = PositionLocked();
        const FILTER_STATE state = m_state;
        auto wantMore = [&] {
            if (atEnd)
                return false;
            // Sound that does not come (undecodable, or stored far from its picture)
            // does not make the reader drop pictures.
            if (frames.size() >= kMaxFrames)
                return false;
            const bool picture = m_hasVideo && (frames.size() < kFramesAhead || frames.back().time <= position);
            return picture || (m_sound && m_sound->Queued() < kSoundAhead);
        };
        if (wantMore()) {
            lock.unlock();
            Decoded got;
            for (int i = 0; i < kPacketsPerRound && wantMore(); ++i) {
                if (!m_file->Read(&got))
                    atEnd = true;
                for (VideoFrame& frame : got.frames) {
                    lastPicture = std::max(lastPicture, frame.time + frameLength);
                    frames.push_back(std::move(frame));
                    // Only the latest frame at or before the position is still wanted.
                    while (frames.size() >= 2 && frames[1].time <= position)
                        frames.pop_front();
                    if (frames.size() > kMaxFrames)
                        frames.pop_front();
                }
                got.frames.clear();
                for (SoundChunk& chunk : got.sound)
                    queueSound(chunk);
                got.sound.clear();
            }
            lock.lock();
            m_decodedEnd = std::max(m_decodedEnd, std::max(lastPicture, lastSound));
            if (atEnd) {
                m_contentEnd = std::max<MediaTime>(0, std::max(lastPicture, lastSound));
                m_changed.notify_all();
            }
            continue;
        }

        bool changed = false;
        while (!frames.empty() && (frames.front().time <= position || !current.frame)) {
            current = std::move(frames.front());
            frames.pop_front();
            changed = true;
        }
        if (changed) {
            ++currentSerial;
            m_shown = CloneFrame(current.frame.get());
            busy = true;
        }
        const bool cued = !m_hasVideo || atEnd || (current.frame && !frames.empty());
        if (cued && !m_cued) {
            m_cued = true;
            m_changed.notify_all();
        }

        if (state != State_Stopped && m_visible && current.frame &&
            (currentSerial != drawnSerial || m_repaint != drawnRepaint)) {
            drawnSerial = currentSerial;
            drawnRepaint = m_repaint;
            m_drawing = true;
            lock.unlock();
            PresentFrame(painter, current.frame.get());
            lock.lock();
            m_drawing = false;
            m_changed.notify_all();
            busy = true;
        }

        if (m_sound) {
            const bool play = state == State_Running && !(atEnd && m_sound->Idle());
            lock.unlock();
            if (m_sound->Pump())
                busy = true;
            if (play)
                m_sound->Start();
            else
                m_sound->Pause();
            lock.lock();
        }

        if (m_state == State_Running && !m_completed && m_cued && m_seekDone == m_seekAsked &&
            PositionLocked() >= EndLocked()) {
            m_completed = true;
            m_events.push_back(Event{EC_COMPLETE, 0, 0});
            m_changed.notify_all();
            busy = true;
        }

        if (!busy) {
            m_settled = settleAsked;
            m_changed.notify_all();
            DWORD wait = state == State_Running ? kPollRunningMs : kPollIdleMs;
            if (state == State_Running && !frames.empty()) {
                const MediaTime until = (frames.front().time - position) / kMsUnits;
                wait = DWORD(std::clamp<MediaTime>(until, 1, kPollRunningMs));
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(wait));
        }
    }
}

}  // namespace

}  // namespace video

HRESULT FilterGraphCreate(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    video::Graph* graph = new video::Graph;
    const HRESULT result = graph->QueryInterface(iid, object);
    graph->Release();
    return result;
}

HRESULT FilterGraphSettle(IGraphBuilder* graph, DWORD timeoutMs)
{
    if (!graph)
        return E_POINTER;
    return static_cast<video::Graph*>(graph)->Settle(timeoutMs);
}
