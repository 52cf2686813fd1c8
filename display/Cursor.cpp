#include "display/Cursor.h"

#include <memory>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "display/AnimationSound.h"
#include "display/DirectDraw.h"
#include "platform/win/Kernel.h"

IMPLEMENT_DYNAMIC(CCursor, CMedium)

namespace {

const char* const kSystemFiles[6] = {"ScrollLeft.cur", "ScrollRight.cur", "Magic.cur",
                                     "Target.cur",     "AlarmFast.ani",   "AlarmRing.ani"};

const int kBombEntries = 21;

struct CursorState {
    HCURSOR system[6] = {};
    int systemIndex = 2;
    // Image cursors 0, 1, 2 and 25, owned.
    CImage* avatars[4] = {};
    // Image cursors 4 to 24, owned; filled counts 20 once built.
    CImage* bombs[kBombEntries] = {};
    int bombCount = 0;
    int countdownLength = 0;
    // Not owned: one of the above or a picture given to SetImage.
    CImage* selected = nullptr;
    // Null in system-cursor mode.
    CImage* drawn = nullptr;
    int frame = 0;
    CPoint hotSpot;
    // Where the picture's top-left corner was put, and the part of it on the screen
    // (empty when it is not drawn).
    CPoint drawnAt;
    CRect drawnRect;
    BOOL visible = FALSE;
    // What the cursor covers on the target while presenting puts it there.
    std::unique_ptr<CDirectDrawSurface> under;
    CRect underRect;
    // The last cursor set from a file, destroyed when the next one replaces it.
    HCURSOR fileCursor = nullptr;
    CCursor::PFN_GETAVATAR avatarSource = nullptr;
};

// The state while it exists: pictures destroyed at program end, after it, find none.
CursorState* g_state = nullptr;

CursorState& S()
{
    static struct Holder {
        CursorState state;
        Holder() { g_state = &state; }
        ~Holder() { g_state = nullptr; }
    } holder;
    return holder.state;
}

int Level()
{
    return GetCurrentWorld();
}

CString CursorFile(const CString& name)
{
    return GetDataPath(AREA_COMMON, "_Cursor", name);
}

CRect ScreenRect()
{
    return CRect(0, 0, GetScreenWidth(), GetScreenHeight());
}

void HideWindowsCursor()
{
    while (ShowCursor(FALSE) >= 0) {
    }
}

void ShowWindowsCursor()
{
    while (ShowCursor(TRUE) < 1) {
    }
}

// Leaving the fast alarm for anything but the alarms rings it for half a second.
void AlarmRule()
{
    CursorState& s = S();
    if (s.systemIndex == 4 && !s.drawn) {
        ::SetCursor(s.system[5]);
        Sleep(500);
    }
}

// Draws the selected picture at its place on the target, keeping what it covers.
void DrawOnTarget(CDirectDrawSurface* target)
{
    CursorState& s = S();
    if (!s.selected || !target)
        return;
    s.selected->SetPosition(s.drawnAt.x, s.drawnAt.y, true, false);
    CRect area = s.selected->GetRect(true);
    const CRect bounds(0, 0, target->GetWidth(), target->GetHeight());
    s.underRect.SetRectEmpty();
    if (area.IntersectRect(&area, &bounds)) {
        try {
            if (!s.under || s.under->GetWidth() < area.Width() || s.under->GetHeight() < area.Height())
                s.under.reset(new CDirectDrawSurface(area.Width(), area.Height(),
                                                     DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                                                     DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH));
            CRect saved(0, 0, area.Width(), area.Height());
            s.under->BltRetry(&saved, target, &area, DDBLT_WAIT);
            s.underRect = area;
        } catch (const CDirectXError&) {
            // Without a place to keep the background the cursor is not drawn at all:
            // the target must never keep it.
            return;
        }
    }
    CDirectDrawSurface* previous = CDirectDraw::SetTarget(target);
    s.selected->Draw(-1, -1, s.frame);
    CDirectDraw::SetTarget(previous);
}

void RestoreOnTarget(CDirectDrawSurface* target)
{
    CursorState& s = S();
    if (s.underRect.IsRectEmpty() || !s.under || !target)
        return;
    CRect saved(0, 0, s.underRect.Width(), s.underRect.Height());
    target->BltRetry(&s.underRect, s.under.get(), &saved, DDBLT_WAIT);
    s.underRect.SetRectEmpty();
}

void PresentHookDraw(const RECT* rect)
{
    const CRect area = rect ? CRect(rect) : ScreenRect();
    CCursor::DrawIfInside(area.left, area.top, area.right, area.bottom);
}

void PresentHookErase()
{
    CCursor::Erase();
}

const DisplayCursorHooks kPresentHooks = {PresentHookDraw, PresentHookErase};

// Draws the image cursor again at the place it was drawn last. With no picture to draw
// the screen must not go on showing the old one there.
void Redraw()
{
    CursorState& s = S();
    if (s.drawnRect.IsRectEmpty())
        return;
    if (s.selected)
        CCursor::MoveTo(s.drawnAt + s.hotSpot);
    else if (g_pDirectDraw)
        CDirectDraw::CopyBackToScreen(&s.drawnRect);
}

// Frame 0 of a picture in a bitmap of its own, as the picture shows it on the screen.
ImgBitmap* CopyFirstFrame(CImage* picture)
{
    if (!picture)
        return nullptr;
    RECT cell;
    ImgBitmap* frames = picture->GetImg(0, &cell);
    if (!frames)
        return nullptr;
    std::unique_ptr<ImgBitmap> copy(
        new ImgBitmap(cell.right - cell.left, cell.bottom - cell.top, frames->GetBitsPerPixel(), TRUE));
    if (frames->GetColorCount() > 0)
        copy->SetColorTable(frames->GetColorTable(), frames->GetColorCount(), 0);
    // A plain copy: drawing may have left a transparent colour on the source.
    const DWORD transparent = frames->GetTransparentColor();
    frames->SetTransparentColor(0xFFFFFFFF);
    POINT origin = {0, 0};
    copy->Blit(&origin, frames, &cell);
    frames->SetTransparentColor(transparent);
    return copy.release();
}

CImage* OpenAvatar(const char* format, int number)
{
    CString name;
    name.Format(format, number);
    return new CImage(CursorFile(name), 0, 0, 2, true, 1, 1, 1);
}

void Lay(CImage* picture, CImage* layer, int frame, CPoint offset)
{
    if (picture && layer)
        picture->Composite(offset.x, offset.y, layer, frame);
}

void BuildBombTable()
{
    CursorState& s = S();
    CCursor::FreeImageCursorTable();
    try {
        CImage bomb(CursorFile("Bomb"), 0, 0, 2, false, 10, 1, 1);
        CImage boom(CursorFile("Boom"), 0, 0, 2, false, 10, 1, 1);
        CImage burned(CursorFile("Burned"), 0, 0, 2, false, 1, 1, 1);
        CPoint bombOffset = Level() == 3 ? CPoint(0, 0) : CPoint(5, 0);
        CPoint boomOffset = Level() == 3 ? CPoint(0, 35) : CPoint(0, 27);
        CMedium::ScalePoint(&bombOffset);
        CMedium::ScalePoint(&boomOffset);
        // The copies are at screen size already: they are not scaled again.
        for (int i = 0; i < 10; ++i) {
            CImage* entry = new CImage(CopyFirstFrame(s.avatars[0]), 0, 0, 2, true, 1, 1, 0);
            Lay(entry, &bomb, i, bombOffset);
            s.bombs[i] = entry;
        }
        for (int i = 0; i < 10; ++i) {
            CImage* entry = new CImage(CopyFirstFrame(&burned), 0, 0, 2, true, 1, 1, 0);
            Lay(entry, &boom, i, boomOffset);
            s.bombs[10 + i] = entry;
        }
        s.bombs[20] = new CImage(CursorFile("Burned"), 0, 0, 2, true, 1, 1, 1);
    } catch (const Img::Exception&) {
        // A picture that cannot be copied leaves its entries empty.
    }
    for (int i = 0; i < kBombEntries; ++i)
        if (!s.bombs[i])
            s.bombs[i] = new CImage;
    s.bombCount = 20;
}

}  // namespace

