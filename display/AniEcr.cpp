#include "display/AniEcr.h"

#include <cstring>
#include <new>

#include "app/services/Trace.h"
#include "display/ZStream.h"
#include "img/LittleEndian.h"
#include "img/PixelAccess.h"
#include "img/Stream.h"

namespace {

const int kHeaderSize = 24;
const int kRecordSize = 20;

[[noreturn]] void ThrowGeneric()
{
    AfxThrowFileException(CFileException::generic);
}

void ReadExact(CFile* file, void* buffer, UINT count)
{
    if (file->Read(buffer, count) != count)
        ThrowGeneric();
}

long long BytesPerLine(int width, int depth)
{
    return ((long long)depth * width + 31) / 32 * 4;
}

long long BlockSize(const RECT& r, int depth)
{
    return BytesPerLine(r.right - r.left, depth) * (r.bottom - r.top);
}

bool IsNull(const RECT& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// A picture sized by the file: the image library's refusal (too large, no memory) is a
// damaged file to the callers, who catch file exceptions only.
std::unique_ptr<ImgBitmap> MakeBitmap(int width, int height, int depth, BOOL withDC)
{
    try {
        return std::make_unique<ImgBitmap>(width, height, depth, withDC);
    } catch (Img::Exception&) {
        ThrowGeneric();
    } catch (std::bad_alloc&) {
        ThrowGeneric();
    }
}

void CopyBitmap(ImgBitmap* to, const ImgBitmap& from)
{
    try {
        *to = from;
    } catch (Img::Exception&) {
        ThrowGeneric();
    } catch (std::bad_alloc&) {
        ThrowGeneric();
    }
}

// Copies a rectangle of one picture to a point of another of the same depth, pixel for
// pixel (palette indexes as they are, every byte of a 32-bit pixel). Both areas lie
// inside their pictures.
void CopyPixels(ImgBitmap* to, int toX, int toY, ImgBitmap* from, const RECT& r)
{
    ImgBody* out = to->GetBody();
    ImgBody* in = from->GetBody();
    int depth = in->GetBitsPerPixel();
    int width = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        const BYTE* src = in->Row(y);
        BYTE* dst = out->Row(toY + (y - r.top));
        if (depth >= 8) {
            int bytes = depth / 8;
            std::memcpy(dst + size_t(toX) * bytes, src + size_t(r.left) * bytes, size_t(width) * bytes);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            int s = (r.left + x) * depth;
            int d = (toX + x) * depth;
            int mask = (1 << depth) - 1;
            int value = (src[s / 8] >> (8 - depth - s % 8)) & mask;
            int shift = 8 - depth - d % 8;
            dst[d / 8] = BYTE((dst[d / 8] & ~(mask << shift)) | (value << shift));
        }
    }
}

// The rectangle of a picture as a new picture of its size and depth.
std::unique_ptr<ImgBitmap> CopyOut(ImgBitmap* from, const RECT& r)
{
    auto part = MakeBitmap(r.right - r.left, r.bottom - r.top, from->GetBitsPerPixel(), FALSE);
    CopyPixels(part.get(), 0, 0, from, r);
    return part;
}

// Sum of red, green and blue of every pixel of a row.
std::vector<int> RowSums(ImgBitmap* picture, int y)
{
    std::unique_ptr<ImgPixelAccessor> pixels(picture->CreatePixelAccessor());
    std::vector<int> sums(size_t(picture->GetWidth()));
    for (int x = 0; x < picture->GetWidth(); ++x) {
        pixels->MoveTo(x, y);
        COLORREF c = pixels->GetColor();
        sums[size_t(x)] = GetRValue(c) + GetGValue(c) + GetBValue(c);
    }
    return sums;
}

// Column sums of the three rows around y, the row itself standing for a missing one.
std::vector<int> BlockColumns(ImgBitmap* picture, int y)
{
    int height = picture->GetHeight();
    std::vector<int> above = RowSums(picture, y > 0 ? y - 1 : y);
    std::vector<int> at = RowSums(picture, y);
    std::vector<int> below = RowSums(picture, y + 1 < height ? y + 1 : y);
    for (size_t x = 0; x < at.size(); ++x)
        at[x] += above[x] + below[x];
    return at;
}

// The mean of the 3 x 3 block whose columns run from x - 2 to x (from the left) or
// from x to x + 2 (from the right); columns outside the picture count as 0.
int BlockMean(const std::vector<int>& columns, int x, bool fromLeft)
{
    int sum = 0;
    for (int i = 0; i < 3; ++i) {
        int c = fromLeft ? x - i : x + i;
        if (c >= 0 && c < int(columns.size()))
            sum += columns[size_t(c)];
    }
    return sum / 27;
}

int Difference(int a, int b)
{
    return a > b ? a - b : b - a;
}

// The area that changed from one picture to the next: rows by their stored bytes, then
// columns by pixel value, or, with a tolerance of 0 or more, by block means.
CRect ChangedRect(ImgBitmap* previous, ImgBitmap* next, int tolerance)
{
    ImgBody* a = previous->GetBody();
    size_t stride = size_t(a->GetBytesPerLine());
    int width = a->GetWidth();

    ImgPixelCursor rowA(previous);
    ImgPixelCursor rowB(next);
    int top = -1;
    for (BOOL inside = TRUE; inside; inside = rowA.NextRow() && rowB.NextRow())
        if (std::memcmp(rowA.GetRow(), rowB.GetRow(), stride) != 0) {
            top = rowA.m_y;
            break;
        }
    if (top < 0)
        return CRect();
    rowA.MoveToLastRow();
    rowB.MoveToLastRow();
    int bottom = top;
    for (BOOL inside = TRUE; inside; inside = rowA.PrevRow() && rowB.PrevRow())
        if (std::memcmp(rowA.GetRow(), rowB.GetRow(), stride) != 0) {
            bottom = rowA.m_y;
            break;
        }

    int left = width, right = -1, firstRow = -1, lastRow = -1;
    if (tolerance < 0) {
        std::unique_ptr<ImgPixelAccessor> pa(previous->CreatePixelAccessor());
        std::unique_ptr<ImgPixelAccessor> pb(next->CreatePixelAccessor());
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < width; ++x) {
                pa->MoveTo(x, y);
                pb->MoveTo(x, y);
                if (pa->GetValue() != pb->GetValue()) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    if (firstRow < 0)
                        firstRow = y;
                    lastRow = y;
                }
            }
    } else {
        for (int y = top; y <= bottom; ++y) {
            std::vector<int> ca = BlockColumns(previous, y);
            std::vector<int> cb = BlockColumns(next, y);
            int rowLeft = -1, rowRight = -1;
            for (int x = 0; x < width && rowLeft < 0; ++x)
                if (Difference(BlockMean(ca, x, true), BlockMean(cb, x, true)) > tolerance)
                    rowLeft = x;
            for (int x = width - 1; x >= 0 && rowRight < 0; --x)
                if (Difference(BlockMean(ca, x, false), BlockMean(cb, x, false)) > tolerance)
                    rowRight = x;
            if (rowLeft < 0 && rowRight < 0)
                continue;
            if (rowLeft < 0)
                rowLeft = rowRight;
            if (rowRight < 0)
                rowRight = rowLeft;
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
            if (firstRow < 0)
                firstRow = y;
            lastRow = y;
        }
    }
    // Rows that differ only in their padding hold no changed pixel.
    if (right < 0)
        return CRect();
    if (tolerance < 0)
        return CRect(left, top, right + 1, bottom + 1);
    return CRect(left, firstRow, right + 1, lastRow + 1);
}

