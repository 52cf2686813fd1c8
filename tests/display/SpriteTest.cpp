#include "display/Sprite.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

const DWORD kCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
const DWORD kFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
const DWORD kScene = 0x00404040;
const DWORD kKey = 0x00FF00FF;  // magenta at the sprite's top-left
const DWORD kBody = 0x0000FF00;

class SpriteTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        m_background = new CDirectDrawSurface(1024, 768, kCaps, kFlags);
        Fill(m_background, kScene);
        GetPrimarySurface()->BltAt(0, 0, m_background, nullptr, DDBLT_WAIT);
        // A 6 x 6 sprite: a magenta ring round a green body.
        m_sprite = new CDirectDrawSurface(6, 6, kCaps, kFlags);
        Fill(m_sprite, kKey);
        RECT body{1, 1, 5, 5};
        Fill(m_sprite, kBody, &body);
    }
    void TearDown() override
    {
        delete m_sprite;
        delete m_background;
        PictureTest::TearDown();
    }

    static CPathPointArray Jump(CPoint from, CPoint to)
    {
        CPathPointArray path;
        PathPoint a{from.x, from.y, 0}, b{to.x, to.y, 0};
        path.Add(a);
        path.Add(b);
        return path;
    }

    CDirectDrawSurface* m_background = nullptr;
    CDirectDrawSurface* m_sprite = nullptr;
};

TEST_F(SpriteTest, MovesOnTheScreenWithItsColourKey)
{
    CSprite sprite;
    sprite.Start(m_sprite, m_background, nullptr, true, 5, 5);
    CPathPointArray path = Jump(CPoint(0, 0), CPoint(20, 10));
    sprite.PlayAndWait(&path);
    EXPECT_FALSE(sprite.IsPlaying());
    CDirectDrawSurface* screen = GetPrimarySurface();
    EXPECT_TRUE(AreaIs(screen, RECT{21, 11, 25, 15}, kBody));
    // The ring is keyed out: the scene shows through.
    EXPECT_EQ(Colour(screen, 20, 10), kScene);
    EXPECT_EQ(Colour(screen, 25, 15), kScene);
    // Its trail is gone.
    EXPECT_TRUE(AreaIs(screen, RECT{0, 0, 20, 10}, kScene));
    sprite.Erase();
    EXPECT_TRUE(AreaIs(screen, RECT{20, 10, 26, 16}, kScene));
}

TEST_F(SpriteTest, ClipKeepsTheSpriteInside)
{
    CSprite sprite;
    RECT clip{0, 0, 23, 768};
    sprite.Start(m_sprite, m_background, &clip, false, 5, 5);
    CPathPointArray path = Jump(CPoint(0, 0), CPoint(20, 0));
    sprite.PlayAndWait(&path);
    CDirectDrawSurface* screen = GetPrimarySurface();
    EXPECT_TRUE(AreaIs(screen, RECT{21, 1, 23, 5}, kBody));
    EXPECT_TRUE(AreaIs(screen, RECT{23, 0, 30, 6}, kScene));
}

TEST_F(SpriteTest, ALoopRunsUntilStopped)
{
    // The paths outlive the sprite that plays them.
    CPathPointArray still;
    PathPoint at{40, 40, 0};
    still.Add(at);
    CPathPointArray path = Jump(CPoint(0, 100), CPoint(50, 100));
    CSprite sprite;
    sprite.Start(m_sprite, m_background, nullptr, false, 5, 5);
    sprite.Play(&still, true);
    EXPECT_TRUE(sprite.IsPlaying());
    sprite.Stop();
    EXPECT_FALSE(sprite.IsPlaying());
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{41, 41, 45, 45}, kBody));

    // A moving loop ends with the owner, worker and all.
    sprite.Play(&path, true);
    EXPECT_TRUE(sprite.IsPlaying());
}

}  // namespace
