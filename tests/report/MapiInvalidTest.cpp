// Runs beside a "MAPI32" library that lacks MAPIFindNext.
#include <gtest/gtest.h>

#include "FakeMapi32.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Module.h"
#include "report/MapiMailer.h"

namespace {

TEST(MapiInvalid, MissingEntryPointIsShownAndNothingIsCalled)
{
    HeadlessReset();
    HMODULE library = LoadLibraryA("MAPI32.DLL");
    ASSERT_NE(library, nullptr);
    auto record = reinterpret_cast<PFN_FAKE_MAPI_RECORD>(GetProcAddress(library, "FakeMapiRecordOf"));
    ASSERT_NE(record, nullptr);
    {
        CMapiMailer mailer;
        std::vector<HEADLESSMESSAGEBOX> boxes = HeadlessMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Mail system DLL is invalid.");
        mailer.AddTo("a@b");
        EXPECT_FALSE(mailer.Send(0));
        EXPECT_EQ(mailer.GetError(), MAPI_ERR_BAD_LIBRARY);
        EXPECT_EQ(mailer.GetError(), 0);
        EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);
    }
    EXPECT_EQ(record()->sends, 0);
    FreeLibrary(library);
    HeadlessReset();
}

}  // namespace
