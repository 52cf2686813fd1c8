// Base64 as the MIME standard's content transfer encoding has it: attachments go out in
// lines of 72 characters ended by CR LF; decoding skips blanks and line ends.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

// False only when the output cannot be allocated. An empty input gives an empty text.
bool Base64Encode(const BYTE* data, DWORD count, CString& out);
// False for a file that cannot be opened, is empty, cannot be held in memory or is read short.
bool Base64EncodeFile(LPCSTR path, CString& out);
// The buffer must hold 3 bytes for every 4 characters of the text, rounded up, or nothing is
// decoded. Decoding stops after the first padded group; an incomplete group at the end gives
// nothing. False also when characters outside the alphabet were skipped (the rest is decoded).
bool Base64Decode(LPCSTR text, BYTE* buffer, DWORD size, DWORD& count);
bool Base64DecodeToFile(LPCSTR text, LPCSTR path);
bool IsBase64Char(char c);
