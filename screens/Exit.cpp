#include "screens/Exit.h"

#include <cstring>
#include <vector>

#include "app/DrawingHelpers.h"
#include "app/Screen.h"
#include "app/Tovi.h"
#include "app/ToviAccess.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/MascotManager.h"
#include "display/AnimationButton.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "display/Image.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/FileFind.h"

IMPLEMENT_DYNAMIC(CExit, CWnd)

namespace {

// Where the figures and the message lie in the window picture, per world; design units
// from the picture's top-left corner.
struct ExitLayout {
    POINT yes;
    POINT no;
    const char* script;
    RECT message;
};

const ExitLayout kLayouts[3] = {
    {{17, 197}, {600, 197}, "*(1-3,2,1,4,5,4),P1", {275, 122, 485, 340}},
    {{42, 206}, {292, 206}, "*(1-5)", {22, 30, 412, 115}},
    {{4, 95}, {530, 95}, "*(1-3,2,1,4,5,4),P1", {241, 128, 454, 214}},
};

const ExitLayout* LayoutOfWorld(int world)
{
    return world >= 1 && world <= 3 ? &kLayouts[world - 1] : nullptr;
}

const UINT kTimerPeriod = 100;
// Window timer ids tried for the window's own timer.
const UINT_PTR kLastTimerId = 1000;


int CourseLevel()
{
    CTovi* tovi = GetTovi();
    return tovi ? tovi->GetLevel() : GetCurrentWorld();
}

}  // namespace

CExit::CExit()
    : m_pPicture(nullptr),
      m_pYesButton(nullptr),
      m_pNoButton(nullptr),
      m_pScreen(nullptr),
      m_pSavedScreen(nullptr),
      m_timerId(0)
{
}

CExit::CExit(CScreen* screen) : CExit()
{
    Create(screen);
}

CExit::~CExit()
{
    if (m_timerId && m_hWnd)
        KillTimer(m_timerId);
    m_timerId = 0;
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DeleteButtons();
    delete m_pPicture;
    m_pPicture = nullptr;
    delete m_pSavedScreen;
    m_pSavedScreen = nullptr;
    DestroyWindow();
}

void CExit::DeleteButtons()
{
    for (CAnimationButton** button : {&m_pYesButton, &m_pNoButton}) {
        if (!*button)
            continue;
        if (m_pScreen)
            m_pScreen->RemoveAnimation((*button)->GetAnimation());
        delete *button;
        *button = nullptr;
    }
}

BOOL CExit::Create(CScreen* screen)
{
    m_pScreen = screen;
    delete m_pPicture;
    m_pPicture = new CImage();
    m_pPicture->Load(GetDataPath(AREA_COMMON, "_Image", "ExitWindow"), 0, 0, 2, false, 1, 1, 1);

    const CSize size = m_pPicture->GetSize(true);
    const int x = (GetScreenWidth() - size.cx) / 2;
    const int y = (GetScreenHeight() - size.cy) / 2;
    m_windowRect = CRect(x, y, x + size.cx, y + size.cy);
    m_pPicture->SetPosition(x, y, true, false);

    if (!m_hWnd)
        CWnd::Create(nullptr, nullptr, WS_CHILD | WS_DISABLED, m_windowRect, screen, 0);

    DeleteButtons();
    const ExitLayout* layout = LayoutOfWorld(GetCurrentWorld());
    if (!layout)
        return TRUE;
    const struct {
        CAnimationButton** button;
        POINT offset;
        const char* name;
    } figures[] = {{&m_pYesButton, layout->yes, "profYES"}, {&m_pNoButton, layout->no, "profNO"}};
    for (const auto& figure : figures) {
        CPoint place(figure.offset);
        CMedium::ScalePoint(&place);
        place += m_pPicture->GetPosition(true);
        CMedium::UnscalePoint(&place);
        CAnimationButton* button = new CAnimationButton();
        button->Create(this, GetDataPath(AREA_COMMON, "##", ""), figure.name, place.x, place.y, 5, 1, 15, 0, 2, 0,
                       nullptr);
        button->SetScript(layout->script);
        if (m_pScreen)
            m_pScreen->AddAnimation(button->GetAnimation());
        *figure.button = button;
    }
    return TRUE;
}

BOOL CExit::LoadMessage()
{
    CString file;
    file.Format("%sCommon_%s.ini", static_cast<LPCSTR>(CMedium::MakeHardDiskPath(GetDataPath(AREA_COMMON, "", ""))),
                static_cast<LPCSTR>(GetLocation()));
    CFileFind finder;
    if (!finder.FindFile(file))
        return FALSE;
    CIniReader ini(file);
    CString message;
    const bool found = ini.ReadString("EXITMessage", "EXITMessage", message, "", 0);
    if (found)
        m_message = message;
    return found ? TRUE : FALSE;
}

