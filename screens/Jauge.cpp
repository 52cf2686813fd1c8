#include "screens/Jauge.h"

#include <algorithm>

#include "app/DrawingHelpers.h"
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "content/MascotManager.h"
#include "display/Animation.h"
#include "display/AnimationButton.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"

IMPLEMENT_DYNAMIC(CJauge, CScreen)

namespace {

const DWORD kStepMs = 200;

const int kHeights[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8};
const int kGrades[10] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 6};
const char* const kGradeSounds[6] = {"JaugeBad", "JaugePass", "JaugeOK", "JaugeGood", "JaugeVeryGood",
                                     "JaugeExcellent"};
const int kSquirrelFrames[10] = {1, 2, 4, 5, 7, 8, 11, 12, 14, 14};

// The button of each world: its name, its offset from the window origin, its frames in
// one row, its rate and its script.
struct JaugeButton {
    const char* name;
    CPoint offset;
    int frames;
    int rate;
    const char* script;
};
const JaugeButton kButtons[3] = {
    {"BtnBall", {194, 440}, 4, 5, "*(1-3),P4"},
    {"BtnBall", {190, 480}, 9, 20, "*(1-8,8-1),P9"},
    {"NextBoard", {323, 585}, 11, 20, "*(1-11),P1"},
};

// The branch rectangles of World (x, y, width, height), from the window origin.
const int kBranches[10][4] = {
    {115, 521, 215, 99}, {130, 464, 196, 91}, {148, 405, 161, 87}, {157, 352, 141, 77}, {169, 312, 124, 61},
    {177, 251, 102, 67}, {186, 207, 87, 51},  {192, 167, 72, 41},  {0, 0, 0, 0},        {0, 0, 0, 0},
};

const DWORD kOffscreenCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kOffscreenFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

CString CommonSound(const char* name)
{
    return GetDataPath(AREA_COMMON, "_Sound", name);
}

CRect OnScreen(CRect rect)
{
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CRect visible;
    if (!visible.IntersectRect(&rect, &screen))
        visible.SetRectEmpty();
    return visible;
}

void Present(const CRect& rect)
{
    if (!rect.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&rect);
}

// Places a picture at a screen point, keeping what it saved for its next erasure.
void Place(CImage* picture, int x, int y)
{
    picture->SetPosition(x, y, true, false);
}

}  // namespace

int GetJaugeHeight(int step)
{
    return step >= 0 && step < 10 ? kHeights[step] : 0;
}

int GetJaugeGrade(int step)
{
    return step >= 0 && step < 10 ? kGrades[step] : 1;
}

const char* GetJaugeGradeSound(int grade)
{
    return grade >= 1 && grade <= 6 ? kGradeSounds[grade - 1] : "";
}

int GetJaugeSquirrelFrames(int lastStep)
{
    return lastStep >= 0 && lastStep < 10 ? kSquirrelFrames[lastStep] : 0;
}

CString CJauge::CommonImage(const char* name)
{
    return GetDataPath(AREA_COMMON, "_Image", name);
}

CJauge::CJauge(CScreen* game, int kind, CString name)
    : CScreen(game, kind, name, ""),
      m_pWindow(nullptr),
      m_pBody(nullptr),
      m_pFace(nullptr),
      m_pExtra(nullptr),
      m_pNextButton(nullptr),
      m_pGameScreen(game),
      m_pSavedScreen(nullptr),
      m_score(0),
      m_pEndingAnimation(nullptr)
{
    m_pWindow = new CImage(GetDataPath(AREA_EXERCISE, "_Image", "JaugeWindow"), 0, 0, 2, false, 1, 1, 1);
    const int w = m_pWindow->GetWidth(true), h = m_pWindow->GetHeight(true);
    const int x = (GetScreenWidth() - w) / 2, y = (GetScreenHeight() - h) / 2;
    m_windowRect = CRect(x, y, x + w, y + h);
    m_pWindow->SetPosition(x, y, true, false);

    LoadScreen();

    const int world = GetCurrentWorld();
    if (world < 1 || world > 3)
        return;
    const JaugeButton& layout = kButtons[world - 1];
    CPoint at = layout.offset;
    CMedium::ScalePoint(&at);
    at.Offset(x, y);
    CMedium::UnscalePoint(&at);
    ++m_lastButtonId;
    m_pNextButton = new CAnimationButton();
    m_pNextButton->Create(this, GetDataPath(AREA_EXERCISE, "##", ""), layout.name, at.x, at.y, layout.frames,
                          layout.frames, layout.rate, WORD(m_lastButtonId), 2, 0, nullptr);
    m_pNextButton->SetScript(layout.script);
    AddAnimation(m_pNextButton->GetAnimation());
    m_pNextButton->SetHoverSound(CommonSound("BtnMouseOver"), TRUE);
    m_pNextButton->SetClickSound(CommonSound("BtnClick"));
}

