// The program's cursors: cursor files made here and shown by the window system, the
// avatar pictures composed for the child, the bomb countdown, and the image cursor that
// only the screen shows.
#include "display/Cursor.h"

#include <atomic>
#include <climits>
#include <filesystem>
#include <thread>

#include "PictureTestSupport.h"
#include "app/services/Globals.h"
#include "display/AnimationSound.h"
#include "platform/ui/CursorData.h"
#include "platform/win/Path.h"

using namespace picturetest;

namespace {

// A 32-bit cursor picture, one colour, as stored in a file: the bitmap header, the rows
// bottom-up, then an all-clear mask.
std::vector<BYTE> Dib(int w, int h, COLORREF colour)
{
    std::vector<BYTE> v;
    Put32(v, 40);
    Put32(v, unsigned(w));
    Put32(v, unsigned(2 * h));
    Put16(v, 1);
    Put16(v, 32);
    for (int i = 0; i < 6; ++i)
        Put32(v, 0);
    for (int i = 0; i < w * h; ++i) {
        v.push_back(GetBValue(colour));
        v.push_back(GetGValue(colour));
        v.push_back(GetRValue(colour));
        v.push_back(255);
    }
    v.insert(v.end(), size_t((w + 31) / 32 * 4 * h), 0);
    return v;
}

struct CurPicture {
    int size;
    int hotX;
    int hotY;
    COLORREF colour;
};

// A ".cur" file holding the pictures.
std::vector<BYTE> CurFile(const std::vector<CurPicture>& pictures)
{
    std::vector<BYTE> v;
    Put16(v, 0);
    Put16(v, 2);
    Put16(v, unsigned(pictures.size()));
    std::vector<std::vector<BYTE>> dibs;
    unsigned offset = unsigned(6 + 16 * pictures.size());
    for (const CurPicture& p : pictures) {
        dibs.push_back(Dib(p.size, p.size, p.colour));
        v.push_back(BYTE(p.size));
        v.push_back(BYTE(p.size));
        v.push_back(0);
        v.push_back(0);
        Put16(v, unsigned(p.hotX));
        Put16(v, unsigned(p.hotY));
        Put32(v, unsigned(dibs.back().size()));
        Put32(v, offset);
        offset += unsigned(dibs.back().size());
    }
    for (const auto& d : dibs)
        v.insert(v.end(), d.begin(), d.end());
    return v;
}

void Chunk(std::vector<BYTE>& v, const char* id, const std::vector<BYTE>& body)
{
    v.insert(v.end(), id, id + 4);
    Put32(v, unsigned(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1)
        v.push_back(0);
}

// An animated cursor: one ".cur" picture per frame, the display rate in 1/60 s and, when
// given, a time per frame.
std::vector<BYTE> AniFile(const std::vector<CurPicture>& frames, unsigned rate, const std::vector<unsigned>& rates)
{
    std::vector<BYTE> header;
    for (unsigned value : {36u, unsigned(frames.size()), unsigned(frames.size()), 0u, 0u, 0u, 0u, rate, 1u})
        Put32(header, value);
    std::vector<BYTE> list = {'f', 'r', 'a', 'm'};
    for (const CurPicture& f : frames)
        Chunk(list, "icon", CurFile({f}));
    std::vector<BYTE> body = {'A', 'C', 'O', 'N'};
    Chunk(body, "anih", header);
    if (!rates.empty()) {
        std::vector<BYTE> r;
        for (unsigned j : rates)
            Put32(r, j);
        Chunk(body, "rate", r);
    }
    Chunk(body, "LIST", list);
    std::vector<BYTE> v;
    Chunk(v, "RIFF", body);
    return v;
}

const COLORREF kBackground = RGB(9, 9, 9);
const COLORREF kBody = RGB(200, 100, 50);
COLORREF LayerColour(int layer, int frame)
{
    return RGB(20 + 60 * layer, 10 + 20 * frame, 250 - 20 * frame);
}

int DisplayCount()
{
    const int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return count;
}

std::shared_ptr<const ui::CursorData> Shown()
{
    return ui::GetCursorData(GetCursor());
}

std::vector<std::string> g_sounds;
int RecordSound(CString name, BOOL, int level)
{
    g_sounds.push_back(std::string(name) + "|" + std::to_string(level));
    return 1;
}

BYTE g_body = 0, g_head = 0, g_accessory = 0;
void Avatar(BYTE* body, BYTE* head, BYTE* accessory)
{
    *body = g_body;
    *head = g_head;
    *accessory = g_accessory;
}

class CursorTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        SetCurrentWorld(1);
        std::filesystem::create_directories(Folder());
        CMedium::SetHardDiskPath(WinPathFromHost(m_dir).c_str());
        CCursor::SetAvatarSource(Avatar);
        SetDisplaySoundPlayer(RecordSound);
        g_sounds.clear();
        Fill(GetBackBuffer(), Bgr(9, 9, 9));
        CDirectDraw::UpdateScreenRect(nullptr);
    }
    void TearDown() override
    {
        CCursor::Release();
        CCursor::SetAvatarSource(nullptr);
        SetDisplaySoundPlayer(nullptr);
        SetCurrentWorld(1);
        PictureTest::TearDown();
    }
    std::string Folder() const { return m_dir + "/Common/_Cursor"; }
    std::string File(const std::string& name) const { return Folder() + "/" + name; }

