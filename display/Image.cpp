#include "display/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "img/AnyDecoder.h"
#include "img/Bmp.h"
#include "img/Jpeg.h"
#include "img/PixelAccess.h"
#include "img/Png.h"
#include "img/Stream.h"
#include "platform/mfc/Exception.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CImage, CMedium)

namespace {

// Whether a file search finds anything for the path.
bool FileMatches(const CString& path)
{
    if (path.IsEmpty())
        return false;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

CString ExtensionOf(const CString& path)
{
    int dot = path.ReverseFind('.');
    int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    if (dot < 0 || dot < slash)
        return CString();
    return path.Mid(dot);
}

void Decode(ImgBitmap* sheet, const CString& path)
{
    FileInputStream stream(path);
    CString extension = ExtensionOf(path);
    if (extension == ".bmp") {
        BmpDecoder().Read(sheet, &stream, nullptr);
    } else if (extension == ".png") {
        PngDecoder().Read(sheet, &stream, nullptr);
    } else if (extension == ".jpg") {
        JpegDecoder().Read(sheet, &stream, nullptr);
    } else {
        // Any other name (".PNG", ".jpeg", ".gif"...) is read by its content.
        AnyDecoder().Read(sheet, &stream, nullptr, AnyDecoder::GetFormatFromName(path));
    }
}

}  // namespace

CImage::CImage() : CMedium("")
{
    Init();
}

CImage::CImage(CString file, int x, int y, int drawMode, bool saveBackground, int frames, int framesPerRow,
               int scaleMode)
    : CMedium("")
{
    Init();
    Load(file, x, y, drawMode, saveBackground, frames, framesPerRow, scaleMode);
}

CImage::CImage(ImgBitmap* bitmap, int x, int y, int drawMode, bool saveBackground, int frames, int framesPerRow,
               int scaleMode)
    : CMedium("")
{
    Init();
    m_designPosition = m_screenPosition = CPoint(x, y);
    m_scaleMode = scaleMode;
    if (scaleMode == 1)
        ScalePoint(&m_screenPosition);
    m_drawMode = drawMode;
    m_saveBackground = saveBackground;
    m_frameCount = frames;
    m_framesPerRow = framesPerRow;
    m_sheet = bitmap;
    if (!bitmap)
        return;
    try {
        m_loaded = SetUpSheet();
    } catch (const Img::Exception&) {
        m_loaded = false;
    }
    if (!m_loaded)
        FreeBitmaps();
}

CImage::~CImage()
{
    Close();
}

void CImage::Init()
{
    m_drawMode = 0;
    m_saveBackground = false;
    m_scaleMode = 1;
    m_backgroundOwner = this;
    m_savedBackground = nullptr;
    m_sheet = nullptr;
    m_scaled = nullptr;
    m_framesPerRow = 0;
    m_frameCount = 0;
    m_depth = 0;
    m_designPosition = CPoint(0, 0);
    m_screenPosition = CPoint(0, 0);
    m_screenFrameSize = CSize(0, 0);
    m_designFrameSize = CSize(0, 0);
    m_sheetFrameSize = CSize(0, 0);
    m_loaded = false;
    m_scaleQuality = 1;
    m_moveWork = nullptr;
    m_moveBackground = nullptr;
    m_movedArea.SetRectEmpty();
    m_moveClip.SetRectEmpty();
}

void CImage::FreeBitmaps()
{
    delete m_savedBackground;
    delete m_sheet;
    delete m_scaled;
    m_savedBackground = m_sheet = m_scaled = nullptr;
}

void CImage::Close()
{
    // Any picture may be the image cursor; it must not draw one that is gone.
    CCursor::ForgetImage(this);
    FreeBitmaps();
    delete m_moveWork;
    delete m_moveBackground;
    m_moveWork = m_moveBackground = nullptr;
    Init();
}

bool CImage::Load(CString file, int x, int y, int drawMode, bool saveBackground, int frames, int framesPerRow,
                  int scaleMode)
{
    m_designPosition = m_screenPosition = CPoint(x, y);
    if (scaleMode == 1)
        ScalePoint(&m_screenPosition);
    m_drawMode = drawMode;
    m_saveBackground = saveBackground;
    return Open(file, frames, framesPerRow, scaleMode);
}

bool CImage::Open(CString file, int frames, int framesPerRow, int scaleMode)
{
    // Opening again replaces the picture.
    FreeBitmaps();
    m_loaded = false;
    m_gridTooFine = false;
    m_name = file;
    m_path = FindMediaFile(file);
    if (!FileMatches(m_path)) {
        m_path = FindMediaFile(file + ".bmp");
        if (!FileMatches(m_path)) {
            m_path = FindMediaFile(file + ".png");
            if (!FileMatches(m_path))
                m_path = FindMediaFile(file + ".jpg");
        }
    }
    m_frameCount = frames;
    m_framesPerRow = framesPerRow;
    m_scaleMode = scaleMode;
    try {
        m_sheet = new ImgBitmap(TRUE);
        Decode(m_sheet, m_path);
        if (m_sheet->GetBitsPerPixel() < 32 && m_drawMode == 2)
            m_drawMode = 0;
        m_loaded = SetUpSheet();
    } catch (const Img::Exception&) {
        m_loaded = false;
    } catch (CFileException* e) {
        e->Delete();
        m_loaded = false;
    }
    if (!m_loaded)
        FreeBitmaps();
    return m_loaded;
}

bool CImage::SetUpSheet()
{
    m_depth = m_sheet->GetBitsPerPixel();
    const int width = m_sheet->GetWidth(), height = m_sheet->GetHeight();
    if (m_frameCount > 1) {
        // A sheet described with no columns is read as one column.
        const int perRow = std::max(m_framesPerRow, 1);
        const int rows = int(std::ceil(double(m_frameCount) / double(perRow)));
        m_designFrameSize = CSize(width / perRow, height / rows);
    } else {
        m_designFrameSize = CSize(width, height);
    }
    // A grid finer than the picture has no pixels to show.
    if (m_designFrameSize.cx < 1 || m_designFrameSize.cy < 1) {
        m_gridTooFine = true;
        return false;
    }
    m_screenFrameSize = m_designFrameSize;
    m_sheetFrameSize = m_designFrameSize;
    if (m_scaleMode == 1 && IsScaling()) {
        ScaleSize(&m_screenFrameSize);
        m_screenFrameSize.cx = std::max<LONG>(m_screenFrameSize.cx, 1);
        m_screenFrameSize.cy = std::max<LONG>(m_screenFrameSize.cy, 1);
        RebuildScaled();
    }
    return true;
}

void CImage::RebuildScaled()
{
    delete m_scaled;
    m_scaled = nullptr;
    m_scaled = new ImgBitmap(m_screenFrameSize.cx, m_screenFrameSize.cy, m_depth, TRUE);
}

void CImage::SetPosition(int x, int y, bool screen, bool forgetBackground)
{
    if (screen) {
        m_screenPosition = CPoint(x, y);
        m_designPosition = m_screenPosition;
        UnscalePoint(&m_designPosition);
    } else {
        m_designPosition = CPoint(x, y);
        m_screenPosition = m_designPosition;
        ScalePoint(&m_screenPosition);
    }
    if (forgetBackground)
        ForgetBackground();
}

void CImage::SetScreenPosition(int x, int y)
{
    m_screenPosition = CPoint(x, y);
}

void CImage::SetRawPosition(int x, int y)
{
    m_designPosition = m_screenPosition = CPoint(x, y);
}

void CImage::ForgetBackground()
{
    delete m_savedBackground;
    m_savedBackground = nullptr;
}

void CImage::Resize(int width, int height)
{
    if (!m_loaded)
        return;
    m_screenFrameSize = CSize(std::max(width, 1), std::max(height, 1));
    try {
        RebuildScaled();
    } catch (const Img::Exception&) {
    }
}

void CImage::SetZoom(double factor)
{
    if (!m_loaded)
        return;
    m_screenFrameSize = CSize(std::max(RoundToInt(m_designFrameSize.cx * factor), 1),
                              std::max(RoundToInt(m_designFrameSize.cy * factor), 1));
    m_screenPosition = CPoint(RoundToInt(m_designPosition.x * factor), RoundToInt(m_designPosition.y * factor));
    try {
        RebuildScaled();
    } catch (const Img::Exception&) {
    }
}

void CImage::SetZoomPercent(int percent)
{
    SetZoom(percent / 100.0);
}

void CImage::FitToRect(CRect rect)
{
    if (!m_loaded)
        return;
    const float w = float(m_designFrameSize.cx), h = float(m_designFrameSize.cy);
    const float W = float(rect.Width()), H = float(rect.Height());
    float factor = 0.0f;
    if (W > 0 && H > 0)
        factor = (w / h <= W / H) ? H / h : W / w;
    m_screenFrameSize = CSize(std::max(RoundToInt(w * factor), 1), std::max(RoundToInt(h * factor), 1));
    try {
        RebuildScaled();
    } catch (const Img::Exception&) {
    }
    SetPosition(rect.left + (rect.Width() - m_screenFrameSize.cx) / 2,
                rect.top + (rect.Height() - m_screenFrameSize.cy) / 2, TRUE, TRUE);
}

ImgBitmap* CImage::GetImg(int frame, RECT* sourceRect)
{
    if (!m_loaded)
        return nullptr;
    // Frame numbers come from content: keep them on the sheet.
    const int count = std::max(m_frameCount, 1);
    frame = std::clamp(frame, 0, count - 1);
    const int perRow = std::max(m_framesPerRow, 1);
    const int row = frame / perRow, column = frame % perRow;
    CRect cell(column * m_sheetFrameSize.cx, row * m_sheetFrameSize.cy, (column + 1) * m_sheetFrameSize.cx,
               (row + 1) * m_sheetFrameSize.cy);
    if (m_sheet && (m_screenFrameSize == m_sheetFrameSize || !m_scaled)) {
        if (sourceRect)
            *sourceRect = cell;
        return m_sheet;
    }
    if (!m_scaled)
        return nullptr;
    if (m_sheet) {
        CRect whole(0, 0, m_scaled->GetWidth(), m_scaled->GetHeight());
        m_scaled->Scale(&whole, m_sheet, &cell, m_scaleQuality);
    }
    if (sourceRect)
        *sourceRect = CRect(0, 0, m_scaled->GetWidth(), m_scaled->GetHeight());
    return m_scaled;
}

ImgBitmap* CImage::GetBitmap()
{
    return GetImg(0, nullptr);
}

bool CImage::UseScreenSizedSheet()
{
    if (!m_loaded || !m_sheet)
        return false;
    if (m_screenFrameSize == m_sheetFrameSize) {
        delete m_scaled;
        m_scaled = nullptr;
        return true;
    }
    const int count = std::max(m_frameCount, 1);
    const int perRow = std::max(m_framesPerRow, 1);
    const int columns = count > 1 ? perRow : 1;
    const int rows = count > 1 ? int(std::ceil(double(count) / double(perRow))) : 1;
    ImgBitmap* copy = nullptr;
    try {
        copy = new ImgBitmap(m_screenFrameSize.cx * columns, m_screenFrameSize.cy * rows, m_depth, TRUE);
        copy->SetTransparentColor(m_sheet->GetTransparentColor());
        // Frame by frame, so that every cell lands on its own screen-sized cell.
        for (int frame = 0; frame < columns * rows; ++frame) {
            const int row = frame / columns, column = frame % columns;
            CRect from(column * m_sheetFrameSize.cx, row * m_sheetFrameSize.cy, (column + 1) * m_sheetFrameSize.cx,
                       (row + 1) * m_sheetFrameSize.cy);
            CRect to(column * m_screenFrameSize.cx, row * m_screenFrameSize.cy, (column + 1) * m_screenFrameSize.cx,
                     (row + 1) * m_screenFrameSize.cy);
            copy->Scale(&to, m_sheet, &from, m_scaleQuality);
        }
    } catch (const Img::Exception&) {
        delete copy;
        return false;
    }
    delete m_sheet;
    m_sheet = copy;
    delete m_scaled;
    m_scaled = nullptr;
    m_sheetFrameSize = m_screenFrameSize;
    return true;
}

DWORD CImage::TransparentValueAt(ImgBitmap* bitmap, int x, int y)
{
    ImgPixelAccessor* pixel = bitmap->CreatePixelAccessor();
    pixel->MoveTo(x, y);
    DWORD value;
    switch (bitmap->GetBitsPerPixel()) {
    case 4:
    case 8:
        value = pixel->GetValue();  // the index
        break;
    case 24: {
        // The library compares the value's bytes 0, 1, 2 with blue, green, red.
        COLORREF c = pixel->GetColor();
        value = RGB(GetBValue(c), GetGValue(c), GetRValue(c));
        break;
    }
    default:
        value = pixel->GetColor();
        break;
    }
    delete pixel;
    return value;
}

bool CImage::IsLeftOut(ImgBitmap* bitmap, int x, int y)
{
    const DWORD t = bitmap->GetTransparentColor();
    if (t == 0xFFFFFFFF)
        return false;
    const BYTE* row = bitmap->GetBody()->Row(y);
    switch (bitmap->GetBitsPerPixel()) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return DWORD((x % 2 ? row[x / 2] : row[x / 2] >> 4) & 15) == (t & 15);
    case 8:
        return row[x] == (t & 255);
    case 16: {
        WORD v = WORD(row[2 * x] | row[2 * x + 1] << 8) & 0x7FFF;
        WORD k = WORD(((t & 0xFF) >> 3) << 10 | ((t >> 8 & 0xFF) >> 3) << 5 | (t >> 16 & 0xFF) >> 3);
        return v == k;
    }
    case 24:
        return row[3 * x] == BYTE(t) && row[3 * x + 1] == BYTE(t >> 8) && row[3 * x + 2] == BYTE(t >> 16);
    default:
        return false;
    }
}

