#include "games/Dance/Dance.h"

#include "app/ToviAccess.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"

IMPLEMENT_DYNAMIC(CDance, CGameScreen)

namespace {

// Columns: course level 1, 2, 3.
const CRect kRobot[3] = {CRect(0, 0, 0, 0), CRect(54, 20, 178, 144), CRect(10, 5, 130, 125)};
const CPoint kListenAt[3] = {CPoint(0, 0), CPoint(56, 23), CPoint(8, 0)};
const CRect kListenSquare[3] = {CRect(0, 0, 0, 0), CRect(56, 23, 180, 147), CRect(8, 0, 128, 120)};

}  // namespace

CDance::CDance(CScreen* owner, int kind, CString name)
    : CGameScreen(owner, kind, name),
      m_nPosition(0),
      m_nMoveSet(0),
      m_bHasPlayButton(FALSE),
      m_strAccent(g_vocabulary.GetAccent() == 0 ? "UK" : "US")
{
    m_bBusy = TRUE;
    m_nGameTime = 1;
}

CDance::~CDance() = default;

void CDance::OnChar(UINT, UINT, UINT)
{
}

BOOL CDance::Load()
{
    CIniReader ini(GetDescriptionPath());
    if (!ReadGameTime(ini))
        return FALSE;
    const int column = GetCourseLevel() - 1;
    m_robotButton.CreateWithSounds(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef", kRobot[column],
                                   NextButtonId(), 3, 0);
    if (GetCurrentWorld() == 2) {
        m_playButton.Create(this, m_directory, "BttunPlay", 502, 12, NextButtonId(), 4, 0, 0);
        m_bHasPlayButton = TRUE;
    } else if (GetCurrentWorld() == 3) {
        m_playButton.Create(this, m_directory, "BttunPlay", 558, 191, NextButtonId(), 3, 0, 0);
        m_bHasPlayButton = TRUE;
    }
    LoadListenImage(kListenAt[column].x, kListenAt[column].y);
    CRect square = kListenSquare[column];
    CMedium::ScaleRect(&square);
    m_listenImage.FitToRect(square);
    UpdateSubLevel();
    NewRound();
    m_bBusy = FALSE;
    return TRUE;
}

void CDance::DrawSpecific()
{
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_level == 2)
        m_robotButton.DrawOffscreen();
    for (auto& button : m_moveButtons) {
        button->SetState(0, FALSE);
        button->DrawOffscreen();
    }
    if (m_bHasPlayButton)
        m_playButton.DrawOffscreen();
}