CCursor::CCursor(CString name) : CMedium(name)
{
}

CCursor::~CCursor()
{
    Release();
}

void CCursor::LoadSystemCursors()
{
    CursorState& s = S();
    SetDefaultHotSpot();
    for (int i = 0; i < 6; ++i) {
        if (s.system[i])
            DestroyCursor(s.system[i]);
        s.system[i] = LoadCursorFromFileA(MakeHardDiskPath(GetDataPath(AREA_COMMON, "_Cursor", kSystemFiles[i])));
    }
    CDirectDraw::SetCursorHooks(&kPresentHooks);
    SetSystemCursor(2);
    FreeImageCursorTable();
}

void CCursor::LoadImageCursors()
{
    // The presenting thread reads this state: another thread's frame may be under way.
    CDisplayLock lock;
    CursorState& s = S();
    BYTE body = 0, head = 0, accessory = 0;
    if (s.avatarSource)
        s.avatarSource(&body, &head, &accessory);
    const int b = body + 1, h = head, a = accessory;
    const int level = Level();

    // The old pictures go; nothing may point at them any more.
    for (CImage*& avatar : s.avatars) {
        if (s.selected == avatar)
            s.selected = nullptr;
        if (s.drawn == avatar)
            s.drawn = nullptr;
        delete avatar;
        avatar = nullptr;
    }
    CImage** cursors = s.avatars;  // 0, 1, 2 and 25
    cursors[0] = OpenAvatar("Body%d", b);
    cursors[1] = OpenAvatar("Vocab%d", b);

    if (level == 1) {
        static const CPoint kHeadOffsets[6] = {{25, 10}, {33, 21}, {43, 11}, {41, 20}, {36, 17}, {47, 19}};
        static const CPoint kAccessoryOffsets[6] = {{30, 19}, {38, 30}, {48, 20}, {46, 29}, {41, 26}, {52, 28}};
        cursors[2] = OpenAvatar("Action%d", b);
        cursors[3] = OpenAvatar("ColorMeCD1_%d", b);
        const CPoint headAt = body <= 5 ? kHeadOffsets[body] : CPoint(0, 0);
        const CPoint accessoryAt = body <= 5 ? kAccessoryOffsets[body] : CPoint(0, 0);
        CImage heads(CursorFile("Heads"), 0, 0, 2, false, 5, 1, 0);
        CImage accessories(CursorFile("Accessories"), 0, 0, 2, false, 6, 1, 0);
        for (int i : {0, 3, 1, 2}) {
            Lay(cursors[i], &heads, h, headAt);
            Lay(cursors[i], &accessories, a, accessoryAt);
        }
    } else if (level == 2) {
        cursors[2] = OpenAvatar("Action%d", b);
        CString faceName, hairName;
        faceName.Format("Face%d", h + 1);
        hairName.Format("Hair%d", a + 1);
        CImage face(CursorFile(faceName), 0, 0, 2, false, 1, 1, 0);
        CImage hair(CursorFile(hairName), 0, 0, 2, false, 1, 1, 0);
        for (int i = 0; i < 3; ++i) {
            Lay(cursors[i], &face, 0, CPoint(21, 8));
            Lay(cursors[i], &hair, 0, CPoint(13, 0));
        }
    } else {
        cursors[2] = OpenAvatar("Body%d", b);
        CImage accessories(CursorFile("Accessories"), 0, 0, 2, false, 6, 1, 0);
        CImage heads(CursorFile("Heads"), 0, 0, 2, false, 8, 1, 0);
        CImage actions(CursorFile("Actions"), 0, 0, 2, false, 6, 1, 0);
        Lay(cursors[0], &accessories, a, CPoint(0, 0));
        for (int i = 0; i < 3; ++i)
            Lay(cursors[i], &heads, h, CPoint(0, 0));
        Lay(cursors[2], &actions, a, CPoint(0, 0));
    }
    // Cursor 25 exists at level 1 only; an empty picture stands for it elsewhere.
    if (!cursors[3])
        cursors[3] = new CImage;
}

