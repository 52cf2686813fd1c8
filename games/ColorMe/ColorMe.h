// CColorMe: the colouring game. A line drawing whose zones the child colours in: at game
// level 1 by choosing a colour and clicking its zones, at 2 by clicking a zone, hearing its
// colour and choosing the matching pot, at 3 by clicking a zone and saying its colour. A
// small coloured model, mostly behind a curtain, shows what is expected.
//
// ColorMe.cpp reads the description and sets up a picture, ColorMePainting.cpp holds the
// fills, hit tests, brushes and pots, ColorMeRounds.cpp plays a picture.
#pragma once

#include <memory>
#include <vector>

#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"

class CIniReader;

// One zone: its seed point in pixels of the picture file and its colour name.
struct ColorZone {
    int x = 0;
    int y = 0;
    CString colour;
};

struct ColorPicture {
    int difficulty = 0;
    CString name;
    std::vector<ColorZone> zones;
    // The zones' colours without repeats, in order of first appearance.
    CStringArray colours;
    // Points of paper that get the paper colour.
    std::vector<CPoint> blankPoints;
};

struct ColorEntry {
    const char* name;
    COLORREF value;
};

const int kColorCount = 10;
// The colour table, in its fixed order.
extern const ColorEntry kColorTable[kColorCount];

// The table index of a colour name, whatever its case; -1 for none.
int FindColor(const CString& name);
// A REGION value: two integers and a word, separated by blanks; the word is cut at 255
// characters. FALSE when the value does not hold them.
BOOL ParseColorRegion(const CString& value, int& x, int& y, CString& word);
// The pictures of the description for a place, in file order. REGIONs that do not parse
// or name a colour outside the table are left out; so are pictures without a zone and
// pictures with more colours than maxColours. FALSE when none is kept.
BOOL ReadColorPictures(CIniReader& ini, CString place, int maxColours,
                       std::vector<std::unique_ptr<ColorPicture>>& out);
// The palette slot of the i-th of count colours: the buttons stand centred in the row.
int GetPaletteSlot(int i, int count);
// The colour buttons a course level has room for: 8 at level 1, 10 otherwise.
int GetUsablePaletteSlots(int courseLevel);
// The next picture from the draw: never the previous one, and at sub-level 1 of
// difficulty 1; when the draw has no such picture the repeat is allowed, then any
// difficulty. Null only for an empty draw.
ColorPicture* ChooseColorPicture(ShuffleBag<ColorPicture*>& draw, const ColorPicture* previous, int subLevel);
// The City countdown's frame (0..9) for the time left of a countdown of gameTime seconds.
int GetCityTimerFrame(int timeLeft, int gameTime);

class CColorMe : public CGameScreen {
    DECLARE_DYNAMIC(CColorMe)
public:
    CColorMe(CScreen* owner, int kind, CString name);
    ~CColorMe() override;

