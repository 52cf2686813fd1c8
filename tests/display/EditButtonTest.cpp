// The typing field: typed characters and keys, the refusals and their sounds, the room
// the field has, the letters' layout and drawing, the limit of 99 characters.
#include "display/EditButton.h"

#include "WidgetTestSupport.h"
#include "display/Text.h"

using namespace widgettest;

namespace {

const UINT kBackspace = 8, kEnter = 13, kEscape = 27;

class EditButtonTest : public WidgetTest {
protected:
    void TearDown() override
    {
        delete m_field;
        m_field = nullptr;
        g_fontMap.DeleteAll();
        WidgetTest::TearDown();
    }
    // A white field of w x h design pixels at (x, y), ready for typing.
    CEditButton* MakeField(int w, int h, int marginX, int marginY, int x = 100, int y = 100)
    {
        WriteButtonPicture("Ident", "BtnName", w, h, 1, [](int, int, int) { return Rgba{255, 255, 255, 255}; });
        delete m_field;
        m_field = new CEditButton;
        m_field->Create(m_screen, "\\Ident", "BtnName", x, y, 2, 1, 0, marginX, marginY);
        m_field->Activate();
        m_field->EnableInput(TRUE);
        return m_field;
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            m_field->OnCharTyped(BYTE(c), 1, 0);
    }
    void Key(UINT key) { m_field->OnNavigationKey(key, 1, 0); }
    // The width of one character in the field's font, as the font engine measures it.
    static int Width(char c)
    {
        CSurfaceDC dc(GetTargetSurface());
        HGDIOBJ old = ::SelectObject(dc, HFONT(*CText::GetFont(1, 1, 0, 0, nullptr)));
        SIZE s{0, 0};
        ::GetTextExtentPoint32A(dc, &c, 1, &s);
        ::SelectObject(dc, old);
        return s.cx;
    }
    int Refusals() const { return int(Sounds().feedback.size()); }

