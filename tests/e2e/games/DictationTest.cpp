// The dictation in the program tovi under Xvfb: the World's forest, the letter key "g", the
// three sentences the teacher read typed back (the first one once without its full stop),
// the gauge, and the score the child's progress file keeps.
#include <regex>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/History.h"

namespace {

using namespace tovirun;

// The first accepted British spelling of each sentence of section Dictation#n.
std::vector<std::string> Sentences(const std::string& ini, int n)
{
    std::istringstream lines(ReadAll(ini));
    std::string line, section;
    std::vector<std::string> sentences(3);
    const std::string wanted = "[Dictation#" + std::to_string(n) + "]";
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            section = line;
            continue;
        }
        for (int m = 1; m <= 3 && section == wanted; ++m) {
            const std::string key = "Sentence#" + std::to_string(m) + "_Text1uk=";
            if (line.rfind(key, 0) == 0)
                sentences[size_t(m - 1)] = line.substr(key.size());
        }
    }
    return sentences;
}

class DictationRun : public ToviProgramTest {};

TEST_F(DictationRun, TheTeachersSentencesTypedBackScoreNineWithOneMistake)
{
    Start(3);
    ToIdentification();
    Identify(3, "Zoe");
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/World/_Image/world.png", 720)) << "no World panorama";
    // The forest's door stands at (260, 330) of the panorama's left end; a click while the
    // mascot still says hello is not taken.
    const std::string forestPicture = HardDisk(1) + "/World/forest/_Image/forest.png";
    bool inForest = false;
    for (int attempt = 0; attempt < 4 && !inForest; ++attempt) {
        Click(260 + 75, 330 + 75);
        inForest = ShowsPicture(forestPicture, 250);
    }
    ASSERT_TRUE(inForest) << "no forest";
    Shell("xdotool search --name '^Tovi$' windowfocus 2>/dev/null");
    Key("g");

    // The teacher reads the three sentences of the dictation drawn; its number is in the
    // recordings' names.
    std::smatch found;
    const std::regex third("D([0-9][0-9])s3_uk\\.mp3");
    std::string trace;
    ASSERT_TRUE(Eventually([&] { return std::regex_search(trace = Trace(), found, third); }, 60))
        << "the third sentence was never read";
    const int section = std::stoi(found[1].str());
    const std::vector<std::string> sentences = Sentences(m_course + "/D/Exercise/Dictation/Dictation.ini", section);
    ASSERT_FALSE(sentences[0].empty()) << "section " << section;
    // The shutter closes over the models once the last recording has played.
    std::this_thread::sleep_for(std::chrono::seconds(4));

    const std::string withoutStop = sentences[0].substr(0, sentences[0].size() - 1);
    for (const std::string& answer : {withoutStop, sentences[0], sentences[1], sentences[2]}) {
        Type(answer.c_str());
        Key("Return");
        // A wrong line stays two seconds; a right one plays its animation.
        std::this_thread::sleep_for(std::chrono::seconds(4));
    }
    // The gauge: its white window in the middle of the screen, over the blurred game.
    ASSERT_TRUE(ShowsAt(512, 60, 255, 255, 255, 40)) << "no gauge";
    Grab();

    // The next board, then the menu's way back to the forest, which keeps the progress.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    Click(664, 668);
    std::this_thread::sleep_for(std::chrono::seconds(16));
    Move(300, 400);
    Move(110, 755);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Click(82, 707);
    ASSERT_TRUE(ShowsPicture(forestPicture, 250)) << "not back in the forest";

    SetCurrentWorld(3);
    CHistory history;
    ASSERT_TRUE(history.Read((HardDisk(3) + "/Identification/_File/Zoe000").c_str()));
    const int forest = 19, dictation = 15;
    EXPECT_EQ(history.GetPlayCount(forest, dictation, 1), 1);
    EXPECT_EQ(history.GetLastScore(forest, dictation, 1), 9);
    EXPECT_EQ(history.GetLastLevel(forest, dictation), 1);
}

}  // namespace
