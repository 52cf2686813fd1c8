// CCredits: one video, given by its path, played inside the common "Video" frame; it
// keeps control until the video ends or a key is pressed.
#pragma once

#include "app/Screen.h"

class CVideo;

class CCredits : public CScreen {
    DECLARE_DYNAMIC(CCredits)
public:
    CCredits(CScreen* parent, int kind, CString name, CString videoPath);
    ~CCredits() override;

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void DrawSpecific() override;
    // Returns when the video is over, or at once (FALSE) when it cannot be played.
    BOOL Start() override;
    void OnGameTimer() override;

private:
    CImage* m_pFrame;
    CString m_videoPath;
    CVideo* m_pVideo;
};
