// CDictionnaryStudio: the voice studio of one word of the picture dictionary. The word's
// picture and English name, its family's picture beside the way back to the page, the
// child's avatar, the teacher's voice (the model) and the child's recording drawn as
// waveforms in their frames; Play plays both, Record has the child say the word and shows
// the note on the world's gauge, a frame click plays its voice again.
#pragma once

#include "app/Screen.h"
#include "content/ChildProfile.h"
#include "display/Image.h"

class CImageButton;

class CDictionnaryStudio : public CScreen {
    DECLARE_DYNAMIC(CDictionnaryStudio)
public:
    CDictionnaryStudio(CScreen* owner, int kind, CString name);
    ~CDictionnaryStudio() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void OnGameTimer() override;
    void StopAll(int unused) override;

    // The buttons' operations.
    void Record();
    void PlayBoth();
    void PlayModel();
    void PlayChild();
    void BackToDictionary();

    // The gauges' rules: the level a note reaches in a world, and the verdict sound it
    // ends on (0 "JaugeBad" .. 5 "JaugeExcellent"); -1 for a reproach without growth.
    static int GetGaugeLevel(int world, int note);
    static int GetGaugeVerdict(int world, int note);
    // The English word's text size for a course level and a display width.
    static int GetWordFontSize(int level, int width);
    // The recording: the hard-disk root's "_SpeechChild\DictionnaryStudio.wav".
    static CString GetRecordingFile();

    // What the tests look at.
    CImageButton* GetDictionaryButton() const { return m_pDictionaryButton; }
    CImageButton* GetRobotFrameButton() const { return m_pRobotArea; }
    CImageButton* GetChildFrameButton() const { return m_pChildArea; }
    CImageButton* GetPlayButton() const { return m_pPlayButton; }
    CImageButton* GetRecordButton() const { return m_pRecordButton; }
    CString GetEnglishWord() const { return m_englishWord; }
    CString GetModelPath() const { return m_modelPath; }
    CRect GetModelArea() const { return m_modelArea; }
    CRect GetChildArea() const { return m_childArea; }
    CRect GetGaugeArea() const { return m_gaugeArea; }
    BOOL IsModelPlaying() const { return m_modelPlaying; }
    BOOL IsChildPlaying() const { return m_childPlaying; }
    BOOL IsFirstCycle() const { return m_firstCycle; }
    // The last voice shown: where its line went (points drawn, first sample, step).
    int GetShownPoints() const { return m_shownPoints; }
    int GetShownFirst() const { return m_shownFirst; }
    DWORD GetDuration() const { return m_duration; }
    // The last gauge's verdict sound; -1 for a reproach, -2 before any.
    int GetLastVerdict() const { return m_lastVerdict; }
    const CImage& GetBodyPicture() const { return m_body; }
    const CImage& GetHeadPicture() const { return m_head; }

private:
    void ShowAndPlayVoice(CRect area, int which);
    void EndModelDisplay();
    void EndChildDisplay();
    void EndDisplay(int which);
    void ShowFrame(int which, int frame);
    void ShowGaugeAtRest();
    void DeleteRecording();
    void DrawAvatar();
    void GrowGaugeHome(CImage* face, int note);
    void GrowGaugeCity(CImage* clown, const CPoint* points, int note);
    void GrowGaugeWorld(int note);
    void PlayVerdict(int verdict);
    int World() const;

    CImageButton* m_pDictionaryButton;
    CImage m_dictionaryPicture;
    CImageButton* m_pRobotArea;
    CImageButton* m_pChildArea;
    CImage m_childFrame;
    CImage m_robotFrame;
    CImageButton* m_pPlayButton;
    CImageButton* m_pRecordButton;
    CImage* m_pFamilyPicture;
    CImage* m_pWordPicture;
    CImage m_gaugeBody;
    CPoint m_gaugeAnchor;
    CImage m_gaugeFace;
    CRect m_wordBox;
    CImage m_clown;
    CImage m_neck;
    CImage m_bowTie;
    CPoint m_clownPoints[8];
    CPoint m_neckPoints[8];
    int m_clownFaces[8];
    CImage m_modelSpider;
    CImage m_childSpider;
    CImage m_turnedPage;
    CImage m_bird;
    CImage m_squirrel;
    CImage m_branches[8];
    CPoint m_branchPoints[8];
    CImage m_head;
    CImage m_accessory;
    CImage m_body;
    CStringArray m_bodyNames;
    CPoint m_avatarAt;
    CChildProfile m_child;
    float m_avatarScale;
    CRect m_modelArea;
    CRect m_childArea;
    CString m_modelPath;
    CString m_recordingBase;
    COLORREF m_waveColour;
    float m_amplitude;
    DWORD m_modelRate;
    DWORD m_childRate;
    CString m_englishWord;
    CRect m_gaugeArea;
    BYTE m_firstCycle;
    BYTE m_modelSpiderShown;
    BYTE m_childSpiderShown;
    DWORD m_duration;
    DWORD m_startTick;
    BYTE m_modelPlaying;
    BYTE m_childPlaying;
    int m_tickCount;
    int m_shownPoints;
    int m_shownFirst;
    int m_lastVerdict;
};