void WriteBlock(CFile& file, ImgBitmap* part, int level)
{
    ImgBody* body = part->GetBody();
    DWORD size = DWORD(body->GetBytesPerLine()) * DWORD(body->GetHeight());
    if (level == 0) {
        file.Write(body->GetBits(), size);
        return;
    }
    MemoryInputStream in(body->GetBits(), LONG(size));
    FileOutputStream out(&file);
    ZStream zip;
    zip.Compress(&out, &in, size, level);
}

void WriteHeader(CFile& file, ImgBitmap* first, WORD delay, DWORD transparent, WORD count, int level)
{
    BYTE head[6 + kHeaderSize] = {'A', 'N', 'I', 'v', '1', '0'};
    BYTE* h = head + 6;
    PutDword(h + 0, kHeaderSize);
    PutDword(h + 4, DWORD(first->GetWidth()));
    PutDword(h + 8, DWORD(first->GetHeight()));
    h[12] = BYTE(first->GetBitsPerPixel());
    h[13] = level != 0 ? 1 : 0;
    PutWord(h + 14, 0);
    PutDword(h + 16, transparent);
    PutWord(h + 20, delay);
    PutWord(h + 22, count);
    file.Write(head, sizeof(head));
    int colors = first->GetColorCount();
    if (colors > 0) {
        const RGBQUAD* table = first->GetColorTable();
        std::vector<BYTE> bytes(size_t(colors) * 3);
        for (int i = 0; i < colors; ++i) {
            bytes[size_t(i) * 3] = table[i].rgbBlue;
            bytes[size_t(i) * 3 + 1] = table[i].rgbGreen;
            bytes[size_t(i) * 3 + 2] = table[i].rgbRed;
        }
        file.Write(bytes.data(), UINT(bytes.size()));
    }
}

