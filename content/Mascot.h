// CMascot: one intervention of the mascot. A face animation (ANIv10) is drawn frame by
// frame over the current screen, with sounds bound to frames; at its pause frame it may
// hold while a speech plays, the body performing random movements and a talking face
// cycling its pictures. Two ini-format files describe it: the animation script (which
// face animation, which frames pause and speak, which sounds) and the mascot
// description it names (the face picture, the body animation, the body movements).
//
// Playing blocks the calling thread until the animation ends or the child presses
// Escape or Space. The screen's own picture stays in the back buffer, which playing
// never writes; the whole back buffer is shown again at the end.
//
// What is loaded can also be edited, drawn piece by piece and written back as a script.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/services/IniReader.h"
#include "display/AniEcr.h"
#include "display/DirectDrawSurface.h"
#include "display/Image.h"
#include "display/Medium.h"

// Frames of the body animation, 0-based.
struct MascotMovement {
    CString name;
    WORD start;
    WORD stop;
    WORD pause;
};

class CMascot : public CMedium {
public:
    CMascot();
    ~CMascot() override;
    CMascot(const CMascot&) = delete;
    CMascot& operator=(const CMascot&) = delete;

    // x, y: the origin on the screen (-1 keeps it). FALSE when the script cannot be
    // loaded; an empty path plays what is loaded.
    BOOL Play(CString scriptPath, int x, int y, BYTE fitToScreen, BYTE mirror);
    BOOL WasInterrupted() const { return m_interrupted; }

    BOOL LoadScript(CString path);
    BOOL LoadDescription(CString name);
    BOOL ReadMovement(CIniReader& reader, CString section);
    BOOL LoadFaceAnimation(CString path);
    void BeginAnimation();
    void SetZoom(int percent);

    // Back to the state of a new object: no animations, frame sounds, movements,
    // description nor face picture.
    void Reset();
    // Plays the loaded animation; FALSE, playing nothing, when the last load failed.
    BOOL StartIfReady();
    // Reads a picture section (File, X, Y, Frame, Color) into the picture, its file named
    // relative to the reader's file. Color "TRANSPARENCY" leaves out the top-left colour,
    // "ALPHACHANNEL" blends by alpha, anything else draws opaque.
    BOOL LoadPicture(CIniReader& reader, CString section, CImage& picture);

    // Sounds started when a frame (0-based) is shown; the path is played as it stands.
    void SetFrameSound(int frame, CString path);
    // Empty when the frame has none.
    CString GetFrameSound(int frame) const;
    BOOL RemoveFrameSound(int frame);

    // Drawing on the display's current target, in screen pixels; nothing is presented.
    // The face picture's frame 0 at the origin.
    void DrawFace();
    // The body's first frame, opaque, at the origin moved by the body position.
    void DrawBody();
    // The face animation's pause frame at the origin, its transparent index left out.
    void DrawPauseFrame();
    void DrawFaceFrame(int frame, CPoint point);
    CRect GetFaceRect() const;

    // Writes what is loaded as an animation script that LoadScript reads back the same.
    // The file is replaced whole or not at all.
    BOOL WriteScript(CString path) const;

private:
    void SetDefaults();
    // What one animation works with.
    struct Stage;
    void DrawFrame(Stage& stage);
    void RunPause(Stage& stage);
    BOOL Interrupted();

    std::unique_ptr<AniEcr> m_face;
    // The face animation's file name without extension, as a script names it.
    CString m_faceAnimationName;
    std::unique_ptr<AniEcr> m_body;
    int m_pauseFrame;
    int m_speakFrame;
    std::vector<MascotMovement> m_movements;
    CImage m_facePicture;
    CString m_descriptionName;
    CPoint m_faceOffset;
    BYTE m_interrupted;
    std::map<int, CString> m_frameSounds;
    CString m_pauseSpeech;
    CPoint m_position;
    CPoint m_bodyPosition;
    int m_zoom;
    BYTE m_fit;
    int m_handleFaceMovements;
    int m_handleBodyMovements;
    BYTE m_mirror;
    BYTE m_ready;
};
