#include "app/services/Globals.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "games/Jigsaw/Jigsaw.h"
#include "media/SoundChannels.h"
#include "platform/win/Crt.h"

BOOL CJigsaw::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CGameScreen::OnCommand(wParam, lParam);
    const WORD id = LOWORD(lParam);
    const WORD code = HIWORD(wParam);
    if (m_pDropButton && id == m_pDropButton->GetId()) {
        OnDropCommand(code);
        return TRUE;
    }
    for (size_t r = 0; r < m_holeButtons.size(); ++r) {
        if (m_holeButtons[r]->GetId() == id) {
            OnHoleCommand(int(r), code);
            return TRUE;
        }
    }
    for (size_t s = 0; s < m_slotButtons.size(); ++s) {
        if (m_slotButtons[s]->GetId() == id) {
            OnSlotCommand(int(s), code);
            return TRUE;
        }
    }
    if (id == m_robotButton.GetId() && code == BUTTON_NOTIFY_CLICK) {
        OnRobotClick();
        return TRUE;
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CJigsaw::SayWord(int r, CImageButton* button)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(GetRoundWord(r)), button);
}

void CJigsaw::RefuseSlot(int s)
{
    m_slotButtons[size_t(s)]->Activate();
    ClearSlot(s, FALSE);
    DrawSlot(s);
}

void CJigsaw::OnDropCommand(WORD code)
{
    if (code == BUTTON_NOTIFY_CLICK) {
        const int s = m_nSelectedSlot;
        const int r = s >= 0 ? m_slotContents[size_t(s)] : -1;
        if (r >= 0 && !IsHole(r) && m_nSelectedHole < 0) {
            PutPiece(r);
        } else {
            // Also with no slot chosen: the click is wrong, and no slot is touched.
            ++m_nMistakes;
            if (m_pJokeAnimation) {
                PlaySoundEffect(GetScreenPath("_Sound", "Sad"), FALSE, 1);
                if (m_pJokeAnimation->GetFirstFrameBitmap())
                    m_pJokeAnimation->PlayAndWait();
            } else {
                PlayFeedbackSoundAndWait(0);
            }
            if (s >= 0)
                RefuseSlot(s);
        }
        m_nSelectedSlot = m_nSelectedHole = -1;
        return;
    }
    if (GetCurrentWorld() != 2)
        return;
    if (code == BUTTON_NOTIFY_ENTER)
        OpenDropBox();
    else if (code == BUTTON_NOTIFY_LEAVE)
        CloseDropBox();
}

void CJigsaw::OnHoleCommand(int r, WORD code)
{
    // A filled hole is done with, whatever its button still sends.
    if (m_holeFilled[size_t(r)])
        return;
    if (code == BUTTON_NOTIFY_CLICK) {
        if (m_nSelectedSlot >= 0 && m_nSelectedHole < 0) {
            const int s = m_nSelectedSlot;
            if (m_slotContents[size_t(s)] != r) {
                PlayFeedbackSound(0, FALSE);
                ++m_nMistakes;
                RefuseSlot(s);
            } else {
                m_holeButtons[size_t(r)]->Deactivate();
                m_nSelectedHole = r;
                PutPiece(r);
            }
            m_nSelectedSlot = m_nSelectedHole = -1;
        } else if (m_nSelectedSlot < 0 && m_nSelectedHole < 0) {
            m_nSelectedHole = r;
            if (IsListening())
                SayWord(r, &m_robotButton);
        } else if (m_nSelectedSlot < 0) {
            if (!IsListening()) {
                DrawPieceInHole(r);
                DrawHoleShape(r);
            }
            m_nSelectedHole = r;
            if (IsListening())
                SayWord(r, &m_robotButton);
        }
        return;
    }
    if (IsListening())
        return;
    if (code == BUTTON_NOTIFY_ENTER) {
        DrawPieceInHole(r);
        DrawHoleShape(r);
    } else if (code == BUTTON_NOTIFY_LEAVE) {
        DrawPieceInHole(r);
        DrawHolePatch(r);
    }
}

void CJigsaw::OnSlotCommand(int s, WORD code)
{
    if (code != BUTTON_NOTIFY_CLICK || m_slotContents[size_t(s)] < 0)
        return;
    if (m_nSelectedHole >= 0 && m_nSelectedSlot < 0) {
        const int hole = m_nSelectedHole;
        if (m_slotContents[size_t(s)] != hole) {
            PlayFeedbackSound(0, FALSE);
            ++m_nMistakes;
            if (!IsListening()) {
                DrawPieceInHole(hole);
                DrawHolePatch(hole);
            }
        } else {
            m_slotButtons[size_t(s)]->Deactivate();
            m_holeButtons[size_t(hole)]->Deactivate();
            m_nSelectedSlot = s;
            PutPiece(m_slotContents[size_t(s)]);
        }
        m_nSelectedSlot = m_nSelectedHole = -1;
        return;
    }
    if (m_nSelectedSlot < 0) {
        m_nSelectedSlot = s;
        m_slotButtons[size_t(s)]->Deactivate();
        return;
    }
    if (m_nSelectedSlot == s)
        return;
    const int t = m_nSelectedSlot;
    m_slotButtons[size_t(t)]->Activate();
    ClearSlot(t, FALSE);
    DrawSlot(t);
    ClearSlot(s, FALSE);
    DrawSlot(s);
    m_slotButtons[size_t(s)]->Deactivate();
    m_nSelectedSlot = s;
}