void WriteRecords(CFile& file, const std::vector<AniFrame>& frames)
{
    std::vector<BYTE> bytes(frames.size() * kRecordSize);
    for (size_t i = 0; i < frames.size(); ++i) {
        BYTE* p = bytes.data() + i * kRecordSize;
        PutDword(p, DWORD(frames[i].rect.left));
        PutDword(p + 4, DWORD(frames[i].rect.top));
        PutDword(p + 8, DWORD(frames[i].rect.right));
        PutDword(p + 12, DWORD(frames[i].rect.bottom));
        PutDword(p + 16, frames[i].endOffset);
    }
    if (!bytes.empty())
        file.Write(bytes.data(), UINT(bytes.size()));
}

void WriteName(CFile& file, const char* name, size_t length)
{
    BYTE size[2];
    if (length > 0xFFFF)
        length = 0xFFFF;
    PutWord(size, WORD(length));
    file.Write(size, 2);
    if (length)
        file.Write(name, UINT(length));
}

DWORD RelativePosition(CFile& file, DWORD offset0)
{
    return file.GetPosition() - offset0;
}

}  // namespace

void DeleteBitmapRange(std::vector<ImgBitmap*>& bitmaps, size_t first, size_t count)
{
    for (size_t i = first; i < first + count && i < bitmaps.size(); ++i) {
        delete bitmaps[i];
        bitmaps[i] = nullptr;
    }
}

void DeleteAllBitmaps(std::vector<ImgBitmap*>& bitmaps)
{
    DeleteBitmapRange(bitmaps, 0, bitmaps.size());
    bitmaps.clear();
}

AniEcr::AniEcr(BYTE withDC, BYTE keepDecodedFrames) : m_keepDecodedFrames(keepDecodedFrames), m_withDC(withDC)
{
    Clear();
}

AniEcr::~AniEcr()
{
    DeleteAllBitmaps(m_cache);
}

void AniEcr::Clear()
{
    m_currentIndex = 0;
    m_delay = 1000;
    m_file.reset();
    DeleteAllBitmaps(m_cache);
    m_frames.clear();
    m_name.Empty();
    m_firstFrame = std::make_unique<ImgBitmap>(1, 1, 8, m_withDC);
    m_current = std::make_unique<ImgBitmap>(1, 1, 8, m_withDC);
    m_loaded = 0;
    m_compressed = 0;
}

void AniEcr::Load(CFile& file)
{
    try {
        LoadFrom(file);
    } catch (...) {
        Clear();
        throw;
    }
}

