#include "display/Medium.h"

#include "app/services/Helpers.h"

IMPLEMENT_DYNAMIC(CMedium, CObject)

CString CMedium::s_mainRoot;
CString CMedium::s_lessonRoot;
CString CMedium::s_hardDiskRoot;
float CMedium::s_scaleX = 1.0f;
float CMedium::s_scaleY = 1.0f;
bool CMedium::s_scaling = false;

namespace {

CString UnderRoot(const CString& root, const CString& name)
{
    if (!name.IsEmpty() && name[0] == '\\')
        return root + name;
    return name;
}

int Scale(int value, float factor, bool scaling)
{
    if (!scaling)
        return value;
    return RoundToInt(double(value) * double(factor));
}

int Unscale(int value, float factor, bool scaling)
{
    if (!scaling)
        return value;
    return RoundToInt(double(value) / double(factor));
}

}  // namespace

int RoundToInt(double value)
{
    value += value >= 0 ? 0.5 : -0.5;
    return int(value);
}

CMedium::CMedium(CString name) : m_name(name), m_path(FindMediaFile(name)) {}

CMedium::~CMedium() = default;

CString CMedium::MakeMainPath(CString name)
{
    return UnderRoot(s_mainRoot, name);
}

CString CMedium::MakeLessonPath(CString name)
{
    return UnderRoot(s_lessonRoot, name);
}

CString CMedium::MakeHardDiskPath(CString name)
{
    return UnderRoot(s_hardDiskRoot, name);
}

CString CMedium::FindMediaFile(CString name)
{
    if (name.IsEmpty() || name[0] != '\\')
        return name;
    // A copy on the hard disk shadows the one on the disc.
    CString candidate = s_hardDiskRoot + name;
    if (IsFile(candidate))
        return candidate;
    candidate = s_mainRoot + name;
    if (IsFile(candidate))
        return candidate;
    return s_lessonRoot + name;
}

void CMedium::SetScreenSize(int width, int height)
{
    s_scaling = false;
    if (width != 1024) {
        s_scaleX = float(double(width) / 1024.0);
        s_scaling = true;
    }
    if (height != 768) {
        s_scaleY = float(double(height) / 768.0);
        s_scaling = true;
    }
}

int CMedium::ScaleX(int x)
{
    return Scale(x, s_scaleX, s_scaling);
}

int CMedium::ScaleY(int y)
{
    return Scale(y, s_scaleY, s_scaling);
}

bool CMedium::ScaleXInPlace(int* x)
{
    *x = ScaleX(*x);
    return s_scaling;
}

bool CMedium::ScaleYInPlace(int* y)
{
    *y = ScaleY(*y);
    return s_scaling;
}

bool CMedium::ScaleXY(int* x, int* y)
{
    *x = ScaleX(*x);
    *y = ScaleY(*y);
    return s_scaling;
}

bool CMedium::ScalePoint(CPoint* point)
{
    point->x = ScaleX(point->x);
    point->y = ScaleY(point->y);
    return s_scaling;
}

bool CMedium::ScaleSize(CSize* size)
{
    size->cx = ScaleX(size->cx);
    size->cy = ScaleY(size->cy);
    return s_scaling;
}

bool CMedium::ScaleRect(CRect* rect)
{
    rect->left = ScaleX(rect->left);
    rect->right = ScaleX(rect->right);
    rect->top = ScaleY(rect->top);
    rect->bottom = ScaleY(rect->bottom);
    return s_scaling;
}

bool CMedium::UnscalePoint(CPoint* point)
{
    point->x = Unscale(point->x, s_scaleX, s_scaling);
    point->y = Unscale(point->y, s_scaleY, s_scaling);
    return s_scaling;
}

bool CMedium::UnscaleRect(CRect* rect)
{
    rect->left = Unscale(rect->left, s_scaleX, s_scaling);
    rect->right = Unscale(rect->right, s_scaleX, s_scaling);
    rect->top = Unscale(rect->top, s_scaleY, s_scaling);
    rect->bottom = Unscale(rect->bottom, s_scaleY, s_scaling);
    return s_scaling;
}
