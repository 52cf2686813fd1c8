// The dictionary's voice studio in tovi under Xvfb, on a copy of the sample course: a new
// child goes from the bedroom to the dictionary index, the first family's page and, by the
// mouse, into the studio of one of its words. The teacher's word is drawn in the model's
// area; Record has the child say it (the teacher's recording, fed to SDL's disk
// microphone), keeps it as DictionnaryStudio.wav, plays it back drawn in the child's area
// and grows the gauge; the dictionary button leads back to the page and the recording goes.
#include <regex>

#include "../../support/ToviRun.h"

namespace {

using namespace tovirun;

// The Home's word places: the picture boxes (100 x 100) of the page's fifteen slots.
ScreenPoint SlotCentre(int slot)
{
    static const int x[15] = {173, 0, 173, 0, 173, 0, 173, 449, 622, 449, 622, 449, 622, 449, 622};
    static const int y[15] = {-169, 0, 0, 169, 169, 338, 338, -169, -169, 0, 0, 169, 169, 338, 338};
    return {x[slot] + 146 + 50, y[slot] + 214 + 50};
}

// The Home studio's waveform areas and gauge column (design = screen at 1024 x 768).
struct Area {
    int left, top, right, bottom;
};
const Area kModelArea = {192, 320, 609, 464};
const Area kChildArea = {192, 569, 605, 713};
const Area kGaugeArea = {844, 265, 1024, 675};

class DictionaryStudioRun : public ToviProgramTest {
protected:
    std::string Recording() const { return HardDisk(1) + "/_SpeechChild/DictionnaryStudio.wav"; }
    std::string Studio() const { return m_course + "/D/Dictionnary/_Image/dictionnarystudio.png"; }
    std::string Page() const { return m_course + "/D/Dictionnary/_Image/dictionnary.png"; }

    // The Home's white waveform ink in an area of the last grab.
    int Ink(const Area& a) const
    {
        int ink = 0;
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                ink += Near(At(x, y), 255, 255, 255, 30) ? 1 : 0;
        return ink;
    }
    // Points of the gauge column (every 4th pixel) that differ from the studio's picture.
    int GaugeChange(const std::string& picture) const
    {
        int changed = 0;
        for (int y = kGaugeArea.top; y < kGaugeArea.bottom; y += 4) {
            const std::vector<unsigned char> row = PictureRow(picture, y);
            for (int x = kGaugeArea.left; x < kGaugeArea.right - 4; x += 4) {
                const unsigned char* p = &row[size_t(x) * 3];
                changed += Near(At(x, y), p[0], p[1], p[2], 24) ? 0 : 1;
            }
        }
        return changed;
    }

    // The picture names of the first family's words, from the course's vocabulary.
    std::vector<std::string> FamilyWords() const
    {
        std::vector<std::string> words;
        const std::string text = ReadAll(m_course + "/D/Vocabulary/vocabulary.ini");
        const size_t from = text.find("[Family1]"), to = text.find("[Family2]");
        const std::regex key(R"(Word\d+PNG=([A-Za-z_]+))");
        const std::string family = text.substr(from, to - from);
        for (auto it = std::sregex_iterator(family.begin(), family.end(), key); it != std::sregex_iterator(); ++it)
            words.push_back((*it)[1]);
        return words;
    }
    // The words the trace says the teacher spoke, in order (the MP3s it opened).
    std::vector<std::string> SpokenWords() const
    {
        std::vector<std::string> words;
        const std::string trace = Trace();
        const std::regex spoken(R"(Vocabulary\\_SpeechTeach\\([A-Za-z_]+)_UK\.mp3)");
        for (auto it = std::sregex_iterator(trace.begin(), trace.end(), spoken); it != std::sregex_iterator(); ++it)
            words.push_back((*it)[1]);
        return words;
    }

