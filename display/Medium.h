// CMedium: the base of every media object. It turns media names into file paths under
// the three content roots and converts design coordinates (a 1024 x 768 space) to the
// screen and back. All of its state is class-wide, set once at start-up.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"

// Round half away from zero.
int RoundToInt(double value);

class CMedium : public CObject {
    DECLARE_DYNAMIC(CMedium)
public:
    explicit CMedium(CString name);
    virtual ~CMedium() = 0;

    CString GetPath() const { return m_path; }

    static void SetMainPath(CString root) { s_mainRoot = root; }
    static void SetLessonPath(CString root) { s_lessonRoot = root; }
    static void SetHardDiskPath(CString root) { s_hardDiskRoot = root; }
    // A name beginning with a backslash is placed under the root; others pass through.
    static CString MakeMainPath(CString name);
    static CString MakeLessonPath(CString name);
    static CString MakeHardDiskPath(CString name);
    // Hard disk first, then the main root; the lesson root without a test.
    static CString FindMediaFile(CString name);

    static void SetScreenSize(int width, int height);
    static int ScaleX(int x);
    static int ScaleY(int y);
    // The in-place forms answer whether scaling is on.
    static bool ScaleXInPlace(int* x);
    static bool ScaleYInPlace(int* y);
    static bool ScaleXY(int* x, int* y);
    static bool ScalePoint(CPoint* point);
    static bool ScaleSize(CSize* size);
    static bool ScaleRect(CRect* rect);
    static bool UnscalePoint(CPoint* point);
    static bool UnscaleRect(CRect* rect);

    static float GetScaleX() { return s_scaleX; }
    static float GetScaleY() { return s_scaleY; }
    static bool IsScaling() { return s_scaling; }

protected:
    CString m_name;
    CString m_path;

private:
    static CString s_mainRoot;
    static CString s_lessonRoot;
    static CString s_hardDiskRoot;
    static float s_scaleX;
    static float s_scaleY;
    static bool s_scaling;
};
