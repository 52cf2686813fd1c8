#include "media/Video.h"

#include <string>
#include <vector>

#include "app/services/Helpers.h"
#include "display/DirectDraw.h"
#include "display/DirectXError.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"

IMPLEMENT_DYNAMIC(CVideo, CMedium)

namespace {

const char kUnit[] = "Video";
const int kDefaultWidth = 352;
const int kDefaultHeight = 288;
const int kTransitionEffect = 30;
const int kTransitionStep = 15;
const LONGLONG kSeekStepFrames = 12;

template <class Interface>
void ReleaseAndClear(Interface*& pointer)
{
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

LONGLONG FramesOf(float seconds)
{
    return LONGLONG(double(seconds) * 25.0);
}

}  // namespace

CVideo::CVideo(CString name, int x, int y, int width, int height, HWND owner) : CMedium(name)
{
    Init(x, y, width, height, owner);
}

CVideo::CVideo(CString name, int x, int y, HWND owner) : CMedium(name)
{
    Init(x, y, kDefaultWidth, kDefaultHeight, owner);
}

CVideo::~CVideo()
{
    Close();
}

void CVideo::Init(int x, int y, int width, int height, HWND owner)
{
    m_path = FindMediaFile(m_name);
    if (!IsFile(m_path)) {
        m_path = FindMediaFile(m_name + ".mpg");
        if (!IsFile(m_path))
            m_path = FindMediaFile(m_name + ".avi");
    }
    ScaleXY(&x, &y);
    ScaleXY(&width, &height);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_owner = owner;
    m_pGraphBuilder = nullptr;
    m_pMediaControl = nullptr;
    m_pMediaSeeking = nullptr;
    m_pMediaEvent = nullptr;
    m_pVideoWindow = nullptr;
    m_state = 0;
    m_drawFirstFrame = false;
    m_clearOnClose = false;
}

RECT CVideo::Rect() const
{
    return RECT{m_x, m_y, m_x + m_width, m_y + m_height};
}

BOOL CVideo::Play(int x, int y, int width, int height)
{
    if (m_state == 2)
        return TRUE;
    if (x != -1 && y != -1) {
        ScaleXY(&x, &y);
        m_x = x;
        m_y = y;
    }
    if (width != -1 && height != -1) {
        ScaleXY(&width, &height);
        m_width = width;
        m_height = height;
    }
    if (m_state == 0) {
        // A graph left by a start that failed is not reused: it holds no file.
        ReleaseInterfaces();
        try {
            HRESULT hr = FilterGraphCreate(IID_IGraphBuilder, reinterpret_cast<void**>(&m_pGraphBuilder));
            if (FAILED(hr))
                throw CDirectXError(hr, kUnit, __LINE__);
            hr = m_pGraphBuilder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_pMediaControl));
            if (FAILED(hr))
                throw CDirectXError(hr, kUnit, __LINE__);
            hr = m_pGraphBuilder->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&m_pMediaSeeking));
            if (FAILED(hr))
                throw CDirectXError(hr, kUnit, __LINE__);
            hr = m_pGraphBuilder->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&m_pMediaEvent));
            if (FAILED(hr))
                throw CDirectXError(hr, kUnit, __LINE__);
            hr = m_pGraphBuilder->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&m_pVideoWindow));
            if (FAILED(hr))
                throw CDirectXError(hr, kUnit, __LINE__);
        } catch (const CDirectXError&) {
            return FALSE;
        }

        // A path longer than the graph takes is refused there rather than cut short,
        // which could name another file.
        const std::u32string characters = Cp1252ToUnicode(std::string(LPCSTR(m_path)));
        const std::wstring path(characters.begin(), characters.end());
        if (FAILED(m_pGraphBuilder->RenderFile(path.c_str(), nullptr)))
            return FALSE;

        GUID format = TIME_FORMAT_FRAME;
        if (m_pMediaSeeking->IsFormatSupported(&format) != S_OK)
            m_pMediaSeeking->QueryPreferredFormat(&format);
        m_pMediaSeeking->SetTimeFormat(&format);

        m_pVideoWindow->put_Owner(reinterpret_cast<OAHWND>(m_owner));
        m_pVideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_pVideoWindow->SetWindowPosition(m_x, m_y, m_width, m_height);
        m_pVideoWindow->put_AutoShow(OATRUE);

        if (m_drawFirstFrame)
            DrawCurrentFrame();
    }
    m_pMediaControl->Run();
    m_state = 2;
    return TRUE;
}