void CImage::Draw(int x, int y, int frame)
{
    if (!m_loaded)
        return;
    if (x != -1 && y != -1) {
        m_designPosition = m_screenPosition = CPoint(x, y);
        ScalePoint(&m_screenPosition);
    }
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return;
    try {
        RECT source;
        ImgBitmap* bitmap = GetImg(frame, &source);
        if (!bitmap)
            return;
        // Only a draw drops the sheet: a lookup before a zoom or a fit must leave something
        // to scale from.
        if (bitmap == m_scaled && m_sheet && ((m_frameCount <= 1 && m_scaleMode == 1) || m_scaleMode == 2)) {
            delete m_sheet;
            m_sheet = nullptr;
        }
        const int width = source.right - source.left, height = source.bottom - source.top;
        CRect dest(m_screenPosition, CSize(width, height));
        if (m_saveBackground) {
            ForgetBackground();
            if (!m_backgroundOwner->m_savedBackground) {
                // Kept at full colour, whatever the picture's depth: an indexed copy of
                // the screen would put back other colours than it took.
                m_backgroundOwner->m_savedBackground = new ImgBitmap(TRUE);
                GrabScreenArea(m_backgroundOwner->m_savedBackground, m_screenPosition.x, m_screenPosition.y,
                               m_screenFrameSize.cx, m_screenFrameSize.cy, m_depth < 24 ? 32 : m_depth);
            }
        }
        CSurfaceDC dc(target);
        HDC hdc = dc;
        if (m_drawMode == 0) {
            bitmap->DrawPart(hdc, &dest, source.left, source.top, SRCCOPY);
        } else {
            std::unique_ptr<ImgBitmap> work;
            if (m_backgroundOwner->m_savedBackground) {
                work.reset(new ImgBitmap(*m_backgroundOwner->m_savedBackground));
            } else {
                work.reset(new ImgBitmap(m_screenFrameSize.cx, m_screenFrameSize.cy, 32, TRUE));
                BitBlt(work->GetMemoryDC()->m_hDC, 0, 0, m_screenFrameSize.cx, m_screenFrameSize.cy, hdc,
                       m_screenPosition.x, m_screenPosition.y, SRCCOPY);
            }
            if (m_drawMode == 1)
                bitmap->SetTransparentColor(TransparentValueAt(bitmap, 0, 0));
            else
                bitmap->SetTransparentColor(0);
            POINT origin = {0, 0};
            work->Blit(&origin, bitmap, &source);
            work->Draw(hdc, m_screenPosition.x, m_screenPosition.y, SRCCOPY);
        }
    } catch (const CDirectXError&) {
        // The draw is incomplete; the next redraw makes up for it.
    } catch (const Img::Exception&) {
    }
}

void CImage::RestoreBackground()
{
    ImgBitmap* saved = m_backgroundOwner->m_savedBackground;
    CDirectDrawSurface* target = GetTargetSurface();
    if (!m_loaded || !saved || !target)
        return;
    try {
        CSurfaceDC dc(target);
        saved->Draw(dc, m_screenPosition.x, m_screenPosition.y, SRCCOPY);
    } catch (const CDirectXError&) {
    }
}