    CEditButton* m_field = nullptr;
};

TEST_F(EditButtonTest, EditingCases)
{
    struct Case {
        const char* preset;  // null: nothing preset
        std::vector<UINT> chars;
        std::vector<UINT> keysFirst;
        const char* text;
        int caret;
        int refusals;
    };
    const Case cases[] = {
        {"abc", {'d'}, {}, "dabc", 1, 0},                     // SetText leaves the caret at the start
        {nullptr, {'a', 'b', kBackspace}, {}, "a", 1, 0},
        {nullptr, {kEnter, kEscape, ' '}, {}, " ", 1, 2},    // control characters refused, space taken
        {"bc", {'a'}, {VK_RIGHT, VK_RIGHT, VK_HOME}, "abc", 1, 0},  // Home, then typing inserts at the start
        {"xy", {'a'}, {VK_END, VK_RIGHT}, "xay", 2, 0},            // End moves nothing
        {"xy", {}, {VK_RIGHT, VK_RIGHT, VK_RIGHT}, "xy", 2, 1},    // right at the end
        {"xy", {}, {VK_LEFT}, "xy", 0, 1},                   // left at the start
        {"xyz", {}, {VK_DELETE}, "yz", 0, 0},
        {"xy", {}, {VK_RIGHT, VK_RIGHT, VK_DELETE}, "xy", 2, 1},   // delete at the end
        {nullptr, {0xE9, 0x80, 300}, {}, "\xE9\x80", 2, 1},  // above 127 taken; no byte holds 300
    };
    for (const Case& c : cases) {
        MakeField(400, 72, 10, 5);
        Sounds() = SoundLog();
        if (c.preset)
            m_field->SetText(c.preset);
        for (UINT k : c.keysFirst)
            Key(k);
        for (UINT ch : c.chars)
            m_field->OnCharTyped(ch, 1, 0);
        EXPECT_EQ(std::string(m_field->GetText()), c.text) << c.text;
        EXPECT_EQ(m_field->GetCaret(), c.caret) << c.text;
        EXPECT_EQ(Refusals(), c.refusals) << c.text;
        for (int kind : Sounds().feedback)
            EXPECT_EQ(kind, 0) << c.text;  // the reproach
    }
}

TEST_F(EditButtonTest, BackspaceAtTheStartPlaysClickBadAndChangesNothing)
{
    MakeField(400, 72, 10, 5);
    m_field->SetText("ab");
    m_field->OnCharTyped(kBackspace, 1, 0);
    EXPECT_EQ(std::string(m_field->GetText()), "ab");
    ASSERT_EQ(Sounds().played.size(), 1u);
    EXPECT_EQ(Sounds().played[0].name, "\\Identification\\_Sound\\ClickBad");
    EXPECT_TRUE(Sounds().feedback.empty());
    Type("c");
    ASSERT_EQ(Sounds().played.size(), 2u);
    EXPECT_EQ(Sounds().played[1].name, "\\Identification\\_Sound\\TypeIn");
    EXPECT_EQ(Sounds().played[1].level, 1);
}

TEST_F(EditButtonTest, ACharacterThatDoesNotFitIsRefusedANarrowerOneStillFits)
{
    const int wide = Width('W'), narrow = Width('i');
    ASSERT_GT(wide, narrow + 1);
    // Room for one wide and one narrow letter, not two wide ones.
    const int room = wide + narrow + 1;
    MakeField(room + 20, 72, 10, 5);
    ASSERT_EQ(m_field->GetTextRect().Width(), room);
    Type("W");
    Type("W");
    EXPECT_EQ(std::string(m_field->GetText()), "W");
    EXPECT_EQ(Refusals(), 1);
    Type("i");
    EXPECT_EQ(std::string(m_field->GetText()), "Wi");
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(EditButtonTest, DisabledInputChangesNothingNotEvenTheState)
{
    MakeField(400, 72, 10, 5);
    m_field->EnableInput(FALSE);
    Type("ab");
    Key(VK_LEFT);
    m_field->OnCharTyped(kBackspace, 1, 0);
    EXPECT_EQ(std::string(m_field->GetText()), "");
    EXPECT_EQ(m_field->GetState(), 0);
    EXPECT_TRUE(Sounds().played.empty());
    EXPECT_TRUE(Sounds().feedback.empty());
    m_field->EnableInput(TRUE);
    Type("a");
    EXPECT_EQ(m_field->GetState(), 1);  // the pointer-over frame while the child types
}

TEST_F(EditButtonTest, ActivatingAgainEmptiesTheField)
{
    MakeField(400, 72, 10, 5);
    Type("abc");
    m_field->Deactivate();
    m_field->Activate();
    EXPECT_EQ(std::string(m_field->GetText()), "");
    EXPECT_EQ(m_field->GetCaret(), 0);
    EXPECT_EQ(m_field->GetLetterPositions().size(), 1u);
}

TEST_F(EditButtonTest, LettersAreCentredAndShownInTheField)
{
    MakeField(400, 72, 10, 5, 100, 100);
    // The text rectangle: (100, 100, 500, 172) less the margins; its centre.
    EXPECT_EQ(m_field->GetTextRect(), CRect(110, 105, 490, 167));
    EXPECT_EQ(m_field->GetCentre(), CPoint(300, 136));
    Type("Hm");
    const int wh = Width('H'), wm = Width('m');
    const auto& at = m_field->GetLetterPositions();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].x, 300 - (wh + wm) / 2);
    EXPECT_EQ(at[1].x, at[0].x + wh);
    // Something dark was written where the letters are, and the field is white elsewhere.
    EXPECT_TRUE(ScreenAreaHasDark(CRect(at[0].x, 105, at[0].x + wh + wm, 167)));
    EXPECT_EQ(ScreenPixel(120, 110), picturetest::Bgr(255, 255, 255));
    // Deleting a letter takes it off the screen again.
    Key(VK_HOME);
    Key(VK_DELETE);
    Key(VK_DELETE);
    EXPECT_TRUE(ScreenAreaIs(CRect(110, 105, 490, 167), picturetest::Bgr(255, 255, 255)));
}

TEST_F(EditButtonTest, MarginsScaleTheSameWayEachTimeAt800x600)
{
    StartDisplay(800, 600);
    MakeField(400, 72, 20, 10, 100, 100);
    // Field (78, 78, 391, 134) at this size; margins 20 x 0.78 = 16 and 10 x 0.78 = 8.
    const CRect expected(94, 86, 375, 126);
    EXPECT_EQ(m_field->GetTextRect(), expected);
    m_field->SetX(200, 0, 0, TRUE);
    m_field->SetY(200, 0, 0, TRUE);
    EXPECT_EQ(m_field->GetTextRect(), expected);
    m_field->Activate();
    EXPECT_EQ(m_field->GetTextRect(), expected);
}

TEST_F(EditButtonTest, TheFieldHoldsAtMost99Characters)
{
    MakeField(1020, 72, 2, 2, 0, 100);
    m_field->SetText(CString(std::string(150, '.').c_str()));
    EXPECT_EQ(m_field->GetLength(), 99);
    m_field->SetText(CString(std::string(98, '.').c_str()));
    Key(VK_HOME);
    Type(".");
    EXPECT_EQ(m_field->GetLength(), 99);
    EXPECT_EQ(Refusals(), 0);
    Type(".");
    EXPECT_EQ(m_field->GetLength(), 99);
    EXPECT_EQ(Refusals(), 1);
    EXPECT_EQ(std::string(m_field->GetText()), std::string(99, '.'));
}

}  // namespace