void AniEcr::LoadFrom(CFile& file)
{
    Clear();
    m_offset0 = file.GetPosition();
    m_file.reset(file.Duplicate());
    m_file->Seek(LONG(m_offset0), CFile::begin);
    DWORD length = m_file->GetLength();
    DWORD available = length > m_offset0 ? length - m_offset0 : 0;

    BYTE signature[6];
    ReadExact(m_file.get(), signature, 6);
    if (std::memcmp(signature, "ANIv", 4) != 0 || signature[4] < '1' || signature[4] > '9' || signature[5] < '0'
        || signature[5] > '9')
        ThrowGeneric();

    BYTE h[kHeaderSize];
    ReadExact(m_file.get(), h, kHeaderSize);
    DWORD headerSize = GetDword(h);
    int width = int(GetDword(h + 4));
    int height = int(GetDword(h + 8));
    int depth = h[12];
    BYTE compressed = h[13];
    DWORD transparent = GetDword(h + 16);
    WORD delay = GetWord(h + 20);
    WORD count = GetWord(h + 22);
    if (headerSize < DWORD(kHeaderSize) || width <= 0 || height <= 0
        || (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        || compressed > 1 || delay == 0 || count == 0)
        ThrowGeneric();
    // A header that claims to run past the end would also make the seek wrap.
    if (6 + (long long)headerSize > (long long)available)
        ThrowGeneric();
    m_delay = delay;
    m_compressed = compressed;

    m_firstFrame = MakeBitmap(width, height, depth, m_withDC);
    m_file->Seek(LONG(m_offset0 + 6 + headerSize), CFile::begin);

    int colors = m_firstFrame->GetColorCount();
    if (colors > 0) {
        std::vector<BYTE> bytes(size_t(colors) * 3);
        ReadExact(m_file.get(), bytes.data(), UINT(bytes.size()));
        std::vector<RGBQUAD> table(static_cast<size_t>(colors));
        for (int i = 0; i < colors; ++i) {
            table[size_t(i)].rgbBlue = bytes[size_t(i) * 3];
            table[size_t(i)].rgbGreen = bytes[size_t(i) * 3 + 1];
            table[size_t(i)].rgbRed = bytes[size_t(i) * 3 + 2];
            table[size_t(i)].rgbReserved = 0;
        }
        m_firstFrame->SetColorTable(table.data(), colors, 0);
    }
    m_firstFrame->SetTransparentColor(transparent);

    std::vector<BYTE> records(size_t(count) * kRecordSize);
    ReadExact(m_file.get(), records.data(), UINT(records.size()));
    m_frames.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const BYTE* p = records.data() + i * kRecordSize;
        m_frames[i].rect.left = LONG(GetDword(p));
        m_frames[i].rect.top = LONG(GetDword(p + 4));
        m_frames[i].rect.right = LONG(GetDword(p + 8));
        m_frames[i].rect.bottom = LONG(GetDword(p + 12));
        m_frames[i].endOffset = GetDword(p + 16);
    }
    DWORD blocksStart = RelativePosition(*m_file, m_offset0);
    ValidateFrames(width, height, depth, blocksStart, available);

    ReadBlock(m_firstFrame.get(), m_frames[0].endOffset - blocksStart);

    m_current = MakeBitmap(1, 1, 8, m_withDC);

    m_file->Seek(LONG(m_offset0 + m_frames[count - 1].endOffset), CFile::begin);
    BYTE nameLength[2];
    ReadExact(m_file.get(), nameLength, 2);
    WORD nameSize = GetWord(nameLength);
    if (nameSize) {
        std::vector<char> name(nameSize);
        ReadExact(m_file.get(), name.data(), nameSize);
        m_name = CString(name.data(), nameSize);
    }

    if (count > 1)
        m_cache.assign(size_t(count) - 1, nullptr);
    m_loaded = 1;
    Rewind();
}

// Every record is checked before any block is used, so that a damaged file is refused
// at once rather than writing outside the picture or reading a block of wrapped length
// later, when a frame is shown.
void AniEcr::ValidateFrames(int width, int height, int depth, DWORD blocksStart, DWORD available) const
{
    const RECT& first = m_frames[0].rect;
    if (first.left != 0 || first.top != 0 || first.right != width || first.bottom != height)
        ThrowGeneric();
    DWORD previousEnd = blocksStart;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        const RECT& r = m_frames[i].rect;
        bool empty = IsNull(r);
        if (!empty && (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > width
                       || r.bottom > height))
            ThrowGeneric();
        DWORD end = m_frames[i].endOffset;
        if (end < previousEnd || end > available)
            ThrowGeneric();
        DWORD block = end - previousEnd;
        if (empty ? block != 0 : block == 0)
            ThrowGeneric();
        if (!empty && !m_compressed && (long long)block != BlockSize(r, depth))
            ThrowGeneric();
        previousEnd = end;
    }
    // The name's length follows the last block.
    if ((long long)previousEnd + 2 > (long long)available)
        ThrowGeneric();
}

