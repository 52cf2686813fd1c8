// CLessonMenu: the lesson screen of a place. A television plays the place's lesson videos
// with subtitles; the child picks a video, a character, and a mode: the video alone, a
// dialogue in which the child speaks the character's lines to the recognizer (the
// average note is the lesson's score), the replay with the child's own recordings, the
// credits, or the studio that works line by line with the teacher's and the child's
// waveforms. Each world lays the screen out and grows its gauges its own way.
#pragma once

#include <vector>

#include "app/Screen.h"
#include "content/ChildProfile.h"
#include "content/Lesson.h"
#include "platform/mfc/Array.h"

class CAnimation;
class CImageButton;
class CVideo;
class ImgBitmap;

class CLessonMenu : public CScreen {
    DECLARE_DYNAMIC(CLessonMenu)
public:
    CLessonMenu(CScreen* owner, int kind, CString name);
    ~CLessonMenu() override;

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void OnGameTimer() override;
    void StopAll(int unused) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    // Mode buttons, in their order.
    enum { MODE_TELEVISION, MODE_PLAY, MODE_STUDIO, MODE_DIALOGUE, MODE_REPLAY, MODE_CREDITS, MODE_COUNT };
    // Dialogue states: waiting for a cue, listening with the video running, listening
    // paused, last chance, end, scoring.
    enum { DIALOGUE_RUNNING, DIALOGUE_LISTENING, DIALOGUE_PAUSED, DIALOGUE_LAST_CHANCE, DIALOGUE_END, DIALOGUE_SCORING };

    // Lesson record of the current video; -1 when the place has no record for it.
    int GetLessonIndex() const;
    static int GetLessonIndex(int world, CString place, int video);
    // A studio note 0..20 as a lesson score: trunc(note x 1.1), at most 20.
    static int GetStudioScore(int note);
    // The gauge level of a note in a world, and the verdict (0 bad .. 5 excellent) it
    // ends on; -1 when the gauge does not grow.
    static int GetGaugeLevel(int world, int note);
    static int GetGaugeVerdict(int world, int level);
    // The average of a dialogue; 0 without a turn.
    static int GetDialogueAverage(int noteSum, int turnCount);
    // The place's videos: folders 1..6 that hold a script, up to the first that does not.
    static int CountVideos(CString placeFolder);
    // Design position of role slot 0..5 in a world; 0 elsewhere.
    static int GetRoleSlotX(int world, int slot);
    static int GetRoleSlotY(int world, int slot);

    // What the tests look at.
    int GetVideoCount() const { return m_videoCount; }
    int GetRoleCount() const { return m_roleCount; }
    int GetCurrentVideo() const { return m_currentVideo; }
    int GetSelectedRole() const { return m_selectedRole; }
    CImageButton* GetRoleButton(int k) const { return k >= 0 && k < 6 ? m_roleButtons[k] : nullptr; }
    CImageButton* GetModeButton(int m) const { return m >= 0 && m < MODE_COUNT ? m_modeButtons[m] : nullptr; }
    CImageButton* GetVideoButton(int k) const { return k >= 0 && k < 6 ? m_videoButtons[k] : nullptr; }
    CImageButton* GetStudioButton(int k) const { return k >= 0 && k < 5 ? m_studioButtons[k] : nullptr; }
    CLesson* GetLesson(int video) const { return video >= 0 && video < 6 ? m_lessons[video] : nullptr; }
    CString GetSubtitle() const { return m_subtitle; }
    int GetDialogueState() const { return m_dialogueState; }
    BOOL IsDialogueRunning() const { return m_dialogueRunning; }
    BOOL IsLessonVideoRunning() const { return m_lessonVideoRunning; }
    BOOL IsReplayRunning() const { return m_replayRunning; }
    BOOL IsStudioOpen() const { return m_studioOpen; }
    int GetStudioPhrase() const { return m_studioPhrase; }
    int GetStudioPhraseCount() const { return m_phraseCues.GetSize(); }
    int GetTurnCount() const { return m_turnCount; }
    CVideo* GetVideo() const { return m_pVideo; }
    // The child's recording of a cue of the current video, without ".wav".
    CString GetChildLine(CCue* cue) const;
    CString GetPlaceName() const { return m_placeName; }

