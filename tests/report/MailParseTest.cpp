#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "../Communs/TempFolder.h"
#include "report/MailMessage.h"

namespace {

class MailParseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TOVI_REGISTRY_ROOT", m_store.Host().c_str(), 1);
        InitMailSettings("smtp.example", "ann@school.example", 25, "Ann");
    }
    void TearDown() override
    {
        unsetenv("TOVI_REGISTRY_ROOT");
        g_mailSettings = MailSettings();
        g_mailSettingsDetected = false;
    }

    std::string Extension(const CString& path) const
    {
        return std::filesystem::path(HostPathFromWin(path.GetString())).extension().string();
    }
    std::string Contents(const CString& path) const
    {
        std::ifstream in(HostPathFromWin(path.GetString()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Parts() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_parts.Host()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder m_store;
    TempFolder m_files;
    TempFolder m_parts;
};

TEST_F(MailParseTest, ComposedMessageComesBackWithItsParts)
{
    m_files.Write("report.conf", "[GENERAL]\r\nS=SYSTEM\r\n");
    CMailMessage sent;
    sent.SetTo("support@example.com");
    sent.SetSubject("A Configuration got with Zelk.");
    sent.SetBody("see the file");
    ASSERT_TRUE(sent.AddAttachment(m_files.Win("report.conf").c_str()));
    CString path = sent.ComposeToFile();
    ASSERT_FALSE(path.IsEmpty());

    CMailMessage read;
    ASSERT_TRUE(read.ParseFile(path, m_parts.Win().c_str()));
    std::remove(HostPathFromWin(path.GetString()).c_str());
    EXPECT_EQ(read.GetTo(), "support@example.com");
    EXPECT_EQ(read.GetSender(), "ann@school.example");
    EXPECT_EQ(read.GetSubject(), " A Configuration got with Zelk.");
    EXPECT_EQ(read.GetCc(), "");
    // The file is read as text: line ends are line feeds.
    EXPECT_EQ(read.GetBody(), "This is a multi-part message in MIME format.\n \n");
    ASSERT_EQ(read.GetAttachmentCount(), 2);
    EXPECT_EQ(Extension(read.GetAttachment(0)), ".att");
    EXPECT_EQ(Contents(read.GetAttachment(0)), "see the file\n");
    EXPECT_EQ(Extension(read.GetAttachment(1)), ".conf");
    EXPECT_EQ(Contents(read.GetAttachment(1)), "[GENERAL]\r\nS=SYSTEM\r\n");
    EXPECT_EQ(Parts().size(), 2u);  // the closing boundary gives no file
}

TEST_F(MailParseTest, HeaderFieldsAsTheyComeFirst)
{
    CString text = "Reply-To: <teacher@school.example>\n"
                   "To: <support@example.com>\n"
                   "From: \"Ann\" <ann@school.example>\n"
                   "Cc: \"copy@example.com\"\n"
                   "Subject:no space\n"
                   "\n"
                   "the whole body\n-- with a hyphen line\n";
    CMailMessage m;
    ASSERT_TRUE(m.Parse(text, m_parts.Win().c_str()));
    EXPECT_EQ(m.GetTo(), "teacher@school.example");  // "Reply-To:" holds "To:"
    EXPECT_EQ(m.GetSender(), "ann@school.example");
    EXPECT_EQ(m.GetCc(), "copy@example.com");
    EXPECT_EQ(m.GetSubject(), "no space");
    EXPECT_EQ(m.GetBody(), "the whole body\n-- with a hyphen line\n");  // no boundary: all of it
    EXPECT_EQ(m.GetAttachmentCount(), 0);
}

TEST_F(MailParseTest, BoundaryWithoutQuotesAndPartNames)
{
    CString text = "To: <a@b>\n"
                   "Content-Type: multipart/mixed; boundary=XYZ\n"
                   "\n"
                   "preamble\n"
                   "--XYZ\n"
                   "Content-Type: application/octet-stream; name=\"archive.tar.gz\"\n"
                   "Content-Transfer-Encoding: base64\n"
                   "\n"
                   "aGVsbG8=\n"
                   "--XYZ\n"
                   "Content-Type: text/plain; name=\"x.../../../home/evil\"\n"
                   "\n"
                   "raw part\n"
                   "--XYZ\n"
                   "Content-Type: text/plain; name=\"passwd.\"\n"
                   "\n"
                   "second raw\n"
                   "--XYZ--\n";
    CMailMessage m;
    ASSERT_TRUE(m.Parse(text, m_parts.Win().c_str()));
    EXPECT_EQ(m.GetBody(), "preamble\n");
    ASSERT_EQ(m.GetAttachmentCount(), 3);
    EXPECT_EQ(Extension(m.GetAttachment(0)), ".gz");
    EXPECT_NE(std::string(m.GetAttachment(0)).find("~AT0.tar.gz"), std::string::npos);
    EXPECT_EQ(Contents(m.GetAttachment(0)), "hello");
    // A name that would leave the folder, or end with a period, gives "att".
    EXPECT_EQ(Extension(m.GetAttachment(1)), ".att");
    EXPECT_EQ(Contents(m.GetAttachment(1)), "raw part");
    EXPECT_EQ(Extension(m.GetAttachment(2)), ".att");
    for (const std::string& name : Parts())
        EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(Parts().size(), 3u);
}

TEST_F(MailParseTest, MessagesWithoutAnEmptyLine)
{
    // A line that begins with a hyphen ends the header block; a part without an empty line
    // of its own is no part.
    CString dashed = "To: <a@b>\nContent-Type: multipart/mixed; boundary=\"B\"\n--B\nContent-Type: text/plain\npart\n";
    CMailMessage m;
    ASSERT_TRUE(m.Parse(dashed, m_parts.Win().c_str()));
    EXPECT_EQ(m.GetTo(), "a@b");
    EXPECT_EQ(m.GetBody(), "");
    EXPECT_EQ(m.GetAttachmentCount(), 0);
    EXPECT_TRUE(Parts().empty());

    // Neither: the header fields are read from the whole text, nothing else.
    CString flat = "To: <a@b>\nSubject: s\nno end";
    CMailMessage n;
    ASSERT_TRUE(n.Parse(flat, m_parts.Win().c_str()));
    EXPECT_EQ(n.GetTo(), "a@b");
    EXPECT_EQ(n.GetSubject(), " s");
    EXPECT_EQ(n.GetBody(), "");
    EXPECT_EQ(n.GetAttachmentCount(), 0);

    CMailMessage missing;
    EXPECT_FALSE(missing.ParseFile(m_files.Win("none.eml").c_str(), nullptr));
}

TEST(MailParseHelpers, BodyStartAndLineCopies)
{
    struct BodyCase {
        const char* text;
        int start;
    };
    const BodyCase bodies[] = {
        {"A: b\n\nbody", 6},
        {"A: b\r\n\r\nbody", 8},
        {"A: b\n\n\n\nbody", 8},
        {"A: b\nbody", -1},
        {"A: b\n\n", -1},
        {"", -1},
    };
    for (const BodyCase& c : bodies)
        EXPECT_EQ(FindBodyStart(c.text), c.start) << c.text;
    EXPECT_EQ(FindBodyStart(nullptr), -1);

    char line[8];
    EXPECT_TRUE(CopyLine("abc\r\ndef", line, sizeof line));
    EXPECT_STREQ(line, "abc");
    EXPECT_TRUE(CopyLine("0123456789", line, sizeof line));
    EXPECT_STREQ(line, "0123456");
    EXPECT_FALSE(CopyLine(nullptr, line, sizeof line));
    EXPECT_FALSE(CopyLine("x", nullptr, 4));
    EXPECT_FALSE(CopyLine("x", line, 0));
}

}  // namespace
