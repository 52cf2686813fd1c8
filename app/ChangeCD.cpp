#include "app/ChangeCD.h"

#include <cstring>
#include <vector>

#include "app/DrawingHelpers.h"
#include "app/Screen.h"
#include "app/ToviAccess.h"
#include "app/services/DataPath.h"
#include "app/services/IniReader.h"
#include "content/MascotManager.h"
#include "display/AnimationButton.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "platform/ddraw/DDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/FileFind.h"

IMPLEMENT_DYNAMIC(CChangeCD, CWnd)

namespace {

const UINT kPollPeriod = 100;
// Window timer ids tried for the polling timer.
const UINT_PTR kLastTimerId = 1000;

bool FileFound(const CString& name)
{
    CFileFind finder;
    return finder.FindFile(name) != FALSE;
}

}  // namespace

CChangeCD::CChangeCD()
    : m_pPromptImage(nullptr),
      m_pStopButton(nullptr),
      m_pOwnerScreen(nullptr),
      m_pSavedScreen(nullptr),
      m_discKind(0),
      m_promptResult(-2),
      m_pollTimerId(0),
      m_pointerOnButton(false)
{
}

CChangeCD::CChangeCD(CScreen* owner) : CChangeCD()
{
    Create(owner);
}

CChangeCD::~CChangeCD()
{
    KillPollTimer();
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_pStopButton) {
        if (m_pOwnerScreen)
            m_pOwnerScreen->RemoveAnimation(m_pStopButton->GetAnimation());
        delete m_pStopButton;
        m_pStopButton = nullptr;
    }
    delete m_pPromptImage;
    m_pPromptImage = nullptr;
    delete m_pSavedScreen;
    m_pSavedScreen = nullptr;
    DestroyWindow();
}

BOOL CChangeCD::Create(CScreen* owner)
{
    m_pOwnerScreen = owner;
    delete m_pPromptImage;
    m_pPromptImage = new CImage(GetDataPath(AREA_COMMON, "_Image", "ChangeCD"), 0, 0, 2, false, 1, 1, 1);

    const CSize size = m_pPromptImage->GetSize(true);
    const int x = (GetScreenWidth() - size.cx) / 2;
    const int y = (GetScreenHeight() - size.cy) / 2;
    m_promptRect = CRect(CPoint(x, y), size);
    m_pPromptImage->SetPosition(x, y, true, false);

    if (!m_hWnd)
        CWnd::Create(nullptr, nullptr, WS_CHILD | WS_DISABLED, m_promptRect, owner, 0);

    if (m_pStopButton) {
        if (m_pOwnerScreen)
            m_pOwnerScreen->RemoveAnimation(m_pStopButton->GetAnimation());
        delete m_pStopButton;
        m_pStopButton = nullptr;
    }
    // (506, 294) design units inside the picture.
    CPoint position(506, 294);
    CMedium::ScalePoint(&position);
    position += m_pPromptImage->GetPosition(true);
    CMedium::UnscalePoint(&position);

    m_pStopButton = new CAnimationButton();
    m_pStopButton->Create(this, GetDataPath(AREA_COMMON, "##", ""), "ChangeCD_BtnStop", position.x, position.y, 3, 1,
                          5, 0, 2, 0, nullptr);
    m_pStopButton->SetScript("*(1-3),P3");
    if (m_pOwnerScreen)
        m_pOwnerScreen->AddAnimation(m_pStopButton->GetAnimation());
    return TRUE;
}

BOOL CChangeCD::IsDiscPresent(int disc)
{
    CString name;
    if (disc == 1)
        name.Format("%sChangeCD_Standard.ini", static_cast<LPCSTR>(CMedium::MakeMainPath("\\")));
    else
        name.Format("%sChangeCD_Lesson.ini", static_cast<LPCSTR>(CMedium::MakeLessonPath("\\")));
    if (!FileFound(name))
        return FALSE;
    m_promptResult = -1;
    return TRUE;
}

BOOL CChangeCD::LoadMessages()
{
    CString file;
    file.Format("%sCommon_%s.ini", static_cast<LPCSTR>(CMedium::MakeHardDiskPath(GetDataPath(AREA_COMMON, "", ""))),
                static_cast<LPCSTR>(GetLocation()));
    if (!FileFound(file))
        return FALSE;
    CIniReader ini(file);
    CString key;
    key.Format("%s%d", "CDMessage", m_discKind);
    CString disc;
    bool ok = ini.ReadString("CDMessage", key, disc, "", 0);
    if (ok)
        m_discText = disc;
    CString action;
    ok = ini.ReadString("ACTIONMessage", "ACTIONMessage", action, "", 0) && ok;
    if (ok)
        m_actionText = action;
    return ok;
}

