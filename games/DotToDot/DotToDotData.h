// Dot-to-dot pictures in their DTDv10 files: the outline, the marks of the points the child
// joins, and embedded pictures with their positions. The game only reads; the writer and
// the metafile import serve the authoring tools.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "img/Bitmap.h"
#include "platform/mfc/Rect.h"
#include "platform/win/WinTypes.h"

using DotOutline = std::vector<CPoint>;
// Point index -> mark value, in joining order.
using DotMarks = std::map<WORD, BYTE>;
using DotPictures = std::vector<std::pair<std::unique_ptr<ImgBitmap>, CPoint>>;

// Appends what the file holds to the three containers. FALSE for a wrong magic, a file
// error, a table or picture the file ends inside, or a picture the PNG reader refuses;
// what was read before the failure stays appended.
BOOL ReadDotToDotFile(LPCSTR path, DotOutline& outline, DotMarks& dotMarks, DotPictures& pictures);

// Creates or truncates the file with the same layout (marks in ascending index). A file
// error is shown to the user and gives FALSE.
BOOL WriteDotToDotFile(LPCSTR path, const DotOutline& outline, const DotMarks& dotMarks, const DotPictures& pictures);

// Appends the points of the first polyline of a placeable Windows metafile. FALSE when the
// file is not such a metafile; a file error is shown to the user.
BOOL ImportOutlineFromMetafile(LPCSTR path, DotOutline& outline);
