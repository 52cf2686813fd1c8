// The video player: one filter-graph object per file, reached through the interfaces a
// DirectShow program uses, over FFmpeg.
//
// FilterGraphCreate makes an empty graph; RenderFile opens an MPEG (.mpg) or AVI file and
// builds everything needed to show its picture and play its sound. A file that is missing,
// not a video or damaged beyond decoding is refused with an error and leaves the graph
// empty, with no thread running.
//
// One decode thread per rendered graph reads the file, decodes ahead, draws each frame
// when its time comes and streams the sound track into a DirectSound buffer of the
// layer's mixer. The last Release stops that thread and the sound and returns only when
// they are gone. Every method may be called from any thread.
//
// States: stopped, paused, running. A rendered graph starts stopped at position 0.
// Pausing shows the frame of the current position and holds it; running moves the
// position with timeGetTime (the headless clock in headless mode) from where it stands.
// Stopping keeps the position, and once Stop returns no frame is drawn any more. When
// running reaches the stop position (by default the end of what the file holds, which
// may lie past the length the file announces), EC_COMPLETE is queued once; the graph
// stays running at the stop position, and running it again from there queues EC_COMPLETE
// again. The sound starts and stops with the position; it is not bent to follow it.
//
// Positions: in 100-ns units (TIME_FORMAT_MEDIA_TIME, the preferred format) or in frames
// at 25 per second (TIME_FORMAT_FRAME, offered when the file has a picture), whatever the
// file's own frame rate: frame = trunc(time x 25). Time 0 is the file's first picture.
// Seeks are exact: the picture shown is the one of the position asked for, key frame or
// not.
//
// The video window is not a window of the window tree (it takes no input): it is the
// rectangle, in the owner window's client coordinates, where frames are drawn on the
// desktop picture (DesktopPresentRect), cut to the owner's rectangle and only while the
// owner is visible. Without an owner the rectangle is in desktop coordinates. It starts
// hidden at the picture's own size at (0, 0); with auto-show (the default) it shows
// when the graph pauses or runs. A stopped graph draws nothing; what was drawn stays on
// the screen until the program draws over it. Hiding the window, or changing its owner,
// returns once no frame is being drawn. Frames reach the desktop picture only: the
// program's surfaces, the primary included, never hold them.
#pragma once

#include "platform/win/WinTypes.h"

typedef wchar_t WCHAR;
typedef const WCHAR* LPCWSTR;

typedef LONG_PTR OAHWND;
typedef LONG OAFilterState;

#define OATRUE (-1)
#define OAFALSE 0

enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

// Event codes (GetEvent)
#define EC_COMPLETE 0x01

// Seeking flags (SetPositions); only the positioning bits take effect.
#define AM_SEEKING_NoPositioning 0x0
#define AM_SEEKING_AbsolutePositioning 0x1
#define AM_SEEKING_RelativePositioning 0x2
#define AM_SEEKING_PositioningBitsMask 0x3
#define AM_SEEKING_SeekToKeyFrame 0x4
#define AM_SEEKING_ReturnTime 0x8

// Results
#define VFW_S_STATE_INTERMEDIATE ((HRESULT)0x00040237L)  // GetState: the change is still under way
#define VFW_S_AUDIO_NOT_RENDERED ((HRESULT)0x00040258L)  // rendered without sound (no device, no decoder)
#define VFW_E_WRONG_STATE ((HRESULT)0x80040227L)
#define VFW_E_INVALID_FILE_FORMAT ((HRESULT)0x8004022FL)  // damaged: no stream can be decoded
#define VFW_E_UNKNOWN_FILE_TYPE ((HRESULT)0x80040240L)    // neither MPEG nor AVI
#define VFW_E_UNSUPPORTED_STREAM ((HRESULT)0x80040265L)   // no picture or sound that can be played
#define VFW_E_FILE_NOT_FOUND ((HRESULT)0x80070002L)       // the file does not exist or cannot be read

// Interface identifiers
inline constexpr GUID IID_IGraphBuilder =
    {0x87C56A0D, 0x587F, 0x40E8, {0xBE, 0xA4, 0x3A, 0x02, 0x8F, 0xEC, 0x44, 0x2F}};
inline constexpr GUID IID_IMediaControl =
    {0x3E0023C5, 0xDD46, 0x4D6D, {0x95, 0x6C, 0xF7, 0xC3, 0xE5, 0x88, 0x1B, 0x37}};
inline constexpr GUID IID_IMediaSeeking =
    {0x394D8828, 0xD5C0, 0x4CD6, {0xB9, 0x33, 0xBC, 0x51, 0x32, 0x3A, 0x3B, 0xF9}};
inline constexpr GUID IID_IMediaEventEx =
    {0x197F5DBF, 0x1140, 0x4170, {0x97, 0x27, 0x7C, 0x10, 0x0F, 0x4C, 0x8D, 0x10}};
