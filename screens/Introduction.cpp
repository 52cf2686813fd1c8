#include "screens/Introduction.h"

#include "app/services/IniReader.h"
#include "display/Medium.h"
#include "media/Video.h"
#include "platform/ui/Input.h"

IMPLEMENT_DYNAMIC(CIntroduction, CScreen)

namespace {

// The video's place and size, design units.
const int kVideoX = 224;
const int kVideoY = 88;
const int kVideoWidth = 563;
const int kVideoHeight = 455;

const int kUpperCase = 2;

}  // namespace

CIntroduction::CIntroduction(CScreen* parent, int kind, CString name)
    : CScreen(parent, kind, name, ""),
      m_pVideo(nullptr),
      m_timerId(0),
      m_skipped(false),
      m_creditsMode(FALSE),
      m_running(-1)
{
}

CIntroduction::~CIntroduction()
{
    // The goodbye deletes this screen without unloading it: the video and the timer go
    // here then.
    ReleaseVideo();
}

BOOL CIntroduction::Load()
{
    CIniReader ini(CMedium::MakeHardDiskPath("\\Introduction\\Introduction.ini"));
    if (!ini.Exists())
        return FALSE;
    // Only its presence counts: the videos have fixed names.
    CString video;
    return ini.ReadString("ANIMATION", "VIDEO", video, "", kUpperCase) ? TRUE : FALSE;
}

BOOL CIntroduction::UnloadSpecific()
{
    ReleaseVideo();
    return TRUE;
}

void CIntroduction::ReleaseVideo()
{
    delete m_pVideo;
    m_pVideo = nullptr;
    if (m_hWnd)
        KillTimer(kVideoTimer);
    m_timerId = 0;
}

BOOL CIntroduction::Start()
{
    CScreen::Start();
    delete m_pVideo;
    m_pVideo = new CVideo(GetScreenPath("_Animation", m_creditsMode ? "Credits" : "Generique"), kVideoX, kVideoY,
                          kVideoWidth, kVideoHeight, m_hWnd);
    // Only presses from now on count.
    GetAsyncKeyState(VK_ESCAPE);
    GetAsyncKeyState(VK_SPACE);
    m_pVideo->Play();
    m_running = 1;
    if (!m_timerId)
        m_timerId = UINT(SetTimer(kVideoTimer, kVideoTimerPeriod));
    return TRUE;
}

void CIntroduction::DrawScreen()
{
    CScreen::DrawScreen();
}

void CIntroduction::OnTimer(UINT_PTR id)
{
    (void)id;
    if (!m_pVideo)
        return;
    if (GetAsyncKeyState(VK_ESCAPE) || GetAsyncKeyState(VK_SPACE)) {
        m_pVideo->Close();
        m_skipped = true;
    }
    if (!m_skipped && m_pVideo->IsPlaying())
        return;
    delete m_pVideo;
    m_pVideo = nullptr;
    m_running = 0;
    // The navigator deletes this screen: nothing of it is used afterwards.
    if (!m_creditsMode)
        GoTo("identification identification");
}

void CIntroduction::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    (void)character;
    (void)repeatCount;
    (void)flags;
}
