// Runs beside the tests' own "MAPI32" library (a folder of its own, so that no other
// program of the build finds it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../Communs/TempFolder.h"
#include "FakeMapi32.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Module.h"
#include "report/MailMessage.h"
#include "report/MapiMailer.h"

namespace {

class MapiMailerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        m_library = LoadLibraryA("MAPI32.DLL");
        ASSERT_NE(m_library, nullptr);
        m_record = reinterpret_cast<PFN_FAKE_MAPI_RECORD>(GetProcAddress(m_library, "FakeMapiRecordOf"));
        m_answers = reinterpret_cast<PFN_FAKE_MAPI_ANSWERS>(GetProcAddress(m_library, "FakeMapiAnswers"));
        m_during = reinterpret_cast<PFN_FAKE_MAPI_DURING_SEND>(GetProcAddress(m_library, "FakeMapiDuringSend"));
        ASSERT_TRUE(m_record && m_answers && m_during);
        m_answers(SUCCESS_SUCCESS, SUCCESS_SUCCESS, SUCCESS_SUCCESS);
        m_during(nullptr);
    }
    void TearDown() override
    {
        if (m_during)
            m_during(nullptr);
        FreeLibrary(m_library);
        HeadlessReset();
    }
    const FakeMapiRecord& Record() const { return *m_record(); }

    HMODULE m_library = nullptr;
    PFN_FAKE_MAPI_RECORD m_record = nullptr;
    PFN_FAKE_MAPI_ANSWERS m_answers = nullptr;
    PFN_FAKE_MAPI_DURING_SEND m_during = nullptr;
};

TEST_F(MapiMailerTest, AttachmentsStandInForSpacesAfterTheText)
{
    CMapiMailer mailer;
    EXPECT_EQ(mailer.GetError(), 0);
    mailer.SetSubject("Report");
    mailer.SetNoteText("0123456789");
    ASSERT_TRUE(mailer.AddTo("support@example.com"));
    ASSERT_TRUE(mailer.AddCc("copy@example.com"));
    ASSERT_TRUE(mailer.AddAttachment("C:\\temp\\a.conf", "a.conf"));
    ASSERT_TRUE(mailer.AddAttachment("C:\\temp\\b.txt", "b.txt"));
    EXPECT_TRUE(mailer.Send(0));
    const FakeMapiRecord& r = Record();
    ASSERT_EQ(r.sends, 1);
    EXPECT_EQ(r.flags, FLAGS(MAPI_LOGON_UI));
    EXPECT_EQ(r.subject, "Report");
    EXPECT_EQ(r.noteText, "0123456789  ");
    EXPECT_EQ(r.originatorClass, ULONG(MAPI_ORIG));
    ASSERT_EQ(r.recipients.size(), 2u);
    EXPECT_EQ(r.recipients[0].recipientClass, ULONG(MAPI_TO));
    EXPECT_EQ(r.recipients[0].name, "support@example.com");
    EXPECT_EQ(r.recipients[1].recipientClass, ULONG(MAPI_CC));
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].position, 10u);
    EXPECT_EQ(r.files[1].position, 11u);
    EXPECT_EQ(r.files[1].path, "C:\\temp\\b.txt");
    EXPECT_EQ(r.files[1].name, "b.txt");
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

TEST_F(MapiMailerTest, AbortAndLogonFailureCountAsSuccess)
{
    struct Case {
        ULONG answer;
        bool result;
        bool box;
    };
    const Case cases[] = {
        {SUCCESS_SUCCESS, true, false},
        {MAPI_USER_ABORT, true, false},
        {MAPI_E_LOGIN_FAILURE, true, false},
        {MAPI_E_FAILURE, false, true},
        {MAPI_E_INSUFFICIENT_MEMORY, false, true},
    };
    for (const Case& c : cases) {
        HeadlessReset();
        m_answers(c.answer, 0, 0);
        CMapiMailer mailer;
        mailer.AddTo("a@b");
        EXPECT_EQ(mailer.Send(0), c.result) << c.answer;
        std::vector<HEADLESSMESSAGEBOX> boxes = HeadlessMessageBoxes();
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u) << c.answer;
        if (c.box) {
            EXPECT_EQ(boxes[0].text, "Send Mail failed to send message.");
        }
    }
}

// The application's window is disabled and holds the mouse while the mail program runs.
HWND g_owner = nullptr;
bool g_ownerEnabledDuring = true;
HWND g_captureDuring = nullptr;