CJauge::~CJauge()
{
    RemoveAnimation(m_pEndingAnimation);
    if (m_pNextButton)
        RemoveAnimation(m_pNextButton->GetAnimation());
    delete m_pEndingAnimation;
    m_pEndingAnimation = nullptr;
    DeleteFigure();
    delete m_pNextButton;
    m_pNextButton = nullptr;
    delete m_pWindow;
    m_pWindow = nullptr;
    delete m_pSavedScreen;
    m_pSavedScreen = nullptr;
    Unload();
}

void CJauge::DeleteFigure()
{
    delete m_pBody;
    delete m_pFace;
    delete m_pExtra;
    m_pBody = m_pFace = m_pExtra = nullptr;
}

void CJauge::OpenFigure()
{
    DeleteFigure();
    // Frames lie side by side in one row.
    switch (GetCurrentWorld()) {
    case 1:
        m_pBody = new CImage(CommonImage("JaugeBody"), 0, 0, 2, true, 1, 1, 1);
        m_pFace = new CImage(CommonImage("JaugeFace"), 0, 0, 2, true, 6, 6, 1);
        break;
    case 2:
        m_pBody = new CImage(CommonImage("Neck"), 0, 0, 2, true, 1, 1, 1);
        m_pFace = new CImage(CommonImage("Cloun"), 0, 0, 2, true, 6, 6, 1);
        m_pExtra = new CImage(CommonImage("Neupap"), 0, 0, 2, true, 5, 5, 1);
        break;
    case 3:
        m_pBody = new CImage(CommonImage("Branch"), 0, 0, 2, false, 1, 1, 3);
        m_pFace = new CImage(CommonImage("BirdAni"), 0, 0, 2, true, 6, 6, 1);
        m_pExtra = new CImage(CommonImage("SquirrelAni"), 0, 0, 2, true, 14, 14, 1);
        break;
    default:
        break;
    }
}