    // Six system cursors told apart by their hot spot: x = place in the list + 1.
    void WriteSystemCursors()
    {
        WriteFile(File("ScrollLeft.cur"), CurFile({{16, 1, 0, RGB(1, 0, 0)}, {32, 1, 2, RGB(2, 0, 0)}}));
        WriteFile(File("ScrollRight.cur"), CurFile({{16, 2, 0, RGB(3, 0, 0)}}));
        WriteFile(File("Magic.cur"), CurFile({{16, 3, 0, RGB(4, 0, 0)}}));
        WriteFile(File("Target.cur"), CurFile({{16, 4, 0, RGB(5, 0, 0)}}));
        WriteFile(File("AlarmFast.ani"), AniFile({{16, 5, 1, RGB(6, 0, 0)}, {16, 5, 2, RGB(7, 0, 0)}}, 6, {3, 9}));
        WriteFile(File("AlarmRing.ani"), AniFile({{16, 6, 0, RGB(8, 0, 0)}}, 4, {}));
    }
    // A picture of frames stacked in one column, each filled by the function.
    void WriteSheet(const std::string& name, int w, int h, int frames, std::function<Rgba(int frame, int x, int y)> pixel)
    {
        WritePng32(File(name + ".png"), w, h * frames, [=](int x, int y) { return pixel(y / h, x, y % h); });
    }
    static Rgba Opaque(COLORREF c) { return Rgba{GetRValue(c), GetGValue(c), GetBValue(c), 255}; }
    void WriteBody(const std::string& name, COLORREF colour = kBody, int w = 60, int h = 40)
    {
        WriteSheet(name, w, h, 1, [=](int, int, int) { return Opaque(colour); });
    }
    void WriteLayer(const std::string& name, int layer, int frames, int side)
    {
        WriteSheet(name, side, side, frames, [=](int f, int, int) { return Opaque(LayerColour(layer, f)); });
    }
    static COLORREF Screen(int x, int y)
    {
        const DWORD v = DesktopGetPicture()[size_t(y) * size_t(GetScreenWidth()) + size_t(x)];
        return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
    }
    static COLORREF Back(int x, int y)
    {
        const DWORD v = Colour(GetBackBuffer(), x, y);
        return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
    }
    // Level 1 pictures for body number 2, head 3 and accessory 4.
    void WriteLevelOneAvatar()
    {
        g_body = 2, g_head = 3, g_accessory = 4;
        WriteBody("Body3");
        WriteBody("Vocab3", RGB(0, 200, 0));
        WriteBody("Action3", RGB(0, 0, 200));
        WriteBody("ColorMeCD1_3", RGB(200, 200, 0));
        WriteLayer("Heads", 0, 5, 6);
        WriteLayer("Accessories", 1, 6, 4);
    }
    void WriteBomb()
    {
        WriteLayer("Bomb", 2, 10, 4);
        WriteLayer("Boom", 3, 10, 4);
        WriteBody("Burned", RGB(90, 90, 90));
    }
};

