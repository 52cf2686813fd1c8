// The image library: pictures, their bodies and pixel access, palettes, streams, codecs.
#pragma once

#include "img/AnyDecoder.h"
#include "img/Bitmap.h"
#include "img/Bmp.h"
#include "img/Exception.h"
#include "img/FileInfo.h"
#include "img/Gif.h"
#include "img/Jpeg.h"
#include "img/Palette.h"
#include "img/PaletteBuilder.h"
#include "img/Pcx.h"
#include "img/PixelAccess.h"
#include "img/Png.h"
#include "img/Profiler.h"
#include "img/Stream.h"