void CChangeCD::Refuse()
{
    // A prompt that cannot be shown is never answered: the disc counts as refused
    // unless it is there.
    m_promptResult = IsDiscPresent(m_discKind) ? 1 : 0;
}

void CChangeCD::Ask(int disc)
{
    m_discKind = disc;
    if (!m_pPromptImage || !m_pPromptImage->IsOpen() || !m_pStopButton) {
        Refuse();
        return;
    }
    m_promptResult = -2;
    if (!LoadMessages()) {
        Refuse();
        return;
    }
    CCursor::Hide();
    Activate();
    delete m_pSavedScreen;
    m_pSavedScreen = nullptr;
    BlurScreen(false);

    m_pSavedScreen = CopyBackBuffer();

    CDirectDraw::SelectBackBuffer();
    m_pPromptImage->Draw(-1, -1, 0);
    m_pStopButton->Activate();
    m_pStopButton->Draw();

    CRect box(118, 40, 480, 128);
    CMedium::ScaleRect(&box);
    box.OffsetRect(m_pPromptImage->GetPosition(true));
    CString text;
    text.Format("%s\n%s", static_cast<LPCSTR>(m_discText), static_cast<LPCSTR>(m_actionText));
    DrawCentredText(GetTargetSurface(), text, box, 1, RGB(0, 0, 0));
    CDirectDraw::TransitionRect(8, 100, nullptr, 0, 0);
    CDirectDraw::SelectPrimary();

    if (disc == 1)
        g_mascotManager.PlayInsertGameDiscPrompt();
    else if (disc == 2)
        g_mascotManager.PlayInsertLessonDiscPrompt();

    for (UINT_PTR id = 1; id <= kLastTimerId && !m_pollTimerId; ++id) {
        if (SetTimer(id, kPollPeriod))
            m_pollTimerId = id;
    }
    CCursor::Show();
}

void CChangeCD::Activate()
{
    if (!IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    if (!IsWindowEnabled())
        EnableWindow(TRUE);
    if (m_pOwnerScreen) {
        if (m_pOwnerScreen->GetImageMenu())
            m_pOwnerScreen->GetImageMenu()->Disable();
        m_pOwnerScreen->StopAll(1);
        m_pOwnerScreen->StopTimers();
    }
    SetCapture();
}

void CChangeCD::KillPollTimer()
{
    if (m_pollTimerId) {
        KillTimer(m_pollTimerId);
        m_pollTimerId = 0;
    }
}

void CChangeCD::Deactivate()
{
    if (m_pStopButton) {
        m_pStopButton->Stop();
        m_pStopButton->Deactivate();
    }
    KillPollTimer();
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (IsWindowEnabled())
        EnableWindow(FALSE);
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

void CChangeCD::Close()
{
    CCursor::Hide();
    Deactivate();
    RestoreBackBuffer(m_pSavedScreen);
    if (m_pOwnerScreen)
        m_pOwnerScreen->Invalidate(TRUE);
}

void CChangeCD::OnTimer(UINT_PTR id)
{
    if (!m_pollTimerId || id != m_pollTimerId) {
        Default();
        return;
    }
    if (m_pOwnerScreen)
        m_pOwnerScreen->StepAnimations();
    IsDiscPresent(m_discKind);
    if (m_promptResult == -1) {
        m_promptResult = 1;
        Close();
    }
}

void CChangeCD::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible() || !m_pStopButton)
        return;
    ClientToScreen(&point);
    CCursor::MoveTo(point);
    // The feedback plays when the pointer comes onto the button and when it goes off.
    const bool onButton = m_pStopButton->GetRect(TRUE).PtInRect(point) != FALSE;
    if (onButton && !m_pointerOnButton)
        m_pStopButton->Hover(FALSE);
    else if (!onButton && m_pointerOnButton)
        m_pStopButton->Leave(TRUE);
    m_pointerOnButton = onButton;
}

void CChangeCD::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible() || !m_pStopButton)
        return;
    ClientToScreen(&point);
    CCursor::MoveTo(point);
    if (!m_pStopButton->GetRect(TRUE).PtInRect(point))
        return;
    m_pStopButton->Click(TRUE);
    m_promptResult = 0;
    Close();
}

BOOL CChangeCD::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID())
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}
