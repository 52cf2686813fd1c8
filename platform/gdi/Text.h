// Fonts and text of GDI over TrueType files.
//
// Font resources: AddFontResource registers every face of a TrueType file under its
// family names in one table of the process. A font asks for a face by name: a registered
// family first, then the faces of the system, then a default face (a sans-serif face of
// the system; a fixed-pitch one when the font asks for fixed pitch). Within a family the
// face nearest in weight and slant is taken; a bold or italic font of a family without
// such a face is emboldened or slanted.
//
// Text is Windows-1252: each byte is one character. A character that the face lacks
// shows the face's missing-glyph shape. Glyphs are hinted; NONANTIALIASED_QUALITY draws
// them with one bit per pixel, any other quality blends their edges with what lies
// below. Into a 32-bit pixel only the colour bytes are written; the fourth byte keeps
// its value.
#pragma once

#include "platform/win/WinTypes.h"

#define LF_FACESIZE 32

struct LOGFONTA {
    LONG lfHeight;  // > 0: cell height; < 0: character (em) height; 0: a default height
    LONG lfWidth;   // 0: the face's own proportions; else the average character width
    LONG lfEscapement;   // not used: text runs from left to right
    LONG lfOrientation;  // not used
    LONG lfWeight;  // 0 (normal), 100 .. 900
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA LOGFONT;
typedef LOGFONTA* LPLOGFONTA;
typedef LOGFONTA* LPLOGFONT;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2

#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

struct TEXTMETRICA {
    LONG tmHeight;  // ascent + descent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;  // tmHeight - the em height
    LONG tmExternalLeading;  // room the face asks for between lines
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA TEXTMETRIC;
typedef TEXTMETRICA* LPTEXTMETRICA;
typedef TEXTMETRICA* LPTEXTMETRIC;

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch face.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// Stock fonts. A DC starts with the system font.
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Font resources. AddFontResource takes a TrueType file or a ".fot" file made by
// CreateScalableFontResource, and gives the number of faces added (0 on failure).
// Adding a file again counts once more; RemoveFontResource takes one count away and
// the faces leave the table with the last. Fonts made before keep their face.
int AddFontResourceA(LPCSTR path);
#define AddFontResource AddFontResourceA
BOOL RemoveFontResourceA(LPCSTR path);
#define RemoveFontResource RemoveFontResourceA
// Writes fontResource, a small file that names the TrueType file (fontFile, relative
// to currentPath when that is given). Fails when fontResource exists already or
// fontFile is not a font. The hidden flag is kept in the file and has no effect.
BOOL CreateScalableFontResourceA(DWORD hidden, LPCSTR fontResource, LPCSTR fontFile, LPCSTR currentPath);
#define CreateScalableFontResource CreateScalableFontResourceA

HFONT CreateFontIndirectA(const LOGFONTA* font);
#define CreateFontIndirect CreateFontIndirectA
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
#define CreateFont CreateFontA

// The selected font's metrics, and the family name of the face it uses.
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics);
#define GetTextMetrics GetTextMetricsA
int GetTextFaceA(HDC hdc, int size, LPSTR name);
#define GetTextFace GetTextFaceA
// The bytes of one table of the face's file from offset on: table is the table's tag
// with its first letter in the low byte (0: the whole file). Gives the bytes copied, the
// size left from offset with a NULL buffer, GDI_ERROR when there is no such table.
DWORD GetFontData(HDC hdc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);

// Text attributes of a DC: black text, an opaque white background, alignment left-top.
#define TRANSPARENT 1
#define OPAQUE 2
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// Text alignment: where TextOut's point lies on the text.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1  // start at the current position and move it past the text
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// One line of text at a point, by the alignment. In opaque mode the text's cell is
// filled with the background colour first.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
#define TextOut TextOutA
// Width: the sum of the characters' advances; height: the font's cell height.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size);
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPoint32A

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004  // with DT_SINGLELINE
#define DT_BOTTOM 0x00000008   // with DT_SINGLELINE
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_EDITCONTROL 0x00002000
#define DT_MODIFYSTRING 0x00010000  // changes nothing: no format shortens the text

// Text in a rectangle (count -1: up to the terminating zero). Lines end at CR LF, LF or
// CR unless DT_SINGLELINE; with DT_WORDBREAK they also break between words where a word
// would pass the right edge (inside a word too long for a line with DT_EDITCONTROL,
// which also leaves out a last line that would not show whole). Line height is the
// cell height, plus the external leading with DT_EXTERNALLEADING. Without DT_NOPREFIX
// "&x" draws x underlined and "&&" draws "&". Drawing is clipped to the rectangle unless
// DT_NOCLIP. DT_CALCRECT draws nothing: it sets the right and bottom edges to those of
// the text laid out from the left and top ones. Returns the text's height (with
// DT_VCENTER or DT_BOTTOM the offset of its bottom from the top edge), 0 on failure.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
#define DrawText DrawTextA