    // Studio buttons, in their order.
    enum { STUDIO_PLAY, STUDIO_RECORD, STUDIO_STOP, STUDIO_BACKWARD, STUDIO_FORWARD };

private:
    // Set-up.
    void LoadAvatar();
    void LoadWorldPictures();
    void LoadButtons();
    // Video choice, drawing, the Play and Television modes.
    void SelectVideo(int index);
    void OnVideoButton(int number);
    void DrawVideoPicture(BOOL noPresent);
    void PlayVideoTitle();
    CString GetVideoPath(int index) const;
    CString GetVideoSoundPath() const;
    CString GetTeacherSpeechDir() const;
    CString GetVideoFolder() const;
    void PlayLessonVideo();
    void StopActivity();
    void ClearTelevision();
    void DrawAvatar(int x, int y, CRect area, BOOL noPresent, BOOL large);
    void RestoreRoleArea();
    // The cue loop.
    void StartDialogue();
    void StartReplay();
    void StartCredits();
    void DialogueTick();
    void VideoTick(BOOL credits);
    void TakeTurn();
    void EndDialogue();
    void EndVideo();
    void RestoreIdle();
    // Ends whatever runs (dialogue, video, studio, listening) without scoring; used when
    // the screen goes.
    void EndModes();
    // Ends a video, replay, credits or dialogue that runs, unscored, before another mode.
    void EndRunningMode();
    void MoveProgressCursor(float seconds);
    void ResetProgressCursor();
    void ClearExpiredSubtitle(BOOL credits);
    void ShowSpeakerPicture(CCue* cue, BOOL credits);
    void ShowSubtitle(CRect rect);
    void DrawSubtitle(CRect rect, COLORREF colour);
    void ClearSubtitle();
    void ShowMicrophone(int frame);
    void PlayCityAnimations();
    void EndCityAnimations();
    void ResetVideo();
    // The Home's flash before a video starts.
    void FlashStart();
    // What the studio covered, put back.
    void RestoreStudioArea();
    // The City's gauge support with a head at rest.
    void ShowCityGaugeAtRest(CImage* head);
    // The character of the selected role in the current video; null without one.
    CCharacter* GetSelectedCharacter() const;
    // A mode that cannot start: a reproach, and the buttons as they were.
    void RefuseMode();
    void StopPlayback(BYTE& playing);
    BOOL PrepareVideo(CString path);
    // Starts a video with its sound track at the first cue; the flag tells it runs.
    void RunVideo(CString video, CString track, BYTE& running, BOOL clearTelevision);
    // The studio.
    void StartStudio();
    void ChangeStudioRole();
    BOOL BuildStudioPhrases();
    void ShowStudioPhrase();
    void PreviousStudioPhrase();
    void NextStudioPhrase();
    void RecordStudioPhrase();
    BOOL ListenToChild(CString words, BYTE* abort, WORD timeout);
    void PlayStudioComparison();
    void PlayWithWaveform(CRect area, int which);
    void StopChildPlayback();
    void StopTeacherPlayback();
    void ToggleTranslation();
    void LeaveStudio();
    void CloseStudioPanel();
    void StudioTick();
    void ComputeStudioFiles();
    void ClearWaveArea(CRect area);
    // Gauges.
    void ShowPhraseGauge();
    void ShowLessonGauge(int note);
    void ShowGauge(int note, BOOL lesson);
    void ClearLessonGauge();
    void ShowGaugeHome(CImage* head, int note);
    void ShowGaugeCity(CImage* head, const CPoint* points, int note);
    void ShowGaugeWorld(CImage* head, CImage* const* pieces, int note);
    void PlayVerdict(int verdict);
    // Button groups.
    void ActivateVideoButtons();
    void DeactivateVideoButtons();
    void ActivateRoleButtons();
    void DeactivateRoleButtons();
    void ResetModeButtons();
    void DisableModeButtons();
    void DrawModeLights();
    void SetModeButtonState(int mode, int state);
    void EnableImageMenu(BOOL enable);
    // The recognizer, when a kit is there.
    static CRecognition* Recognizer();
    CString GetChildSpeechDir() const;
    CString GetCharacterPicturePath(CCharacter* character) const;
    int World() const { return m_world; }

