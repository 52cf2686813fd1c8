// The recognition turn: one expected word, a signal, a wait that dispatches messages
// until the recognizer answers, the time is up or the caller lets the child pass, then a
// judgement against a minimum note with a random feedback sound. And the two small
// waits of the screens.
#include <cstdlib>

#include "app/Screen.h"
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "media/Recognition.h"
#include "media/SoundChannels.h"
#include "platform/ui/Message.h"

namespace {

// How long a local loop waits for a message before it looks at its flags again.
const DWORD kIdleWait = 10;

}  // namespace

void CScreen::ShowListenFrame(int frame, const CRect& rect)
{
    CDirectDraw::SelectBackBuffer();
    m_listenImage.RestoreBackground();
    m_listenImage.ForgetBackground();
    m_listenImage.Draw(-1, -1, frame);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
}

BOOL CScreen::ListenForWord(CString word, BYTE* pass, WORD timeout, CString* transcription, short minimumNote)
{
    // A turn without a pass flag of the caller's still needs one to look at.
    BYTE localPass = 0;
    if (!pass)
        pass = &localPass;
    // Without a recognizer the turn waits out its time and refuses unless passed.
    CRecognition* recognizer = g_pRecognizer;

    const BOOL cursorWasVisible = CCursor::IsVisible();
    if (cursorWasVisible)
        CCursor::Hide();
    m_listenWords.RemoveAll();
    m_listenWords.Add(word);
    if (recognizer) {
        if (transcription) {
            m_listenTranscriptions.RemoveAll();
            m_listenTranscriptions.Add(*transcription);
            recognizer->Define(&m_listenWords, &m_listenTranscriptions);
        } else {
            recognizer->Define(&m_listenWords, nullptr);
        }
        recognizer->Enable(&m_listenWords);
    }
    const CString sounds = GetDataPath(AREA_COMMON, "_Sound", "");
    PlaySoundEffectAndWait(sounds + "Reco", 0);
    StopAllSounds();
    DisconnectDirectSound();

    CRect rect = m_listenImage.GetRect(true);
    CRect source = rect;
    ClipBlitRects(CRect(0, 0, GetScreenWidth(), GetScreenHeight()), &rect, CRect(source), &source);

    if (recognizer)
        recognizer->StartListening();
    ShowListenFrame(1, rect);

    *pass = 0;
    {
        CNavigationLock lock;
        const DWORD start = timeGetTime();
        while (timeGetTime() - start < timeout && *pass == 0) {
            const DWORD elapsed = timeGetTime() - start;
            const DWORD left = timeout > elapsed ? timeout - elapsed : 0;
            if (!PumpOrWait(left < kIdleWait ? left : kIdleWait))
                break;
            if (recognizer && recognizer->HasResult())
                break;
        }
    }

    BOOL accepted = FALSE;
    if (recognizer) {
        recognizer->StopListening();
        if (recognizer->GetWordIndex() == 0 && recognizer->GetNote() >= minimumNote)
            accepted = TRUE;
    }
    CString feedback;
    if (*pass) {
        accepted = TRUE;
        feedback.Format("%spass%d", static_cast<LPCSTR>(sounds), std::rand() % 8 + 1);
    } else if (accepted) {
        feedback.Format("%sgood%d", static_cast<LPCSTR>(sounds), std::rand() % 4 + 1);
    } else {
        feedback.Format("%sbad%d", static_cast<LPCSTR>(sounds), std::rand() % 8 + 1);
    }
    ShowListenFrame(accepted ? 2 : 3, rect);

    ConnectDirectSound();
    ResumeMusic();
    PlaySoundEffectAndWait(feedback, 1);
    if (recognizer) {
        recognizer->Disable(&m_listenWords);
        recognizer->Undefine(&m_listenWords);
    }
    ScreenSleep(1000);
    ShowListenFrame(0, rect);
    if (cursorWasVisible)
        CCursor::Show();
    return accepted;
}

BOOL CScreen::WaitWhile(BOOL* flag, DWORD timeout)
{
    if (!flag)
        return 0;
    CNavigationLock lock;
    const DWORD start = GetTickCount();
    for (;;) {
        if (*flag == 0)
            break;
        if (timeout && GetTickCount() - start >= timeout)
            break;
        DWORD wait = kIdleWait;
        if (timeout) {
            const DWORD left = timeout - (GetTickCount() - start);
            if (left < wait)
                wait = left;
        }
        if (!PumpOrWait(wait))
            break;
    }
    return *flag;
}

void CScreen::WaitSinceLastTick(DWORD milliseconds)
{
    const DWORD elapsed = GetTickCount() - m_lastTick;
    if (elapsed < milliseconds)
        ScreenSleep(milliseconds - elapsed);
    m_lastTick = GetTickCount();
}