TEST_F(CursorTest, SystemCursorsComeFromTheirFilesInTheListsOrder)
{
    WriteSystemCursors();
    CCursor::LoadSystemCursors();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shown()->frames.at(0).hotX, 3);  // Magic is the default
    EXPECT_GE(DisplayCount(), 0);
    EXPECT_TRUE(CCursor::IsVisible());
    for (int index : {0, 1, 2, 3, 5, 4}) {
        CCursor::SetSystemCursor(index);
        auto data = Shown();
        ASSERT_TRUE(data) << index;
        EXPECT_EQ(data->frames.at(0).hotX, index + 1) << index;
    }
    // The fast alarm: its two frames, their own hot spots and times.
    auto alarm = Shown();
    ASSERT_EQ(alarm->frames.size(), 2u);
    EXPECT_EQ(alarm->frames[0].hotY, 1);
    EXPECT_EQ(alarm->frames[1].hotY, 2);
    EXPECT_EQ(alarm->frames[0].jiffies, 3u);
    EXPECT_EQ(alarm->frames[1].jiffies, 9u);
    // The largest picture of a file is the one shown.
    CCursor::SetSystemCursor(0);
    EXPECT_EQ(Shown()->frames.at(0).width, 32);
    EXPECT_EQ(Shown()->frames.at(0).hotY, 2);
    CCursor::SetSystemCursor(7);  // no such cursor: none
    EXPECT_FALSE(Shown());
}

