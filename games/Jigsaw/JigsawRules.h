// The jigsaw's rules that need no screen: the pieces a description lists for a place, a
// piece's word, the window of the place picture that holds a round's pieces, and the
// mapping of picture pixels to the play area.
#pragma once

#include <vector>

#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"

class CIniReader;

struct JigsawPieceEntry {
    CString name;
    int x;
    int y;
};

// "<name> <x> <y>": FALSE for a value without a name and two numbers, and for a name that
// could leave the picture folder.
BOOL ParseJigsawPiece(const CString& value, JigsawPieceEntry& entry);

// The pieces of every "Place#n" section named after the place, in section order, each
// section's "Puzzle#m" keys until the first one missing. Lines that do not parse are
// skipped. The scan of sections ends at the first n without a Name.
std::vector<JigsawPieceEntry> ReadJigsawPieces(CIniReader& ini, const CString& place);

// The picture name cut before its first digit.
CString JigsawPieceWord(const CString& name);

// The window search: the window (coming in with the play area's size at the origin)
// moved onto the seed rectangle's bottom-right corner at a random place, kept inside the
// bounds and grown a pixel at a time, its height following its width, until count of
// the rectangles lie wholly inside it; their indices (the first ones in list order) go
// to chosen. A step that changes nothing ends the search. Gives the number chosen.
int ChooseJigsawWindow(const CRect& bounds, CRect& window, const std::vector<CRect>& rects, int count, int seed,
                       std::vector<int>& chosen);

// A rectangle of picture pixels to design coordinates relative to the play area's corner,
// by the one factor window width / play area width.
CRect MapJigsawRect(const CRect& rect, const CRect& window, int playAreaWidth);
