#include "games/DotToDot/DotToDotData.h"

#include <cstring>

#include "img/Exception.h"
#include "img/FileInfo.h"
#include "img/LittleEndian.h"
#include "img/Png.h"
#include "img/Stream.h"
#include "platform/mfc/File.h"

namespace {

const char kMagic[] = "DTDv10";
const UINT kMagicSize = 7;
const UINT kPointSize = 4;
const UINT kMarkSize = 3;
const UINT kPositionSize = 8;
// The smallest PNG datastream: signature, IHDR, one IDAT and IEND.
const UINT kSmallestPng = 8 + 25 + 12 + 12;

bool ReadExact(CFile& file, void* buffer, UINT count)
{
    return file.Read(buffer, count) == count;
}

// A table count: the top bit set reads as no entries. FALSE when the rest of the file
// cannot hold that many entries of that size, so that no count is trusted further.
bool ReadCount(CFile& file, UINT entrySize, LONG& count)
{
    BYTE b[4];
    if (!ReadExact(file, b, 4))
        return false;
    count = LONG(GetDword(b));
    if (count <= 0) {
        count = 0;
        return true;
    }
    const DWORD left = file.GetLength() - file.GetPosition();
    return DWORD(count) <= left / entrySize;
}

bool ReadTables(CFile& file, DotOutline& outline, DotMarks& dotMarks, DotPictures& pictures)
{
    char magic[kMagicSize + 1] = {};
    if (!ReadExact(file, magic, kMagicSize) || std::strcmp(magic, kMagic) != 0)
        return false;

    LONG count = 0;
    if (!ReadCount(file, kPointSize, count))
        return false;
    std::vector<BYTE> table(size_t(count) * kPointSize);
    if (count > 0 && !ReadExact(file, table.data(), UINT(table.size())))
        return false;
    for (LONG i = 0; i < count; ++i) {
        const DWORD word = GetDword(&table[size_t(i) * kPointSize]);
        outline.push_back(CPoint(int(word & 0xFFFF), int(word >> 16)));
    }

    if (!ReadCount(file, kMarkSize, count))
        return false;
    table.assign(size_t(count) * kMarkSize, 0);
    if (count > 0 && !ReadExact(file, table.data(), UINT(table.size())))
        return false;
    for (LONG i = 0; i < count; ++i) {
        const BYTE* mark = &table[size_t(i) * kMarkSize];
        dotMarks.emplace(GetWord(mark), mark[2]);  // the first mark of an index stays
    }

    if (!ReadCount(file, kSmallestPng + kPositionSize, count))
        return false;
    for (LONG i = 0; i < count; ++i) {
        auto picture = std::make_unique<ImgBitmap>(TRUE);
        ImgFileInfo info;
        info.format = ImgFileInfo::kPng;
        FileInputStream stream(&file);
        stream.m_strictRead = 1;
        PngDecoder().Read(picture.get(), &stream, &info);
        BYTE position[kPositionSize];
        if (!ReadExact(file, position, kPositionSize))
            return false;
        pictures.emplace_back(std::move(picture),
                              CPoint(LONG(GetDword(position)), LONG(GetDword(position + 4))));
    }
    return true;
}

void ReportFileError(CException* e)
{
    e->ReportError();
    e->Delete();
}

}  // namespace

BOOL ReadDotToDotFile(LPCSTR path, DotOutline& outline, DotMarks& dotMarks, DotPictures& pictures)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
        return FALSE;
    bool read = false;
    try {
        read = ReadTables(file, outline, dotMarks, pictures);
    } catch (CFileException* e) {
        e->Delete();
    } catch (const Img::Exception&) {
        // a picture the PNG reader refuses: the file is damaged
    }
    file.Abort();
    return read ? TRUE : FALSE;
}

BOOL WriteDotToDotFile(LPCSTR path, const DotOutline& outline, const DotMarks& dotMarks, const DotPictures& pictures)
{
    CFile file;
    CFileException* error = new CFileException;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary, error)) {
        ReportFileError(error);
        return FALSE;
    }
    error->Delete();
    try {
        BYTE b[kPositionSize];
        file.Write(kMagic, kMagicSize);
        PutDword(b, DWORD(outline.size()));
        file.Write(b, 4);
        for (const CPoint& p : outline) {
            PutDword(b, DWORD(p.x & 0xFFFF) | DWORD(p.y & 0xFFFF) << 16);
            file.Write(b, 4);
        }
        PutDword(b, DWORD(dotMarks.size()));
        file.Write(b, 4);
        for (const auto& mark : dotMarks) {
            b[0] = BYTE(mark.first);
            b[1] = BYTE(mark.first >> 8);
            b[2] = mark.second;
            file.Write(b, kMarkSize);
        }
        PutDword(b, DWORD(pictures.size()));
        file.Write(b, 4);
        for (const auto& picture : pictures) {
            ImgFileInfo info;
            info.format = ImgFileInfo::kPng;
            FileOutputStream stream(&file);
            PngEncoder().Write(picture.first.get(), &stream, &info);
            PutDword(b, DWORD(picture.second.x));
            PutDword(b + 4, DWORD(picture.second.y));
            file.Write(b, kPositionSize);
        }
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileError(e);
        return FALSE;
    } catch (const Img::Exception&) {
        file.Abort();
        ReportFileError(new CFileException(CFileException::generic, -1, path));
        return FALSE;
    }
    return TRUE;
}

BOOL ImportOutlineFromMetafile(LPCSTR path, DotOutline& outline)
{
    const UINT kPlaceableHeader = 22;
    const UINT kMetaHeader = 18;
    const WORD kPolyline = 0x0325;
    const DWORD kPlaceableKey = 0x9AC6CDD7;

    CFile file;
    CFileException* error = new CFileException;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, error)) {
        ReportFileError(error);
        return FALSE;
    }
    error->Delete();
    std::vector<BYTE> bits;
    try {
        BYTE header[kPlaceableHeader + kMetaHeader];
        if (!ReadExact(file, header, sizeof header) || GetDword(header) != kPlaceableKey) {
            file.Abort();
            return FALSE;
        }
        const DWORD words = GetDword(header + kPlaceableHeader + 6);
        const DWORD left = file.GetLength() - kPlaceableHeader;
        // The size field is only believed as far as the file reaches.
        if (words < kMetaHeader / 2 || words > left / 2) {
            file.Abort();
            return FALSE;
        }
        bits.assign(size_t(words) * 2, 0);
        file.Seek(LONG(kPlaceableHeader), CFile::begin);
        file.Read(bits.data(), UINT(bits.size()));
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileError(e);
        return FALSE;
    }

    // Records: a size in 16-bit words (with its own six bytes), the function, the parameters.
    size_t at = size_t(GetWord(&bits[2])) * 2;  // the header's own size
    while (at + 6 <= bits.size()) {
        const DWORD size = GetDword(&bits[at]);
        const WORD function = GetWord(&bits[at + 4]);
        if (size < 3 || size > (bits.size() - at) / 2 || function == 0)
            break;
        if (function == kPolyline && size >= 4) {
            const size_t count = GetWord(&bits[at + 6]);
            const size_t end = at + size_t(size) * 2;
            for (size_t i = 0, p = at + 8; i < count && p + 4 <= end; ++i, p += 4)
                outline.push_back(CPoint(int(GetWord(&bits[p])), int(GetWord(&bits[p + 2]))));
            break;
        }
        at += size_t(size) * 2;
    }
    return TRUE;
}
