// CMotionPlayer: moves several pictures across the screen together, each from a start to
// an end point in its own time and with a largest step per drawing pass, showing the
// frames its frame-sequence text names. One blocking call plays every track on the back
// buffer, paced by the multimedia clock, and presents only what changed.
#pragma once

#include <vector>

#include "display/FrameSequence.h"
#include "display/Medium.h"
#include "platform/mfc/Rect.h"

class CImage;

class CMotionPlayer : public CMedium {
    DECLARE_DYNAMIC(CMotionPlayer)
public:
    CMotionPlayer();
    ~CMotionPlayer() override;
    CMotionPlayer(const CMotionPlayer&) = delete;
    CMotionPlayer& operator=(const CMotionPlayer&) = delete;

    // The picture stays the caller's and must live until Run returns. Points are screen
    // coordinates of the picture's top-left corner; steps are screen pixels per pass.
    void AddTrack(CImage* picture, const char* sequence, CPoint start, CPoint end, int duration, int stepX,
                  int stepY);
    // Plays every track until each stands on its end point with its time elapsed, then
    // forgets the tracks.
    void Run();
    int GetTrackCount() const { return int(m_pictures.size()); }

private:
    void DeleteTracks();

    std::vector<CImage*> m_pictures;
    std::vector<CFrameSequence*> m_sequences;
    std::vector<CPoint> m_starts;
    std::vector<CPoint> m_ends;
    std::vector<int> m_durations;
    std::vector<int> m_stepsX;
    std::vector<int> m_stepsY;
};
