// What a screen does with button notifications, the pointer, clicks on the word zones of
// a place screen and letter keys.
#include <cstring>
#include <vector>

#include "app/NavigatorTable.h"
#include "app/Screen.h"
#include "app/services/DataPath.h"
#include "content/CourseLevel.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "media/SoundChannels.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Message.h"

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

int CScreen::GetWordCardFontSize(int screenWidth, int level)
{
    const bool small = level == 3;
    if (screenWidth == 640)
        return small ? 18 : 24;
    if (screenWidth == 800)
        return small ? 22 : 28;
    return small ? 24 : 32;
}

CPoint CScreen::PlaceWordCard(CPoint click, CSize card, CSize screen)
{
    CPoint place(click.x < 10 ? 10 : click.x, click.y < 10 ? 10 : click.y);
    if (place.x + card.cx > screen.cx - 10)
        place.x = screen.cx - 10 - card.cx;
    if (place.y + card.cy > screen.cy - 10)
        place.y = screen.cy - 10 - card.cy;
    // A card larger than the screen starts at its corner.
    if (place.x < 0)
        place.x = 0;
    if (place.y < 0)
        place.y = 0;
    return place;
}

BOOL CScreen::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // While the cursor is hidden (a recognition turn, the mascot) commands are dropped;
    // the gauge still takes its own.
    if (!CCursor::IsVisible() && m_kind != SCREEN_GAUGE)
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CWnd::OnCommand(wParam, lParam);

    const WORD event = HIWORD(wParam);
    const WORD buttonId = LOWORD(lParam);
    if ((m_kind == SCREEN_WORLD || m_kind == SCREEN_PLACE) && (event == BUTTON_NOTIFY_ENTER || event == BUTTON_NOTIFY_LEAVE)) {
        bool menuItem = false;
        CImageButton* button = nullptr;
        if (!m_buttons.Lookup(buttonId, button) && m_pMenu) {
            for (int i = 0; i < m_pMenu->GetItemCount(); ++i) {
                if (m_pMenu->GetItem(i) && m_pMenu->GetItem(i)->GetId() == buttonId)
                    menuItem = true;
            }
        }
        if (!menuItem)
            CCursor::SetImageCursor(event == BUTTON_NOTIFY_ENTER ? 2 : 0);
    }

    CButtonActionMap* actions = nullptr;
    CButtonAction* action = nullptr;
    if (!m_buttonActions.Lookup(event, actions) || !actions || !actions->Lookup(buttonId, action) || !action)
        return TRUE;
    // The handler may delete this screen (the navigator does): nothing of it is used
    // after the call.
    const PFN_BUTTONHANDLER buttonHandler = action->m_handler;
    if (buttonHandler) {
        (this->*buttonHandler)();
        return TRUE;
    }
    const CString text = action->m_text;
    if (text.IsEmpty())
        return TRUE;
    const char* p = text;
    while (*p && IsSeparator(*p))
        ++p;
    const char* end = p;
    while (*end && !IsSeparator(*end))
        ++end;
    const CString word(p, int(end - p));
    PFN_COMMANDHANDLER handler = nullptr;
    if (!m_commands.Lookup(word, handler) || !handler)
        return TRUE;
    const int rest = text.GetLength() - word.GetLength() - 1;
    const CString argument = rest > 0 ? text.Right(rest) : CString();
    (this->*handler)(argument);
    return TRUE;
}

void CScreen::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible())
        return;
    Default();
    CCursor::MoveTo(point);
    if (m_kind == SCREEN_PLACE)
        CCursor::SetImageCursor(GetZoneAt(point) != 0xFF ? 1 : 0);
}

BOOL CScreen::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    (void)window;
    (void)hitTest;
    (void)message;
    return TRUE;
}

void CScreen::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible())
        return;
    Default();
    if (m_kind != SCREEN_PLACE || m_clickBusy)
        return;
    m_clickBusy = true;
    ShowWordCard(point);
    // Clicks made while the card was shown waited in the queue; they are not for a
    // second card.
    MSG message;
    while (::PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    }
    m_clickBusy = false;
}

void CScreen::ShowWordCard(CPoint point)
{
    CDirectDraw::SelectPrimary();
    const DWORD zone = GetZoneAt(point);
    if (zone == 0xFF)
        return;
    m_clickedZone = zone;
    m_lastTick = GetTickCount();

    CString word;
    for (INT_PTR i = 0; i < m_clickableWords.GetSize() && i < m_clickableValues.GetSize(); ++i) {
        if (DWORD(m_clickableValues[i]) == zone)
            word = m_clickableWords[i];
    }
    const CString name = g_vocabulary.GetEnglishName(word);

    CImage* card = new CImage();
    if (!card->Load(GetDataPath(AREA_COMMON, "_Image", "Blank"), 0, 0, 2, false, 1, 1, 1)) {
        delete card;
        return;
    }
    CImage* picture = new CImage();
    const bool hasPicture = !word.IsEmpty() && picture->Load(g_vocabulary.GetImagePath(word), 0, 0, 2, false, 1, 1, 1);

    const int screenWidth = GetScreenWidth();
    const CSize size = card->GetSize(true);
    const CPoint place = PlaceWordCard(point, size, CSize(screenWidth, GetScreenHeight()));
    m_wordCardRect = CRect(place, size);

    card->FitToRect(m_wordCardRect);
    card->Draw(-1, -1, 0);
    delete card;

    CRect pictureArea(18, 24, 194, 168);
    CMedium::ScaleRect(&pictureArea);
    pictureArea.OffsetRect(place);
    if (hasPicture) {
        picture->FitToRect(pictureArea);
        picture->Draw(-1, -1, 0);
    }
    delete picture;

    CRect textArea(18, 172, 194, 244);
    CMedium::ScaleRect(&textArea);
    textArea.OffsetRect(place);
    DrawCentredText(GetTargetSurface(), name, textArea, GetWordCardFontSize(screenWidth, GetCourseLevel()),
                    RGB(0, 0, 0));

    PlaySpeech(g_vocabulary.GetSpeechPath(word), FALSE);
    WaitSinceLastTick(2000);

    // The back buffer never held the card: showing it takes the card away.
    CDirectDraw::TransitionRect(8, 100, &m_wordCardRect, 0, 0);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_wordCardRect);
}

void CScreen::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    (void)repeatCount;
    (void)flags;
    if (m_kind != SCREEN_PLACE)
        return;
    const char* game = GetGameForKey(character);
    if (!game)
        return;
    CString command;
    command.Format("exercise %s", game);
    GoTo(command);
}

void SetDefaultCursor()
{
    CCursor::SetImageCursor(0);
}

void SetAlarmCursor()
{
    CCursor::SetSystemCursor(4);
}
