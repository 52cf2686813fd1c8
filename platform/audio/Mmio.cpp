#include "platform/audio/Mmio.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win/Path.h"

namespace {

struct MmioFile {
    FILE* file;
    std::string buffer;  // stdio buffer for MMIO_ALLOCBUF
};

MmioFile* FromHandle(HMMIO handle) { return reinterpret_cast<MmioFile*>(handle); }

DWORD ReadLittle32(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

void WriteLittle32(BYTE* p, DWORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
    p[2] = (BYTE)(v >> 16);
    p[3] = (BYTE)(v >> 24);
}

int64_t Tell(FILE* f) { return (int64_t)ftello(f); }
bool SeekTo(FILE* f, int64_t pos) { return pos >= 0 && fseeko(f, (off_t)pos, SEEK_SET) == 0; }

}  // namespace

HMMIO mmioOpenA(LPCSTR fileName, LPMMIOINFO info, DWORD flags)
{
    auto fail = [info](UINT error) -> HMMIO {
        if (info)
            info->wErrorRet = error;
        return nullptr;
    };
    if (!fileName || !*fileName)
        return fail(MMIOERR_CANNOTOPEN);
    if (info && (info->fccIOProc != 0 || info->pIOProc != nullptr))
        return fail(MMIOERR_CANNOTOPEN);

    const DWORD access = flags & 0x3;
    const char* mode;
    if (flags & MMIO_CREATE)
        mode = access == MMIO_READWRITE ? "w+b" : "wb";
    else if (access == MMIO_READ)
        mode = "rb";
    else
        mode = "r+b";

    const std::string host = HostPathFromWin(fileName);
    FILE* f = std::fopen(host.c_str(), mode);
    if (!f)
        return fail((flags & MMIO_CREATE) || access != MMIO_READ ? MMIOERR_CANNOTOPEN : MMIOERR_FILENOTFOUND);
    if (flags & MMIO_CREATE)
        NoteFolderChange();
    auto* file = new MmioFile{f, {}};
    if (flags & MMIO_ALLOCBUF) {
        file->buffer.resize(8192);
        setvbuf(f, file->buffer.data(), _IOFBF, file->buffer.size());
    }
    if (info)
        info->wErrorRet = 0;
    return reinterpret_cast<HMMIO>(file);
}

MMRESULT mmioClose(HMMIO handle, UINT)
{
    MmioFile* file = FromHandle(handle);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    const int rc = std::fclose(file->file);
    delete file;
    return rc == 0 ? MMSYSERR_NOERROR : MMIOERR_CANNOTCLOSE;
}

LONG mmioRead(HMMIO handle, HPSTR buffer, LONG count)
{
    MmioFile* file = FromHandle(handle);
    if (!file || count < 0 || (count > 0 && !buffer))
        return -1;
    const size_t got = std::fread(buffer, 1, (size_t)count, file->file);
    if (got < (size_t)count && std::ferror(file->file)) {
        std::clearerr(file->file);
        return -1;
    }
    return (LONG)got;
}

LONG mmioWrite(HMMIO handle, const char* buffer, LONG count)
{
    MmioFile* file = FromHandle(handle);
    if (!file || count < 0 || (count > 0 && !buffer))
        return -1;
    const size_t put = std::fwrite(buffer, 1, (size_t)count, file->file);
    if (put < (size_t)count) {
        std::clearerr(file->file);
        return -1;
    }
    return (LONG)put;
}

LONG mmioSeek(HMMIO handle, LONG offset, int origin)
{
    MmioFile* file = FromHandle(handle);
    if (!file || (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END))
        return -1;
    if (fseeko(file->file, (off_t)offset, origin) != 0)
        return -1;
    const int64_t pos = Tell(file->file);
    return pos < 0 || pos > 0x7FFFFFFF ? -1 : (LONG)pos;
}

MMRESULT mmioDescend(HMMIO handle, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags)
{
    MmioFile* file = FromHandle(handle);
    if (!file || !chunk)
        return MMSYSERR_INVALPARAM;
    FILE* f = file->file;
    const FOURCC wantId = chunk->ckid;
    const FOURCC wantType = chunk->fccType;
    // A search stays inside the parent's data (the form type included).
    const int64_t limit = parent ? (int64_t)parent->dwDataOffset + parent->cksize : INT64_MAX;

    for (;;) {
        const int64_t at = Tell(f);
        if (at < 0 || at + 8 > limit)
            return MMIOERR_CHUNKNOTFOUND;
        BYTE header[8];
        if (std::fread(header, 1, 8, f) != 8)
            return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO found = {};
        found.ckid = ReadLittle32(header);
        found.cksize = ReadLittle32(header + 4);
        found.dwDataOffset = (DWORD)(at + 8);
        const bool form = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
        if (form) {
            BYTE type[4];
            if (at + 12 > limit || std::fread(type, 1, 4, f) != 4)
                return MMIOERR_CHUNKNOTFOUND;
            found.fccType = ReadLittle32(type);
        }
        bool match;
        if (flags & MMIO_FINDCHUNK)
            match = found.ckid == wantId;
        else if (flags & MMIO_FINDRIFF)
            match = found.ckid == FOURCC_RIFF && found.fccType == wantType;
        else if (flags & MMIO_FINDLIST)
            match = found.ckid == FOURCC_LIST && found.fccType == wantType;
        else
            match = true;
        if (match) {
            *chunk = found;
            return MMSYSERR_NOERROR;
        }
        const int64_t next = (int64_t)found.dwDataOffset + found.cksize + (found.cksize & 1);
        if (next > limit || !SeekTo(f, next))
            return MMIOERR_CHUNKNOTFOUND;
    }
}

MMRESULT mmioAscend(HMMIO handle, LPMMCKINFO chunk, UINT)
{
    MmioFile* file = FromHandle(handle);
    if (!file || !chunk)
        return MMSYSERR_INVALPARAM;
    FILE* f = file->file;
    if (chunk->dwFlags & MMIO_DIRTY) {
        const int64_t end = Tell(f);
        if (end < (int64_t)chunk->dwDataOffset)
            return MMIOERR_CANNOTSEEK;
        const DWORD size = (DWORD)(end - chunk->dwDataOffset);
        if (size & 1) {
            const BYTE pad = 0;
            if (std::fwrite(&pad, 1, 1, f) != 1)
                return MMIOERR_CANNOTWRITE;
        }
        BYTE bytes[4];
        WriteLittle32(bytes, size);
        if (!SeekTo(f, (int64_t)chunk->dwDataOffset - 4))
            return MMIOERR_CANNOTSEEK;
        if (std::fwrite(bytes, 1, 4, f) != 4)
            return MMIOERR_CANNOTWRITE;
        chunk->cksize = size;
        chunk->dwFlags &= ~MMIO_DIRTY;
    }
    const int64_t next = (int64_t)chunk->dwDataOffset + chunk->cksize + (chunk->cksize & 1);
    if (!SeekTo(f, next))
        return MMIOERR_CANNOTSEEK;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioCreateChunk(HMMIO handle, LPMMCKINFO chunk, UINT flags)
{
    MmioFile* file = FromHandle(handle);
    if (!file || !chunk)
        return MMSYSERR_INVALPARAM;
    FILE* f = file->file;
    const int64_t at = Tell(f);
    if (at < 0)
        return MMIOERR_CANNOTSEEK;
    if (flags & MMIO_CREATERIFF)
        chunk->ckid = FOURCC_RIFF;
    else if (flags & MMIO_CREATELIST)
        chunk->ckid = FOURCC_LIST;
    const bool form = (flags & (MMIO_CREATERIFF | MMIO_CREATELIST)) != 0;
    BYTE header[12];
    WriteLittle32(header, chunk->ckid);
    WriteLittle32(header + 4, chunk->cksize);
    WriteLittle32(header + 8, chunk->fccType);
    const size_t size = form ? 12 : 8;
    if (std::fwrite(header, 1, size, f) != size)
        return MMIOERR_CANNOTWRITE;
    chunk->dwDataOffset = (DWORD)(at + 8);
    chunk->dwFlags = MMIO_DIRTY;
    return MMSYSERR_NOERROR;
}
