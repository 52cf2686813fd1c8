// AniEcr: the ANIv10 animation file. A full first frame followed by delta frames, each
// replacing only the rectangle that changed since the previous frame, every pixel block
// optionally zlib-compressed. The reader keeps its own duplicate of the file and decodes
// frames when they are first visited; the writers make the format from equal pictures.
// Every failure is a CFileException: generic (1) for damaged data, 2 for a frame that
// does not exist.
#pragma once

#include <memory>
#include <vector>

#include "img/Bitmap.h"
#include "platform/mfc/File.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"

// One frame record as stored: the changed rectangle (right and bottom exclusive, all
// zero when nothing changed) and the offset of the first byte after the frame's block.
struct AniFrame {
    RECT rect;
    DWORD endOffset;
};

// The bitmaps of a list are owned by it: these delete them and empty the list.
void DeleteAllBitmaps(std::vector<ImgBitmap*>& bitmaps);
void DeleteBitmapRange(std::vector<ImgBitmap*>& bitmaps, size_t first, size_t count);

class AniEcr {
public:
    AniEcr(BYTE withDC, BYTE keepDecodedFrames);
    virtual ~AniEcr();
    AniEcr(const AniEcr&) = delete;
    AniEcr& operator=(const AniEcr&) = delete;

    void Clear();
    // Reads the animation at the file's position; the file may be closed afterwards.
    // A failure leaves the object cleared.
    void Load(CFile& file);

    void Rewind();
    // The following frame, or frame 0 after the last.
    void NextFrame();
    void Advance() { NextFrame(); }
    // Makes frame n current; the picture is the same whichever frame was current before.
    void GotoFrame(int n);

    int GetFrameCount() const { return int(m_frames.size()); }
    int GetCurrentFrame() const { return m_currentIndex; }
    CRect GetRect() const;
    CRect GetFrameRect() const;
    ImgBitmap* GetCurrentBitmap() const { return m_current.get(); }
    DWORD GetTransparentColor() const { return m_firstFrame->GetTransparentColor(); }
    BOOL IsLoaded() const { return m_loaded; }
    WORD GetDelay() const { return m_delay; }
    CString GetName() const { return m_name; }

    void Draw(HDC hdc, POINT point);
    void BlitTo(ImgBitmap* destination, POINT point);
    void DrawChanged(HDC hdc, POINT point);
    void BlitChangedTo(ImgBitmap* destination, POINT point);

    // Writes the loaded animation again at the file's position (level 0 = raw blocks).
    void Save(CFile& file, int level, BOOL writeName);
    // Writes a new animation from pictures of equal size and depth.
    static void Save(CFile& file, const std::vector<ImgBitmap*>& pictures, WORD delay, DWORD transparent,
                     int level, const char* name);
    // The same, a column counting as changed only where 3 x 3 block means differ by
    // more than the tolerance.
    static void Save(CFile& file, const std::vector<ImgBitmap*>& pictures, WORD delay, DWORD transparent,
                     int level, int tolerance, const char* name);

private:
    void LoadFrom(CFile& file);
    void ValidateFrames(int width, int height, int depth, DWORD blocksStart, DWORD available) const;
    // Decodes a block of the given length at the file's position into the bitmap.
    void ReadBlock(ImgBitmap* bitmap, DWORD length);
    // Draws frame n's change over the current bitmap (n >= 1).
    void ApplyFrame(int n);
    void DropCachedFrame(int n);
    static void WritePictures(CFile& file, const std::vector<ImgBitmap*>& pictures, WORD delay,
                              DWORD transparent, int level, int tolerance, const char* name);

    std::unique_ptr<ImgBitmap> m_firstFrame;
    std::unique_ptr<ImgBitmap> m_current;
    std::vector<ImgBitmap*> m_cache;  // frames 1 to N-1, owned, null until decoded
    WORD m_delay = 1000;
    int m_currentIndex = 0;
    BYTE m_compressed = 0;
    BYTE m_loaded = 0;
    BYTE m_keepDecodedFrames;
    BYTE m_withDC;
    DWORD m_offset0 = 0;
    std::unique_ptr<CFile> m_file;
    std::vector<AniFrame> m_frames;
    CString m_name;
};
