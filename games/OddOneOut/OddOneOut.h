// COddOneOut: the odd-one-out game. A presenter shows word pictures one after another;
// the child puts each into a frame of its family's column (left the first family, right
// the second) and, from the second sub-level on, throws the pictures of a third, odd
// family into the dustbin.
//
// OddOneOut.cpp reads the description and loads the board, OddOneOutRounds.cpp chooses
// and plays a round, OddOneOutPresenter.cpp animates the presenter and the frames.
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/AnimationButton.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"
#include "platform/mfc/Array.h"

class CIniReader;

// One "Group#" section of the current place: its two families (lower case) and what
// they must not use.
struct OddOneOutGroup {
    CString first;
    CString second;
    std::vector<CString> badWords;
    std::vector<CString> badFamilies;
};

// The groups of the description for a place, in file order; the first section without
// "Area" ends them, a section without both families is left out.
std::vector<OddOneOutGroup> ReadOddOneOutGroups(CIniReader& ini, CString place);
// The words of a family a round may show: distinct, with a picture, none of 'bad', in
// the family's order.
CArray<CString, CString> UsableWords(const CString& family, const std::vector<CString>& bad);

class COddOneOut : public CGameScreen {
    DECLARE_DYNAMIC(COddOneOut)
public:
    COddOneOut(CScreen* owner, int kind, CString name);
    ~COddOneOut() override;

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void Pause() override;
    void Resume() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // What the tests look at.
    const std::vector<OddOneOutGroup>& GetGroups() const { return m_groups; }
    const std::vector<CString>& GetRoundPictures() const { return m_roundPictures; }
    CString GetFirstFamily() const { return m_strFirstFamily; }
    CString GetSecondFamily() const { return m_strSecondFamily; }
    CString GetOddFamily() const { return m_strOddFamily; }
    int GetCurrentPicture() const { return m_nCurrentPicture; }
    int GetPlacedCount() const { return m_nPlacedCount; }
    int GetGoodCount() const { return m_nGoodCount; }
    int GetFramesPerColumn() const { return int(m_leftSlots.size()); }
    CImageButton* GetFrame(BOOL left, int k) const
    {
        return (left ? m_leftFrames : m_rightFrames)[size_t(k)].get();
    }
    CImageButton& GetDustbin() { return m_dustbin; }
    CImageButton& GetRobotButton() { return m_robotButton; }
    CImageButton& GetFamilyArea(BOOL first) { return first ? m_firstFamilyArea : m_secondFamilyArea; }
    BOOL HasOddFamily() const { return !m_strOddFamily.IsEmpty(); }
    BOOL IsRoundComplete() const { return m_nPlacedCount >= m_nGoodCount ? TRUE : FALSE; }

protected:
    void OnTimeUp() override;

private:
    BOOL ReadDescription();
    BOOL PrepareRound();
    void ConfirmPicture();
    void CompleteRound();
    // The family of the current picture's word.
    CString CurrentWord() const;
    BOOL CurrentIs(const CString& family) const;
    void AnswerColumn(BOOL left, int frame);
    void AnswerDustbin();
    void NextPicture();
    void Reproach();
    void SayFamily(const CString& family);

    // OddOneOutPresenter.cpp
    void ShowPicture(BOOL show, int index);
    void DrawPresenter(int image);
    void RewindPresenter();
    void PutInFrame(const CString& family, int k);
    void PlayBascule(CAnimation* bascule, CAnimation* tire);
    void PlayShutter(const CRect& slot, CAnimation* tire);
    void ShowSmile();

    std::vector<OddOneOutGroup> m_groups;
    // The group the round drew its families from.
    int m_nGroup;
    RandomBag<CString> m_familyBag;
    std::vector<CRect> m_leftSlots;
    std::vector<CRect> m_rightSlots;
    std::vector<std::unique_ptr<CImageButton>> m_leftFrames;
    std::vector<std::unique_ptr<CImageButton>> m_rightFrames;
    std::vector<CString> m_roundPictures;
    CString m_strFirstFamily;
    CString m_strSecondFamily;
    CString m_strOddFamily;
    std::unique_ptr<CImage> m_pFirstFamilyPicture;
    std::unique_ptr<CImage> m_pSecondFamilyPicture;
    CImage m_presenterPicture;
    CRect m_presenterRect;
    CRect m_showSlot;
    CImage m_smilePicture;
    CImage m_eyesPicture;
    CImageButton m_robotButton;
    CAnimationButton m_dustbin;
    CImageButton m_firstFamilyArea;
    CImageButton m_secondFamilyArea;
    std::unique_ptr<CAnimation> m_pBasculeLeft;
    std::unique_ptr<CAnimation> m_pBasculeRight;
    std::unique_ptr<CAnimation> m_pTireLeft;
    std::unique_ptr<CAnimation> m_pTireRight;
    int m_nCurrentPicture;
    int m_nPlacedCount;
    int m_nGoodCount;
    // The profile's LEVEL, 1..3: positions, sizes and the presenter.
    int m_nLook;
    int m_nWorld;
};