TEST_F(CursorTest, LeavingTheFastAlarmRingsUnlessAnAlarmFollows)
{
    WriteSystemCursors();
    CCursor::LoadSystemCursors();
    auto sample = [](const std::function<void()>& change) {
        std::vector<int> seen;
        std::atomic<bool> done{false};
        std::atomic<bool> started{false};
        std::thread watcher([&] {
            while (!done) {
                auto data = Shown();
                const int hot = data ? data->frames.at(0).hotX : 0;
                if (seen.empty() || seen.back() != hot)
                    seen.push_back(hot);
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        // The change comes once the cursor before it has been seen.
        while (!started)
            std::this_thread::yield();
        change();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done = true;
        watcher.join();
        return seen;
    };
    CCursor::SetSystemCursor(4);
    EXPECT_EQ(sample([] { CCursor::SetSystemCursor(2); }), (std::vector<int>{5, 6, 3}));
    CCursor::SetSystemCursor(4);
    EXPECT_EQ(sample([] { CCursor::SetSystemCursor(5); }), (std::vector<int>{5, 6}));
}

TEST_F(CursorTest, ACursorFileIsTheAnimatedOneElseThePlainOne)
{
    WriteFile(File("Wand.cur"), CurFile({{16, 7, 8, RGB(1, 1, 1)}}));
    WriteFile(File("Both.cur"), CurFile({{16, 1, 1, RGB(1, 1, 1)}}));
    WriteFile(File("Both.ani"), AniFile({{16, 2, 2, RGB(2, 2, 2)}}, 5, {}));
    CCursor::SetFromFile(WinPathFromHost(File("Wand")).c_str(), TRUE);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shown()->frames.at(0).hotX, 7);
    EXPECT_GE(DisplayCount(), 0);
    CCursor::SetFromFile(WinPathFromHost(File("Both")).c_str(), FALSE);
    EXPECT_EQ(Shown()->frames.at(0).hotX, 2);
}

TEST_F(CursorTest, LevelOneAvatarCarriesHeadAndAccessoryWhereTheBodyWantsThem)
{
    WriteLevelOneAvatar();
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(0);
    EXPECT_LT(DisplayCount(), 0);  // the window system's cursor is hidden
    CCursor::MoveTo(200, 150);
    // Hot spot (4, 4): the picture's corner at (196, 146). Body 2 puts the head at
    // (43, 11) and the accessory at (48, 20).
    EXPECT_EQ(Screen(197, 147), kBody);
    EXPECT_EQ(Screen(196 + 43 + 2, 146 + 11 + 2), LayerColour(0, 3));
    EXPECT_EQ(Screen(196 + 48 + 1, 146 + 20 + 1), LayerColour(1, 4));
    EXPECT_EQ(Screen(195, 146), kBackground);
    struct Case {
        int id;
        COLORREF body;
        CPoint corner;
    };
    const Case cases[] = {
        {1, RGB(0, 200, 0), {196, 146}},
        {2, RGB(0, 0, 200), {196, 146}},
        {25, RGB(200, 200, 0), {200 - 15, 150 - 20}},  // the brush's own hot spot
    };
    for (const Case& c : cases) {
        CCursor::SetImageCursor(c.id);
        CCursor::MoveTo(200, 150);
        EXPECT_EQ(Screen(c.corner.x + 1, c.corner.y + 1), c.body) << c.id;
        EXPECT_EQ(Screen(c.corner.x + 43 + 2, c.corner.y + 11 + 2), LayerColour(0, 3)) << c.id;
        EXPECT_EQ(Screen(c.corner.x + 48 + 1, c.corner.y + 20 + 1), LayerColour(1, 4)) << c.id;
    }
}

TEST_F(CursorTest, LevelsTwoAndThreeComposeTheirOwnLayers)
{
    g_body = 0, g_head = 1, g_accessory = 2;
    SetCurrentWorld(2);
    WriteBody("Body1");
    WriteBody("Vocab1");
    WriteBody("Action1", RGB(0, 0, 200));
    WriteBody("Face2", LayerColour(0, 0), 4, 4);
    WriteBody("Hair3", LayerColour(1, 0), 4, 4);
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(2);
    CCursor::MoveTo(100, 100);  // hot spot (0, 0) from level 2 on
    EXPECT_EQ(Screen(101, 101), RGB(0, 0, 200));
    EXPECT_EQ(Screen(100 + 21 + 1, 100 + 8 + 1), LayerColour(0, 0));
    EXPECT_EQ(Screen(100 + 13 + 1, 100 + 1), LayerColour(1, 0));
    CCursor::Release();

    SetCurrentWorld(3);
    // Level 3: cursor 2 is the body with the head and the action; the head covers the
    // left half of its cell, the action the right half.
    WriteSheet("Heads", 4, 4, 8, [](int f, int x, int) {
        return x < 2 ? Opaque(LayerColour(0, f)) : Rgba{0, 0, 0, 0};
    });
    WriteSheet("Actions", 4, 4, 6, [](int f, int x, int) {
        return x >= 2 ? Opaque(LayerColour(2, f)) : Rgba{0, 0, 0, 0};
    });
    WriteLayer("Accessories", 1, 6, 4);
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(2);
    CCursor::MoveTo(300, 100);
    EXPECT_EQ(Screen(300, 101), LayerColour(0, 1));
    EXPECT_EQ(Screen(303, 101), LayerColour(2, 2));
    EXPECT_EQ(Screen(310, 110), kBody);
    // Cursor 0: the accessory, then the head over its left half.
    CCursor::SetImageCursor(0);
    CCursor::MoveTo(300, 100);
    EXPECT_EQ(Screen(300, 101), LayerColour(0, 1));
    EXPECT_EQ(Screen(303, 101), LayerColour(1, 2));
    // No brush outside level 1: nothing is drawn and the old cursor leaves the screen.
    CCursor::SetImageCursor(25);
    EXPECT_EQ(Screen(303, 101), kBackground);
    EXPECT_LT(DisplayCount(), 0);
}

TEST_F(CursorTest, TheBackBufferNeverKeepsTheImageCursor)
{
    WriteLevelOneAvatar();
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(0);
    CCursor::MoveTo(104, 104);  // corner (100, 100)
    EXPECT_EQ(Screen(110, 110), kBody);
    EXPECT_EQ(Back(110, 110), kBackground);
    // The screen redraws under the cursor and presents: the cursor stays on top.
    CDirectDraw::SelectBackBuffer();
    RECT area{0, 0, 300, 300};
    Fill(GetBackBuffer(), Bgr(0, 90, 0), &area);
    CDirectDraw::UpdateScreenRect(&area);
    EXPECT_EQ(Screen(110, 110), kBody);
    EXPECT_EQ(Screen(90, 90), RGB(0, 90, 0));
    EXPECT_EQ(Back(110, 110), RGB(0, 90, 0));
    CDirectDraw::UpdateScreenRect(nullptr);
    EXPECT_EQ(Back(110, 110), RGB(0, 90, 0));
    EXPECT_EQ(Screen(110, 110), kBody);
    // Moving takes the cursor off its old place.
    CCursor::MoveTo(504, 404);
    EXPECT_EQ(Screen(110, 110), RGB(0, 90, 0));
    EXPECT_EQ(Screen(510, 410), kBody);
    EXPECT_EQ(Back(510, 410), kBackground);
}

TEST_F(CursorTest, APictureClosedOrDestroyedIsNoLongerTheCursor)
{
    // A game's own picture as its brush, unloaded with its screen.
    const COLORREF brushColour = RGB(0, 0, 200);
    WriteBody("Brush", brushColour, 40, 40);
    const CString brushFile = WinPathFromHost(File("Brush")).c_str();
    CImage* brush = new CImage(brushFile, 0, 0, 0, false, 1, 1, 1);
    ASSERT_TRUE(brush->IsOpen());
    CCursor::SetImage(brush, 0);
    CCursor::MoveTo(100, 100);
    EXPECT_EQ(Screen(115, 115), brushColour);
    delete brush;
    EXPECT_EQ(Screen(115, 115), kBackground);  // gone from the screen at once
    CDirectDraw::UpdateScreenRect(nullptr);
    EXPECT_EQ(Screen(115, 115), kBackground);
    CCursor::MoveTo(300, 300);
    CCursor::Hide();
    CCursor::Show();
    EXPECT_EQ(Screen(315, 315), kBackground);
    EXPECT_EQ(Back(315, 315), kBackground);

    CImage closed(brushFile, 0, 0, 0, false, 1, 1, 1);
    CCursor::SetImage(&closed, 0);
    CCursor::MoveTo(500, 500);
    EXPECT_EQ(Screen(515, 515), brushColour);
    closed.Close();
    CDirectDraw::UpdateScreenRect(nullptr);
    EXPECT_EQ(Screen(515, 515), kBackground);
}

TEST_F(CursorTest, HiddenImageCursorComesBackWhereItWas)
{
    WriteLevelOneAvatar();
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(0);
    CCursor::MoveTo(54, 54);
    CCursor::Hide();
    EXPECT_FALSE(CCursor::IsVisible());
    EXPECT_EQ(Screen(60, 60), kBackground);
    CDirectDraw::UpdateScreenRect(nullptr);  // presenting draws no hidden cursor
    EXPECT_EQ(Screen(60, 60), kBackground);
    CCursor::Show();
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_EQ(Screen(60, 60), kBody);
    EXPECT_LT(DisplayCount(), 0);
}

TEST_F(CursorTest, PresentingARectangleThatOnlyTouchesTheCursorStillDrawsIt)
{
    WriteLevelOneAvatar();
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(0);
    CCursor::MoveTo(104, 104);  // the cursor covers (100, 100) to (160, 140)
    CDirectDraw::SelectBackBuffer();
    CCursor::DrawIfInside(0, 0, 100, 100);  // meets it at the corner
    EXPECT_EQ(Back(101, 101), kBody);
    CCursor::Erase();
    EXPECT_EQ(Back(101, 101), kBackground);
    CCursor::DrawIfInside(0, 0, 99, 99);
    EXPECT_EQ(Back(101, 101), kBackground);
    CCursor::Erase();  // nothing was drawn: nothing to put back
    EXPECT_EQ(Back(101, 101), kBackground);
}

TEST_F(CursorTest, TheCountdownBurnsTheFuseDown)
{
    WriteLevelOneAvatar();
    WriteBomb();
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(0);
    CCursor::MoveTo(204, 204);  // corner (200, 200)
    CCursor::SetImageCursor(10);  // no bomb pictures yet: the avatar stays
    EXPECT_EQ(Screen(201, 201), kBody);
    CCursor::SetImageCursor(3);
    CCursor::SetCountdownLength(11);
    struct Case {
        int remaining;
        int bombFrame;  // -1: the explosion's first picture
    };
    const Case cases[] = {{10, 0}, {9, 1}, {5, 5}, {1, 9}, {0, -1}, {12, 0}};
    for (const Case& c : cases) {
        CCursor::ShowCountdown(c.remaining);
        if (c.bombFrame >= 0) {
            // The fuse on the avatar at (5, 0).
            EXPECT_EQ(Screen(200 + 5 + 1, 200 + 1), LayerColour(2, c.bombFrame)) << c.remaining;
            EXPECT_EQ(Screen(200 + 1, 200 + 20), kBody) << c.remaining;
        } else {
            EXPECT_EQ(Screen(200 + 1, 200 + 27 + 1), LayerColour(3, 0)) << c.remaining;
            EXPECT_EQ(Screen(200 + 1, 200 + 1), RGB(90, 90, 90)) << c.remaining;
        }
    }
    // A countdown of one step: its only count is the end.
    CCursor::SetCountdownLength(1);
    CCursor::ShowCountdown(0);
    EXPECT_EQ(Screen(200 + 1, 200 + 27 + 1), LayerColour(3, 0));
    // Lengths and counts at the ends of the numbers: the start, or the end.
    const struct {
        int length;
        int remaining;
        bool end;
    } extremes[] = {{INT_MAX, INT_MAX, false}, {INT_MAX, INT_MIN, true}, {INT_MIN, INT_MIN, true}, {INT_MIN, 1, false}};
    for (const auto& c : extremes) {
        CCursor::SetCountdownLength(c.length);
        CCursor::ShowCountdown(c.remaining);
        if (c.end)
            EXPECT_EQ(Screen(200 + 1, 200 + 27 + 1), LayerColour(3, 0)) << c.length << " " << c.remaining;
        else
            EXPECT_EQ(Screen(200 + 5 + 1, 200 + 1), LayerColour(2, 0)) << c.length << " " << c.remaining;
    }
    // Back to the avatar: the bomb pictures go.
    CCursor::SetImageCursor(0);
    EXPECT_EQ(Screen(201, 201), kBody);
    CCursor::SetImageCursor(4);
    EXPECT_EQ(Screen(200 + 5 + 1, 200 + 1), kBody);
}

TEST_F(CursorTest, TheExplosionBangsAndEndsOnTheBurnedBomb)
{
    WriteLevelOneAvatar();
    WriteBomb();
    CCursor::LoadImageCursors();
    CCursor::SetImageCursor(0);
    CCursor::MoveTo(204, 204);
    CCursor::SetImageCursor(3);
    CCursor::Explode();
    ASSERT_EQ(g_sounds.size(), 1u);
    EXPECT_EQ(g_sounds[0], WinPathFromHost(m_dir) + "\\Common\\_Sound\\bomb.mp3|1");
    EXPECT_EQ(Screen(201, 201), RGB(90, 90, 90));
    EXPECT_EQ(Screen(200 + 1, 200 + 27 + 1), RGB(90, 90, 90));  // no flame left
}

}  // namespace