inline constexpr GUID IID_IVideoWindow =
    {0x79F08F0E, 0x827D, 0x4CBE, {0xA6, 0xFA, 0x97, 0x4E, 0xAA, 0xB6, 0xDD, 0x50}};
inline constexpr GUID IID_IBasicVideo =
    {0xF4487178, 0xEE5E, 0x45C3, {0xB6, 0x22, 0x0B, 0xC9, 0xA9, 0x1F, 0xF4, 0x09}};

// Time formats
inline constexpr GUID TIME_FORMAT_FRAME =
    {0xF9CE964B, 0xC9F2, 0x49FF, {0xA4, 0xE6, 0x5B, 0x7D, 0xE8, 0x1B, 0x63, 0x8B}};
inline constexpr GUID TIME_FORMAT_MEDIA_TIME =
    {0x04C39040, 0x5BDC, 0x452B, {0xAA, 0x09, 0x78, 0x62, 0x21, 0x4D, 0xA0, 0xCF}};

// Every interface of a graph reaches every other through QueryInterface; reference
// counting is shared, as on one COM object.
struct IGraphBuilder {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // A Windows-form path (at most MAX_PATH characters). The play list must be null. Once
    // a file is rendered another is refused with VFW_E_WRONG_STATE.
    virtual HRESULT RenderFile(LPCWSTR file, LPCWSTR playList) = 0;

protected:
    ~IGraphBuilder() = default;
};

struct IMediaControl {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    // Pauses, waits until the frame of the position is ready, then stops.
    virtual HRESULT StopWhenReady() = 0;
    // The state asked for last. A pause (or a run) is complete once the frame of the
    // position is ready; until then, and for at most 'timeoutMs' (INFINITE), it answers
    // VFW_S_STATE_INTERMEDIATE.
    virtual HRESULT GetState(LONG timeoutMs, OAFilterState* state) = 0;

protected:
    ~IMediaControl() = default;
};

struct IMediaSeeking {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // S_OK or S_FALSE.
    virtual HRESULT IsFormatSupported(const GUID* format) = 0;
    virtual HRESULT QueryPreferredFormat(GUID* format) = 0;
    // E_INVALIDARG for a format that is not supported.
    virtual HRESULT SetTimeFormat(const GUID* format) = 0;
    // Current and stop positions in the time format; VFW_E_WRONG_STATE before a file is
    // rendered. The stop position is the length the file announces until the decode
    // thread has found its real end.
    virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) = 0;
    // Either pointer may be null with AM_SEEKING_NoPositioning. A new current position
    // is kept within 0 .. the end of the file; a stop position within the current
    // position .. the end.
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;

protected:
    ~IMediaSeeking() = default;
};

struct IMediaEventEx {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // The oldest queued event; E_ABORT when none comes within 'timeoutMs'.
    virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) = 0;
    virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
    // Waits while running until the graph completes (the event stays queued): S_OK with
    // EC_COMPLETE; E_ABORT on time-out; VFW_E_WRONG_STATE when not running.
    virtual HRESULT WaitForCompletion(LONG timeoutMs, LONG* code) = 0;

protected:
    ~IMediaEventEx() = default;
};

struct IVideoWindow {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual HRESULT put_Owner(OAHWND owner) = 0;
    virtual HRESULT get_Owner(OAHWND* owner) = 0;
    // Kept; it changes nothing in the drawing.
    virtual HRESULT put_WindowStyle(LONG style) = 0;
    virtual HRESULT put_AutoShow(LONG autoShow) = 0;
    virtual HRESULT put_Visible(LONG visible) = 0;
    virtual HRESULT get_Visible(LONG* visible) = 0;
    // Width and height of at least 0; frames are stretched to the rectangle.
    virtual HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) = 0;
    virtual HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) = 0;

protected:
    ~IVideoWindow() = default;
};

struct IBasicVideo {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // The frame of the current position, at the picture's own size, as a packed DIB: a
    // BITMAPINFOHEADER (32 bits, BI_RGB, bottom-up) followed by the pixels. With a null
    // 'dib', *bufferSize receives the bytes needed; a smaller *bufferSize answers
    // E_OUTOFMEMORY. It waits for the frame to be decoded; E_UNEXPECTED when the file
    // has no picture to give.
    virtual HRESULT GetCurrentImage(LONG* bufferSize, LONG* dib) = 0;

protected:
    ~IBasicVideo() = default;
};

// An empty filter graph, asked for by one of its interfaces.
HRESULT FilterGraphCreate(REFIID iid, void** object);

// For tests on the headless clock: returns S_OK once the decode thread has nothing left
// to do for now (the frame of the position drawn, the sound written as far as the
// buffer holds, the completion queued when due), or S_FALSE after 'timeoutMs'.
HRESULT FilterGraphSettle(IGraphBuilder* graph, DWORD timeoutMs);