void CExit::Open()
{
    if (!IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    if (!IsWindowEnabled())
        EnableWindow(TRUE);
    if (m_pScreen) {
        if (CImageMenu* menu = m_pScreen->GetImageMenu())
            menu->Disable();
        m_pScreen->StopAll(TRUE);
        m_pScreen->StopTimers();
    }
    SetCapture();
}

void CExit::Close()
{
    for (CAnimationButton* button : {m_pYesButton, m_pNoButton}) {
        if (button) {
            button->Stop();
            button->Deactivate();
        }
    }
    if (m_timerId)
        KillTimer(m_timerId);
    m_timerId = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_pScreen) {
        if (CImageMenu* menu = m_pScreen->GetImageMenu())
            menu->Enable();
    }
    if (IsWindowEnabled())
        EnableWindow(FALSE);
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

CRect CExit::GetMessageRect() const
{
    const ExitLayout* layout = LayoutOfWorld(GetCurrentWorld());
    if (!layout || !m_pPicture)
        return CRect();
    CRect rect(layout->message);
    CMedium::ScaleRect(&rect);
    rect.OffsetRect(m_pPicture->GetPosition(true));
    return rect;
}

int CExit::GetMessageFontSize(int level)
{
    return level == 3 ? 20 : 32;
}

void CExit::Show()
{
    if (!m_pPicture || !m_pPicture->IsOpen() || !m_pYesButton || !m_pNoButton)
        return;
    if (!LoadMessage())
        return;
    CCursor::Hide();
    Open();

    delete m_pSavedScreen;
    m_pSavedScreen = nullptr;
    PlayScreenTransition(FALSE);
    m_pSavedScreen = CopyBackBuffer();

    CDirectDraw::SelectBackBuffer();
    m_pPicture->Draw(-1, -1, 0);
    for (CAnimationButton* button : {m_pYesButton, m_pNoButton}) {
        button->Activate();
        button->Draw();
    }
    DrawMessage();

    CDirectDraw::TransitionRect(8, 100, nullptr, 0, 0);
    CDirectDraw::SelectPrimary();

    g_mascotManager.PlayQuitPrompt();

    for (UINT_PTR id = 1; id <= kLastTimerId && !m_timerId; ++id)
        m_timerId = UINT(SetTimer(id, kTimerPeriod));
    CCursor::Show();
}

void CExit::DrawMessage()
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return;
    m_textRect = DrawCentredText(target, m_message, GetMessageRect(), AdjustFontSize(GetMessageFontSize(CourseLevel())),
                                 RGB(7, 80, 7));
}

void CExit::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible())
        return;
    ClientToScreen(&point);
    CCursor::MoveTo(point);
    for (CAnimationButton* button : {m_pYesButton, m_pNoButton}) {
        if (!button)
            continue;
        if (button->GetRect(TRUE).PtInRect(point))
            button->Hover(FALSE);
        else
            button->Leave(FALSE);
    }
}

void CExit::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible())
        return;
    ClientToScreen(&point);
    CCursor::MoveTo(point);
    enum { kNone, kNo, kYes } answer = kNone;
    if (m_pNoButton && m_pNoButton->GetRect(TRUE).PtInRect(point)) {
        m_pNoButton->Click(FALSE);
        answer = kNo;
    }
    // Where both figures hold the point, yes wins.
    if (m_pYesButton && m_pYesButton->GetRect(TRUE).PtInRect(point)) {
        m_pYesButton->Click(FALSE);
        answer = kYes;
    }
    if (answer == kNone)
        return;

    CCursor::Hide();
    Close();
    RestoreBackBuffer(m_pSavedScreen);

    CScreen* screen = m_pScreen;
    if (!screen)
        return;
    // The cursor stays hidden: the repaint, or the screens of the navigator, show it.
    if (answer == kNo) {
        screen->Invalidate(TRUE);
        return;
    }
    // The goodbye deletes the screen and this window with it: nothing of either is used
    // afterwards.
    screen->GoBackCommand("");
}

void CExit::OnTimer(UINT_PTR id)
{
    (void)id;
    if (m_pScreen)
        m_pScreen->StepAnimations();
}

BOOL CExit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible())
        return TRUE;
    // The figures' own notifications do nothing: the answer is taken from the click.
    if (LOWORD(wParam) == CImageButton::GetCommandID())
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}
