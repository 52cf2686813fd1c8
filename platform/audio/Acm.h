// The audio compression manager: format conversion streams.
//
// PCM to PCM (any rate, 1 or 2 channels, 8 or 16 bits) is built in. Compressed sources
// need a codec driver added with acmDriverAdd: the driver procedure of a codec library,
// such as the MP3 codec library "kvd" with its "DriverProc" entry. A codec decodes to
// PCM at the stream's real rate and channel count, whatever the source format record
// says; the stream then converts that PCM to the destination format asked for. So an
// MP3 declared as 22050 Hz mono comes out as the destination format even when the file
// is 44100 Hz stereo, and the number of bytes produced is what the decoder gave.
//
// acmStreamConvert takes the whole source it is given. What does not fit the
// destination block waits in the stream and comes out first at the next conversion.
#pragma once

#include "platform/audio/MMTypes.h"

WIN_DECLARE_HANDLE(HACMDRIVERID);
WIN_DECLARE_HANDLE(HACMDRIVER);
WIN_DECLARE_HANDLE(HACMSTREAM);
WIN_DECLARE_HANDLE(HDRVR);
typedef HACMDRIVERID* LPHACMDRIVERID;
typedef HACMSTREAM* LPHACMSTREAM;

// The entry of an installable driver (a codec library's "DriverProc").
typedef LRESULT(CALLBACK* DRIVERPROC)(DWORD_PTR driverId, HDRVR driver, UINT message, LPARAM param1,
                                      LPARAM param2);

#define ACMERR_NOTPOSSIBLE (ACMERR_BASE + 0)
#define ACMERR_BUSY (ACMERR_BASE + 1)
#define ACMERR_UNPREPARED (ACMERR_BASE + 2)
#define ACMERR_CANCELED (ACMERR_BASE + 3)

#define ACM_DRIVERADDF_NAME 0x00000001L
#define ACM_DRIVERADDF_FUNCTION 0x00000003L
#define ACM_DRIVERADDF_NOTIFYHWND 0x00000004L
#define ACM_DRIVERADDF_TYPEMASK 0x00000007L
#define ACM_DRIVERADDF_LOCAL 0x00000000L
#define ACM_DRIVERADDF_GLOBAL 0x00000008L

// Adds a codec by its driver procedure (ACM_DRIVERADDF_FUNCTION; 'param' is the
// DRIVERPROC). Later additions are asked first.
MMRESULT acmDriverAddA(LPHACMDRIVERID driverId, HINSTANCE module, LPARAM param, DWORD priority, DWORD flags);
#define acmDriverAdd acmDriverAddA
// ACMERR_BUSY while a stream of the driver is open.
MMRESULT acmDriverRemove(HACMDRIVERID driverId, DWORD flags);

#define ACM_STREAMOPENF_QUERY 0x00000001
#define ACM_STREAMOPENF_ASYNC 0x00000002
#define ACM_STREAMOPENF_NONREALTIME 0x00000004

#define ACM_STREAMSIZEF_SOURCE 0x00000000L
#define ACM_STREAMSIZEF_DESTINATION 0x00000001L
#define ACM_STREAMSIZEF_QUERYMASK 0x0000000FL

#define ACM_STREAMCONVERTF_BLOCKALIGN 0x00000004
#define ACM_STREAMCONVERTF_START 0x00000010  // forget what earlier conversions left
#define ACM_STREAMCONVERTF_END 0x00000020

#define ACMSTREAMHEADER_STATUSF_DONE 0x00010000L
#define ACMSTREAMHEADER_STATUSF_PREPARED 0x00020000L
#define ACMSTREAMHEADER_STATUSF_INQUEUE 0x00100000L

struct ACMSTREAMHEADER {
    DWORD cbStruct;
    DWORD fdwStatus;
    DWORD_PTR dwUser;
    LPBYTE pbSrc;
    DWORD cbSrcLength;
    DWORD cbSrcLengthUsed;
    DWORD_PTR dwSrcUser;
    LPBYTE pbDst;
    DWORD cbDstLength;
    DWORD cbDstLengthUsed;
    DWORD_PTR dwDstUser;
    DWORD dwReservedDriver[10];
};
typedef ACMSTREAMHEADER* LPACMSTREAMHEADER;

// 'driver' may be null (any driver that can); filters, callbacks and
// ACM_STREAMOPENF_ASYNC are not supported. With ACM_STREAMOPENF_QUERY only the answer
// is given (MMSYSERR_NOERROR or ACMERR_NOTPOSSIBLE) and 'stream' may be null.
MMRESULT acmStreamOpen(LPHACMSTREAM stream, HACMDRIVER driver, LPWAVEFORMATEX source,
                       LPWAVEFORMATEX destination, LPVOID filter, DWORD_PTR callback,
                       DWORD_PTR instance, DWORD flags);
MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags);
// An upper bound of the destination bytes for 'input' source bytes (SOURCE), or the
// source bytes that give about 'input' destination bytes (DESTINATION).
MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, LPDWORD output, DWORD flags);
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
