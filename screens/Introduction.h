// CIntroduction: the opening titles when the program starts and the closing credits when
// the child leaves. It plays one video in its window and watches it on a half-second
// timer; Escape or Space cuts it short. The titles lead to the identification screen; in
// credits mode the screen only ends, and the navigator's goodbye waits for that.
#pragma once

#include "app/Screen.h"

class CVideo;

class CIntroduction : public CScreen {
    DECLARE_DYNAMIC(CIntroduction)
public:
    CIntroduction(CScreen* parent, int kind, CString name);
    ~CIntroduction() override;

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    BOOL Start() override;
    void DrawScreen() override;

    void SetCreditsMode(BOOL credits) { m_creditsMode = credits; }
    BOOL IsCreditsMode() const { return m_creditsMode; }
    // -1 until the video is started, 1 while it plays, 0 once it ended or was skipped.
    int IsRunning() const { return m_running; }
    int IsPlaying() const { return m_running; }

    // Window messages. Typed characters do nothing here, and the timer only watches the
    // video: the screen's animation steps and shortcuts do not run.
    void OnTimer(UINT_PTR id) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // The timer that watches the video, and its period.
    static const UINT_PTR kVideoTimer = 1972;
    static const UINT kVideoTimerPeriod = 500;

private:
    // Deletes the video and stops the timer; any number of times.
    void ReleaseVideo();

    CVideo* m_pVideo;
    UINT m_timerId;
    bool m_skipped;
    BOOL m_creditsMode;
    int m_running;
};