void CJigsaw::OnRobotClick()
{
    if (m_nSelectedSlot >= 0 || m_nSelectedHole >= 0) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    for (int r = 0; r < m_nPieceCount && r < int(m_holeFilled.size()); ++r)
        if (!m_holeFilled[size_t(r)])
            SayWord(r, IsListening() ? &m_robotButton : nullptr);
}

void CJigsaw::FillHole(int r)
{
    if (IsListening())
        EraseHoleMarker(r);
    else
        DrawPieceInHole(r);
    m_holeFilled[size_t(r)] = true;
}

void CJigsaw::DealInto(int s)
{
    if (m_dealPool.empty()) {
        m_slotContents[size_t(s)] = -1;
        return;
    }
    m_slotContents[size_t(s)] = m_dealPool.back();
    m_dealPool.pop_back();
    m_slotButtons[size_t(s)]->Activate();
    if (GetCurrentWorld() == 2)
        SlideInSlot(s);
    else
        DrawSlot(s);
}

void CJigsaw::PutPiece(int r)
{
    const int s = m_nSelectedSlot;
    if (IsHole(r)) {
        const int hole = m_nSelectedHole;
        const CString word = GetRoundWord(r);
        const CString english = g_vocabulary.GetEnglishName(word);
        const CString speech = g_vocabulary.GetSpeechPath(word);
        int attempts = 0;
        if (m_level == 3)
            attempts = ListenUpToThreeTimes(english, nullptr, [&speech]() { PlaySpeechAndWait(speech, nullptr); });
        const bool accepted = m_level == 3 && attempts < 3;
        m_nMistakes += attempts;
        ++m_nPlacedCount;
        FillHole(hole);
        ClearSlot(s, TRUE);
        MovePieceToHole(s, hole);
        if (!accepted) {
            PlayFeedbackSoundAndWait(1);
            if (!IsListening())
                PlaySpeechAndWait(speech, nullptr);
        }
    } else {
        ThrowAway(s);
    }
    ++m_nMovesSinceAnimation;
    if (GetCurrentWorld() == 2 && m_nMovesSinceAnimation > 3 && m_cityAnimations.size() == 2) {
        CAnimation* animation = m_cityAnimations[size_t(rand() % 2)].get();
        if (animation->GetFirstFrameBitmap())
            animation->PlayAndWait();
        m_nMovesSinceAnimation = 0;
    }
    if (IsRoundComplete()) {
        StopCompletedGame();
        ShowWholePicture();
        Pause();
        if (GetCurrentWorld() == 2 && m_subLevel >= 2)
            PlayRobberEnding();
        EndOfGame();
        return;
    }
    DealInto(s);
}

void CJigsaw::EndOfGame()
{
    ReportScore();
}

void CJigsaw::PlaceByGame(int s, int r)
{
    ++m_nPlacedCount;
    FillHole(r);
    ClearSlot(s, TRUE);
    MovePieceToHole(s, r);
    m_holeButtons[size_t(r)]->Deactivate();
    m_slotContents[size_t(s)] = -1;
    SayWord(r, nullptr);
}

void CJigsaw::FinishTimeUp()
{
    int placed = 0;
    int last = -1;
    for (int s = 0; s < int(m_slotContents.size()); ++s) {
        const int r = m_slotContents[size_t(s)];
        if (!IsHole(r) || m_holeFilled[size_t(r)])
            continue;
        ++placed;
        last = s;
        PlaceByGame(s, r);
    }
    if (last < 0 && !m_slotContents.empty()) {
        last = 0;
        const int r = m_slotContents[0];
        if (r >= 0 && !IsHole(r)) {
            ThrowAway(0);
            m_slotContents[0] = -1;
        }
    }
    while (!m_dealPool.empty()) {
        const int r = m_dealPool.back();
        m_dealPool.pop_back();
        if (!IsHole(r))
            continue;
        ++placed;
        if (last >= 0) {
            m_slotContents[size_t(last)] = r;
            if (GetCurrentWorld() == 2)
                SlideInSlot(last);
            else
                DrawSlot(last);
            PlaceByGame(last, r);
        } else {
            // No slot to pass through: the piece goes straight into its hole.
            ++m_nPlacedCount;
            FillHole(r);
            SayWord(r, nullptr);
        }
    }
    ShowWholePicture();
    if (GetCurrentWorld() == 2)
        PlayRobberEnding();
    m_nMistakes += UndoneShare(placed, m_nPieceCount);
}