void CVideo::DrawCurrentFrame()
{
    IBasicVideo* basicVideo = nullptr;
    if (!m_pGraphBuilder ||
        FAILED(m_pGraphBuilder->QueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(&basicVideo))))
        return;
    LONG size = 0;
    std::vector<LONG> image;
    if (SUCCEEDED(basicVideo->GetCurrentImage(&size, nullptr)) && size > LONG(sizeof(BITMAPINFOHEADER))) {
        image.resize((size_t(size) + sizeof(LONG) - 1) / sizeof(LONG));
        if (FAILED(basicVideo->GetCurrentImage(&size, image.data())))
            image.clear();
    }
    basicVideo->Release();
    if (image.empty())
        return;

    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(image.data());
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The pixels follow the header, its colour masks and its colour table, as the header
    // describes them.
    size_t offset = header.biSize;
    if (header.biCompression == BI_BITFIELDS)
        offset += 3 * sizeof(DWORD);
    const DWORD colours = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
    offset += size_t(colours) * sizeof(RGBQUAD);
    const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const size_t stride = (size_t(header.biBitCount) * size_t(header.biWidth) + 31) / 32 * 4;
    if (header.biWidth <= 0 || offset + stride * size_t(rows) > size_t(size))
        return;
    const BYTE* bits = reinterpret_cast<const BYTE*>(image.data()) + offset;

    CDirectDrawSurface* backBuffer = GetBackBuffer();
    if (!backBuffer)
        return;
    try {
        CSurfaceDC dc(backBuffer);
        StretchDIBits(dc, m_x, m_y, m_width, m_height, 0, 0, header.biWidth, rows, bits, info, DIB_RGB_COLORS,
                      SRCCOPY);
    } catch (const CDirectXError&) {
        return;
    }
    const RECT rect = Rect();
    CDirectDraw::TransitionRect(kTransitionEffect, kTransitionStep, &rect);
}

int CVideo::UpdateState()
{
    if (m_state != 2 || !m_pMediaEvent)
        return m_state;
    LONG code;
    LONG_PTR param1, param2;
    while (m_pMediaEvent->GetEvent(&code, &param1, &param2, 0) == S_OK) {
        m_pMediaEvent->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE) {
            // It stands on its last frame.
            Pause();
            break;
        }
    }
    return m_state;
}

BOOL CVideo::IsPlaying()
{
    return UpdateState() == 2;
}

void CVideo::Pause()
{
    // A paused video is one whose graph holds a file: without one there is nothing to
    // pause, and Play must build the graph again.
    if (m_state == 0 || !m_pMediaControl)
        return;
    m_pMediaControl->Pause();
    m_state = 1;
}

void CVideo::Close()
{
    if (!m_pGraphBuilder) {
        m_state = 0;
        return;
    }
    Pause();
    if (m_pMediaControl) {
        m_pMediaControl->StopWhenReady();
        m_pMediaControl->Stop();
        OAFilterState state;
        m_pMediaControl->GetState(LONG(INFINITE), &state);
    }
    if (m_pVideoWindow)
        m_pVideoWindow->put_Owner(0);
    ReleaseAndClear(m_pVideoWindow);
    ReleaseAndClear(m_pMediaEvent);
    ReleaseAndClear(m_pMediaSeeking);
    ReleaseAndClear(m_pMediaControl);
    if (m_clearOnClose)
        ClearRect();
    ReleaseAndClear(m_pGraphBuilder);
    m_state = 0;
}

void CVideo::ReleaseInterfaces()
{
    ReleaseAndClear(m_pVideoWindow);
    ReleaseAndClear(m_pMediaEvent);
    ReleaseAndClear(m_pMediaSeeking);
    ReleaseAndClear(m_pMediaControl);
    ReleaseAndClear(m_pGraphBuilder);
}

void CVideo::ClearRect()
{
    CDirectDrawSurface* backBuffer = GetBackBuffer();
    if (!backBuffer)
        return;
    RECT rect = Rect();
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0;
    try {
        backBuffer->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    } catch (const CDirectXError&) {
        return;
    }
    CDirectDraw::TransitionRect(kTransitionEffect, kTransitionStep, &rect);
}

void CVideo::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    *current = 0;
    *stop = 0;
    if (!m_pMediaSeeking || FAILED(m_pMediaSeeking->GetPositions(current, stop))) {
        *current = 0;
        *stop = 0;
    }
}

int CVideo::GetCurrentFrame()
{
    LONGLONG current, stop;
    GetPositions(&current, &stop);
    return int(current);
}

int CVideo::GetStopFrame()
{
    LONGLONG current, stop;
    GetPositions(&current, &stop);
    return int(stop);
}

double CVideo::GetCurrentTime()
{
    return GetCurrentFrame() / 25.0;
}

double CVideo::GetStopTime()
{
    return GetStopFrame() / 25.0;
}

BOOL CVideo::PlayToEnd(int x, int y, int width, int height)
{
    if (!Play(x, y, width, height))
        return FALSE;
    LONG code = 0;
    return m_pMediaEvent->WaitForCompletion(LONG(INFINITE), &code) == E_ABORT ? FALSE : TRUE;
}

void CVideo::MoveTo(LONGLONG position)
{
    if (FAILED(m_pMediaSeeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame,
                                             nullptr, AM_SEEKING_NoPositioning)))
        return;
    OAFilterState state;
    m_pMediaControl->GetState(LONG(INFINITE), &state);
}

void CVideo::SetPosition(float seconds)
{
    if (!m_pMediaSeeking || !m_pMediaControl)
        return;
    MoveTo(FramesOf(seconds));
}

void CVideo::Seek(float seconds)
{
    if (!m_pMediaSeeking || !m_pMediaControl)
        return;
    const LONGLONG target = FramesOf(seconds);
    LONGLONG current, stop;
    GetPositions(&current, &stop);
    while (current > target) {
        current = current - kSeekStepFrames > target ? current - kSeekStepFrames : target;
        MoveTo(current);
    }
}