    // The titles, a new child, the home screen, the bedroom, the index and its first family.
    void ToTheFirstFamilysPage()
    {
        Start(1);
        ToIdentification();
        Identify(1, "Zoe");
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 30)) << "no home screen";
        const std::string home = HardDisk(1) + "/Home/Home.ini";
        const int doorX = ButtonKey(home, "play place bedroom", "X"), doorY = ButtonKey(home, "play place bedroom", "Y");
        ASSERT_GE(doorX, 0);
        const std::string bedroom = HardDisk(1) + "/Home/bedroom/bedroom.ini";
        const std::vector<unsigned char> room = PictureRow(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 20);
        ASSERT_TRUE(RetryUntil([&] { Click(doorX + 60, doorY + 60); }, [&] { return ShowsRowNow(room, 20); }))
            << "no bedroom";
        const std::string index = "play dictionnaryindex dictionnaryindex";
        const int indexX = ButtonKey(bedroom, index, "X"), indexY = ButtonKey(bedroom, index, "Y");
        ASSERT_GE(indexX, 0);
        const std::vector<unsigned char> book =
            PictureRow(m_course + "/D/Dictionnary/_Image/dictionnaryindex.png", 90);
        ASSERT_TRUE(RetryUntil([&] { Click(indexX + 30, indexY + 30); }, [&] { return ShowsRowNow(book, 90); }))
            << "no dictionary index";
        // The first family's place (209, 42) on the index; on its page the book's paper shows there.
        int paper[3];
        {
            const std::vector<unsigned char> row = PictureRow(Page(), 90);
            ASSERT_GE(row.size(), size_t(451 * 3));
            for (int i = 0; i < 3; ++i)
                paper[i] = row[450 * 3 + i];
        }
        ASSERT_TRUE(RetryUntil([&] { Click(209 + 44, 42 + 48); },
                               [&] { return Grab() && Near(At(450, 90), paper[0], paper[1], paper[2], 12); }))
            << "no dictionary page";
    }

    // Points at the slots one after the other until the teacher names a word of the page;
    // its slot, or -1.
    int FindAWord(std::string& word)
    {
        for (int slot = 0; slot < 15; ++slot) {
            const size_t before = SpokenWords().size();
            const ScreenPoint c = SlotCentre(slot);
            Move(c.x, c.y);
            // Pointing at a word's picture makes the teacher say it.
            if (Eventually([&] { return SpokenWords().size() > before; }, 3)) {
                word = SpokenWords().back();
                return slot;
            }
        }
        return -1;
    }
};

TEST_F(DictionaryStudioRun, AWordIsRecordedWithTheGaugeReplayedAndGoneAfterGoingBack)
{
    if (!HaveTool("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is missing";
    // The family's words speak from their MP3s only, which the trace names when they open.
    for (const std::string& w : FamilyWords())
        std::remove((m_course + "/D/Vocabulary/_SpeechTeach/" + w + "_UK.wav").c_str());
    SetMicrophone(m_dir + "/feed.raw");
    // Silence until the word is known.
    WriteAll(m_dir + "/feed.raw", "");
    ToTheFirstFamilysPage();
    if (HasFatalFailure())
        return;
    std::string word;
    const int slot = FindAWord(word);
    ASSERT_GE(slot, 0) << "no word on the page answered the pointer";
    // The child says the word as the teacher does: the microphone at the turn's 11025 Hz.
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -i '" + m_course + "/D/Vocabulary/_SpeechTeach/" +
                           word + "_UK.mp3' -f s16le -ac 1 -ar 11025 '" + m_dir + "/feed.raw'")
                              .c_str()),
              0);

    // The word's click opens its studio, which draws and says the model.
    const ScreenPoint c = SlotCentre(slot);
    const std::vector<unsigned char> studio = PictureRow(Studio(), 20);
    ASSERT_TRUE(RetryUntil([&] { Click(c.x, c.y); }, [&] { return ShowsRowNow(studio, 20); })) << "no studio";
    EXPECT_TRUE(Eventually([&] { return Grab() && Ink(kModelArea) > 200; }, Alive())) << "no model drawn";
    EXPECT_EQ(Ink(kChildArea), 0) << "a child's voice before any recording";
    const int gaugeAtRest = GaugeChange(Studio());

    // Record (417, 68), 80 x 80: after the model, the turn hears the word and keeps it.
    ASSERT_TRUE(ClickUntilTraced(417 + 40, 68 + 40, "Classique_Reco")) << "the turn did not start";
    EXPECT_TRUE(Eventually([&] { return Trace().find("Classique_Reco " + word) != std::string::npos; }, Alive()))
        << "the word was not recognised";
    EXPECT_TRUE(Eventually([&] { return FileSize(Recording()) > 44 + 11025 / 4; }, Alive())) << Recording();
    // The replay draws the child's voice as it plays it; the gauge grows over the column.
    EXPECT_TRUE(Eventually([&] { return Grab() && Ink(kChildArea) > 200; }, Alive())) << "no child's voice drawn";
    EXPECT_TRUE(Eventually([&] { return Grab() && GaugeChange(Studio()) > gaugeAtRest + 20; }, Alive()))
        << "the gauge did not grow";

    // The dictionary button, the frame around the family's picture (601, 43): back to the page.
    int paper[3];
    {
        const std::vector<unsigned char> row = PictureRow(Page(), 90);
        for (int i = 0; i < 3; ++i)
            paper[i] = row[450 * 3 + i];
    }
    ASSERT_TRUE(RetryUntil([&] { Click(601 + 6, 43 + 100); },
                           [&] { return Grab() && Near(At(450, 90), paper[0], paper[1], paper[2], 12); }))
        << "the dictionary button did not lead back";
    EXPECT_TRUE(Eventually([&] { return FileSize(Recording()) < 0; }, Alive())) << "the recording stayed";
    ASSERT_TRUE(Alive()());
}

}  // namespace
