// CKaraoke: the karaoke screen. The child watches and hears the song of the current place
// (Play), sings it while the screen records it with a wave input of its own (Record),
// hears its recording over the accompaniment (Listen), and works sentence by sentence in
// the studio face. A finished recording is muted between the sentences, scored sentence
// by sentence by the speech engine, shown on the world's gauge and stored in the child's
// progress. While the screen lives it holds the shared recognizer in its own set-up.
//
// Units: Karaoke.cpp (construction, loading, leaving), KaraokeLayout.cpp (buttons,
// pictures, avatar), KaraokeCommands.cpp (dispatch, the three songs, lyrics, drawing),
// KaraokeCapture.cpp (wave input and the end of a recording), KaraokeScoring.cpp
// (recognition, gauges), KaraokeStudio.cpp (the studio face).
#pragma once

#include <memory>
#include <vector>

#include "activities/KaraokeSong.h"
#include "app/Screen.h"
#include "content/ChildProfile.h"
#include "media/SpeechKitApi.h"
#include "platform/audio/Wave.h"

class CVideo;

// The command under which the wave input's filled buffers reach the karaoke's window.
#define KARAOKE_CAPTURE_COMMAND 19066
#define KARAOKE_BUFFER_COUNT 50
#define KARAOKE_BUFFER_BYTES 1032

class CKaraoke : public CScreen, public CKaraokeSong {
    DECLARE_DYNAMIC(CKaraoke)
public:
    CKaraoke(CScreen* owner, int kind, CString name);
    ~CKaraoke() override;

    BOOL Load() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void OnGameTimer() override;
    void StopAll(int unused) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    // Loading (Karaoke.cpp, KaraokeLayout.cpp).
    void CreateButtons();
    void LoadSongAndPictures();
    void LoadFilteredWave();
    void PrepareRecognizer();
    void LoadAvatar();
    void LoadWorldPictures();
    // The recordings' names: the child's progress-file base keeps them the child's own.
    CString GetRecordingFile() const;
    CString GetChildSentenceFile(int index) const;
    CString GetTeacherSentenceFile(int index) const;

    // Commands and modes (KaraokeCommands.cpp).
    void Play();
    void Record();
    void Listen();
    void Stop();
    void ShowPlayPictures();
    void HidePlayPictures();
    void ShowRecordPictures();
    void HideRecordPictures();
    void ShowListenPictures();
    void HideListenPictures();
    void DrawAvatar();
    void DrawStudioAvatar();
    void HideAvatar();
    void DrawTextBand(CRect rect, COLORREF colour, int size);
    void RedrawTextBand(BOOL studio);
    void RefreshDecoration();
    void RefreshIfDirty();
    void MoveCursor(float seconds);
    void PutCursorBack();
    void ShowPicture(CImage& picture);
    void HidePicture(CImage& picture);
    void SetSongButtons(CImageButton* a, CImageButton* b, CImageButton* c, int state);
    // Replaces the background by a picture of the karaoke's, only once it has loaded.
    void ReplaceBackground(CString name);
    // Paints a picture into the background bitmap, so that restores keep it.
    void PaintIntoBackground(CImage& picture, int designX, int designY);
    void DrawSignalization();
    // Ends whatever runs: the song, the capture, the studio's playback.
    void EndModes();

    // Capture (KaraokeCapture.cpp).
    void InitCapture();
    BOOL StartCapture();
    BOOL OpenCapture();
    BOOL OpenWaveIn(const WAVEFORMATEX& format);
    BOOL WaveAddBuffers(HWAVEIN handle);
    void UnprepareBuffers(HWAVEIN handle);
    void CloseWaveIn();
    static void CALLBACK WaveDataIn(HWAVEIN handle, UINT message, DWORD_PTR instance, DWORD_PTR parameter1,
                                    DWORD_PTR parameter2);
    void OnCaptureBuffer(WAVEHDR* header);
    void StopCapture();
    void CloseCaptureAndSave();
    void TrimRecording();
    void EndRecording();
    BOOL SaveRecording();

    // Recognition and gauges (KaraokeScoring.cpp).
    BOOL OpenEngineAcquisition();
    // FALSE when there is no kit to hear the child.
    BOOL HasEngine() const;
    void ScoreSong(short& note);
    BOOL WaitKaraokeResult(WORD timeoutMs);
    BOOL ListenWithFeedback(CString word, BYTE& stop, WORD timeoutMs);
    void ShowHomeGauge(CImage& face, int note);
    void ShowCityGauge(CImage& clown, const CPoint* points, int note);
    void ShowWorldGauge(CImage& bird, CImage* branches, int note, BOOL balls);
    void ShowStudioGauge();
    void ShowResultFrame(int frame);

    // Studio (KaraokeStudio.cpp).
    void OpenStudio();
    void CloseStudio();
    void ShowStudioSentence();
    void ShowSentenceCurve(CRect rect, BOOL child);
    void StudioPlay();
    void StudioBackward();
    void StudioForward();
    void StudioRecord();
    void ToggleTranslation();
    void StopChildSentence();
    void StopTeacherSentence();
    void ClearCurve(const CRect& rect);