void AniEcr::ReadBlock(ImgBitmap* bitmap, DWORD length)
{
    ImgBody* body = bitmap->GetBody();
    DWORD size = DWORD(body->GetBytesPerLine()) * DWORD(body->GetHeight());
    if (!m_compressed) {
        if (length != size)
            ThrowGeneric();
        ReadExact(m_file.get(), body->GetBits(), size);
        return;
    }
    // One byte more than the picture: a block that inflates to more overflows the stream.
    MemoryOutputStream out(body->GetBits(), LONG(size + 1));
    FileInputStream in(m_file.get());
    ZStream zip;
    zip.Decompress(&out, &in, length);
    // A block that inflates to less leaves part of the picture undefined.
    if (DWORD(out.Tell()) != size)
        ThrowGeneric();
}

CRect AniEcr::GetRect() const
{
    return m_frames.empty() ? CRect() : CRect(m_frames[0].rect);
}

CRect AniEcr::GetFrameRect() const
{
    if (m_currentIndex < 0 || size_t(m_currentIndex) >= m_frames.size())
        return CRect();
    return CRect(m_frames[size_t(m_currentIndex)].rect);
}

void AniEcr::DropCachedFrame(int n)
{
    if (!m_keepDecodedFrames && n >= 1 && size_t(n) <= m_cache.size())
        DeleteBitmapRange(m_cache, size_t(n) - 1, 1);
}

void AniEcr::Rewind()
{
    DropCachedFrame(m_currentIndex);
    m_currentIndex = 0;
    CopyBitmap(m_current.get(), *m_firstFrame);
}

void AniEcr::NextFrame()
{
    int next = m_currentIndex + 1;
    if (next > 0 && next < GetFrameCount())
        GotoFrame(next);
    else
        Rewind();
}

void AniEcr::GotoFrame(int n)
{
    if (!m_loaded || n < 0 || n >= GetFrameCount())
        AfxThrowFileException(CFileException::fileNotFound);
    if (n == m_currentIndex)
        return;
    // Each frame changes only its rectangle of the one before: reaching n means
    // drawing every change from the current frame (or from frame 0, going back) up to n.
    if (n < m_currentIndex)
        Rewind();
    else
        DropCachedFrame(m_currentIndex);
    for (int i = m_currentIndex + 1; i <= n; ++i) {
        ApplyFrame(i);
        m_currentIndex = i;
        if (i < n)
            DropCachedFrame(i);
    }
}

void AniEcr::ApplyFrame(int n)
{
    ImgBitmap*& slot = m_cache[size_t(n) - 1];
    const AniFrame& frame = m_frames[size_t(n)];
    if (!slot) {
        DWORD length = frame.endOffset - m_frames[size_t(n) - 1].endOffset;
        if (length == 0)
            return;
        m_file->Seek(LONG(m_offset0 + m_frames[size_t(n) - 1].endOffset), CFile::begin);
        std::unique_ptr<ImgBitmap> block = MakeBitmap(frame.rect.right - frame.rect.left,
                                                      frame.rect.bottom - frame.rect.top,
                                                      m_firstFrame->GetBitsPerPixel(), FALSE);
        block->SetTransparentColor(0xFFFFFFFF);
        ReadBlock(block.get(), length);
        slot = block.release();
    }
    RECT all = {0, 0, slot->GetWidth(), slot->GetHeight()};
    CopyPixels(m_current.get(), frame.rect.left, frame.rect.top, slot, all);
}

void AniEcr::Draw(HDC hdc, POINT point)
{
    m_current->Draw(hdc, point.x, point.y, SRCCOPY);
}

void AniEcr::BlitTo(ImgBitmap* destination, POINT point)
{
    RECT r = GetRect();
    destination->Blit(&point, m_current.get(), &r);
}