void LookAtTheOwner()
{
    g_ownerEnabledDuring = IsWindowEnabled(g_owner) != FALSE;
    g_captureDuring = GetCapture();
}

class CMainWindow : public CWnd {};

TEST_F(MapiMailerTest, TheApplicationsWindowIsTheModalOwner)
{
    CWinApp app("zelk");
    CMainWindow main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "Zelk", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                              nullptr));
    app.m_pMainWnd = &main;
    g_owner = main.m_hWnd;
    m_during(LookAtTheOwner);
    CMapiMailer mailer;
    mailer.AddTo("a@b");
    EXPECT_TRUE(mailer.Send(MAPI_DIALOG));
    EXPECT_EQ(Record().window, ULONG_PTR(main.m_hWnd));
    EXPECT_EQ(Record().flags, FLAGS(MAPI_DIALOG | MAPI_LOGON_UI));
    EXPECT_FALSE(g_ownerEnabledDuring);
    EXPECT_EQ(g_captureDuring, main.m_hWnd);
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), main.m_hWnd);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(MapiMailerTest, TheLibraryStaysWhileAnyMailerUsesIt)
{
    CMapiMailer* first = new CMapiMailer;
    CMapiMailer second;
    delete first;  // the second still sends through its entry points
    second.AddTo("a@b");
    EXPECT_TRUE(second.Send(0));
    EXPECT_EQ(Record().sends, 1);
}

TEST_F(MapiMailerTest, ReadingTheFirstMessage)
{
    {
        CMapiMailer mailer;
        EXPECT_TRUE(mailer.ReadFirstMessage());
        EXPECT_EQ(Record().finds, 1);
        EXPECT_EQ(Record().findFlags, FLAGS(MAPI_GUARANTEE_FIFO));
        EXPECT_EQ(Record().reads, 1);
        EXPECT_EQ(Record().readId, "42");
        EXPECT_EQ(Record().readFlags, FLAGS(MAPI_BODY_AS_FILE));
        EXPECT_EQ(Record().frees, 1);
        EXPECT_TRUE(HeadlessMessageBoxes().empty());
    }
    m_answers(0, 17, 0);
    {
        CMapiMailer mailer;
        EXPECT_TRUE(mailer.ReadFirstMessage());
        EXPECT_EQ(Record().reads, 0);  // not attempted
        std::vector<HEADLESSMESSAGEBOX> boxes = HeadlessMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "An invalid message identifier was passed in the lpszMessageID parameter.");
    }
    HeadlessReset();
    m_answers(0, 0, 5);
    {
        CMapiMailer mailer;
        EXPECT_TRUE(mailer.ReadFirstMessage());
        std::vector<HEADLESSMESSAGEBOX> boxes = HeadlessMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "There was insufficient memory to read the message.");
    }
}

TEST_F(MapiMailerTest, MessageHandsItsContentOver)
{
    TempFolder files;
    files.Write("report.conf", "x");
    CMailMessage message;
    message.SetTo("support@example.com");
    message.SetSubject("A Configuration got with Zelk.");
    message.SetBody("abc");
    ASSERT_TRUE(message.AddAttachment((files.Win() + "\\report.conf").c_str()));
    EXPECT_TRUE(message.SendByMapi());
    const FakeMapiRecord& r = Record();
    EXPECT_EQ(r.subject, "A Configuration got with Zelk.");
    EXPECT_EQ(r.noteText, "abc ");
    ASSERT_EQ(r.recipients.size(), 1u);
    EXPECT_EQ(r.recipients[0].recipientClass, ULONG(MAPI_TO));
    EXPECT_EQ(r.recipients[0].name, "support@example.com");
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].path, files.Win() + "\\report.conf");
    EXPECT_EQ(r.files[0].name, "report.conf");
    EXPECT_EQ(r.files[0].position, 3u);
    EXPECT_EQ(r.flags, FLAGS(MAPI_LOGON_UI));
}

TEST_F(MapiMailerTest, AvailabilityNeedsTheProfileSwitchAndTheLibrary)
{
    TempFolder config;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.Host().c_str(), 1);
    config.Write("tovi/windows/win.ini", "[MAIL]\nMAPI=0\n");
    EXPECT_FALSE(IsMapiAvailable());
    config.Write("tovi/windows/win.ini", "[MAIL]\nMAPI=1\n");
    EXPECT_TRUE(IsMapiAvailable());
    config.Write("tovi/windows/win.ini", "[MAIL]\nMAPI=0\n");
    EXPECT_TRUE(IsMapiAvailable());  // a yes is remembered
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
