// RIFF files (WAVE sounds) read and written chunk by chunk.
//
// Paths are in Windows form (see platform/win/Path.h). Chunks are found and crossed
// without trusting their sizes: a search never leaves the parent chunk nor the file,
// and reads stop at the end of the file.
#pragma once

#include <cstdio>

#include "platform/audio/MMTypes.h"

WIN_DECLARE_HANDLE(HMMIO);
typedef char* HPSTR;

#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

// mmioOpen flags
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_COMPAT 0x00000000
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_CREATE 0x00001000
#define MMIO_ALLOCBUF 0x00010000

// mmioDescend flags
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
// mmioCreateChunk flags
#define MMIO_CREATERIFF 0x0020
#define MMIO_CREATELIST 0x0040
// A chunk made by mmioCreateChunk whose size mmioAscend still has to write.
#define MMIO_DIRTY 0x10000000

#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_ACCESSDENIED (MMIOERR_BASE + 12)

struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;       // form type of a RIFF or LIST chunk
    DWORD dwDataOffset;   // file offset of the chunk's data (after its 8-byte header)
    DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

// Only wErrorRet is used: it receives the reason when mmioOpen fails. Custom I/O
// procedures and caller buffers are not supported (mmioOpen fails with them).
typedef LRESULT(CALLBACK* LPMMIOPROC)(LPSTR info, UINT message, LPARAM param1, LPARAM param2);
struct MMIOINFO {
    DWORD dwFlags;
    FOURCC fccIOProc;
    LPMMIOPROC pIOProc;
    UINT wErrorRet;
    HANDLE htask;
    LONG cchBuffer;
    HPSTR pchBuffer;
    HPSTR pchNext;
    HPSTR pchEndRead;
    HPSTR pchEndWrite;
    LONG lBufOffset;
    LONG lDiskOffset;
    DWORD adwInfo[3];
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;

// MMIO_CREATE makes or truncates the file; MMIO_WRITE or MMIO_READWRITE allow writing.
HMMIO mmioOpenA(LPCSTR fileName, LPMMIOINFO info, DWORD flags);
#define mmioOpen mmioOpenA
MMRESULT mmioClose(HMMIO file, UINT flags);
// Bytes read (0 at the end of the file), or -1.
LONG mmioRead(HMMIO file, HPSTR buffer, LONG count);
LONG mmioWrite(HMMIO file, const char* buffer, LONG count);
// New position, or -1. origin is SEEK_SET, SEEK_CUR or SEEK_END.
LONG mmioSeek(HMMIO file, LONG offset, int origin);

// Reads the chunk header at the current position, or with a FIND flag searches from
// there for the chunk of that id (FINDCHUNK: ckid; FINDRIFF/FINDLIST: fccType) inside
// 'parent' (or the whole file). Leaves the file at the chunk's data, after the form
// type of a RIFF or LIST chunk. MMIOERR_CHUNKNOTFOUND when there is none.
MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
// Goes to the end of the chunk (padded to an even size); a chunk made by mmioCreateChunk
// gets its size written first.
MMRESULT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT flags);
// Writes a chunk header (ckid, or "RIFF"/"LIST" with fccType) at the current position.
MMRESULT mmioCreateChunk(HMMIO file, LPMMCKINFO chunk, UINT flags);