    BOOL Load() override;
    void NewRound() override;
    void StartRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void OnGameTimer() override;
    void Pause() override;
    void Resume() override;
    void StopAll(int arg) override;
    BOOL StartTimers(int arg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // The answer to a click on the picture, in client coordinates.
    BOOL PaintAt(CPoint point);

    // Painting (ColorMePainting.cpp); points in pixels of the displayed picture.
    static void FillAt(int x, int y, CImage* picture, COLORREF colour);
    static void FillWithColor(int x, int y, CImage* picture, const CString& colour);
    void MarkSelection(int x, int y, CImage* picture);
    BOOL IsPaintable(int x, int y, const CString& colour);
    BOOL FindOpenZone(const CString& colour, int& index) const;
    BOOL GetColorAt(int x, int y, CString& name);
    BOOL IsComplete() const;
    // A pixel of the picture's frame 0 at its displayed size; CLR_INVALID outside it.
    static COLORREF PixelAt(CImage* picture, int x, int y);

    // The state tests and the end-to-end run look at.
    const ColorPicture* GetCurrent() const { return m_pCurrent; }
    const std::vector<std::unique_ptr<ColorPicture>>& GetPictures() const { return m_pictures; }
    CImage* GetPicture() const { return m_pPicture.get(); }
    CImage* GetSolution() const { return m_pSolution.get(); }
    CImage* GetModel() const { return m_pModel.get(); }
    int GetZonesDone() const { return m_nZonesDone; }
    const std::vector<int>& GetZoneDone() const { return m_zoneDone; }
    int GetSelectedZone() const { return m_nSelectedZone; }
    CString GetBrush() const { return m_strBrush; }
    BOOL IsSelected() const { return m_bSelected; }
    BOOL IsCurtainClosed() const { return m_bCurtainClosed; }
    BOOL IsFinished() const { return m_bFinished; }
    BOOL IsBrushLoaded() const { return m_bBrushLoaded; }
    int GetPickedPot() const { return m_nPickedPot; }
    int GetBrushFrame() const { return m_nBrushFrame; }
    int GetModelLooks() const { return m_nModelLooks; }
    int GetColorButtonCount() const { return int(m_colorButtons.size()); }
    CImageButton* GetColorButton(int i) const { return m_colorButtons[size_t(i)].get(); }
    CImageButton& GetModelButton() { return m_modelButton; }
    CImageButton& GetRobotButton() { return m_robotButton; }
    CRect GetPaintingRect() const { return m_rcPainting; }
    CRect GetModelRect() const { return m_rcModel; }
    // The client point over a pixel of the displayed picture.
    CPoint PictureToClient(CPoint pixel) const;

protected:
    BOOL ReadDescription();
    void ShowTimeUpBang() override;
    void FinishTimeUp() override;

    // Painting (ColorMePainting.cpp).
    void RedrawPicture(CImage* picture, const CRect& rect);
    void SetBrushCursorFile(const CString& colour);
    void SetBrushFrame(int frame);
    void ReturnPot(CPoint point);
    void PickUpPot(int button);
    void EnableColorButtons();
    void DisableColorButtons();
    void ShowSwatch(int button, int frame);
    // The brush frame that follows the mouse in the City world.
    void FollowMouse(CPoint point);
    // The rainbow brush of the City at game level 3.
    void TakeRainbow();
    // The plain cursor of the world: the Home brush, else the drawn arrow.
    void SetWorldCursor();
    // No pot or rainbow follows the mouse any more; the cursor lets go of it.
    void DropCursorImage();
    // Before the pots and the rainbow go: the cursor must not draw them.
    void ForgetBrushPictures();

    // Play (ColorMeRounds.cpp).
    void CurtainDown(int holdMs);
    void CurtainUp(int holdMs);
    void MoveCurtain(CPoint from, CPoint to);
    CPoint CurtainOpenPosition() const;
    void FinishPicture(BOOL fromClick, CPoint point);
    void BookZone(int zone);
    void ClearSelection();
    void SayColour(const CString& colour, CImageButton* button);
    void Reproach();
    void ListenForColour();
    void OnColorButton(int i);
    void RevealOpenZones();
    // The game's own sound effects.
    void PlayEffect(const char* name);

    std::vector<std::unique_ptr<ColorPicture>> m_pictures;
    ShuffleBag<ColorPicture*> m_pictureBag;
    ColorPicture* m_pCurrent;
    ColorPicture* m_pPrevious;
    BOOL m_bCurtainClosed;
    int m_nBrushFrame;
    CImage* m_pCursorImage;
    int m_nPickedPot;
    BOOL m_bBrushLoaded;
    BOOL m_bListening;
    BOOL m_bPainting;
    CSize m_potOffset;
    BOOL m_bSelected;
    std::unique_ptr<CImage> m_pPicture;
    std::unique_ptr<CImage> m_pSolution;
    std::unique_ptr<CImage> m_pModel;
    std::unique_ptr<CImage> m_pCurtain;
    std::unique_ptr<CImage> m_pRainbow;
    std::unique_ptr<CImage> m_pTimerImage;
    std::unique_ptr<CImage> m_pBoomImage;
    COLORREF m_crBackground;
    COLORREF m_crHint;
    std::vector<int> m_zoneDone;
    int m_nZonesDone;
    CImageButton m_robotButton;
    // One per colour button; null where the swatch could not be opened.
    std::vector<std::unique_ptr<CImage>> m_swatches;
    std::vector<std::unique_ptr<CImageButton>> m_colorButtons;
    CString m_strBrush;
    CPoint m_ptSelected;
    int m_nSelectedZone;
    CPoint m_palette[kColorCount];
    CImageButton m_modelButton;
    CRect m_rcModel;
    CRect m_rcPainting;
    int m_nModelLooks;
    BOOL m_bFinished;
    // The world (1 Home, 2 City, 3 World) and the course level that chose the layout.
    int m_nWorld;
    int m_nCourseLevel;
};