void CJauge::Show()
{
    CScreen::Show();
    m_visible = 1;
    if (!IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    if (!IsWindowEnabled())
        EnableWindow(TRUE);
    SetActiveWindow();
    if (m_pGameScreen) {
        if (CImageMenu* menu = m_pGameScreen->GetImageMenu())
            menu->Disable();
        m_pGameScreen->StopAll(TRUE);
    }
}

void CJauge::ShowScore(int score)
{
    if (!m_pWindow->IsOpen() || !m_pNextButton)
        return;
    m_score = score;
    CCursor::Hide();

    delete m_pSavedScreen;
    m_pSavedScreen = nullptr;
    CDirectDraw::CreateBackBuffer();
    try {
        m_pSavedScreen = new CDirectDrawSurface(GetScreenWidth(), GetScreenHeight(), kOffscreenCaps, kOffscreenFlags);
        if (GetBackBuffer())
            m_pSavedScreen->BltFast(0, 0, GetBackBuffer(), nullptr, DDBLTFAST_WAIT);
    } catch (const CDirectXError&) {
        // The gauge still shows; closing it then redraws nothing under it.
    }
    PlayScreenTransition(FALSE);
    OpenFigure();
    Show();

    CDirectDraw::SelectBackBuffer();
    m_pWindow->Draw(-1, -1, 0);
    m_pNextButton->ForgetBackground();
    m_pNextButton->DrawOffscreen();
    CDirectDraw::TransitionRect(8, 100, nullptr, 0, 0);
    DrawScreen();
    // The full drawing puts the ordinary cursor up: the growth takes no clicks.
    CCursor::Hide();

    // A score outside 1..10 grows to the nearest bound; the mascot hears the score itself.
    const int steps = std::clamp(score, 1, 10);
    const int growing = PlaySoundEffect(CommonSound("JaugeGrow"), FALSE, 1);
    switch (GetCurrentWorld()) {
    case 1:
        GrowHome(steps);
        break;
    case 2:
        GrowCity(steps);
        break;
    case 3:
        GrowWorld(steps);
        break;
    default:
        break;
    }
    StopSoundEffect(growing);
    if (GetCurrentWorld() == 3)
        ShowSquirrel(steps);
    else if (GetCurrentWorld() == 2 && kGrades[steps - 1] == 6 && m_pEndingAnimation) {
        m_pEndingAnimation->SetScript("*(2-5)");
        m_pEndingAnimation->Play();
    }
    PlaySoundEffect(CommonSound(GetJaugeGradeSound(kGrades[steps - 1])), FALSE, 1);
    CCursor::Show();
}

void CJauge::GrowHome(int steps)
{
    const CPoint origin = m_windowRect.TopLeft();
    const CPoint anchor(origin.x + CMedium::ScaleX(125), origin.y + CMedium::ScaleY(386));
    const int unit = CMedium::ScaleY(32), overlap = CMedium::ScaleX(27);
    const int bodyX = anchor.x - m_pBody->GetWidth(true) / 2;
    const int faceX = anchor.x - m_pFace->GetWidth(true) / 2;
    CRect previousFace;
    for (int i = 0; i < steps; ++i) {
        const int k = kHeights[i];
        const int bodyTop = anchor.y - k * unit;
        const int faceTop = bodyTop - m_pFace->GetHeight(true) + overlap;
        CDirectDraw::SelectBackBuffer();
        if (i >= 1)
            m_pFace->RestoreBackground();
        Place(m_pFace, faceX, faceTop);
        Place(m_pBody, bodyX, bodyTop);
        if (k != 0)
            m_pBody->Draw(-1, -1, 0);
        m_pFace->Draw(-1, -1, kGrades[i] - 1);
        CDirectDraw::SelectPrimary();
        if (i >= 1)
            Present(previousFace);
        Present(m_pBody->GetRect(true) | m_pFace->GetRect(true));
        previousFace = m_pFace->GetRect(true);
        ScreenSleep(kStepMs);
    }
}

void CJauge::GrowCity(int steps)
{
    const CPoint origin = m_windowRect.TopLeft();
    const CPoint anchor(origin.x + CMedium::ScaleX(154), origin.y + CMedium::ScaleY(351));
    const int neckX = anchor.x - m_pBody->GetWidth(true) / 2;
    const int clownX = anchor.x - m_pFace->GetWidth(true) / 2 - (GetScreenWidth() == 640 ? 1 : 0);
    const int pieceX = anchor.x - m_pExtra->GetWidth(true) / 2 + 1;
    const int neckHeight = m_pBody->GetHeight(true);
    const int clownAbove = CMedium::ScaleY(74);
    CRect earlier;
    CRect all;
    for (int i = 0; i < steps; ++i) {
        const int k = kHeights[i];
        const int neckTop = anchor.y - k * neckHeight;
        const int pieceTop = neckTop + neckHeight - m_pExtra->GetHeight(true);
        const int clownTop = pieceTop - clownAbove;
        const bool last = i == steps - 1;
        CDirectDraw::SelectBackBuffer();
        if (i >= 1) {
            m_pExtra->RestoreBackground();
            m_pFace->RestoreBackground();
        }
        Place(m_pExtra, pieceX, pieceTop);
        Place(m_pFace, clownX, clownTop);
        Place(m_pBody, neckX, neckTop);
        if (k != 0) {
            m_pBody->Draw(-1, -1, 0);
            all |= m_pBody->GetRect(true);
        }
        m_pFace->Draw(-1, -1, kGrades[i] - 1);
        if (!last) {
            m_pExtra->Draw(-1, -1, 0);
        } else {
            RemoveAnimation(m_pEndingAnimation);
            delete m_pEndingAnimation;
            CPoint at(pieceX, pieceTop);
            CMedium::UnscalePoint(&at);
            m_pEndingAnimation = new CAnimation(CommonImage("Neupap"), at.x, at.y, 5, 5, 5, 2, 1, 1);
            AddAnimation(m_pEndingAnimation);
            m_pEndingAnimation->Draw(-1, 0, 0, FALSE);
        }
        const CRect clown = m_pFace->GetRect(true), piece = m_pExtra->GetRect(true);
        all |= clown | piece;
        CDirectDraw::SelectPrimary();
        if (i >= 1)
            Present(earlier);
        Present(all);
        earlier |= clown | piece;
        ScreenSleep(kStepMs);
    }
}

void CJauge::GrowWorld(int steps)
{
    const CPoint origin = m_windowRect.TopLeft();
    CPoint bird(177, 55), squirrel(130, 111);
    CMedium::ScalePoint(&bird);
    CMedium::ScalePoint(&squirrel);
    bird.Offset(origin);
    squirrel.Offset(origin);
    for (int i = 0; i < steps; ++i) {
        CRect branch(kBranches[i][0], kBranches[i][1], kBranches[i][0] + kBranches[i][2],
                     kBranches[i][1] + kBranches[i][3]);
        CMedium::ScaleRect(&branch);
        branch.OffsetRect(origin);
        CDirectDraw::SelectBackBuffer();
        CRect branchArea;
        if (!branch.IsRectEmpty()) {
            m_pBody->FitToRect(branch);
            m_pBody->Draw(-1, -1, 0);
            branchArea = OnScreen(branch);
        }
        const int g = kGrades[i] - 1;
        CRect birdArea;
        if (g < 5) {
            if (i >= 1)
                m_pFace->RestoreBackground();
            Place(m_pFace, bird.x, bird.y);
            m_pFace->Draw(-1, -1, g);
            birdArea = OnScreen(m_pFace->GetRect(true));
        }
        CDirectDraw::SelectPrimary();
        Present(branchArea);
        Present(birdArea);
        if (i < steps - 1)
            ScreenSleep(kStepMs);
    }
}

void CJauge::ShowSquirrel(int steps)
{
    CPoint at(130, 111);
    CMedium::ScalePoint(&at);
    at.Offset(m_windowRect.TopLeft());
    const int squirrel = PlaySoundEffect(CommonSound("Squirrel"), FALSE, 1);
    const int frames = kSquirrelFrames[steps - 1];
    CRect area;
    for (int j = 0; j < frames; ++j) {
        CDirectDraw::SelectBackBuffer();
        if (j >= 1)
            m_pExtra->RestoreBackground();
        Place(m_pExtra, at.x, at.y);
        m_pExtra->Draw(-1, -1, j);
        area = OnScreen(m_pExtra->GetRect(true));
        CDirectDraw::SelectPrimary();
        Present(area);
        ScreenSleep(kStepMs);
    }
    StopSoundEffect(squirrel);
    if (kGrades[steps - 1] != 6)
        return;
    // Grade 6: the squirrel goes and the bird shows its last pose.
    CDirectDraw::SelectBackBuffer();
    m_pExtra->RestoreBackground();
    m_pFace->RestoreBackground();
    m_pFace->Draw(-1, -1, 5);
    CDirectDraw::SelectPrimary();
    Present(area);
    Present(OnScreen(m_pFace->GetRect(true)));
}

BOOL CJauge::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // During the growth nothing is taken.
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID() || HIWORD(wParam) != BUTTON_NOTIFY_CLICK)
        return CWnd::OnCommand(wParam, lParam);
    if (!m_pSavedScreen)
        return TRUE;
    CCursor::Hide();
    RemoveAnimation(m_pEndingAnimation);
    // The ball still holds the pointer: it lets go here, its face put back at rest under the
    // game screen about to come back, not later over the next round a game may draw first.
    if (m_pNextButton && ::GetCapture() == m_pNextButton->GetSafeHwnd())
        ::ReleaseCapture();
    CScreen* game = m_pGameScreen;
    if (game)
        ReportMascotEvent(game, game->GetName(), EVT_SCORE, game->GetSubLevel(), game->GetKind(), m_score);
    CDirectDraw::CreateBackBuffer();
    if (GetBackBuffer()) {
        try {
            GetBackBuffer()->BltFast(0, 0, m_pSavedScreen, nullptr, DDBLTFAST_WAIT);
        } catch (const CDirectXError&) {
        }
    }
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
    if (game)
        game->SetActiveWindow();
    Hide();
    delete m_pSavedScreen;
    m_pSavedScreen = nullptr;

    if (m_pNextButton && WORD(LOWORD(lParam)) == m_pNextButton->GetId()) {
        if (game) {
            game->UpdateSubLevel();
            game->StartRound();
        }
        return TRUE;
    }
    CScreen::OnCommand(wParam, lParam);
    return TRUE;
}
