// How the image library reports its failures: one exception type with a one-byte code.
#pragma once

#include "platform/win/WinTypes.h"

namespace Img {

struct Exception {
    explicit Exception(BYTE code) : m_code(code) {}
    BYTE m_code;
};

// The codes.
enum : BYTE {
    kErrorReadBitmap = 1,   // the pixels of a GDI bitmap could not be read
    kErrorSize = 3,         // width, height or depth not allowed
    kErrorResources = 4,    // the header, the pixels or the DIB section could not be made
    kErrorDepth = 5,        // an image of a depth without a body kind
    kErrorFormat = 6,       // picture data or a depth a codec does not handle
    kErrorWrite = 7,        // an output error while encoding
    kErrorFileMissing = 8,  // a picture file is missing or cannot be opened
};

}  // namespace Img