    int m_world;
    CImageButton* m_videoButtons[6];
    CImage* m_videoPictures[6];
    CImageButton* m_modeButtons[MODE_COUNT];
    CImage* m_modeLights[MODE_COUNT];
    CImageButton* m_roleButtons[6];
    CImage* m_speakerPictures[6];
    CImage* m_creditsPictures[6];
    CImage* m_studioRolePictures[6];
    CImage m_progressCursor;
    CImage m_cityPhraseHead;
    CImage m_cityLessonHead;
    CPoint m_cityLessonPoints[8];
    CPoint m_cityPhrasePoints[8];
    ImgBitmap* m_pRoleAreaBackground;
    ImgBitmap* m_pStudioAreaBackground;
    CRect m_savedStudioArea;
    CLesson* m_lessons[6];
    CLesson* m_pCreditsLesson;
    int m_videoCount;
    int m_roleCount;
    int m_currentVideo;
    int m_selectedRole;
    CVideo* m_pVideo;
    CString m_placeName;
    CRect m_speakerArea;
    CRect m_televisionArea;
    CRect m_subtitleArea;
    CRect m_videoRect;
    CRect m_microphoneArea;
    int m_tickCount;
    int m_nextCue;
    int m_lastCue;
    int m_waitCount;
    CString m_subtitle;
    CCharacter* m_pReplayRole;
    CCharacter* m_pStudioRole;
    CCharacter* m_pDialogueRole;
    std::vector<CImage*> m_phrasePictures;
    CCueArray m_phraseCues;
    CRecognitionVocabulary* m_pStudioWords;
    CRecognitionVocabulary* m_pStudioTranscriptions;
    CRecognitionVocabulary* m_pDialogueWords;
    CRecognitionVocabulary* m_pDialogueTranscriptions;
    int m_roleCharacters[6];
    int m_creditsCharacters[6];
    int m_creditsPictureCount;
    BYTE m_studioOpen;
    BYTE m_dialogueRunning;
    int m_dialogueState;
    int m_turnCount;
    int m_noteSum;
    BYTE m_assessmentPending;
    CImage m_smallAvatar[3];
    CImage m_largeAvatar[3];
    float m_smallScale;
    float m_largeScale;
    CChildProfile m_child;
    CString m_childBase;
    // Home decoration and gauge.
    CImage m_rainbow;
    CImage m_electroflash;
    CImage m_homeGaugeBodies[9];
    CPoint m_gaugeBase;
    CImage m_phraseFace;
    CImage m_lessonFace;
    // World decoration and gauge.
    CImage m_squirrel;
    CImage m_phraseBird;
    CImage m_lessonBird;
    CImage* m_phraseBranches[8];
    CImage* m_lessonBranches[8];
    // City decoration and gauge.
    CAnimation* m_cityAnimations[6];
    CImage m_cityNecks[9];
    CImage m_cityBowTie;
    CRect m_gaugeArea;
    CImageButton* m_pTranslationButton;
    BYTE m_lessonVideoRunning;
    BYTE m_replayRunning;
    BYTE m_creditsRunning;
    BYTE m_listening;
    BYTE m_soundsMutedHere;
    BYTE m_videoPaused;
    int m_lastMode;
    int m_studioPhrase;
    CImageButton* m_studioButtons[5];
    CImage m_studioBackground;
    CRect m_teacherWaveArea;
    CRect m_childWaveArea;
    CRect m_phrasePictureArea;
    CRect m_childZone;
    CRect m_teacherZone;
    CRect m_studioSubtitleArea;
    CRect m_studioArea;
    COLORREF m_waveColour;
    float m_waveScale;
    CString m_childFile;
    CString m_teacherFile;
    BYTE m_childPlaying;
    BYTE m_teacherPlaying;
    DWORD m_playbackStart;
    DWORD m_playbackDuration;
    BYTE m_gaugePending;
    BYTE m_recording;
    BYTE m_directSoundReconnected;
    DWORD m_dialogueStart;
    BYTE m_translationShown;
};