void CCursor::SetSystemCursor(int index)
{
    CursorState& s = S();
    if (index != 4 && index != 5)
        AlarmRule();
    CDisplayLock lock;
    Hide();
    ::SetCursor(index >= 0 && index < 6 ? s.system[index] : nullptr);
    s.drawn = nullptr;
    s.systemIndex = index;
    s.hotSpot = CPoint(0, 0);
    ShowWindowsCursor();
    s.visible = TRUE;
}

void CCursor::SetImageCursor(int id)
{
    CursorState& s = S();
    CDirectDraw::SetCursorHooks(&kPresentHooks);
    // The ringing alarm must be seen: it comes before the system cursor goes.
    if (id == 0)
        AlarmRule();
    CDisplayLock lock;
    HideWindowsCursor();
    switch (id) {
    case 0:
        if (s.bombCount > 0)
            FreeImageCursorTable();
        s.selected = s.avatars[0];
        break;
    case 1:
    case 2:
        s.selected = s.avatars[id];
        break;
    case 3:
        if (s.bombCount == 0)
            BuildBombTable();
        break;
    case 25:
        s.selected = s.avatars[3];
        break;
    default:
        if (id >= 4 && id <= 24 && s.bombCount > 0)
            s.selected = s.bombs[id - 4];
        break;
    }
    // An empty picture draws nothing: as if none were selected.
    if (s.selected && !s.selected->IsOpen())
        s.selected = nullptr;
    s.drawn = s.selected;
    s.systemIndex = 2;
    s.frame = 0;
    if (id == 25 && Level() == 1) {
        s.hotSpot = CPoint(15, 20);
        ScalePoint(&s.hotSpot);
    } else {
        SetDefaultHotSpot();
    }
    Redraw();
    s.visible = TRUE;
}

