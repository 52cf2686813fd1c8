#include "app/ScreenWait.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "games/MagicSpell/MagicSpell.h"
#include "media/SoundChannels.h"

namespace {

// The tool tip's text size by screen width and the profile's LEVEL 1..3.
int ToolTipFontSize(int screenWidth, int look)
{
    if (screenWidth == 640)
        return look == 2 ? 18 : 16;
    if (screenWidth == 800)
        return look == 2 ? 20 : 18;
    return look == 2 ? 26 : 20;
}

CString Blanked(CString text)
{
    text.Replace("_", " ");
    return text;
}

}  // namespace

namespace magicspell {

CPoint ToolTipOrigin(const CRect& button, CSize tip, CSize screen)
{
    CPoint p(button.right, button.top);
    if (button.right + tip.cx > screen.cx)
        p.x = button.left - tip.cx;
    if (button.top + tip.cy > screen.cy)
        p.y = button.top - tip.cy;
    return p;
}

}  // namespace magicspell

void CMagicSpell::DrawScreen()
{
    CScreen::DrawScreen();
    if (!m_bIntroPlayed) {
        m_bIntroPlayed = true;
        PlayRoundIntro();
    }
    StartCountdown();
}

void CMagicSpell::ShowImageAt(CImage* picture, int x, int y, bool move)
{
    if (!picture)
        return;
    CDirectDraw::SelectBackBuffer();
    if (move)
        picture->SetPosition(x, y, true, true);
    picture->Draw(-1, -1, 0);
    Present(picture->GetRect(true));
}

void CMagicSpell::PlayRoundIntro()
{
    CCursor::Hide();
    m_bToolTipShown = FALSE;
    m_nServedCount = 0;
    m_nCurrentMonster = -1;
    m_nClickedKind = -1;
    for (int i = 0; i < 7; ++i)
        m_askedMarks[i] = -1;
    for (int i = 0; i < m_nMonsterCount; ++i) {
        int k = rand() % m_nKindCount;
        while (k == m_nPreviousKind)
            k = rand() % m_nKindCount;
        m_nLastKindDrawn = k;
        m_monsterKinds[i] = k;
        m_nPreviousKind = k;
        SaySentence(i, k, true);
        CImage* word = m_monsterPictures[size_t(i)].get();
        if (m_nWorld == 3) {
            AnimateWorldMonster(i, k, true);
            if (m_level != 2) {
                const CPoint was = word->GetPosition(true);
                CSize nudge(3, -4);
                CMedium::ScaleSize(&nudge);
                ShowImageAt(word, was.x + nudge.cx, was.y + nudge.cy, true);
                word->SetPosition(was.x, was.y, true, false);
            }
        } else if (m_nWorld == 2) {
            AnimateCityMonster(i, k, true);
            CPoint chain = m_slotPoints[i];
            CMedium::ScalePoint(&chain);
            ShowImageAt(&m_chainImage, chain.x, chain.y, true);
            if (m_level != 2)
                ShowImageAt(word, 0, 0, false);
        } else {
            AnimateHomeMonster(i, k);
            if (i == m_nMonsterCount - 1) {
                CDirectDraw::SelectBackBuffer();
                m_clownImage.RestoreBackground();
                m_clownImage.Draw(-1, -1, 1);
                Present(m_guideRect);
            }
        }
        m_slotStates[i] = SLOT_TAKEN;
    }
    if (m_nWorld == 2) {
        ShowImageAt(&m_traceImage, 0, 0, false);
    } else if (m_nWorld == 1) {
        CRect left(48, 0, 188, 511), right(830, 0, 970, 511);
        CMedium::ScaleRect(&left);
        CMedium::ScaleRect(&right);
        CPoint at[2] = {CPoint(48, 0), CPoint(830, 0)};
        for (int frame = 0; frame < 2; ++frame) {
            CDirectDraw::SelectBackBuffer();
            for (int k = 0; k < 2; ++k) {
                if (frame > 0)
                    m_kindStrips[size_t(k)]->RestoreBackground();
                m_kindStrips[size_t(k)]->Draw(at[k].x, at[k].y, frame);
            }
            Present(left);
            Present(right);
        }
    }
    ScreenSleep(1000);
    CCursor::Show();
    AskNextMonster();
}

