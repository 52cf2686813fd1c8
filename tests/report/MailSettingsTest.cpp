#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../Communs/TempFolder.h"
#include "platform/win/Registry.h"
#include "report/MailSettings.h"

namespace {

// Every test runs on a registry store of its own and a folder for the mail programs' files.
class MailSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("TOVI_REGISTRY_ROOT", m_store.Host().c_str(), 1); }
    void TearDown() override { unsetenv("TOVI_REGISTRY_ROOT"); }

    static void Set(HKEY root, const std::string& path, const char* name, const std::string& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 DWORD(text.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void User(const std::string& path, const char* name, const std::string& text)
    {
        Set(HKEY_CURRENT_USER, path, name, text);
    }

    // A mail program registered with its mailto command, and the system's mailto command.
    static void MailClient(const std::string& program, const std::string& command)
    {
        Set(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\" + program + "\\Protocols\\mailto\\shell\\open\\command",
            "", command);
    }
    static void SystemMailto(const std::string& command)
    {
        Set(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", "", command);
    }

    static void OutlookExpressAccount(const std::string& account, const std::string& server,
                                      const std::string& address, const std::string& name = "")
    {
        const std::string key = "Software\\Microsoft\\Internet Account Manager\\Accounts\\" + account;
        User(key, "SMTP Server", server);
        if (!address.empty())
            User(key, "SMTP Email Address", address);
        if (!name.empty())
            User(key, "SMTP Display Name", name);
    }
    static void ExchangeSection(const std::string& profile, const std::string& section, const std::string& title,
                                const std::string& server, const std::string& address, const std::string& name = "")
    {
        const std::string key =
            "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles\\" + profile + "\\" + section;
        User(key, "001e3001", title);
        User(key, "001e6600", server);
        User(key, "001e6605", address);
        if (!name.empty())
            User(key, "001e6607", name);
    }
    void Pegasus(const std::string& ini)
    {
        m_files.Write("pmail\\pmail.ini", ini);
        User("Software\\Pegasus Mail\\Mailbox", "", m_files.Win("pmail"));
    }

    TempFolder m_store;
    TempFolder m_files;
};

TEST_F(MailSettingsTest, DefaultMailProgramIsTheOneWhoseMailtoCommandIsTheSystems)
{
    EXPECT_EQ(GetDefaultMailClient(), "");  // no Software\Clients\Mail at all
    MailClient("Eudora", "eudora.exe /m %1");
    MailClient("Pegasus Mail", "winpm-32.exe -m \"%1\"");
    Set(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\Unconfigured", "", "x");
    EXPECT_EQ(GetDefaultMailClient(), "");  // no system command yet
    SystemMailto("winpm-32.exe -m \"%1\"");
    EXPECT_EQ(GetDefaultMailClient(), "Pegasus Mail");
    SystemMailto("WINPM-32.EXE -m \"%1\"");  // compared with case
    EXPECT_EQ(GetDefaultMailClient(), "");
}

TEST_F(MailSettingsTest, DetectionRunsTheDefaultProgramsProbeFirst)
{
    MailSettings none;
    EXPECT_FALSE(DetectMailSettings(none));
    EXPECT_EQ(none.client, "");

    // Without a default program the Exchange probe comes first.
    ExchangeSection("MS Exchange Settings", "s1", "Internet Mail", "exchange.school.example", "ann@school.example",
                    "Ann");
    Pegasus("SMTP relay host for outgoing mail = pegasus.example\nPersonal name = P\n"
            "Default reply-to address = p@pegasus.example\n");
    MailSettings first;
    ASSERT_TRUE(DetectMailSettings(first));
    EXPECT_EQ(first.client, "exchange");
    EXPECT_EQ(first.server, "exchange.school.example");
    EXPECT_EQ(first.port, 25);

    // A name with "Microsoft Outlook" in it holds "outlook" first: Outlook Express is tried,
    // then the table from its start (Outlook, Netscape ..., Pegasus).
    MailClient("Microsoft Outlook", "outlook.exe -c IPM.Note /m \"%1\"");
    SystemMailto("outlook.exe -c IPM.Note /m \"%1\"");
    MailSettings second;
    ASSERT_TRUE(DetectMailSettings(second));
    EXPECT_EQ(second.client, "pegasus");
    User("Software\\Microsoft\\Office\\9.0\\Outlook\\Internet Account Manager", "Default Mail Account", "main");
    User("Software\\Microsoft\\Office\\9.0\\Outlook\\Internet Account Manager\\Accounts\\main", "SMTP Server",
         "outlook.example");
    MailSettings third;
    ASSERT_TRUE(DetectMailSettings(third));
    EXPECT_EQ(third.client, "microsoft outlook");
    EXPECT_EQ(third.server, "outlook.example");
    OutlookExpressAccount("acct1", "express.example", "e@express.example");
    MailSettings fourth;
    ASSERT_TRUE(DetectMailSettings(fourth));
    EXPECT_EQ(fourth.client, "outlook");
}

TEST_F(MailSettingsTest, OutlookExpressDefaultAccountAndItsFallback)
{
    const std::string manager = "Software\\Microsoft\\Internet Account Manager";
    User(manager, "Default Mail Account", "main");
    OutlookExpressAccount("main", "smtp.school.example", "pupil.one@school.example");
    MailSettings s;
    ASSERT_TRUE(ProbeOutlookExpress(s));
    EXPECT_EQ(s.server, "smtp.school.example");
    EXPECT_EQ(s.address, "pupil.one@school.example");
    EXPECT_EQ(s.name, "pupil one");

    // The reply-to address goes before the address.
    User(manager + "\\Accounts\\main", "SMTP Reply To Email Address", "teacher@school.example");
    MailSettings r;
    ASSERT_TRUE(ProbeOutlookExpress(r));
    EXPECT_EQ(r.address, "teacher@school.example");
    EXPECT_EQ(r.name, "teacher");

    // An empty server sends the probe to the list, where the first account with a server
    // value ends it, even an empty one.
    User(manager + "\\Accounts\\main", "SMTP Server", "");
    User(manager + "\\Accounts\\aaa", "POP3 Server", "pop.example");  // no SMTP Server: passed
    MailSettings f;
    f.server = "left over";
    EXPECT_TRUE(ProbeOutlookExpress(f));
    EXPECT_EQ(f.server, "");
}

TEST_F(MailSettingsTest, OutlookReadsTheAccountManagersInOrder)
{
    MailSettings none;
    EXPECT_FALSE(ProbeOutlook(none));
    const std::string omi = "Software\\Microsoft\\Office\\Outlook\\OMI Account Manager";
    const std::string v8 = "Software\\Microsoft\\Office\\8.0\\Outlook\\Internet Account Manager";
    User(v8 + "\\Accounts\\x", "SMTP Server", "eight.example");
    User(v8 + "\\Accounts\\x", "SMTP Email Address", "not@read.example");
    User(omi, "Default Mail Account", "gone");  // no such account, no list: the next path
    MailSettings s;
    ASSERT_TRUE(ProbeOutlook(s));
    EXPECT_EQ(s.server, "eight.example");
    EXPECT_EQ(s.address, "");  // this probe reads the reply-to address only
    User(omi + "\\Accounts\\gone", "SMTP Server", "omi.example");
    User(omi + "\\Accounts\\gone", "SMTP Reply To Email Address", "r@omi.example");
    MailSettings t;
    ASSERT_TRUE(ProbeOutlook(t));
    EXPECT_EQ(t.server, "omi.example");
    EXPECT_EQ(t.address, "r@omi.example");
}

TEST_F(MailSettingsTest, Netscape4ReadsThePreferencesBesideThePopState)
{
    const std::string biff = "Software\\Netscape\\Netscape Navigator\\biff";
    User(biff, "CurrentUser", "Ann");
    User(biff + "\\users\\Ann", "defaultServer", "pop.example");
    struct Case {
        std::string popState;
        bool found;
    };
    const Case cases[] = {
        {m_files.Win("Netscape\\Users\\ann\\mail\\popstate.dat"), true},
        {m_files.Win("Netscape\\Profiles\\default\\popstate.dat"), false},  // not the user's folder
        {"users\\ann\\popstate.dat", false},                                  // only at the very start
    };
    m_files.Write("Netscape\\Users\\ann\\prefs.js",
                  "user_pref(\"network.hosts.smtp_server\", \"old.example\");\n"
                  "user_pref(\"network.hosts.smtp_server\", \"smtp.example\");\n"
                  "user_pref(\"mail.identity.useremail\", \"ann.smith@example\");\n"
                  "// user_pref(\"mail.identity.username\", \"Commented\");\n");
    for (const Case& c : cases) {
        User(biff + "\\users\\Ann\\servers\\pop.example", "popstatePath", c.popState);
        MailSettings s;
        EXPECT_EQ(ProbeNetscape4(s), c.found) << c.popState;
        if (c.found) {
            EXPECT_EQ(s.server, "smtp.example");
            EXPECT_EQ(s.address, "ann.smith@example");
            EXPECT_EQ(s.name, "ann smith");
        }
    }
}

TEST_F(MailSettingsTest, Netscape23FallsBackToTheUserAddress)
{
    const std::string base = "Software\\Netscape\\Netscape Navigator\\";
    MailSettings none;
    EXPECT_FALSE(ProbeNetscape23(none));
    User(base + "Services", "SMTP_Server", "smtp.example");
    User(base + "User", "Reply_To", "");
    MailSettings noAddress;
    EXPECT_FALSE(ProbeNetscape23(noAddress));
    User(base + "User", "User_Addr", "pupil.two@example");
    MailSettings s;
    ASSERT_TRUE(ProbeNetscape23(s));
    EXPECT_EQ(s.address, "pupil.two@example");
    EXPECT_EQ(s.name, "pupil two");
    User(base + "User", "User_Name", "Pupil Two");
    MailSettings n;
    ASSERT_TRUE(ProbeNetscape23(n));
    EXPECT_EQ(n.name, "Pupil Two");
}

TEST_F(MailSettingsTest, PegasusAndEudoraValuesAreTrimmed)
{
    // "\x81" is u-umlaut in the OEM code page; the file is read in that set.
    Pegasus("SMTP relay host for outgoing mail =  smtp.example  \n"
            "Personal name =   Ann Sm\x81th   \n"
            "Alternative From: field for message = alt@example\n");
    MailSettings p;
    ASSERT_TRUE(ProbePegasus(p));
    EXPECT_EQ(p.server, "smtp.example");
    EXPECT_EQ(p.address, "alt@example");
    EXPECT_EQ(p.name, "Ann Sm\xFCth");

    MailSettings e;
    EXPECT_FALSE(ProbeEudora(e));
    User("Software\\Qualcomm\\Eudora\\CommandLine", "Current", "eudora.exe");  // no space
    EXPECT_FALSE(ProbeEudora(e));
    User("Software\\Qualcomm\\Eudora\\CommandLine", "Current", "C:\\Eudora\\eudora.exe " + m_files.Win("eudora.ini"));
    m_files.Write("eudora.ini", "SMTPServer=outside.example\n");  // no [Settings]
    EXPECT_FALSE(ProbeEudora(e));
    m_files.Write("eudora.ini",
                  "[Settings]\n"
                  "SMTPServer = smtp.eudora.example\n"
                  "POPAccount=pupil.three@eudora.example\n"
                  "RealName\n"
                  "[Other]\n"
                  "ReturnAddress=late@example\n");
    MailSettings f;
    ASSERT_TRUE(ProbeEudora(f));
    EXPECT_EQ(f.server, "smtp.eudora.example");
    EXPECT_EQ(f.address, "pupil.three@eudora.example");
    EXPECT_EQ(f.name, "RealName");  // a matching line without "=" is its own value
}

TEST_F(MailSettingsTest, ExchangeNeedsMoreThanThreeCharacters)
{
    ExchangeSection("A", "s", "Internet Mail", "mx", "ann@example");
    ExchangeSection("B", "s", "Internet Mail", "mail.example", "bob@example", "Bob");
    MailSettings s;
    EXPECT_FALSE(ProbeExchange(s));  // the first profile ends it
    ExchangeSection("A", "s", "Internet Mail", "  mail.a.example  ", "  ann.a@example ");
    ExchangeSection("A", "t", "Fax", "x", "y");
    MailSettings t;
    ASSERT_TRUE(ProbeExchange(t));
    EXPECT_EQ(t.server, "mail.a.example");
    EXPECT_EQ(t.address, "ann.a@example");
    EXPECT_EQ(t.name, "ann a");
}

TEST(MailText, DisplayNamesTokensAndReplacement)
{
    struct NameCase {
        const char* name;
        const char* address;
        const char* display;
    };
    const NameCase names[] = {
        {"", "pupil.one@school.example", "pupil one"},
        {"Pupil", "pupil.one@school.example", "Pupil"},
        {"", "no-at-sign", "no-at-sign"},
        {"", "", ""},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(MakeDisplayName(c.name, c.address), c.display) << c.address;
    MailSettings settings;
    settings.name = "ann.smith@example";
    EXPECT_EQ(GetSenderName(settings), "ann smith");
    settings.name = "Ann Smith";
    EXPECT_EQ(GetSenderName(settings), "Ann Smith");

    struct TokenCase {
        const char* line;
        const char* token;
        const char* rest;
    };
    const TokenCase tokens[] = {
        {"  abc ; def", "abc", " def"},
        {"7.0.0700", "7", "0.0700"},
        {"no separator", "no separator", ""},
        {";", "", ""},
        {"", "", ""},
    };
    for (const TokenCase& c : tokens) {
        CString line = c.line;
        const char* separators = std::string(c.line).find('.') != std::string::npos ? "." : ";";
        EXPECT_EQ(NextToken(line, separators, " "), c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }

    struct ReplaceCase {
        const char* text;
        const char* find;
        const char* with;
        const char* result;
    };
    const ReplaceCase replacements[] = {
        {"a\r\nb\r\n", "\r\n", "\n", "a\nb\n"},
        {"plain", "\r\n", "\n", "plain"},
        {"aaa", "aa", "b", "ba"},
        {"x", "", "y", "x"},
    };
    for (const ReplaceCase& c : replacements) {
        CString text = c.text;
        ReplaceAll(text, c.find, c.with);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

}  // namespace