void CCursor::SetImage(CImage* picture, int frame)
{
    CursorState& s = S();
    CDirectDraw::SetCursorHooks(&kPresentHooks);
    AlarmRule();
    CDisplayLock lock;
    HideWindowsCursor();
    s.selected = s.drawn = picture;
    s.frame = frame;
    s.systemIndex = 2;
    Redraw();
    s.visible = TRUE;
}

void CCursor::ForgetImage(const CImage* picture)
{
    CursorState* s = g_state;
    if (!s || !picture)
        return;
    const bool shown = s->selected == picture;
    if (s->selected == picture)
        s->selected = nullptr;
    if (s->drawn == picture)
        s->drawn = nullptr;
    // The screen must not go on showing a picture that is gone.
    if (shown && !s->drawnRect.IsRectEmpty() && g_pDirectDraw)
        CDirectDraw::CopyBackToScreen(&s->drawnRect);
}

void CCursor::SetFromFile(CString name, BYTE hideFirst)
{
    CDisplayLock lock;
    CursorState& s = S();
    HCURSOR cursor = LoadCursorFromFileA(name + ".ani");
    if (!cursor)
        cursor = LoadCursorFromFileA(name + ".cur");
    if (hideFirst)
        Hide();
    ::SetCursor(cursor);
    if (s.fileCursor && s.fileCursor != cursor)
        DestroyCursor(s.fileCursor);
    s.fileCursor = cursor;
    s.systemIndex = 2;
    s.hotSpot = CPoint(0, 0);
    ShowWindowsCursor();
    s.visible = TRUE;
}

void CCursor::MoveTo(CPoint point)
{
    CDisplayLock lock;
    CursorState& s = S();
    if (!s.selected || !g_pDirectDraw)
        return;
    CDirectDrawSurface* previous = GetTargetSurface();
    CDirectDraw::SelectBackBuffer();
    CDirectDrawSurface* back = GetBackBuffer();
    s.drawnAt = point - s.hotSpot;
    DrawOnTarget(back);
    // The old place first, so that the screen no longer shows the cursor there.
    if (!s.drawnRect.IsRectEmpty())
        CDirectDraw::CopyBackToScreen(&s.drawnRect);
    const CRect rect = s.selected->GetRect(true);
    const CRect screen = ScreenRect();
    s.drawnRect.IntersectRect(&rect, &screen);
    if (!s.drawnRect.IsRectEmpty())
        CDirectDraw::CopyBackToScreen(&s.drawnRect);
    CDirectDraw::SelectBackBuffer();
    RestoreOnTarget(back);
    CDirectDraw::SetTarget(previous);
}

