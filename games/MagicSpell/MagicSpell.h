// CMagicSpell: the magic spell game. The round's words sit on the slots of the scenery
// (cubes in the World, boxes on a chain in the City, balloons at Home); monsters of the
// world's kinds take them one by one, each saying its sentence with the word, then the
// game asks which monster has each word and the child clicks that monster's kind.
//
// MagicSpell.cpp holds the data, the description file and the word choice;
// MagicSpellScenery.cpp the worlds' scenery, drawing and buttons; MagicSpellRounds.cpp the
// rounds, questions, tool tip, countdown and report; MagicSpellVoice.cpp the monsters'
// speech; MagicSpellServing.cpp the commands and serving; MagicSpellAnimations.cpp the take
// and give-back animations.
#pragma once

#include <memory>
#include <vector>

#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "platform/audio/MMTypes.h"
#include "platform/mfc/Array.h"

class CAnimation;
class CIniReader;

// One word group of a place: picture names and their Pluriel values, parallel.
struct CMagicSpellGroup {
    CArray<CString, CString> words;
    CArray<CString, CString> plurals;
};

// What the description file gives for one place.
struct CMagicSpellDescription {
    CStringArray sentences;
    CStringArray questions;
    // Accent suffix included.
    CStringArray replies;
    std::vector<CMagicSpellGroup> groups;
};

// Reads the description for a place name (lower case); accent 0 British, 1 American.
void ReadMagicSpellDescription(CIniReader& ini, CString place, int accent, CMagicSpellDescription& out);
// The different picture names of a group, in their first order.
CArray<CString, CString> DistinctWords(const CMagicSpellGroup& group);
// Every kind of the world has its sentence, question and reply, and some group the words
// of the world's largest round.
bool CanMakeMagicSpellRounds(const CMagicSpellDescription& description, int world);
// A group with enough different words for the round, never the previous one while another
// can make it; -1 when none can.
int ChooseMagicSpellGroup(const CMagicSpellDescription& description, int monsters, int previous);

// The monster voice of a kind in a world: the rate written into the header and the echo.
struct MonsterVoice {
    int rate;
    bool echo;
};
MonsterVoice GetMonsterVoice(int world, int kind);

// The monster speech chain's sample steps, 16-bit mono at 22050 Hz.
namespace magicspell {
const int kRate = 22050;
// 120 ms at 22050 Hz.
const int kEchoDelay = 2646;
// Slots and kinds of a world (1 Home, 2 City, 3 World); any other world is played as Home.
int SlotCountFor(int world);
int KindCountFor(int world);
// The round's monsters by world and sub-level; the largest is that of sub-level 3.
int MonsterCountFor(int world, int subLevel);
// Cuts what comes before the word's onset; an unvoiced start keeps 200 ms before it.
void TrimLeadingSilence(short* samples, int* count, bool voicedStart);
// 5 ms envelopes: out at the end, in at the start.
void FadeOutEnd(short* samples, int count);
void FadeInStart(short* samples, int count);
// The carrier and the word normalised to half scale and high-passed, the carrier's end
// faded out, the word trimmed and faded in, joined; with the echo when asked. Both inputs
// are changed.
std::vector<short> JoinVoice(std::vector<short>& carrier, std::vector<short>& word, bool voicedStart, bool echo);
// A recording as 16-bit mono samples at 22050 Hz; empty when it cannot be read.
std::vector<short> DecodeSamples(const CString& path);
// s[k] += s[k - 2646] / 2 from k = 2646 on, forward in place, clipped to 16 bits.
void ApplyEcho(short* samples, int count);
// A word whose key begins with c, f, h, j, s or x (small letters) starts unvoiced.
bool IsVoicedStart(const CString& wordKey);
// The carrier's file name: "_(ze)" for the article "1", "_(zi)" otherwise, then the accent.
CString CarrierFileName(const CString& carrier, const CString& article, int accent);
// Where the tool tip of a kind button goes: right of it, or left when it would leave the
// screen; level with its top, or above it at the bottom edge.
CPoint ToolTipOrigin(const CRect& button, CSize tip, CSize screen);
// A flight of 'steps' from start to end, step u: the abscissa on the straight division,
// never negative; the ordinate on the parabola with its vertex at the end (City) or on
// the line (World). Ends on one abscissa fly straight up or down.
CPoint FlightPoint(CPoint start, CPoint end, int step, int steps, bool parabola);
}  // namespace magicspell

class CMagicSpell : public CGameScreen {
    DECLARE_DYNAMIC(CMagicSpell)
public:
    CMagicSpell(CScreen* owner, int kind, CString name);
    ~CMagicSpell() override;

    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void Pause() override;
    void Resume() override;
    void StopAll(int flag) override;
    BOOL StartTimers(int flag) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // What the tests look at.
    int GetWorld() const { return m_nWorld; }
    int GetSlotCount() const { return m_nSlotCount; }
    int GetKindCount() const { return m_nKindCount; }
    int GetMonsterCount() const { return m_nMonsterCount; }
    int GetCurrentMonster() const { return m_nCurrentMonster; }
    int GetServedCount() const { return m_nServedCount; }
    int GetMonsterKind(int monster) const { return m_monsterKinds[monster]; }
    CString GetWordKey(int monster) const { return m_wordKeys[monster]; }
    CString GetPlural(int monster) const { return m_plurals[monster]; }
    int GetPreviousGroup() const { return m_nPreviousGroup; }
    const CMagicSpellDescription& GetDescription() const { return m_description; }
    CImageButton* GetKindButton(int kind) const { return m_kindButtons[size_t(kind)].get(); }
    CImageButton& GetGuideButton() { return m_guideButton; }
    CImageButton& GetRobotButton() { return m_robotButton; }
    CString GetSynthesisPath() const { return m_synthesisPath; }
    // The reply recording's name of a monster, without folder and extension.
    CString GetReplyName(int monster) const;

