// The report tool as its users run it, in GTK under a virtual X server: xdotool types and
// clicks, import reads the screen, an aiosmtpd server takes the mail, a print command of the
// test's own takes the printout.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/ProgramRun.h"
#include "../support/SmtpSink.h"
#include "../support/XServer.h"

namespace {

const std::string kBin = std::string(TOVI_BINARY_DIR) + "/bin";
const std::string kFixtures = REPORT_FIXTURES;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The visible window whose title is exactly 'title', or 0.
std::string WindowId(const std::string& title)
{
    std::istringstream ids(xserver::Shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
    std::string id;
    std::getline(ids, id);
    return id;
}

// A box of the program (caption "Zelk" or "zelk"): a visible window of that name other than
// the main one.
std::string OtherWindow(const std::string& title, const std::string& main)
{
    std::istringstream ids(xserver::Shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
    for (std::string id; std::getline(ids, id);)
        if (!id.empty() && id != main)
            return id;
    return std::string();
}

int CountWindows(const std::string& title)
{
    std::istringstream ids(xserver::Shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
    int count = 0;
    for (std::string id; std::getline(ids, id);)
        count += id.empty() ? 0 : 1;
    return count;
}

bool Geometry(const std::string& id, xserver::Geometry& g)
{
    std::istringstream lines(xserver::Shell("xdotool getwindowgeometry --shell " + id + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const int value = std::atoi(line.c_str() + eq + 1);
        const std::string key = line.substr(0, eq);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g.width > 0;
}

void Keys(const std::string& id, const std::string& keys)
{
    xserver::Shell("xdotool windowfocus --sync " + id + " 2>/dev/null; xdotool key --delay 60 " + keys);
}

class Zelk : public programrun::Child {
public:
    Zelk(const std::string& folder, const std::vector<std::string>& args, const std::vector<std::string>& env)
        : Child(folder + "/zelk", args, env)
    {
    }
};

// What the screen shows inside a rectangle: how many pixels are near a colour.
int CountNear(const xserver::Screen& screen, const xserver::Geometry& area, int r, int g, int b, int tolerance = 12)
{
    int count = 0;
    for (int y = std::max(0, area.y); y < std::min(screen.height, area.y + area.height); ++y)
        for (int x = std::max(0, area.x); x < std::min(screen.width, area.x + area.width); ++x)
            count += xserver::Near(screen.At(x, y), r, g, b, tolerance) ? 1 : 0;
    return count;
}

std::vector<unsigned char> Pixels(const xserver::Screen& screen, const xserver::Geometry& area)
{
    std::vector<unsigned char> out;
    for (int y = area.y; y < area.y + area.height; ++y)
        out.insert(out.end(), screen.At(area.x, y), screen.At(area.x, y) + size_t(area.width) * 3);
    return out;
}

class ZelkE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xserver::HaveTool("xdotool") || !xserver::HaveTool("import") || !getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server, xdotool and ImageMagick";
        char pattern[] = "/tmp/tovi-zelk-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The program's own folder: the program, its pictures and settings of the test.
        for (const char* name : {"zelk", "zelk.res"})
            xserver::Shell("cp '" + kBin + "/" + name + "' '" + m_folder + "/'");
        mkdir((m_folder + "/registry").c_str(), 0700);
        mkdir((m_folder + "/tmp").c_str(), 0700);
        Write(m_folder + "/print.sh", "#!/bin/sh\ncp \"$1\" \"" + m_folder + "/printed\"\n");
        chmod((m_folder + "/print.sh").c_str(), 0755);
    }
    void TearDown() override
    {
        if (!m_folder.empty())
            xserver::Shell("rm -rf '" + m_folder + "'");
    }
    void Settings(unsigned short port)
    {
        Write(m_folder + "/zelk.ini", "[Recipients]\nRecipient1=support@morvane.example\n"
                                      "Recipient2=other@morvane.example\n[Mail]\nServer=127.0.0.1\nPort=" +
                                          std::to_string(port) + "\nSender=zelk@morvane.example\nTestHost=127.0.0.1\n");
    }
    // Waits for a message box over the main window and answers it with Enter.
    bool AnswerBox(const std::string& main)
    {
        std::string box;
        const bool shown = xserver::Eventually([&] {
            box = OtherWindow("[Zz]elk", main);
            return !box.empty();
        }, 20);
        if (shown)
            Keys(box, "Return");
        xserver::Eventually([&] { return OtherWindow("[Zz]elk", main).empty(); }, 10);
        return shown;
    }
    std::vector<std::string> Environment()
    {
        return {"TOVI_REGISTRY_ROOT=" + m_folder + "/registry", "TOVI_PRINT_COMMAND=" + m_folder + "/print.sh",
                "TMPDIR=" + m_folder + "/tmp", "NO_AT_BRIDGE=1", "GTK_THEME=Adwaita",
                // GTK's settings stay in memory: no session bus under the test's X server.
                "GSETTINGS_BACKEND=memory"};
    }
    // The main window once it is up, and its geometry.
    std::string Wait(const std::string& title, xserver::Geometry* g = nullptr)
    {
        std::string id;
        EXPECT_TRUE(xserver::Eventually([&] {
            id = WindowId(title);
            return !id.empty() && (!g || Geometry(id, *g));
        }, 20)) << title;
        return id;
    }
    // The tree's part of the window: right of the buttons' column.
    xserver::Geometry TreeArea(const xserver::Geometry& window)
    {
        return xserver::Geometry{window.x + window.width * 125 / 394, window.y + window.height * 9 / 257,
                                 window.width * 258 / 394, window.height * 235 / 257};
    }
    xserver::Screen Shot()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        xserver::Screen screen;
        EXPECT_TRUE(xserver::Grab(screen, m_folder));
        return screen;
    }

    std::string m_folder;
};

// The "General" picture's blue, which only the tree shows.
constexpr int kBlue[3] = {0, 96, 208};

}  // namespace

TEST_F(ZelkE2e, ShowsCollectsSavesPrintsAndMailsAReport)
{
    smtptest::SmtpSink sink(TOVI_PYTHON3, std::string(TOVI_SOURCE_DIR) + "/tests/support/smtp_sink.py");
    ASSERT_NE(sink.Port(), 0);
    Settings(sink.Port());
    Zelk zelk(m_folder, {kFixtures + "/report.conf"}, Environment());
    xserver::Geometry window;
    const std::string id = Wait("Zelk", &window);
    ASSERT_FALSE(id.empty());

    // The report's tree, with the category pictures.
    xserver::Screen shown = Shot();
    const xserver::Geometry tree = TreeArea(window);
    const int small = CountNear(shown, tree, kBlue[0], kBlue[1], kBlue[2]);
    EXPECT_GT(small, 20);

    // Big icons: the pictures grow.
    Keys(id, "alt+b");
    xserver::Screen big = Shot();
    EXPECT_GT(CountNear(big, tree, kBlue[0], kBlue[1], kBlue[2]), small * 2);
    Keys(id, "alt+i");  // the button now offers "Small &Icons"
    // Show Text: the tree goes, the text comes.
    Keys(id, "alt+t");
    xserver::Screen text = Shot();
    EXPECT_LT(CountNear(text, tree, kBlue[0], kBlue[1], kBlue[2]), 5);
    Keys(id, "alt+s");  // "&Show Tree" (Save is still disabled)
    EXPECT_TRUE(xserver::Eventually([&] { return CountNear(Shot(), tree, kBlue[0], kBlue[1], kBlue[2]) > 20; }));

    // Enter collects; a Save works once the collection is done.
    Keys(id, "Return");
    const std::string saved = m_folder + "/saved.conf";
    EXPECT_TRUE(xserver::Eventually([&] {
        Keys(id, "alt+s");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!WindowId("Saving current configuration").empty())
            return true;
        // Not ready yet: the box that says so goes with Enter.
        const std::string box = OtherWindow("[Zz]elk", id);
        if (!box.empty())
            Keys(box, "Return");
        return false;
    }, 60));
    const std::string chooser = Wait("Saving current configuration");
    Keys(chooser, "ctrl+a");
    xserver::Shell("xdotool type --delay 20 '" + saved + "'");
    // Enter goes to the name field that has the focus (focusing the window again would close
    // the field's completion and keep the key).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xserver::Shell("xdotool key Return");
    ASSERT_TRUE(xserver::Eventually([&] { return Exists(saved); }));
    EXPECT_TRUE(AnswerBox(id));  // "File successfully saved."
    const std::string bytes = Read(saved);
    EXPECT_EQ(bytes.substr(0, 2), "\r\n");
    EXPECT_NE(bytes.find("\r\n[GENERAL]\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n[CPU]\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << "a bare line feed at " << at;

    // Print: the print command gets the text, trimmed, with the same line ends.
    Keys(id, "alt+p");
    ASSERT_TRUE(xserver::Eventually([&] { return Exists(m_folder + "/printed"); }));
    std::string trimmed = bytes;
    trimmed.erase(0, trimmed.find_first_not_of("\r\n"));
    trimmed.erase(trimmed.find_last_not_of("\r\n") + 1);
    EXPECT_TRUE(xserver::Eventually([&] { return Read(m_folder + "/printed") == trimmed; }));

    // Send: the first recipient gets the report.
    Keys(id, "alt+e");
    const auto mail = sink.Messages(1);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].to, std::vector<std::string>{"support@morvane.example"});
    EXPECT_NE(mail[0].content.find("Subject: A Configuration got with Zelk."), std::string::npos);
    EXPECT_NE(mail[0].content.find("[GENERAL]\r\n"), std::string::npos);
    EXPECT_TRUE(AnswerBox(id));  // "Mail successfully sent!"
    // A stopped server: the connect error, and no mail.
    sink.Stop();
    Keys(id, "alt+e");
    EXPECT_TRUE(AnswerBox(id));
    EXPECT_EQ(sink.Messages().size(), 1u);

    // A second copy ends by itself without a window.
    Zelk second(m_folder, {kFixtures + "/report.conf"}, Environment());
    EXPECT_TRUE(xserver::Eventually([&] { return second.Ended(); }, 30));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(CountWindows("[Zz]elk"), 1);

    // Escape ends the program; the registry has the association.
    Keys(id, "Escape");
    EXPECT_TRUE(xserver::Eventually([&] { return zelk.Ended(); }, 20));
    EXPECT_NE(Read(m_folder + "/registry/machine/HKEY_LOCAL_MACHINE.reg").find("Zelk Configuration"),
              std::string::npos);
}

TEST_F(ZelkE2e, ArchiveShowsItsReportEntry)
{
    Settings(25);
    xserver::Geometry window;
    std::vector<unsigned char> fromText, fromArchive;
    for (const char* file : {"report.conf", "good.ams"}) {
        Zelk zelk(m_folder, {kFixtures + "/" + file}, Environment());
        const std::string id = Wait("Zelk", &window);
        ASSERT_FALSE(id.empty());
        const xserver::Screen screen = Shot();
        (std::string(file) == "good.ams" ? fromArchive : fromText) = Pixels(screen, TreeArea(window));
        Keys(id, "Escape");
        EXPECT_TRUE(xserver::Eventually([&] { return zelk.Ended(); }, 20));
    }
    // Entry 300 of the archive is the same report: the same tree.
    EXPECT_EQ(fromText, fromArchive);
    // Nothing of the archive's stays in the temporary folder.
    EXPECT_EQ(xserver::Shell("find '" + m_folder + "/tmp' -name '~AT*'"), "");
}