void CCursor::Hide()
{
    CDisplayLock lock;
    CursorState& s = S();
    s.visible = FALSE;
    HideWindowsCursor();
    if (g_pDirectDraw) {
        CDirectDraw::SelectBackBuffer();
        Erase();
        if (!s.drawnRect.IsRectEmpty())
            CDirectDraw::CopyBackToScreen(&s.drawnRect);
        CDirectDraw::SelectPrimary();
    }
    s.selected = nullptr;
}

void CCursor::Show()
{
    CDisplayLock lock;
    CursorState& s = S();
    if (!s.drawn) {
        SetSystemCursor(s.systemIndex);
        return;
    }
    s.selected = s.drawn;
    Redraw();
    s.visible = TRUE;
}

BOOL CCursor::IsVisible()
{
    return S().visible;
}

void CCursor::SetHotSpot(int x, int y)
{
    CPoint spot(x, y);
    ScalePoint(&spot);
    S().hotSpot = spot;
}

void CCursor::SetDefaultHotSpot()
{
    if (Level() == 1)
        SetHotSpot(4, 4);
    else
        SetHotSpot(0, 0);
}

void CCursor::ResetDrawnRect()
{
    CDisplayLock lock;
    S().drawnRect.SetRectEmpty();
}

void CCursor::SetCountdownLength(int steps)
{
    S().countdownLength = steps;
}

void CCursor::ShowCountdown(int remaining)
{
    const long long last = (long long)S().countdownLength - 1;
    long long step;
    if (last <= 0) {
        // A countdown of one step has nothing between its start and its end.
        step = remaining > 0 ? 0 : 10;
    } else {
        // 10 x (1 - remaining / last) in exact arithmetic: a count that lands on a step
        // shows that step, whatever the rounding of a floating-point quotient.
        step = 10LL * (last - remaining) / last;
    }
    // A count outside the countdown stays on the fuse's pictures.
    if (step < 0)
        step = 0;
    if (step > 10)
        step = 10;
    SetImageCursor(4 + int(step));
}

void CCursor::Explode()
{
    PlayDisplaySoundEffect(MakeHardDiskPath(GetDataPath(AREA_COMMON, "_Sound", "bomb.mp3")), FALSE, 1);
    Sleep(200);
    for (int id = 14; id <= 23; ++id) {
        SetImageCursor(id);
        Sleep(200);
    }
    SetImageCursor(24);
}

void CCursor::DrawIfInside(int left, int top, int right, int bottom)
{
    CursorState& s = S();
    if (!s.selected || s.drawnRect.IsRectEmpty())
        return;
    // Rectangles that only touch still meet: the cursor may sit right at the edge.
    const CRect& d = s.drawnRect;
    if (d.left > right || left > d.right || d.top > bottom || top > d.bottom)
        return;
    DrawOnTarget(GetTargetSurface());
}

void CCursor::Erase()
{
    CursorState& s = S();
    if (!s.selected)
        return;
    RestoreOnTarget(GetTargetSurface());
}

void CCursor::FreeImageCursorTable()
{
    CDisplayLock lock;
    CursorState& s = S();
    for (CImage*& entry : s.bombs) {
        if (s.selected == entry)
            s.selected = nullptr;
        if (s.drawn == entry)
            s.drawn = nullptr;
        delete entry;
        entry = nullptr;
    }
    s.bombCount = 0;
}

void CCursor::Release()
{
    CDisplayLock lock;
    CursorState& s = S();
    FreeImageCursorTable();
    for (CImage*& avatar : s.avatars) {
        delete avatar;
        avatar = nullptr;
    }
    s.selected = s.drawn = nullptr;
    s.drawnRect.SetRectEmpty();
    s.underRect.SetRectEmpty();
    s.under.reset();
    ::SetCursor(nullptr);
    for (HCURSOR& cursor : s.system) {
        if (cursor)
            DestroyCursor(cursor);
        cursor = nullptr;
    }
    if (s.fileCursor)
        DestroyCursor(s.fileCursor);
    s.fileCursor = nullptr;
    s.systemIndex = 2;
    s.visible = FALSE;
    CDirectDraw::SetCursorHooks(nullptr);
}

void CCursor::SetAvatarSource(PFN_GETAVATAR source)
{
    S().avatarSource = source;
}

CCursor::PFN_GETAVATAR CCursor::GetAvatarSource()
{
    return S().avatarSource;
}
