// CDictation: the dictation game. A shutter over three written model lines, three answer
// lines below; the teacher reads three sentences, the child types each one and presses
// Enter or the return button, and at game level 3 also says it. Every dictation of
// Dictation.ini for the current place comes once per pass of the draw.
//
// Dictation.cpp reads the description and loads the screen; DictationRounds.cpp plays a
// round (presentation, typing, answers, hints, the time-up).
#pragma once

#include <memory>
#include <vector>

#include "display/EditButton.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"
#include "platform/mfc/Array.h"

class CAnimation;
class CIniReader;

// One sentence: its two recordings and its accepted spellings, the first the model.
struct CDictationSentence {
    CString strSound;
    CString strSlowSound;
    CStringArray texts;
};

// One dictation: its difficulty (only 1 matters, at sub-level 1) and its sentences.
struct CDictationText {
    int nDifficulty = 0;
    std::vector<std::unique_ptr<CDictationSentence>> sentences;
};

// The sentences a round shows and asks.
const int kDictationLines = 3;

// The accent suffix of the sentence keys and recordings: "uk" (0), "US" (1), else empty.
CString GetDictationAccentSuffix(int accent);
// The dictations of the description for a place, in file order (see Dictation.cpp).
// FALSE when none is kept.
BOOL ReadDictations(CIniReader& ini, CString place, CString accentSuffix,
                    std::vector<std::unique_ptr<CDictationText>>& out);
// Exactly one of the accepted spellings, byte for byte.
BOOL IsRightAnswer(const CDictationSentence& sentence, CString typed);
// The next dictation from the draw: never the previous one, and at sub-level 1 of
// difficulty 1; when the draw has no such dictation the repeat is allowed, then any
// difficulty. Null only for an empty draw.
CDictationText* ChooseDictation(CRandomDraw<CDictationText*>& draw, const CDictationText* previous, int subLevel);

class CDictation : public CGameScreen {
    DECLARE_DYNAMIC(CDictation)
public:
    CDictation(CScreen* owner, int kind, CString name);
    ~CDictation() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    void DrawSpecific() override;
    void StartRound() override;
    void DrawScreen() override;
    void Resume() override;
    void Pause() override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    void NewRound() override;

    // The state tests and the end-to-end run look at.
    int GetLine() const { return m_nLine; }
    const CDictationText* GetCurrent() const { return m_pCurrent; }
    const std::vector<std::unique_ptr<CDictationText>>& GetDictations() const { return m_dictations; }
    CEditButton* GetAnswerLine(int line) const { return m_answerLines[line].get(); }
    CEditButton* GetModelLine(int line) const { return m_modelLines[line].get(); }
    BOOL IsShutterClosed() const { return m_bShutterClosed; }
    CPoint GetShutterPosition() const { return m_ptShutter; }
    CImageButton& GetReturnButton() { return m_btnReturn; }
    CImageButton& GetRobotButton() { return m_btnRobot; }
    CImageButton& GetShutterArea() { return m_btnShutterArea; }

protected:
    BOOL ReadDescription();
    void CheckAnswer();
    void OpenShutter(int delayMs, int line);
    void CloseShutter(int delayMs, int line);
    void ShowLight(int line, BOOL correct);
    void FinishTimeUp() override;

    // The sentence of a line of the current dictation; null outside 0..2.
    const CDictationSentence* GetSentence(int line) const;
    // A teacher's recording of the game's own folder, played to its end.
    void SaySentence(const CString& sound, CImageButton* button);
    // Writes the model into a line as typed characters, waiting that long after each.
    void WriteInto(CEditButton& line, const CString& text, DWORD waitMs);
    // Game level 2 has no written model: the three models at once when the game ends.
    void WriteModelsAtOnce();
    void MoveShutter(CPoint target);
    // The shutter area in screen pixels.
    CRect GetShutterRect() const;

    std::vector<std::unique_ptr<CDictationText>> m_dictations;
    CRandomDraw<CDictationText*> m_bagDictations;
    CDictationText* m_pCurrent;
    CDictationText* m_pPrevious;
    int m_nLine;
    BOOL m_bTyping;
    CRect m_rectShutter;
    CPoint m_ptShutter;
    BOOL m_bShutterClosed;
    CImage m_imgLights;
    CImage m_imgShutter;
    CPoint m_ptLights[kDictationLines];
    CImageButton m_btnShutterArea;
    CImageButton m_btnReturn;
    CImageButton m_btnRobot;
    // "Ani1", "Ani2", "BombFlame"; also in the screen's animation list.
    std::unique_ptr<CAnimation> m_gameAnimations[3];
    std::unique_ptr<CEditButton> m_modelLines[kDictationLines];
    std::unique_ptr<CEditButton> m_answerLines[kDictationLines];
};
