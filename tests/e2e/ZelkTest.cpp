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

#include "../support/Deadline.h"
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

// A click at a point of the screen.
void ClickAt(int x, int y)
{
    // Without --sync: a pointer already there would wait for a move that never comes.
    xserver::Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The main window is made in dialog units, 394 x 257: a click at a point of them.
void Click(const xserver::Geometry& window, double x, double y)
{
    ClickAt(window.x + int(x * window.width / 394), window.y + int(y * window.height / 257));
}

// The buttons' centres, in dialog units.
struct Spot {
    double x, y;
};
constexpr Spot kGetConfig{33, 15}, kRecipientField{60, 46}, kRecipientArrow{104, 46}, kSend{61, 61}, kSave{61, 79}, kPrint{61, 95},
    kIcons{61, 111}, kShowText{61, 127};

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
        }, testsupport::kWaitSeconds);
        if (shown)
            Keys(box, "Return");
        xserver::Eventually([&] { return OtherWindow("[Zz]elk", main).empty(); }, testsupport::kWaitSeconds);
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
        }, testsupport::kWaitSeconds)) << title;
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

    // Big icons: the pictures grow; the same button gives the small ones back.
    Click(window, kIcons.x, kIcons.y);
    EXPECT_TRUE(xserver::Eventually([&] { return CountNear(Shot(), tree, kBlue[0], kBlue[1], kBlue[2]) > small * 2; },
                                    testsupport::kWaitSeconds));
    Click(window, kIcons.x, kIcons.y);
    EXPECT_TRUE(xserver::Eventually([&] { return CountNear(Shot(), tree, kBlue[0], kBlue[1], kBlue[2]) < small * 2; },
                                    testsupport::kWaitSeconds));
    // Show Text: the tree goes, the text comes; the same button shows the tree again.
    Click(window, kShowText.x, kShowText.y);
    EXPECT_TRUE(xserver::Eventually([&] { return CountNear(Shot(), tree, kBlue[0], kBlue[1], kBlue[2]) < 5; },
                                    testsupport::kWaitSeconds));
    Click(window, kShowText.x, kShowText.y);
    EXPECT_TRUE(xserver::Eventually([&] { return CountNear(Shot(), tree, kBlue[0], kBlue[1], kBlue[2]) > 20; },
                                    testsupport::kWaitSeconds));
    // The keys of the buttons do the same: the button now offers "&Show Text", then "&Show
    // Tree" (Save is still disabled).
    Keys(id, "alt+s");
    EXPECT_TRUE(xserver::Eventually([&] { return CountNear(Shot(), tree, kBlue[0], kBlue[1], kBlue[2]) < 5; },
                                    testsupport::kWaitSeconds));
    Keys(id, "alt+s");
    EXPECT_TRUE(xserver::Eventually([&] { return CountNear(Shot(), tree, kBlue[0], kBlue[1], kBlue[2]) > 20; },
                                    testsupport::kWaitSeconds));

    // Get Config collects; a Save works once the collection is done.
    Click(window, kGetConfig.x, kGetConfig.y);
    const std::string saved = m_folder + "/saved.conf";
    EXPECT_TRUE(xserver::Eventually([&] {
        Click(window, kSave.x, kSave.y);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!WindowId("Saving current configuration").empty())
            return true;
        // Not ready yet: the box that says so goes with Enter.
        const std::string box = OtherWindow("[Zz]elk", id);
        if (!box.empty())
            Keys(box, "Return");
        return false;
    }, testsupport::kWaitSeconds));
    const std::string chooser = Wait("Saving current configuration");
    // On a busy machine the chooser may lose typed letters or take Enter for its completion:
    // the name is typed again while the chooser is still there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(testsupport::kWaitSeconds);
    bool written = false;
    while (!written && std::chrono::steady_clock::now() < deadline) {
        if (!WindowId("Saving current configuration").empty()) {
            Keys(chooser, "ctrl+a");
            xserver::Shell("xdotool type --delay 20 '" + saved + "'");
            // Enter goes to the name field that has the focus (focusing the window again would
            // close the field's completion and keep the key).
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            xserver::Shell("xdotool key Return");
        }
        written = xserver::Eventually([&] { return Exists(saved); }, 10);
    }
    ASSERT_TRUE(written);
    EXPECT_TRUE(AnswerBox(id));  // "File successfully saved."
    const std::string bytes = Read(saved);
    EXPECT_EQ(bytes.substr(0, 2), "\r\n");
    EXPECT_NE(bytes.find("\r\n[GENERAL]\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n[CPU]\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << "a bare line feed at " << at;

    // Print: the print command gets the text, trimmed, with the same line ends.
    Click(window, kPrint.x, kPrint.y);
    ASSERT_TRUE(xserver::Eventually([&] { return Exists(m_folder + "/printed"); }, testsupport::kWaitSeconds));
    std::string trimmed = bytes;
    trimmed.erase(0, trimmed.find_first_not_of("\r\n"));
    trimmed.erase(trimmed.find_last_not_of("\r\n") + 1);
    EXPECT_TRUE(xserver::Eventually([&] { return Read(m_folder + "/printed") == trimmed; }, testsupport::kWaitSeconds));

    // Send by its key: the first recipient gets the report.
    Keys(id, "alt+e");
    auto mail = sink.Messages(1);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].to, std::vector<std::string>{"support@morvane.example"});
    EXPECT_NE(mail[0].content.find("Subject: A Configuration got with Zelk."), std::string::npos);
    EXPECT_NE(mail[0].content.find("[GENERAL]\r\n"), std::string::npos);
    EXPECT_TRUE(AnswerBox(id));  // "Mail successfully sent!"

    // The recipient list opens with Alt+Down, F4 and a click on the arrow; the second
    // recipient is picked there and the button inside the frame sends to it. The list is a
    // window of the program of its own, lower than the main one.
    const auto findList = [&](xserver::Geometry& list) {
        std::istringstream ids(xserver::Shell("xdotool search --onlyvisible --class '^zelk$' 2>/dev/null"));
        for (std::string other; std::getline(ids, other);)
            if (!other.empty() && other != id && Geometry(other, list) && list.height < window.height / 2 &&
                list.height > 10)
                return true;
        return false;
    };
    const auto listShown = [&](xserver::Geometry& list) {
        return xserver::Eventually([&] { return findList(list); }, testsupport::kWaitSeconds);
    };
    xserver::Geometry list;
    Click(window, kRecipientField.x, kRecipientField.y);
    for (const char* key : {"alt+Down", "F4"}) {
        Keys(id, key);
        EXPECT_TRUE(listShown(list)) << key;
        xserver::Shell("xdotool key Escape");
        EXPECT_TRUE(xserver::Eventually([&] { return !findList(list); }, testsupport::kWaitSeconds)) << key;
    }
    Click(window, kRecipientArrow.x, kRecipientArrow.y);
    ASSERT_TRUE(listShown(list)) << "the recipient list did not open";
    // Two rows: the second recipient in the lower one.
    ClickAt(list.x + list.width / 2, list.y + list.height * 3 / 4);
    Click(window, kSend.x, kSend.y);
    mail = sink.Messages(2);
    ASSERT_EQ(mail.size(), 2u);
    EXPECT_EQ(mail[1].to, std::vector<std::string>{"other@morvane.example"});
    EXPECT_NE(mail[1].content.find("[GENERAL]\r\n"), std::string::npos);
    EXPECT_TRUE(AnswerBox(id));
    // A stopped server: the connect error, and no mail.
    sink.Stop();
    Click(window, kSend.x, kSend.y);
    EXPECT_TRUE(AnswerBox(id));
    EXPECT_EQ(sink.Messages().size(), 2u);

    // A second copy ends by itself without a window.
    Zelk second(m_folder, {kFixtures + "/report.conf"}, Environment());
    EXPECT_TRUE(xserver::Eventually([&] { return second.Ended(); }, testsupport::kWaitSeconds));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(CountWindows("[Zz]elk"), 1);

    // Escape ends the program; the registry has the association.
    Keys(id, "Escape");
    EXPECT_TRUE(xserver::Eventually([&] { return zelk.Ended(); }, testsupport::kWaitSeconds));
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
        EXPECT_TRUE(xserver::Eventually([&] { return zelk.Ended(); }, testsupport::kWaitSeconds));
    }
    // Entry 300 of the archive is the same report: the same tree.
    EXPECT_EQ(fromText, fromArchive);
    // Nothing of the archive's stays in the temporary folder.
    EXPECT_EQ(xserver::Shell("find '" + m_folder + "/tmp' -name '~AT*'"), "");
}
