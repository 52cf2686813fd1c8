#include "UiTestSupport.h"

#include "platform/ui/MessageBox.h"

using namespace uitest;

namespace {

class MessageBoxTest : public UiTest {};

TEST_F(MessageBoxTest, ABoxNobodyAnswersGivesItsDefaultButton)
{
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer) << c.type;
    EXPECT_EQ(HeadlessMessageBoxes().size(), std::size(cases));
}

TEST_F(MessageBoxTest, EveryBoxIsRecordedWithItsTextsTypeAndAnswer)
{
    HeadlessAnswerMessageBoxes([](const HEADLESSMESSAGEBOX& box) { return box.text == "Quit?" ? IDNO : IDOK; });
    EXPECT_EQ(MessageBoxA(nullptr, "File Video\nLine 12\nDDERR_GENERIC\n", "tovi", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "Quit?", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
    const auto boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "File Video\nLine 12\nDDERR_GENERIC\n");
    EXPECT_EQ(boxes[0].caption, "tovi");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK));
    EXPECT_EQ(boxes[0].answer, IDOK);
    EXPECT_EQ(boxes[1].caption, "Error");  // a null caption
    EXPECT_EQ(boxes[1].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[1].answer, IDNO);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsOpenAndInputIsDropped)
{
    HWND owner = Popup(0, 0, 100, 100);
    Pump();
    bool ownerEnabledDuringBox = true;
    HeadlessAnswerMessageBoxes([&](const HEADLESSMESSAGEBOX&) {
        ownerEnabledDuringBox = IsWindowEnabled(owner) != FALSE;
        DesktopInjectMouseMove(10, 10);  // a click the box takes, not the windows
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        return IDOK;
    });
    ClearLog();
    MessageBoxA(owner, "Disc missing", "tovi", MB_OK);
    EXPECT_FALSE(ownerEnabledDuringBox);
    EXPECT_TRUE(IsWindowEnabled(owner));
    Pump();
    EXPECT_TRUE(Entries(WM_LBUTTONDOWN).empty());
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);  // the button itself is still down
    // A disabled owner stays disabled afterwards.
    EnableWindow(owner, FALSE);
    MessageBoxA(owner, "again", "tovi", MB_OK);
    EXPECT_FALSE(IsWindowEnabled(owner));
}

}  // namespace