    using CScreen::ShowImageAt;
    // Optionally moves the picture to the screen point, draws frame 0, presents it.
    void ShowImageAt(CImage* picture, int x, int y, bool move);

protected:
    void FinishTimeUp() override;

private:
    // MagicSpell.cpp
    void ReadDescription();
    void ChooseWords();
    void DeleteWordPictures();
    void DeleteSynthesisFile();

    // MagicSpellScenery.cpp
    bool LoadWorldScenery();
    bool LoadCityScenery();
    bool LoadHomeScenery();
    void LoadRobotAndListening();
    // A picture of the game's "_Image" folder into a list; false when it does not open.
    bool OpenInto(std::vector<std::unique_ptr<CImage>>& list, const char* name, CPoint at, int frames,
                  bool saveBackground);
    void CreateKindButton(const CRect& designRect);
    // The World's elf turns to the monsters or back to the child.
    void TurnElf(bool towardsMonsters);

    // MagicSpellRounds.cpp
    void PlayRoundIntro();
    void AnimateHomeMonster(int monster, int kind);
    void AskNextMonster();
    void ShowToolTip(int kind);
    void HideToolTip();
    void ListenForPhrase(const CString& phrase, int monster);
    void EndOfGame();

    // MagicSpellVoice.cpp
    void SaySentence(int monster, int kind, bool wait);
    void AskQuestion(int monster, int kind, bool wait, bool force);
    CString CarrierPath(const CString& carrier, int monster) const;
    void SpeakWithWord(int monster, const CString& carrierPath, bool wait, bool voice);
    // Joined, given the kind's voice when asked, written and played.
    void JoinAndSpeak(std::vector<short>& carrier, std::vector<short>& word, bool voicedStart, bool wait,
                      bool voice);
    // Writes the samples under the voice's rate (22050 without voice) and plays them.
    void WriteAndPlay(const std::vector<short>& samples, int rate, bool wait);

    // MagicSpellServing.cpp
    void ServeMonster(int monster);
    void OnKindClick(int kind);

    // MagicSpellAnimations.cpp
    void AnimateCityMonster(int monster, int kind, bool taking);
    void AnimateWorldMonster(int monster, int kind, bool taking);
    void GiveBackHome(int monster, int kind);
    void RedrawStrip(int kind, int frame, bool restore);
    void ClearSlot(int slot);
    void Present(const CRect& rect);
    CPoint WordOffset(int monster, CPoint carrierDesign) const;

    // Per monster: what its slot shows when the screen is drawn again.
    enum SlotState { SLOT_WHOLE, SLOT_TAKEN, SLOT_GIVEN_BACK };

    int m_nWorld;
    int m_nLook;
    WAVEFORMATEX m_synthesisFormat;
    CString m_synthesisPath;
    std::vector<std::unique_ptr<CImageButton>> m_kindButtons;
    CImage m_toolTipImage;
    BOOL m_bToolTipShown;
    CPoint m_chainPoints[6];
    int m_nSlotCount;
    int m_nCurrentMonster;
    int m_askedMarks[7];
    CString m_wordKeys[7];
    CString m_englishNames[7];
    CString m_articles[7];
    CString m_plurals[7];
    int m_nMonsterCount;
    int m_nKindCount;
    int m_nLastKindDrawn;
    int m_monsterKinds[7];
    int m_nClickedKind;
    int m_nServedCount;
    CImageButton m_robotButton;
    CImage m_bubbleImage;
    CImage m_questionMarkImage;
    CImage m_elfFaceImage;
    CImage m_elfProfileImage;
    std::vector<std::unique_ptr<CImage>> m_cubeImages;
    CPoint m_kindOrigins[4];
    CImage m_traceImage;
    CImage m_chainImage;
    CImage m_boxImage;
    std::unique_ptr<CAnimation> m_pSympaAnimation;
    CImage m_clownImage;
    CImage m_blowBalloonImage;
    CRect m_balloonRects[4];
    CRect m_guideRect;
    CImageButton m_guideButton;
    std::vector<std::unique_ptr<CImage>> m_kindStrips;
    CPoint m_kindStripPoints[4];
    CRect m_kindRects[4];
    std::vector<std::unique_ptr<CImage>> m_slotPictures;
    CPoint m_slotPoints[7];
    std::vector<std::unique_ptr<CImage>> m_monsterPictures;
    CPoint m_monsterPoints[7];
    CPoint m_monsterHomePoints[7];
    std::vector<std::unique_ptr<CImage>> m_wordPictures;
    CPoint m_wordPoints[7];
    SlotState m_slotStates[7];
    CMagicSpellDescription m_description;
    int m_nPreviousKind;
    int m_nPreviousGroup;
    // The round introduction runs once a round; a later paint shows the board as it is.
    bool m_bIntroPlayed;
};
