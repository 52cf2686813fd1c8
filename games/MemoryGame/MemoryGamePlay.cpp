// The memory game's play: clicks on cards, robot buttons and the family, the tries and
// their pairs, the spoken pair at game level 3, the countdown's reveal and the end.
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/ImageMenu.h"
#include "games/MemoryGame/MemoryGame.h"
#include "media/SoundChannels.h"

namespace {

// How long two different cards stay face up, and the pause between revealed pairs.
const DWORD kMismatchMs = 1500;
const DWORD kRevealMs = 1000;

}  // namespace

void CMemoryGame::SayCardWord(int card)
{
    if (card < 0 || size_t(card) >= m_cards.size())
        return;
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(GetCardWord(card)), nullptr);
}

void CMemoryGame::DrawScreen()
{
    CScreen::DrawScreen();
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(m_strFamily), nullptr);
    if (m_worldAnimations[0])
        m_worldAnimations[0]->Play();
    StartCountdown();
}

void CMemoryGame::Pause()
{
    CScreen::Pause();
    m_familyArea.Deactivate();
    for (auto& button : m_cardButtons)
        button->Deactivate();
    for (auto& button : m_robotButtons)
        button->Deactivate();
    for (auto& animation : m_worldAnimations)
        if (animation)
            animation->EndAndWait();
}

void CMemoryGame::Resume()
{
    CScreen::Resume();
    m_familyArea.Activate();
    for (auto& button : m_cardButtons)
        button->Activate();
    if (m_level != 2)
        return;
    // A click on a robot card reaches its robot button, not the card under it.
    for (size_t i = 0; i < m_robotButtons.size(); ++i) {
        m_cardButtons[size_t(m_robotCards[i])]->Deactivate();
        if (!m_found[size_t(m_cards[size_t(m_robotCards[i])])])
            m_robotButtons[i]->Activate();
    }
}

void CMemoryGame::StopAll(int flag)
{
    CScreen::StopAll(flag);
    for (auto& animation : m_worldAnimations)
        if (animation)
            animation->EndAndWait();
}

BOOL CMemoryGame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID() && HIWORD(wParam) == BUTTON_NOTIFY_CLICK) {
        const WORD id = LOWORD(lParam);
        int card = -1;
        for (size_t i = 0; i < m_cardButtons.size() && card < 0; ++i)
            if (m_cardButtons[i]->GetId() == id)
                card = int(i);
        if (m_level == 2)
            for (size_t i = 0; i < m_robotButtons.size() && card < 0; ++i)
                if (m_robotButtons[i]->GetId() == id)
                    card = m_robotCards[i];
        if (card >= 0) {
            if (s_bCardClick)
                return TRUE;
            s_bCardClick = TRUE;
            OnCardClicked(card);
            s_bCardClick = FALSE;
            return TRUE;
        }
        if (id == m_familyArea.GetId()) {
            PlaySpeechAndWait(g_vocabulary.GetSpeechPath(m_strFamily), nullptr);
            return TRUE;
        }
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CMemoryGame::OnLButtonUp(UINT flags, CPoint point)
{
    if (!TakesCommands())
        return;
    BOOL onCard = FALSE;
    for (auto& button : m_cardButtons)
        if (button->IsWindowEnabled() && button->GetRect(TRUE).PtInRect(point))
            onCard = TRUE;
    if (!onCard)
        PlayFeedbackSound(0, FALSE);
    CGameScreen::OnLButtonUp(flags, point);
}

void CMemoryGame::OnCardClicked(int card)
{
    CCursor::Hide();
    const int word = m_cards[size_t(card)];
    const BOOL robot = m_level == 2 && IsRobotCard(card);
    if (m_found[size_t(word)] || card == m_nFirstCard) {
        if (robot && !m_found[size_t(word)])
            SayCardWord(card);
        else
            PlayFeedbackSound(0, FALSE);
        CCursor::Show();
        return;
    }
    if (!robot)
        TurnCard(card, FALSE);
    if (m_level == 1 || robot)
        SayCardWord(card);
    if (m_nFirstCard < 0) {
        m_nFirstCard = card;
        CCursor::Show();
        return;
    }
    const int first = m_nFirstCard;
    if (m_cards[size_t(first)] == word) {
        FoundPair(card);
        if (AllFound()) {
            m_nFirstCard = -1;
            EndOfGame();
            CCursor::Show();
            return;
        }
        if (m_worldAnimations[0])
            m_worldAnimations[0]->Play();
    } else {
        ++m_nMistakes;
        PlayFeedbackSound(0, FALSE);
        m_lastTick = GetTickCount();
        WaitSinceLastTick(kMismatchMs);
        m_nFirstCard = -1;
        for (int turned : {card, first})
            if (!(m_level == 2 && IsRobotCard(turned)))
                TurnCard(turned, TRUE);
        if (m_worldAnimations[0])
            m_worldAnimations[0]->Play();
    }
    m_nFirstCard = -1;
    CCursor::Show();
}

void CMemoryGame::FoundPair(int card)
{
    const int first = m_nFirstCard;
    const int word = m_cards[size_t(card)];
    BOOL heard = FALSE;
    if (m_level == 3) {
        const int failures = ListenUpToThreeTimes(g_vocabulary.GetEnglishName(GetCardWord(card)), nullptr,
                                                  [this, card] { SayCardWord(card); });
        m_nMistakes += failures;
        heard = failures < 3 ? TRUE : FALSE;
    }
    m_found[size_t(word)] = 1;
    if (m_level == 2) {
        const int robotCard = IsRobotCard(first) ? first : card;
        const int robot = FindRobotCard(robotCard);
        if (robot >= 0)
            m_robotButtons[size_t(robot)]->Deactivate();
        TurnCard(robotCard, FALSE);
    }
    // A word heard was already praised by the listening turn.
    if (!heard)
        PlayFeedbackSound(1, FALSE);
    if (m_worldAnimations[0]) {
        m_worldAnimations[0]->Stop();
        EraseAnimation(m_worldAnimations[0].get());
        const int bubble = PlaySoundEffect(GetScreenPath("_Sound", "Bubble"), FALSE, 1);
        m_worldAnimations[1]->PlayAndWait();
        StopSoundEffect(bubble);
        EraseAnimation(m_worldAnimations[1].get());
    }
}

void CMemoryGame::EndOfGame()
{
    StopCompletedGame();
    PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", "Complete"), FALSE, 1);
    Pause();
    ReportScore();
}

void CMemoryGame::FinishTimeUp()
{
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const int word = m_cards[i];
        if (m_found[size_t(word)])
            continue;
        const int other = OtherCardOf(int(i));
        TurnFaceUpUnlessRobot(int(i));
        if (other >= 0)
            TurnFaceUpUnlessRobot(other);
        m_found[size_t(word)] = 1;
        SayCardWord(int(i));
        ++m_nRevealed;
        ScreenSleep(kRevealMs);
    }
}
