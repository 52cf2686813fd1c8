#include "platform/dialogs/ImageList.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/CursorData.h"

struct _IMAGELIST {
    int width = 0;
    int height = 0;
    UINT flags = 0;
    std::vector<std::vector<BYTE>> pictures;  // width * height BGRA each
    unsigned version = 1;
};

namespace {

std::mutex& ListMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::set<HIMAGELIST>& Lists()
{
    static auto* lists = new std::set<HIMAGELIST>;
    return *lists;
}

bool Live(HIMAGELIST list)
{
    return list && Lists().count(list) != 0;
}

// The bitmap's pixels in 32 bits, top row first.
bool ReadBitmap(HBITMAP bitmap, std::vector<DWORD>& pixels, int& width, int& height)
{
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    width = info.bmWidth;
    height = info.bmHeight;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = -height;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    pixels.assign(size_t(width) * size_t(height), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &header, DIB_RGB_COLORS);
    DeleteDC(dc);
    return lines == height;
}

// Cuts the strip into pictures; 'shows' says which pixels are kept.
template <class Shows>
int AddStrip(HIMAGELIST list, const std::vector<DWORD>& pixels, int width, int height, Shows shows)
{
    const int count = std::max(1, width / list->width);
    const int first = int(list->pictures.size());
    for (int n = 0; n < count; ++n) {
        std::vector<BYTE> picture(size_t(list->width) * size_t(list->height) * 4, 0);
        for (int y = 0; y < list->height && y < height; ++y)
            for (int x = 0; x < list->width; ++x) {
                const int sx = n * list->width + x;
                if (sx >= width)
                    break;
                const size_t at = size_t(y) * size_t(width) + size_t(sx);
                const DWORD value = pixels[at];
                BYTE* p = &picture[(size_t(y) * size_t(list->width) + size_t(x)) * 4];
                p[0] = BYTE(value & 0xFF);
                p[1] = BYTE((value >> 8) & 0xFF);
                p[2] = BYTE((value >> 16) & 0xFF);
                p[3] = shows(at, value) ? 255 : 0;
            }
        list->pictures.push_back(std::move(picture));
    }
    list->version++;
    return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int)
{
    if (width < 1 || height < 1)
        return nullptr;
    auto* list = new _IMAGELIST;
    list->width = width;
    list->height = height;
    list->flags = flags;
    std::lock_guard<std::mutex> lock(ListMutex());
    Lists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    std::lock_guard<std::mutex> lock(ListMutex());
    if (!Live(list))
        return FALSE;
    Lists().erase(list);
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    std::lock_guard<std::mutex> lock(ListMutex());
    return Live(list) ? int(list->pictures.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height)
{
    std::lock_guard<std::mutex> lock(ListMutex());
    if (!Live(list) || !width || !height)
        return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    std::vector<DWORD> pixels, maskPixels;
    int width = 0, height = 0, maskWidth = 0, maskHeight = 0;
    if (!ReadBitmap(image, pixels, width, height))
        return -1;
    const bool masked = mask && ReadBitmap(mask, maskPixels, maskWidth, maskHeight);
    std::lock_guard<std::mutex> lock(ListMutex());
    if (!Live(list))
        return -1;
    return AddStrip(list, pixels, width, height, [&](size_t at, DWORD) {
        if (!masked)
            return true;
        const int x = int(at % size_t(width)), y = int(at / size_t(width));
        if (x >= maskWidth || y >= maskHeight)
            return true;
        return (maskPixels[size_t(y) * size_t(maskWidth) + size_t(x)] & 0x00FFFFFFu) == 0;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    if (!ReadBitmap(image, pixels, width, height))
        return -1;
    // COLORREF is red in the low byte; the pixels are blue in the low byte.
    const DWORD key = (DWORD(GetRValue(maskColor)) << 16) | (DWORD(GetGValue(maskColor)) << 8) | GetBValue(maskColor);
    std::lock_guard<std::mutex> lock(ListMutex());
    if (!Live(list))
        return -1;
    const bool useMask = (list->flags & ILC_MASK) && maskColor != CLR_NONE;
    return AddStrip(list, pixels, width, height,
                    [&](size_t, DWORD value) { return !useMask || (value & 0x00FFFFFFu) != key; });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    auto data = ui::GetCursorData(icon);
    if (!data || data->frames.empty())
        return -1;
    std::lock_guard<std::mutex> lock(ListMutex());
    if (!Live(list) || index < -1 || index >= int(list->pictures.size()))
        return -1;
    // The icon's picture nearest the list's size, scaled to it.
    const ui::CursorPicture* best = &data->frames.front();
    for (const auto& frame : data->frames)
        if (std::abs(frame.width - list->width) < std::abs(best->width - list->width))
            best = &frame;
    std::vector<BYTE> picture(size_t(list->width) * size_t(list->height) * 4, 0);
    for (int y = 0; y < list->height; ++y)
        for (int x = 0; x < list->width; ++x) {
            const int sx = x * best->width / list->width, sy = y * best->height / list->height;
            std::copy_n(&best->pixels[(size_t(sy) * size_t(best->width) + size_t(sx)) * 4], 4,
                        &picture[(size_t(y) * size_t(list->width) + size_t(x)) * 4]);
        }
    list->version++;
    if (index == -1) {
        list->pictures.push_back(std::move(picture));
        return int(list->pictures.size()) - 1;
    }
    list->pictures[size_t(index)] = std::move(picture);
    return index;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style)
{
    std::vector<BYTE> picture;
    int width = 0, height = 0;
    if (!dialogs::ImageListPicture(list, index, picture, width, height))
        return FALSE;
    GdiDeviceContext* dc = GdiDeviceContext::FromHandle(hdc);
    GdiPixels pixels;
    if (!dc || !dc->GetPixels(&pixels))
        return FALSE;
    for (const RECT& clip : dc->DrawableRects(pixels))
        for (int sy = 0; sy < height; ++sy) {
            const int py = y + sy;
            if (py < clip.top || py >= clip.bottom)
                continue;
            for (int sx = 0; sx < width; ++sx) {
                const int px = x + sx;
                if (px < clip.left || px >= clip.right)
                    continue;
                const BYTE* p = &picture[(size_t(sy) * size_t(width) + size_t(sx)) * 4];
                if ((style & ILD_TRANSPARENT || style == ILD_NORMAL) && p[3] == 0)
                    continue;
                GdiWriteValue(pixels, px, py, GdiNearestValue(pixels, RGB(p[2], p[1], p[0])));
            }
        }
    return TRUE;
}

bool dialogs::ImageListPicture(HIMAGELIST list, int index, std::vector<BYTE>& bgra, int& width, int& height)
{
    std::lock_guard<std::mutex> lock(ListMutex());
    if (!Live(list) || index < 0 || index >= int(list->pictures.size()))
        return false;
    bgra = list->pictures[size_t(index)];
    width = list->width;
    height = list->height;
    return true;
}

unsigned dialogs::ImageListVersion(HIMAGELIST list)
{
    std::lock_guard<std::mutex> lock(ListMutex());
    return Live(list) ? list->version : 0;
}

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow)
{
    DeleteImageList();
    m_hImageList = ImageList_Create(width, height, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColor)
{
    return bitmap ? ImageList_AddMasked(m_hImageList, HBITMAP(*bitmap), maskColor) : -1;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return bitmap ? ImageList_Add(m_hImageList, HBITMAP(*bitmap), mask ? HBITMAP(*mask) : nullptr) : -1;
}
