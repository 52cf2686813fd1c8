// An odd-one-out round: its choice from the groups and the vocabulary, the introduction,
// the answers (columns, dustbin, family names, robot), the spoken answer, the completion
// and the time-up.
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "games/OddOneOut/OddOneOut.h"
#include "media/SoundChannels.h"

namespace {

// The presenter's pause between the pictures the game places at the time-up.
const DWORD kTimeUpStepMs = 200;

}  // namespace

BOOL COddOneOut::PrepareRound()
{
    // The round in play stays as it is until a new one is drawn whole.
    if (m_groups.empty())
        return FALSE;
    const int n = GetFramesPerColumn();
    const int g = RandomInRange(0, int(m_groups.size()) - 1);
    const OddOneOutGroup& group = m_groups[size_t(g)];
    CString odd;

    // An odd family only where one can show its pictures; without one the round has
    // none, and no dustbin.
    if (m_subLevel > 1 && m_familyBag.GetCount() > 2) {
        auto allowed = [&](const CString& family) {
            CString lower = family;
            lower.MakeLower();
            if (lower == group.first || lower == group.second)
                return false;
            for (const CString& bad : group.badFamilies)
                if (bad == lower)
                    return false;
            return UsableWords(family, {}).GetSize() >= n;
        };
        if (!m_familyBag.DrawAccepted(allowed, odd))
            odd.Empty();
    }

    CArray<CString, CString> picked[3];
    const CString families[3] = {group.first, group.second, odd};
    for (int f = 0; f < 3; ++f) {
        if (families[f].IsEmpty())
            continue;
        // The usable words only: a draw among them always succeeds, where drawing from
        // the whole family and drawing again could go on for ever. Pictures gone since
        // the load leave too few.
        const CArray<CString, CString> usable = UsableWords(families[f], f < 2 ? group.badWords
                                                                               : std::vector<CString>());
        if (!g_vocabulary.PickWords(usable, n, m_level, picked[f], 1, 4, 2))
            return FALSE;
    }
    m_nGroup = g;
    m_strFirstFamily = group.first;
    m_strSecondFamily = group.second;
    m_strOddFamily = odd;
    m_roundPictures.clear();
    m_nGoodCount = 0;
    m_nPlacedCount = 0;
    for (int i = 0; i < n; ++i)
        for (int f = 0; f < 3; ++f) {
            if (families[f].IsEmpty())
                continue;
            m_roundPictures.push_back(picked[f][i]);
            if (f < 2)
                ++m_nGoodCount;
        }
    RandomShuffle(m_roundPictures.begin(), m_roundPictures.end());
    m_nCurrentPicture = 0;

    const CRect areas[2] = {m_firstFamilyArea.GetRect(TRUE), m_secondFamilyArea.GetRect(TRUE)};
    std::unique_ptr<CImage>* pictures[2] = {&m_pFirstFamilyPicture, &m_pSecondFamilyPicture};
    for (int f = 0; f < 2; ++f) {
        pictures[f]->reset(new CImage);
        if ((*pictures[f])->Load(g_vocabulary.GetImagePath(families[f]), 0, 0, 2, false, 1, 1, 1))
            (*pictures[f])->FitToRect(areas[f]);
        else
            pictures[f]->reset();
    }
    return TRUE;
}

void COddOneOut::NewRound()
{
    ResetRound();
    // Without a new draw the last round is played again, its pictures in a new order.
    if (!PrepareRound()) {
        RandomShuffle(m_roundPictures.begin(), m_roundPictures.end());
        m_nCurrentPicture = 0;
        m_nPlacedCount = 0;
    }
    ArmCountdown();
}

void COddOneOut::SayFamily(const CString& family)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(family), m_level == 2 ? &m_robotButton : nullptr);
}

void COddOneOut::DrawScreen()
{
    CScreen::DrawScreen();
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CImage* pictures[2] = {m_pFirstFamilyPicture.get(), m_pSecondFamilyPicture.get()};
    const CString names[2] = {m_strFirstFamily, m_strSecondFamily};
    for (int f = 0; f < 2; ++f) {
        CDirectDraw::SelectBackBuffer();
        if (pictures[f])
            pictures[f]->Draw(-1, -1, 0);
        if (m_level == 2)
            m_robotButton.SetState(2, TRUE);
        PlaySpeech(g_vocabulary.GetSpeechPath(names[f]), FALSE);
        CDirectDraw::TransitionRect(8, 100, &screen);
        WaitAllSpeech();
        if (m_level == 2)
            m_robotButton.SetState(0, TRUE);
        ScreenSleep(1000);
    }
    CDirectDraw::SelectPrimary();
    if (!m_roundPictures.empty())
        ShowPicture(TRUE, m_nCurrentPicture);
    StartCountdown();
}

CString COddOneOut::CurrentWord() const
{
    if (m_nCurrentPicture < 0 || size_t(m_nCurrentPicture) >= m_roundPictures.size())
        return "";
    return m_roundPictures[size_t(m_nCurrentPicture)];
}

BOOL COddOneOut::CurrentIs(const CString& family) const
{
    return !family.IsEmpty() && g_vocabulary.IsWordInFamily(CurrentWord(), family) ? TRUE : FALSE;
}

void COddOneOut::Reproach()
{
    if (m_nWorld == 1)
        PlaySoundEffect(GetScreenPath("_Sound", "BadAnswer"), FALSE, 1);
    else
        PlayFeedbackSound(0, FALSE);
}

