#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "games/MagicSpell/MagicSpell.h"
#include "media/SoundChannels.h"

BOOL CMagicSpell::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CScreen::OnCommand(wParam, lParam);
    const WORD id = LOWORD(lParam);
    const WORD notification = HIWORD(wParam);
    if (id == m_guideButton.GetId()) {
        if (notification == BUTTON_NOTIFY_CLICK && m_nCurrentMonster >= 0)
            AskQuestion(m_nCurrentMonster, m_monsterKinds[m_nCurrentMonster], true, false);
        return TRUE;
    }
    if (id == m_robotButton.GetId()) {
        if (notification == BUTTON_NOTIFY_CLICK && m_nCurrentMonster >= 0)
            AskQuestion(m_nCurrentMonster, m_monsterKinds[m_nCurrentMonster], false, false);
        return TRUE;
    }
    for (int j = 0; j < int(m_kindButtons.size()); ++j) {
        if (m_kindButtons[size_t(j)]->GetId() != id)
            continue;
        if (notification == BUTTON_NOTIFY_ENTER)
            ShowToolTip(j);
        else if (notification == BUTTON_NOTIFY_LEAVE)
            HideToolTip();
        else if (notification == BUTTON_NOTIFY_CLICK)
            OnKindClick(j);
        return TRUE;
    }
    return CScreen::OnCommand(wParam, lParam);
}

void CMagicSpell::OnKindClick(int kind)
{
    HideToolTip();
    m_nClickedKind = kind;
    // Nothing is asked once the round is over.
    if (m_nCurrentMonster < 0 || m_nServedCount >= m_nMonsterCount)
        return;
    if (m_monsterKinds[m_nCurrentMonster] != kind) {
        PlayFeedbackSound(0, FALSE);
        ++m_nMistakes;
        return;
    }
    StopAllSpeech();
    PlayFeedbackSound(1, FALSE);
    CCursor::Hide();
    ServeMonster(m_nCurrentMonster);
    CCursor::Show();
    if (m_nServedCount < m_nMonsterCount) {
        AskNextMonster();
        return;
    }
    StopCompletedGame();
    PlaySoundEffectAndWait(GetScreenPath("_Sound", "Happy.wav"), 1);
    EndOfGame();
}

CString CMagicSpell::GetReplyName(int monster) const
{
    const int kind = m_monsterKinds[monster];
    if (kind == 0 && m_plurals[monster] != "0")
        return g_vocabulary.GetAccent() == 0 ? "Take_them_UK" : "Take_them_US";
    return m_description.replies[kind];
}

void CMagicSpell::ServeMonster(int monster)
{
    const int kind = m_monsterKinds[monster];
    ++m_nServedCount;
    if (m_nWorld == 3 && m_level != 2) {
        TurnElf(false);
    } else if (m_nWorld == 2 && m_level != 2 && m_pSympaAnimation) {
        m_pSympaAnimation->SetScript("1-5");
        m_pSympaAnimation->PlayAndWait();
    } else if (m_nWorld == 1) {
        CDirectDraw::SelectBackBuffer();
        m_clownImage.RestoreBackground();
        m_clownImage.Draw(-1, -1, 0);
        Present(m_guideRect);
    }
    if (m_level == 3) {
        CString phrase = m_description.questions[kind];
        phrase.Replace("_", " ");
        ListenForPhrase(phrase + " " + m_englishNames[monster], monster);
    }
    m_nClickedKind = -1;

    std::vector<short> samples =
        magicspell::DecodeSamples(GetScreenPath("_SpeechTeach", GetReplyName(monster) + ".mp3"));
    const MonsterVoice voice = GetMonsterVoice(m_nWorld, kind);
    if (voice.echo)
        magicspell::ApplyEcho(samples.data(), int(samples.size()));
    WriteAndPlay(samples, voice.rate, true);

    if (m_nWorld == 2 && m_pSympaAnimation) {
        m_pSympaAnimation->SetScript("5-1");
        m_pSympaAnimation->PlayAndWait();
    }
    if (m_nWorld == 3)
        AnimateWorldMonster(monster, kind, false);
    else if (m_nWorld == 2)
        AnimateCityMonster(monster, kind, false);
    else
        GiveBackHome(monster, kind);
    m_slotStates[monster] = SLOT_GIVEN_BACK;
}

void CMagicSpell::StopAll(int flag)
{
    CScreen::StopAll(flag);
    if (m_pSympaAnimation)
        m_pSympaAnimation->EndAndWait();
}

BOOL CMagicSpell::StartTimers(int flag)
{
    return CScreen::StartTimers(flag);
}