void CMagicSpell::AnimateHomeMonster(int monster, int kind)
{
    CImage* strip = m_kindStrips[size_t(kind)].get();
    CImage* balloon = m_slotPictures[size_t(monster)].get();
    CImage* word = m_monsterPictures[size_t(monster)].get();
    const CString move = GetScreenPath("_Sound", kind == 0 ? "MoveSpider" : "MoveSnake");
    int effect = PlaySoundEffect(move, FALSE, 1);
    CPoint p(m_slotPoints[monster].x, 0);
    const int n = kind == 0 ? 7 : 6;
    CRect update(p.x, 0, p.x + 140, 511);
    CMedium::ScaleRect(&update);
    CMedium::ScalePoint(&p);
    for (int f = 0; f < n; ++f) {
        CDirectDraw::SelectBackBuffer();
        if (f > 0)
            strip->RestoreBackground();
        strip->SetPosition(p.x, p.y, true, f == 0);
        strip->Draw(-1, -1, f);
        Present(update);
        ScreenSleep(100);
    }
    StopSoundEffect(effect);
    PlaySoundEffect(GetScreenPath("_Sound", "BalloonExplode"), FALSE, 1);
    CDirectDraw::SelectBackBuffer();
    strip->RestoreBackground();
    balloon->RestoreBackground();
    balloon->Draw(-1, -1, 1);
    strip->Draw(-1, -1, n - 1);
    Present(m_balloonRects[monster]);
    Present(update);
    ScreenSleep(160);
    CDirectDraw::SelectBackBuffer();
    strip->RestoreBackground();
    balloon->RestoreBackground();
    balloon->Draw(-1, -1, 2);
    word->Draw(-1, -1, 0);
    strip->Draw(-1, -1, n - 1);
    Present(m_balloonRects[monster]);
    Present(update);
    effect = PlaySoundEffect(move, FALSE, 1);
    for (int f = n - 2; f >= -1; --f) {
        ScreenSleep(100);
        CDirectDraw::SelectBackBuffer();
        strip->RestoreBackground();
        balloon->RestoreBackground();
        balloon->Draw(-1, -1, 2);
        word->Draw(-1, -1, 0);
        if (f >= 0)
            strip->Draw(-1, -1, f);
        Present(update);
        Present(m_balloonRects[monster]);
    }
    StopSoundEffect(effect);
}

void CMagicSpell::AskNextMonster()
{
    int r = rand() % m_nMonsterCount;
    while (m_askedMarks[r] >= 0)
        r = rand() % m_nMonsterCount;
    m_askedMarks[r] = r;
    m_nCurrentMonster = r;
    if (m_nWorld == 3) {
        TurnElf(true);
    } else if (m_nWorld == 2 && m_pSympaAnimation) {
        m_pSympaAnimation->SetScript("1-5");
        m_pSympaAnimation->PlayAndWait();
    }
    AskQuestion(r, m_monsterKinds[r], true, false);
}

void CMagicSpell::ShowToolTip(int kind)
{
    if (m_bToolTipShown)
        return;
    m_bToolTipShown = TRUE;
    const CString question = m_description.questions[kind];
    if (m_level != 3 && m_nCurrentMonster >= 0) {
        CString file = question + (m_articles[m_nCurrentMonster] == "1" ? "_(ze)" : "_(zi)");
        file += g_vocabulary.GetAccent() == 0 ? "_UK.wav" : "_US.wav";
        PlaySpeech(GetScreenPath("_SpeechTeach", file), FALSE);
    }
    const CRect button = m_kindButtons[size_t(kind)]->GetRect(TRUE);
    const CSize tip = m_toolTipImage.GetSize(true);
    const CPoint p = magicspell::ToolTipOrigin(button, tip, CSize(GetScreenWidth(), GetScreenHeight()));
    CRect text(p, tip);
    CSize margin(20, 20);
    CMedium::ScaleSize(&margin);
    text.DeflateRect(margin.cx, margin.cy);
    CDirectDraw::SelectBackBuffer();
    m_toolTipImage.SetPosition(p.x, p.y, true, true);
    m_toolTipImage.Draw(-1, -1, 0);
    DrawLineOfText(GetTargetSurface(), Blanked(question), text, ToolTipFontSize(GetScreenWidth(), m_nLook),
                   RGB(0, 0, 0));
    Present(m_toolTipImage.GetRect(true));
}

void CMagicSpell::HideToolTip()
{
    if (!m_bToolTipShown)
        return;
    m_bToolTipShown = FALSE;
    CDirectDraw::SelectBackBuffer();
    m_toolTipImage.RestoreBackground();
    Present(m_toolTipImage.GetRect(true));
}

void CMagicSpell::ListenForPhrase(const CString& phrase, int monster)
{
    const int kind = m_monsterKinds[monster];
    const int failures =
        ListenUpToThreeTimes(phrase, nullptr, [this, monster, kind]() { AskQuestion(monster, kind, true, true); });
    if (m_level == 3 && failures >= 3)
        ++m_nMistakes;
}

void CMagicSpell::FinishTimeUp()
{
    int served = 0;
    while (m_nServedCount < m_nMonsterCount && m_nCurrentMonster >= 0) {
        for (int j = 0; j < m_nKindCount; ++j) {
            if (j != m_monsterKinds[m_nCurrentMonster])
                continue;
            ++served;
            ShowToolTip(j);
            ScreenSleep(1000);
            HideToolTip();
            CCursor::Hide();
            ServeMonster(m_nCurrentMonster);
            CCursor::Show();
        }
        if (m_nServedCount < m_nMonsterCount)
            AskNextMonster();
    }
    m_nMistakes += UndoneShare(served, m_nMonsterCount);
}

void CMagicSpell::EndOfGame()
{
    ReportScore();
}