void AniEcr::DrawChanged(HDC hdc, POINT point)
{
    CRect r = GetFrameRect();
    CRect to = r;
    to.OffsetRect(point.x, point.y);
    m_current->DrawPart(hdc, &to, r.left, r.top, SRCCOPY);
}

void AniEcr::BlitChangedTo(ImgBitmap* destination, POINT point)
{
    CRect r = GetFrameRect();
    POINT at = {point.x + r.left, point.y + r.top};
    destination->Blit(&at, m_current.get(), &r);
}

void AniEcr::Save(CFile& file, const std::vector<ImgBitmap*>& pictures, WORD delay, DWORD transparent, int level,
                  const char* name)
{
    WritePictures(file, pictures, delay, transparent, level, -1, name);
}

void AniEcr::Save(CFile& file, const std::vector<ImgBitmap*>& pictures, WORD delay, DWORD transparent, int level,
                  int tolerance, const char* name)
{
    WritePictures(file, pictures, delay, transparent, level, tolerance < 0 ? 0 : tolerance, name);
}

void AniEcr::WritePictures(CFile& file, const std::vector<ImgBitmap*>& pictures, WORD delay, DWORD transparent,
                           int level, int tolerance, const char* name)
{
    if (pictures.empty() || !pictures[0]) {
        TraceDebug("AniEcr::Save : pas d'image\n");
        ThrowGeneric();
    }
    ImgBitmap* first = pictures[0];
    for (ImgBitmap* p : pictures)
        if (!p || p->GetWidth() != first->GetWidth() || p->GetHeight() != first->GetHeight()
            || p->GetBitsPerPixel() != first->GetBitsPerPixel()) {
            TraceDebug("AniEcr::Save : images de tailles ou de profondeur différentes\n");
            ThrowGeneric();
        }
    // The record count is 16 bits wide.
    if (pictures.size() > 0xFFFF)
        ThrowGeneric();

    std::vector<AniFrame> frames(pictures.size());
    frames[0].rect = CRect(0, 0, first->GetWidth(), first->GetHeight());
    for (size_t i = 1; i < pictures.size(); ++i)
        frames[i].rect = ChangedRect(pictures[i - 1], pictures[i], tolerance);

    DWORD offset0 = file.GetPosition();
    WriteHeader(file, first, delay, transparent, WORD(pictures.size()), level);
    DWORD recordsAt = file.GetPosition();
    WriteRecords(file, frames);
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!IsNull(frames[i].rect))
            WriteBlock(file, CopyOut(pictures[i], frames[i].rect).get(), level);
        frames[i].endOffset = RelativePosition(file, offset0);
    }
    WriteName(file, name, name ? std::strlen(name) : 0);
    file.Flush();
    DWORD end = file.GetPosition();
    file.Seek(LONG(recordsAt), CFile::begin);
    WriteRecords(file, frames);
    // Whatever follows in the file goes after the animation.
    file.Seek(LONG(end), CFile::begin);
}

void AniEcr::Save(CFile& file, int level, BOOL writeName)
{
    if (!m_loaded)
        ThrowGeneric();
    int previous = m_currentIndex;
    std::vector<AniFrame> frames = m_frames;
    DWORD offset0 = file.GetPosition();
    WriteHeader(file, m_firstFrame.get(), m_delay, m_firstFrame->GetTransparentColor(), WORD(frames.size()), level);
    DWORD recordsAt = file.GetPosition();
    WriteRecords(file, frames);
    Rewind();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i > 0)
            GotoFrame(int(i));
        if (!IsNull(frames[i].rect))
            WriteBlock(file, CopyOut(m_current.get(), frames[i].rect).get(), level);
        frames[i].endOffset = RelativePosition(file, offset0);
    }
    if (writeName)
        WriteName(file, m_name.GetString(), size_t(m_name.GetLength()));
    else
        WriteName(file, nullptr, 0);
    file.Flush();
    DWORD end = file.GetPosition();
    file.Seek(LONG(recordsAt), CFile::begin);
    WriteRecords(file, frames);
    file.Seek(LONG(end), CFile::begin);
    Rewind();
    GotoFrame(previous);
}
