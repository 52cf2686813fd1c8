// CImage: the program's picture. A BMP, PNG or JPEG file found by name (or a bitmap made
// by code) holding one frame or a grid of equal frames, placed in design coordinates,
// scaled to the screen and drawn on the display's current target.
//
// Draw modes: 0 opaque; 1 the colour of the frame's top-left pixel is left out; 2 black
// is left out. A 32-bit picture blends by its alpha byte in modes 1 and 2; a picture of
// fewer bits opened in mode 2 draws opaque.
//
// Scale modes: 1 scales the position and the frame size to the screen when the picture
// opens; any other value keeps the design position and size (zoom and fitting still
// scale). With 2, and with 1 for a single frame, the sheet is dropped once the scaled
// copy has been drawn: the scaled copy then serves every draw. The scale quality
// (SetScaleMode) is the resampling of that copy: 0 nearest pixel, 1 bilinear.
//
// Movement along a timed path, the alpha mask and compositing are in Movement.cpp and
// Compositing.cpp.
#pragma once

#include "display/DirectDrawSurface.h"
#include "display/Medium.h"
#include "img/Bitmap.h"
#include "platform/mfc/Array.h"

// One point of a movement path: the picture's top-left corner on the screen and the
// milliseconds the segment ending here takes (ignored for the first point).
struct PathPoint {
    int x;
    int y;
    int duration;
};
typedef CArray<PathPoint, PathPoint&> CPathPointArray;

class CImage : public CMedium {
    DECLARE_DYNAMIC(CImage)
public:
    CImage();
    CImage(CString file, int x, int y, int drawMode, bool saveBackground, int frames, int framesPerRow,
           int scaleMode);
    // Takes the bitmap, which the picture then owns.
    CImage(ImgBitmap* bitmap, int x, int y, int drawMode, bool saveBackground, int frames, int framesPerRow,
           int scaleMode);
    ~CImage() override;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Loading. The name is tried as given, then with ".bmp", ".png" and ".jpg".
    bool Load(CString file, int x, int y, int drawMode, bool saveBackground, int frames, int framesPerRow,
              int scaleMode);
    bool Open(CString file, int frames = 1, int framesPerRow = 1, int scaleMode = 1);
    void Close();
    bool IsOpen() const { return m_loaded; }

    // Geometry of one frame: on the screen (TRUE) or in design units (FALSE).
    // The picture was read, but it is too small for the grid of frames it was described with.
    bool IsGridTooFine() const { return m_gridTooFine; }
    int GetWidth(bool screen) const { return screen ? m_screenFrameSize.cx : m_designFrameSize.cx; }
    int GetHeight(bool screen) const { return screen ? m_screenFrameSize.cy : m_designFrameSize.cy; }
    CSize GetSize(bool screen) const { return screen ? m_screenFrameSize : m_designFrameSize; }
    CPoint GetPosition(bool screen) const { return screen ? m_screenPosition : m_designPosition; }
    CRect GetRect(bool screen) const { return CRect(GetPosition(screen), GetSize(screen)); }
    int GetBitDepth() const { return m_depth; }
    int GetDrawMode() const { return m_drawMode; }

    // Moves the picture: a screen point (TRUE) or a design point (FALSE); the other
    // position follows. With forgetBackground the saved background is dropped.
    void SetPosition(int x, int y, bool screen, bool forgetBackground);
    void SetScreenPosition(int x, int y);
    void SetRawPosition(int x, int y);
    void ForgetBackground();
    void Resize(int width, int height);
    void SetZoom(double factor);
    void SetZoomPercent(int percent);
    // Scales the frame to fit a screen rectangle, keeping its proportions, and centres it.
    void FitToRect(CRect rect);
    void SetScaleMode(int quality) { m_scaleQuality = quality; }

    // The bitmap that holds the frame at screen size, and the frame's rectangle in it;
    // null while nothing is loaded. A frame outside the sheet is taken as the nearest one.
    ImgBitmap* GetImg(int frame, RECT* sourceRect = nullptr);
    // The picture's bitmap at screen size (frame 0's for a sheet that is scaled frame by
    // frame); null while nothing is loaded.
    ImgBitmap* GetBitmap();
    // Makes a copy of the whole sheet at the screen frame size the picture's sheet, so that
    // what is written into its bitmap (GetImg) stays: a scaled picture otherwise scales its
    // kept sheet again at every look-up, or drops it after a draw. FALSE while nothing is
    // loaded or the copy cannot be made (the picture is then unchanged).
    bool UseScreenSizedSheet();

    // Draws the frame on the target; x or y of -1 keeps the current place (design units
    // otherwise). Drawing errors are swallowed; nothing is presented.
    void Draw(int x, int y, int frame);
    void RestoreBackground();

    // Movement.cpp
    void MoveAlongPath(bool keepBuffers, CPathPointArray path, int maxStepX, int maxStepY, const RECT* clip, int frame,
                       bool drawAtEnd);
    void FlushMoveBuffer(bool present);
    // A new off-screen surface of the screen frame size with the frame in it; the caller
    // owns it. The picture's position becomes (0, 0).
    CDirectDrawSurface* CreateSurface(int frame);
    void GrabScreenArea(ImgBitmap* bitmap, int x, int y, int width, int height, int depth);

    // Compositing.cpp
    bool LoadWithAlphaMask(CString colourFile, CString maskFile);
    bool SetAlphaFromMask(CString maskFile);
    void Composite(int x, int y, CImage* other, int frame);

protected:
    void Init();
    // Frame geometry and the scaled copy of a sheet just decoded or handed over.
    bool SetUpSheet();
    void RebuildScaled();
    void FreeBitmaps();
    // The transparent value that leaves out the colour of the pixel (x, y), in the form
    // the image library compares at the bitmap's depth: the index, a COLORREF (16 bits,
    // and 32, where any value blends), or the bytes blue, green, red (24 bits).
    static DWORD TransparentValueAt(ImgBitmap* bitmap, int x, int y);
    // Whether a blit leaves the pixel out by the bitmap's transparent value (below 32 bits).
    static bool IsLeftOut(ImgBitmap* bitmap, int x, int y);

    int m_drawMode;
    bool m_saveBackground;
    int m_scaleMode;
    CImage* m_backgroundOwner;
    ImgBitmap* m_savedBackground;
    ImgBitmap* m_sheet;
    ImgBitmap* m_scaled;
    int m_framesPerRow;
    int m_frameCount;
    bool m_gridTooFine = false;
    int m_depth;
    CPoint m_designPosition;
    CPoint m_screenPosition;
    CSize m_screenFrameSize;
    CSize m_designFrameSize;
    // The frame size in m_sheet: the design size, or the screen size once the sheet was
    // replaced by its screen-sized copy.
    CSize m_sheetFrameSize;
    bool m_loaded;
    int m_scaleQuality;
    CDirectDrawSurface* m_moveWork;
    CDirectDrawSurface* m_moveBackground;
    CRect m_movedArea;
    CRect m_moveClip;
};
