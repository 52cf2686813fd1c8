#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../Communs/TempFolder.h"
#include "platform/ui/Desktop.h"
#include "report/MapiMailer.h"

namespace {

// No "MAPI32" library beside this program, as on every machine the tool runs on.
TEST(MapiMissing, ConstructorSaysSoOnceAndSendingFails)
{
    HeadlessReset();
    CMapiMailer mailer;
    std::vector<HEADLESSMESSAGEBOX> boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to load mail system support.");
    EXPECT_TRUE(mailer.AddTo("a@b"));
    EXPECT_TRUE(mailer.AddAttachment("C:\\x", "x"));
    EXPECT_FALSE(mailer.Send(0));
    EXPECT_TRUE(mailer.ReadFirstMessage());
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);
    EXPECT_EQ(mailer.GetError(), MAPI_ERR_NO_LIBRARY);
    EXPECT_EQ(mailer.GetError(), 0);
    HeadlessReset();

    TempFolder config;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.Host().c_str(), 1);
    config.Write("tovi/windows/win.ini", "[MAIL]\nMAPI=1\n");
    EXPECT_FALSE(IsMapiAvailable());
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(MapiMissing, ErrorTexts)
{
    struct Case {
        ULONG code;
        const char* text;
    };
    const Case cases[] = {
        {0, "The call succeeded and the message was read."},
        {2, "One or more unspecified errors occurred while reading the message."},
        {4, "An attachment could not be written to a temporary file because there was not enough space on the disk."},
        {5, "There was insufficient memory to read the message."},
        {9, "There were too many file attacments in the message."},
        {10, "There were too many recipients of the message."},
        {13, "An attachment could not be written to a temporary file. Check directory permissions."},
        {17, "An invalid message identifier was passed in the lpszMessageID parameter."},
        {19, "An invalid session handle was passed in th lhSession parameter."},
        {3, "Unknown error code : 3"},
        {26, "Unknown error code : 26"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapiErrorText(c.code), c.text) << c.code;
}

}  // namespace
