#include "screens/Credits.h"

#include "app/services/DataPath.h"
#include "media/Video.h"
#include "platform/ui/Message.h"

IMPLEMENT_DYNAMIC(CCredits, CScreen)

CCredits::CCredits(CScreen* parent, int kind, CString name, CString videoPath)
    : CScreen(parent, kind, name, ""), m_pFrame(nullptr), m_videoPath(videoPath), m_pVideo(nullptr)
{
}

CCredits::~CCredits()
{
    UnloadSpecific();
}

BOOL CCredits::Load()
{
    delete m_pFrame;
    m_pFrame = new CImage();
    m_pFrame->Load(GetDataPath(AREA_COMMON, "_Image", "Video"), 201, 102, 2, false, 1, 1, 1);
    delete m_pVideo;
    m_pVideo = new CVideo(m_videoPath, 256, 192, 565, 460, m_hWnd);
    return TRUE;
}

BOOL CCredits::UnloadSpecific()
{
    delete m_pFrame;
    m_pFrame = nullptr;
    delete m_pVideo;
    m_pVideo = nullptr;
    return TRUE;
}

void CCredits::DrawSpecific()
{
    if (m_pFrame)
        m_pFrame->Draw(-1, -1, 0);
}

BOOL CCredits::Start()
{
    CScreen::Start();
    if (!m_pVideo || !m_pVideo->Play())
        return FALSE;
    while (m_pVideo->IsPlaying()) {
        MSG message;
        // A key ends the credits and stays queued for whoever reads it next.
        if (PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE))
            break;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The program is asked to end: the outer loop must see it too.
            if (message.message == WM_QUIT) {
                PostQuitMessage(int(message.wParam));
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    m_pVideo->Close();
    return TRUE;
}

void CCredits::OnGameTimer()
{
}