void COddOneOut::NextPicture()
{
    if (IsRoundComplete()) {
        CompleteRound();
        return;
    }
    ++m_nCurrentPicture;
    ShowPicture(TRUE, m_nCurrentPicture);
}

void COddOneOut::AnswerColumn(BOOL left, int frame)
{
    const CString& family = left ? m_strFirstFamily : m_strSecondFamily;
    if (!CurrentIs(family)) {
        ++m_nMistakes;
        Reproach();
        return;
    }
    if (m_nWorld == 1)
        PlaySoundEffect(GetScreenPath("_Sound", "GoodAnswer"), FALSE, 1);
    else
        PlayFeedbackSound(1, FALSE);
    ConfirmPicture();
    PutInFrame(family, frame);
    NextPicture();
}

void COddOneOut::AnswerDustbin()
{
    if (!CurrentIs(m_strOddFamily)) {
        ++m_nMistakes;
        PlayFeedbackSound(0, FALSE);
        return;
    }
    NextPicture();
}

void COddOneOut::ConfirmPicture()
{
    if (m_level == 3) {
        const CString word = CurrentWord();
        m_nMistakes += ListenUpToThreeTimes(g_vocabulary.GetEnglishName(word), nullptr, [word] {
            PlaySpeechAndWait(g_vocabulary.GetSpeechPath(word), nullptr);
        });
    }
    if (m_nWorld == 3)
        ShowSmile();
    else if (m_nWorld == 2)
        RewindPresenter();
    ++m_nPlacedCount;
    ShowPicture(FALSE, m_nCurrentPicture);
}

void COddOneOut::CompleteRound()
{
    StopCompletedGame();
    if (m_nWorld == 3 && m_smilePicture.IsOpen()) {
        CDirectDraw::SelectBackBuffer();
        m_smilePicture.Draw(-1, -1, 0);
        CDirectDraw::SelectPrimary();
        const CRect smile = m_smilePicture.GetRect(true);
        CDirectDraw::UpdateScreenRect(&smile);
    }
    PlaySoundEffectAndWait(GetDataPath(AREA_COMMON, "_Sound", "Complete"), 1);
    Pause();
    ReportScore();
}

BOOL COddOneOut::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID() && HIWORD(wParam) == BUTTON_NOTIFY_CLICK) {
        const WORD id = LOWORD(lParam);
        for (int column = 0; column < 2; ++column) {
            auto& frames = column == 0 ? m_leftFrames : m_rightFrames;
            for (size_t k = 0; k < frames.size(); ++k)
                if (frames[k]->GetId() == id) {
                    AnswerColumn(column == 0, int(k));
                    return TRUE;
                }
        }
        if (id == m_dustbin.GetId() && HasOddFamily()) {
            AnswerDustbin();
            return TRUE;
        }
        if (id == m_firstFamilyArea.GetId() || id == m_secondFamilyArea.GetId()) {
            SayFamily(id == m_firstFamilyArea.GetId() ? m_strFirstFamily : m_strSecondFamily);
            return TRUE;
        }
        if (id == m_robotButton.GetId()) {
            PlaySpeechAndWait(g_vocabulary.GetSpeechPath(CurrentWord()), nullptr);
            return TRUE;
        }
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void COddOneOut::OnLButtonUp(UINT flags, CPoint point)
{
    if (!TakesCommands())
        return;
    BOOL inSlot = FALSE;
    for (int column = 0; column < 2; ++column) {
        auto& frames = column == 0 ? m_leftFrames : m_rightFrames;
        auto& slots = column == 0 ? m_leftSlots : m_rightSlots;
        for (size_t k = 0; k < frames.size(); ++k)
            if (frames[k]->IsWindowEnabled() && slots[k].PtInRect(point))
                inSlot = TRUE;
    }
    if (!inSlot)
        PlayFeedbackSound(0, FALSE);
    CGameScreen::OnLButtonUp(flags, point);
}

void COddOneOut::OnTimeUp()
{
    // The reproach comes before the game finishes the round, the pause after it.
    BeginTimeUp();
    PlayFeedbackSound(0, FALSE);
    int placedByGame = 0;
    while (!IsRoundComplete() && size_t(m_nCurrentPicture) < m_roundPictures.size()) {
        for (int column = 0; column < 2; ++column) {
            const CString& family = column == 0 ? m_strFirstFamily : m_strSecondFamily;
            if (!CurrentIs(family))
                continue;
            ++m_nPlacedCount;
            ++placedByGame;
            if (m_nWorld == 2)
                RewindPresenter();
            auto& frames = column == 0 ? m_leftFrames : m_rightFrames;
            for (size_t k = 0; k < frames.size(); ++k)
                if (frames[k]->IsWindowEnabled()) {
                    PutInFrame(family, int(k));
                    break;
                }
            break;
        }
        ShowPicture(FALSE, m_nCurrentPicture);
        ScreenSleep(kTimeUpStepMs);
        if (!IsRoundComplete()) {
            ++m_nCurrentPicture;
            if (size_t(m_nCurrentPicture) < m_roundPictures.size())
                ShowPicture(TRUE, m_nCurrentPicture);
        }
    }
    Pause();
    m_nMistakes += UndoneShare(placedByGame, m_nGoodCount);
    EndTimeUp();
}