    CString m_strFilteredWave;
    CString m_strPlace;

    // Speech engine.
    ASRHANDLE m_hEngine;
    int m_nAsrResult;
    WAVEFORMATEX m_wfEngine;
    // The language the karaoke switched the recognizer from, to be put back.
    BOOL m_bLanguageSwitched;

    // Run-time state.
    BYTE m_bPlaying;
    BYTE m_bRecording;
    BYTE m_bListening;
    BYTE m_bStudioMode;
    BYTE m_bBackgroundDirty;
    BYTE m_bStudioRecordBusy;
    BYTE m_bChildSentencePlaying;
    BYTE m_bTeacherSentencePlaying;
    BYTE m_bGaugePending;
    BYTE m_bGaugeClean;
    BYTE m_bShowingTranslation;
    BYTE m_bLyricShown;
    BOOL m_bSongRunning;
    DWORD m_dwStartTick;
    CString m_strLyricLine;
    int m_nLyricIndex;
    int m_nTimerTicks;
    std::unique_ptr<CVideo> m_pVideo;

    // Capture.
    WAVEFORMATEX m_wfCapture22;
    WAVEFORMATEX m_wfChild11;
    BYTE m_bInBuffer;
    BYTE m_bCaptureStarting;
    DWORD m_nCapturedSamples;
    HWAVEIN m_hWaveIn;
    std::vector<WAVEHDR> m_pWaveHeaders;
    std::vector<BYTE> m_pWaveData;
    WORD m_wReadLag;
    DWORD m_nRecordedSamples;
    DWORD m_nReadPos;
    DWORD m_nWritePos;
    CString m_strRecordingFile;
    short m_abPrevBlock[KARAOKE_BUFFER_BYTES / 2];
    short m_abCurBlock[KARAOKE_BUFFER_BYTES / 2];
    int m_nCaptureBlocks;
    std::vector<short> m_pSongSamples;
    std::vector<short> m_pSongSamples22;

    // Studio.
    int m_nStudioSentence;
    CString m_strChildSentenceFile;
    CString m_strTeacherSentenceFile;
    DWORD m_dwSentenceMs;

    // Buttons, in creation order.
    CImageButton* m_pBtnPlay;
    CImageButton* m_pBtnRecord;
    CImageButton* m_pBtnListen;
    CImageButton* m_pBtnStop;
    CImageButton* m_pBtnFrench;
    CImageButton* m_pBtnStudio;
    CImageButton* m_pBtnStudioBackward;
    CImageButton* m_pBtnStudioForward;
    CImageButton* m_pBtnStudioPlay;
    CImageButton* m_pBtnStudioRecord;
    CImageButton* m_pBtnStudioStop;
    CPoint m_aptButton[11];

    // Avatar.
    CChildProfile m_child;
    CStringArray m_astrBodyNames;
    CPoint m_ptAvatar;
    CPoint m_ptAvatarStudio;
    float m_fAvatarScale;
    float m_fAvatarStudioScale;
    CImage m_imgBody, m_imgHead, m_imgAccessory;
    CImage m_imgBodyStudio, m_imgHeadStudio, m_imgAccessoryStudio;

    // Pictures of every world, then Home, City and World.
    CImage m_imgPlacePicture;
    CImage m_imgStudioBackground;
    CImage m_imgTeddyMicro, m_imgMicRecord, m_imgMicrophone, m_imgJauge, m_imgJaugeBody, m_imgJaugeFace,
        m_imgJaugeFace1;
    CImage m_imgMicro1, m_imgMicroGP, m_imgJoconde, m_imgFrameKid, m_imgMushroom, m_imgCloun, m_imgCloun1, m_imgNeck,
        m_imgNeupap;
    CImage m_imgBallRed, m_imgBallGreen, m_imgBallBlue, m_imgBird, m_imgBirdNoel, m_imgSquirrel, m_imgCursor,
        m_imgRobinPlay, m_imgRobinRecord, m_imgRobinMix, m_imgRobinPlayStudio;
    CImage m_aimgBranch[8];
    CImage m_aimgBranchNoel[8];

    // Geometry (screen pixels unless named design).
    CRect m_rcLyrics, m_rcFrame, m_rcFrameDesign, m_rcLyricsText, m_rcStudio, m_rcCurveTeacher, m_rcCurveChild,
        m_rcCurveIconTeacher, m_rcCurveIconChild, m_rcCityGauge, m_rcGauge, m_rcResultPicture;
    float m_fAmplitudeScale;
    COLORREF m_crCurve;
    CPoint m_ptJaugeBody;
    CPoint m_ptCursor;
    CPoint m_aptCloun[8], m_aptCloun1[8], m_aptNeck[8];
    int m_anClounFrame[8];
    CPoint m_aptBranch[8], m_aptBallRed[8], m_aptBallGreen[8], m_aptBallBlue[8];
};
