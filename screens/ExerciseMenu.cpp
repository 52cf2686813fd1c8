#include "screens/ExerciseMenu.h"

#include "app/NavigatorTable.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"

IMPLEMENT_DYNAMIC(CExerciseMenu, CScreen)

namespace {

const char* const kHomeExercises[] = {
    "OddOneOut", "ColorMe", "StoryBoard", "MemoryGame", "SpotTheDifferences", "DotToDot", "MagicSpell",
};
const char* const kCityExercises[] = {
    "Dance",      "ScrabbleGame", "JigSaw",   "Words",     "ImageText",          "OddOneOut",   "ColorMe",
    "StoryBoard", "MemoryGame",   "SpotTheDifferences", "DotToDot", "MagicSpell", "Market", "BrokenWords",
};
const char* const kWorldExercises[] = {
    "Dictation", "Dance", "BrokenWords", "Market", "MagicSpell", "ScrabbleGame", "Jigsaw", "DotToDot",
    "StoryBoard", "SpotTheDifferences",
};

template <size_t N>
void Fill(CStringArray& exercises, const char* const (&names)[N])
{
    for (const char* name : names)
        exercises.Add(name);
}

}  // namespace

void FillExerciseList(CStringArray& exercises)
{
    exercises.RemoveAll();
    switch (GetCurrentWorld()) {
    case 1:
        Fill(exercises, kHomeExercises);
        break;
    case 2:
        Fill(exercises, kCityExercises);
        break;
    case 3:
        Fill(exercises, kWorldExercises);
        break;
    default:
        break;
    }
}

CExerciseMenu::CExerciseMenu(CScreen* parent, int kind, CString name)
    : CScreen(parent, kind, name, ""), m_setUp(false)
{
    m_transition = 3;
    FillExerciseList(m_exercises);
    std::vector<BYTE> enabled;
    for (INT_PTR i = 0; i < m_exercises.GetSize(); ++i)
        enabled.push_back(g_history.IsExerciseLocked(g_currentPlace, GetExerciseId(m_exercises[i])) ? 0 : 1);
    m_ballThrow.SetEnabled(enabled);
}

CExerciseMenu::~CExerciseMenu()
{
    m_ballThrow.StopThread();
}

BOOL CExerciseMenu::Load()
{
    // A missing picture only leaves it out.
    m_foreground.Load(GetScreenPath("_Image", "Bgr"), 0, 0, 2, false, 1, 1, 1);
    return TRUE;
}

BOOL CExerciseMenu::UnloadSpecific()
{
    m_ballThrow.StopThread();
    return TRUE;
}

void CExerciseMenu::StopAll(int unused)
{
    (void)unused;
    m_ballThrow.Pause();
}

BOOL CExerciseMenu::StartTimers(int unused)
{
    (void)unused;
    m_ballThrow.Resume();
    return TRUE;
}

void CExerciseMenu::DrawScreen()
{
    CScreen::DrawScreen();
    CDirectDraw::SelectBackBuffer();
    m_foreground.Draw(-1, -1, 0);
    // A later full drawing leaves the running worker its strips and lists.
    if (!m_setUp)
        m_ballThrow.DrawShelves();
    if (m_pSignalization)
        m_pSignalization->Draw(-1, -1, 0);
    CDirectDraw::SelectPrimary();
    CDirectDraw::TransitionRect(8, 100, nullptr, 0, 0);
    if (m_setUp)
        return;
    m_setUp = true;
    m_ballThrow.LoadImages(int(m_exercises.GetSize()));
    m_ballThrow.StartThread();
}

void CExerciseMenu::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible())
        return;
    const int index = m_ballThrow.Throw(point);
    CCursor::Hide();
    if (index >= 0 && index < int(m_exercises.GetSize())) {
        CString command;
        command.Format("exercise %s", static_cast<LPCSTR>(m_exercises[index]));
        GoTo(command);
        // The game started: this screen is gone and nothing of it may be touched.
        if (g_pCurrentScreen != this)
            return;
    }
    // The menu stays (a miss, a game that is not there, a refused disc): its shelves go
    // on moving.
    if (m_setUp)
        m_ballThrow.StartThread();
    CCursor::Show();
}

void CExerciseMenu::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    (void)repeatCount;
    (void)flags;
    const char* game = GetGameForKey(character);
    if (!game)
        return;
    CString command;
    command.Format("exercise %s", game);
    GoTo(command);
}
