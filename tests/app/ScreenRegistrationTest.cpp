// Ids of pictures, animations and buttons, the command table and the button actions.
#include "ScreenTestSupport.h"

#include "display/Animation.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"

using namespace screentest;

namespace {

class ScreenRegistration : public ScreenTest {};

TEST_F(ScreenRegistration, PictureIdsGrowAndAnExplicitIdReplaces)
{
    CScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    struct Step {
        short given;
        WORD stored;
        short last;
    };
    const Step steps[] = {{0, 1, 1}, {5, 5, 5}, {0, 6, 6}, {3, 3, 6}, {5, 5, 6}, {0, 7, 7}};
    for (const Step& s : steps) {
        CImage* picture = new CImage();
        EXPECT_EQ(screen.AddImage(picture, s.given), picture);
        CImage* stored = nullptr;
        ASSERT_TRUE(screen.m_images.Lookup(s.stored, stored)) << s.given;
        EXPECT_EQ(stored, picture);
        EXPECT_EQ(screen.m_lastImageId, s.last) << s.given;
    }
    EXPECT_EQ(screen.m_images.GetCount(), 5);
    EXPECT_EQ(screen.AddImage(nullptr, 0), nullptr);
    EXPECT_EQ(screen.m_lastImageId, 7);
}

TEST_F(ScreenRegistration, AnimationsGetIdsAndJoinTheSteppedList)
{
    CScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    CAnimation* first = screen.AddAnimationObject(new CAnimation(), 0);
    CAnimation* second = screen.AddAnimationObject(new CAnimation(), 4);
    ASSERT_EQ(screen.m_animations.GetSize(), 2);
    EXPECT_EQ(screen.m_lastAnimationId, 4);
    // Stored again under id 1: the old one leaves the stepped list too.
    CAnimation* third = screen.AddAnimationObject(new CAnimation(), 1);
    ASSERT_EQ(screen.m_animations.GetSize(), 2);
    EXPECT_EQ(screen.m_animations[0], second);
    EXPECT_EQ(screen.m_animations[1], third);
    (void)first;
    CAnimation* stored = nullptr;
    ASSERT_TRUE(screen.m_animationMap.Lookup(1, stored));
    EXPECT_EQ(stored, third);
}

TEST_F(ScreenRegistration, ButtonsAndMenuButtonsShareOneCounter)
{
    CScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    CImageButton* own = screen.AddButton(new CImageButton(&screen, 10, 10, 0, 0, 4));
    EXPECT_EQ(own->GetId(), 4);
    CImageButton* next = screen.AddButton(new CImageButton(&screen, 10, 10, 20, 0, 0));
    EXPECT_EQ(next->GetId(), 5);
    screen.m_pMenu = new CImageMenu(&screen, "\\Home\\_Image\\NoMenu", 0, "", "", 0, 5, 5, 0, 0);
    CImageButton* item = screen.AddMenuButton(new CImageButton(screen.m_pMenu, 10, 10, 0, 0, 0));
    EXPECT_EQ(item->GetId(), 6);
    EXPECT_EQ(screen.m_lastButtonId, 6);
    EXPECT_TRUE(screen.m_pMenu->ContainsItem(item));
    // Menu buttons are the menu's, not the screen's.
    CImageButton* found = nullptr;
    EXPECT_FALSE(screen.m_buttons.Lookup(6, found));
    EXPECT_EQ(screen.m_buttons.GetCount(), 2);
}

TEST_F(ScreenRegistration, AMenuButtonWithoutMenuIsLeftAlone)
{
    CScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    CImageButton* button = new CImageButton(&screen, 10, 10, 0, 0, 0);
    EXPECT_EQ(screen.AddMenuButton(button), button);
    EXPECT_EQ(button->GetId(), 0);
    EXPECT_EQ(screen.m_lastButtonId, 0);
    delete button;
}

TEST_F(ScreenRegistration, CommandWordsAreStoredInLowerCase)
{
    CScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    PFN_COMMANDHANDLER handler = nullptr;
    EXPECT_FALSE(screen.m_commands.Lookup("Play", handler));
    const struct {
        const char* word;
        PFN_COMMANDHANDLER handler;
    } words[] = {{"play", &CScreen::GoToCommand},
                 {"stop", &CScreen::GoBackCommand},
                 {"help", &CScreen::OnHelp},
                 {"exit", &CScreen::OnExit}};
    for (const auto& w : words) {
        ASSERT_TRUE(screen.m_commands.Lookup(w.word, handler)) << w.word;
        EXPECT_TRUE(handler == w.handler) << w.word;
    }
    EXPECT_EQ(screen.m_commands.GetCount(), 4);
    // A word registered again takes its new handler.
    screen.RegisterCommand("HELP", &CScreen::OnExit);
    ASSERT_TRUE(screen.m_commands.Lookup("help", handler));
    EXPECT_TRUE(handler == &CScreen::OnExit);
}

TEST_F(ScreenRegistration, AnActionRegisteredAgainReplacesTheFirst)
{
    CTestScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    EXPECT_TRUE(screen.AddButtonCommand(0x202, 7, "play place garden"));
    EXPECT_TRUE(screen.AddButtonHandler(0x202, 7, static_cast<PFN_BUTTONHANDLER>(&CTestScreen::Pressed)));
    CButtonActionMap* actions = nullptr;
    ASSERT_TRUE(screen.m_buttonActions.Lookup(0x202, actions));
    CButtonAction* action = nullptr;
    ASSERT_TRUE(actions->Lookup(7, action));
    EXPECT_TRUE(action->m_text.IsEmpty());
    EXPECT_TRUE(action->m_handler != nullptr);
    EXPECT_EQ(actions->GetCount(), 1);
}

TEST_F(ScreenRegistration, TheScreenIsAFullSizePopupTitledByItsName)
{
    CScreen screen(nullptr, SCREEN_PLACE, "garden", "");
    ASSERT_NE(screen.GetSafeHwnd(), nullptr);
    CRect rect;
    screen.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 1024, 768));
    EXPECT_TRUE(screen.GetStyle() & WS_POPUP);
    EXPECT_FALSE(screen.IsWindowVisible());
    CString title;
    screen.GetWindowText(title);
    EXPECT_STREQ(title, "garden");
    EXPECT_EQ(screen.m_level, 1);
    EXPECT_EQ(screen.GetSubLevel(), 1);
    EXPECT_EQ(screen.m_started, 1);
    EXPECT_EQ(screen.m_gameTimerElapse, 1000u);
    ASSERT_NE(screen.GetSignalization(), nullptr);
    EXPECT_TRUE(screen.IsKindOf(RUNTIME_CLASS(CScreen)));
    EXPECT_STREQ(screen.GetRuntimeClass()->m_lpszClassName, "CScreen");
}

TEST_F(ScreenRegistration, TheOwnerIsKeptAndTheTickCanBeReset)
{
    CScreen game(nullptr, SCREEN_GAME, "ColorMe", "");
    CScreen gauge(&game, SCREEN_GAUGE, "Jauge", "");
    EXPECT_EQ(gauge.GetOwner(), &game);
    HeadlessSetClock(12345);
    gauge.ResetTick();
    EXPECT_EQ(gauge.m_lastTick, 12345u);
    gauge.SetMusic("x.mp3");
    EXPECT_STREQ(gauge.m_music, "x.mp3");
}

}  // namespace
