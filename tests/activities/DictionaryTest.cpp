// The dictionary index, the picture dictionary and its studio: the family places and the
// bubble's place, the slot walk of a page, the hand-over of the family and the word, page
// turns at the ends of the family list, the studio's recording, its gauges and its one file.
#include <sys/stat.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "../app/ScreenTestSupport.h"
#include "activities/Dictionnary.h"
#include "activities/DictionnaryIndex.h"
#include "activities/DictionnaryStudio.h"
#include "../app/FakeRecognition.h"
#include "app/services/Helpers.h"
#include "content/History.h"
#include "content/Vocabulary.h"
#include "media/CtrlStoringFile.h"

using namespace screentest;

namespace {

// ---------------------------------------------------------------------------------------
// Layout

TEST(DictionaryIndexLayout, TheBubbleCoversTheNextPictureCrossesRowsAndStaysOnTheRightPage)
{
    struct Case {
        int world;
        int place;
        int bubble;
    };
    const Case cases[] = {
        {2, 0, 1}, {2, 2, 21}, {2, 23, 21}, {2, 44, 42}, {2, 20, 41}, {2, 21, 22},
        {3, 23, 48}, {3, 51, 49}, {3, 0, 1}, {3, 1, 24}, {3, 26, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDictionnaryIndex::GetBubblePlace(c.world, c.place), c.bubble)
            << "world " << c.world << " place " << c.place;
    for (int place : {2, 14, 30})
        EXPECT_EQ(CDictionnaryIndex::GetFacingSlot(1, place), -1);
}

TEST(DictionaryIndexLayout, PlacesFollowTheRowsOfEachWorld)
{
    struct Case {
        int world;
        int place;
        CPoint at;
    };
    const Case cases[] = {
        {1, 0, {209, 42}},  {1, 3, {111, 206}},  {1, 14, {405, 534}}, {1, 15, {527, 42}},  {1, 30, {821, 534}},
        {2, 0, {192, 31}},  {2, 3, {292, 145}},  {2, 5, {82, 258}},   {2, 20, {392, 598}}, {2, 44, {848, 598}},
        {3, 3, {391, 121}}, {3, 23, {394, 620}}, {3, 24, {535, 20}},  {3, 51, {857, 620}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDictionnaryIndex::GetPlace(c.world, c.place), c.at) << "world " << c.world << " place " << c.place;
    EXPECT_EQ(CDictionnaryIndex::GetPlaceCount(1), 31);
    EXPECT_EQ(CDictionnaryIndex::GetPlaceCount(2), 45);
    EXPECT_EQ(CDictionnaryIndex::GetPlaceCount(3), 52);
}

TEST(DictionaryLayout, SlotsOfHomeFollowTheirRuleAndTheTablesOfCityAndWorld)
{
    EXPECT_EQ(CDictionnary::GetPicturePlace(1, 0), CPoint(319, 45));
    EXPECT_EQ(CDictionnary::GetButtonPlace(1, 0), CPoint(286, 16));
    EXPECT_EQ(CDictionnary::GetPlaceholderPlace(1, 0), CPoint(290, 25));
    EXPECT_EQ(CDictionnary::GetLabelRect(1, 0), CRect(301, 152, 439, 180));
    EXPECT_EQ(CDictionnary::GetPicturePlace(1, 14), CPoint(768, 552));
    EXPECT_EQ(CDictionnary::GetPlaceholderPlace(2, 10), CPoint(822, 283));
    EXPECT_EQ(CDictionnary::GetLabelRect(2, 16), CRect(828, 630, 950, 665));
    EXPECT_EQ(CDictionnary::GetPlaceholderPlace(3, 22), CPoint(812, 548));
    EXPECT_EQ(CDictionnary::GetButtonPlace(3, 9), CPoint(332, 538));
}

TEST(DictionaryLayout, TextSizesFollowLevelAndDisplayWidth)
{
    struct Case {
        int level;
        int width;
        int title;
        int label;
    };
    const Case cases[] = {{1, 1024, 16, 18}, {2, 1024, 18, 18}, {3, 800, 16, 16}, {1, 800, 14, 16},
                          {1, 640, 12, 14},  {2, 640, 14, 14}};
    for (const Case& c : cases) {
        EXPECT_EQ(CDictionnary::GetTitleFontSize(c.level, c.width), c.title) << c.level << " " << c.width;
        EXPECT_EQ(CDictionnary::GetLabelFontSize(c.level, c.width), c.label) << c.level << " " << c.width;
    }
}

// ---------------------------------------------------------------------------------------
// Slot walk

std::vector<int> Walk(int world, int words, const std::function<int(int, int)>& random)
{
    int slots[CDictionnary::MAX_SLOTS];
    CDictionnary::AssignSlots(world, words, slots, random);
    return std::vector<int>(slots, slots + words);
}

TEST(DictionarySlots, PinnedSlotsFillFirstWhateverTheDraws)
{
    struct Case {
        int world;
        int words;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {2, 3, {2, 8, 13}},
        {2, 4, {2, 8, 13, 14}},
        {3, 4, {11, 14, 17, 20}},
        {3, 2, {11, 14}},
    };
    const std::function<int(int, int)> draws[] = {
        [](int low, int) { return low; },
        [](int, int high) { return high; },
        [](int low, int high) { return (low + high) / 2; },
    };
    for (const Case& c : cases)
        for (const auto& draw : draws)
            EXPECT_EQ(Walk(c.world, c.words, draw), c.slots) << "world " << c.world << ", " << c.words << " words";
}

TEST(DictionarySlots, AFullPageGoesInOrderAndMoreWordsThanSlotsKeepTheFirst)
{
    const auto never = [](int, int) -> int {
        ADD_FAILURE() << "no draw on a full page";
        return 1;
    };
    for (int world : {1, 2, 3}) {
        const int slots = CDictionnary::GetSlotCount(world);
        std::vector<int> inOrder;
        for (int i = 0; i < slots; ++i)
            inOrder.push_back(i);
        EXPECT_EQ(Walk(world, slots, never), inOrder) << world;
        std::vector<int> capped = inOrder;
        capped.insert(capped.end(), {-1, -1, -1});
        EXPECT_EQ(Walk(world, slots + 3, never), capped) << world;
    }
    EXPECT_EQ(CDictionnary::GetSlotCount(1), 15);
    EXPECT_EQ(CDictionnary::GetSlotCount(2), 17);
    EXPECT_EQ(CDictionnary::GetSlotCount(3), 23);
}

TEST(DictionarySlots, SeededWalksPlaceEveryWordOnceAndDiffer)
{
    for (int world : {1, 2, 3}) {
        for (int words : {1, 5, 9}) {
            std::set<std::vector<int>> seen;
            for (unsigned seed = 1; seed <= 8; ++seed) {
                std::mt19937 engine(seed);
                const std::vector<int> slots = Walk(world, words, [&](int low, int high) {
                    return std::uniform_int_distribution<int>(low, high)(engine);
                });
                // Increasing, on the page, every pinned slot used once there are words for it.
                for (size_t i = 0; i < slots.size(); ++i) {
                    EXPECT_GE(slots[i], 0);
                    EXPECT_LT(slots[i], CDictionnary::GetSlotCount(world));
                    if (i > 0) {
                        EXPECT_GT(slots[i], slots[i - 1]);
                    }
                }
                int pinned = 0;
                for (int s : slots)
                    pinned += CDictionnary::IsPinnedSlot(world, s) ? 1 : 0;
                if (world != 1) {
                    EXPECT_EQ(pinned, std::min(words, 4)) << world << " " << words;
                }
                seen.insert(slots);
            }
            if (world == 1 || words > 4) {
                EXPECT_GT(seen.size(), 1u) << "world " << world << ", " << words << " words";
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// The screens

class DictionaryTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WriteCommonSounds();
        RegisterScreenClass("dictionnaryindex", &MakeScreenOf<CDictionnaryIndex>);
        RegisterScreenClass("dictionnary", &MakeScreenOf<CDictionnary>);
        RegisterScreenClass("dictionnarystudio", &MakeScreenOf<CDictionnaryStudio>);
        CDictionnaryIndex::SetSelectedFamily("");
        CDictionnaryIndex::SetSelectedFamilyIndex(0);
    }

    void TearDown() override
    {
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
        g_vocabulary.Load((m_dir + "/none").c_str(), 0);
        ScreenTest::TearDown();
    }

    // Three families of the world: "kitchen" (cup, pan, jug; the jug only as a JPEG),
    // "garden" (one word) and "street" (no word).
    void WriteContent(int world)
    {
        SetCurrentWorld(world);
        const std::string png[] = {"kitchen", "garden", "street", "cup", "pan", "rose"};
        for (const std::string& name : png)
            picturetest::WritePng32(File("main", "Vocabulary/_Image/" + name + ".png"), 80, 80,
                                    [](int, int) { return Rgba{0, 128, 0, 255}; });
        WritePicture(File("main", "Vocabulary/_Image/jug.jpg"), 80, 80, RGB(0, 0, 200));
        for (const char* name : {"kitchen", "cup", "garden"})
            WriteWave(File("main", "Vocabulary/_SpeechTeach/" + std::string(name) + "_UK.wav"));
        // World reads its own vocabulary file.
        WriteText(File("main", world == 3 ? "Vocabulary/vocabulary_1.ini" : "Vocabulary/vocabulary.ini"),
                  "[Main]\nCDLevel=" + std::to_string(world) +
                      "\n[Family1]\nNamePNG=kitchen\nNameUK=In the kitchen\nWord1PNG=cup\nWord1UK=cup\n"
                      "Word2PNG=pan\nWord2UK=pan\nWord3PNG=jug\nWord3UK=jug\n"
                      "[Family2]\nNamePNG=garden\nNameUK=Garden\nWord1PNG=rose\nWord1UK=rose\n"
                      "[Family3]\nNamePNG=street\nNameUK=Street\n");
        ASSERT_TRUE(g_vocabulary.Load((m_dir + "/main/Vocabulary").c_str(), 0));
        for (const char* screen : {"dictionnaryindex", "dictionnary", "dictionnarystudio"})
            WriteText(File("main", std::string("Dictionnary/") + screen + ".ini"), "[BACKGROUND]\nFILE=book\n");
        WritePicture(File("main", "Dictionnary/_Image/book.bmp"), 1024, 768, RGB(240, 230, 200));
        picturetest::WritePng32(File("main", "Dictionnary/_Image/Bubble.png"), 200, 100,
                                [](int, int) { return Rgba{255, 255, 255, 255}; });
        picturetest::WritePng32(File("main", "Dictionnary/_Image/FalseText.png"), 60, 20,
                                [](int, int) { return Rgba{90, 90, 90, 255}; });
        for (const char* button : {"BtnWaveSmall", "PagePrevious", "PageNext", "Onglet"})
            picturetest::WritePng32(File("main", std::string("Dictionnary/_Image/") + button + ".png"), 120, 30,
                                    [](int, int) { return Rgba{200, 0, 0, 255}; });
    }

    template <class T>
    T* Open(const char* command)
    {
        CScreen::GoTo(command);
        Pump();
        T* screen = dynamic_cast<T*>(g_pCurrentScreen);
        EXPECT_NE(screen, nullptr) << command;
        return screen;
    }

    static void Notify(CImageButton* button, WORD event)
    {
        ASSERT_NE(button, nullptr);
        g_pCurrentScreen->SendMessage(WM_COMMAND, MAKEWPARAM(CImageButton::GetCommandID(), event),
                                      MAKELPARAM(button->GetId(), 0));
        Pump();
    }
};

TEST_F(DictionaryTest, TheIndexSelectsTheFirstFamilyAndAClickOpensTheDictionaryOnTheOneClicked)
{
    WriteContent(2);
    CDictionnaryIndex::SetSelectedFamily("street");
    CDictionnaryIndex::SetSelectedFamilyIndex(2);
    CDictionnaryIndex* index = Open<CDictionnaryIndex>("dictionnaryindex dictionnaryindex");
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(index->GetFamilyCount(), 3);
    EXPECT_EQ(std::string(CDictionnaryIndex::GetSelectedFamily()), "kitchen");
    EXPECT_EQ(CDictionnaryIndex::GetSelectedFamilyIndex(), 2);
    // Invisible buttons of 95 x 95 over the places.
    EXPECT_EQ(index->GetFamilyButton(1)->GetRect(FALSE), CRect(292, 31, 387, 126));
    EXPECT_EQ(index->GetFamilyButton(3), nullptr);

    Notify(index->GetFamilyButton(1), BUTTON_NOTIFY_CLICK);
    EXPECT_EQ(CDictionnaryIndex::GetSelectedFamilyIndex(), 1);
    EXPECT_EQ(std::string(CDictionnaryIndex::GetSelectedFamily()), "garden");
    CDictionnary* page = dynamic_cast<CDictionnary*>(g_pCurrentScreen);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCurrentFamilyIndex(), 1);
    EXPECT_EQ(std::string(CDictionnary::GetCurrentFamily()), "garden");
}

TEST_F(DictionaryTest, TheBubblesTextLiesInsideTheBubbleAtAnyDisplaySize)
{
    StopDesktop();
    StartDesktop(800, 600);
    WriteContent(2);
    CDictionnaryIndex* index = Open<CDictionnaryIndex>("dictionnaryindex dictionnaryindex");
    ASSERT_NE(index, nullptr);
    Notify(index->GetFamilyButton(0), BUTTON_NOTIFY_ENTER);
    // Place 1 (292, 31) and the bubble's 200 x 100 design units, 10 in from every side.
    EXPECT_EQ(index->GetBubbleTextRect(), CRect(302, 41, 482, 121));
    EXPECT_EQ(index->GetBubble()->GetPosition(false), CPoint(292, 31));
    Notify(index->GetFamilyButton(0), BUTTON_NOTIFY_LEAVE);
}

TEST_F(DictionaryTest, InHomePointingAtAFamilyDrawsNoBubble)
{
    WriteContent(1);
    CDictionnaryIndex* index = Open<CDictionnaryIndex>("dictionnaryindex dictionnaryindex");
    ASSERT_NE(index, nullptr);
    // Home's buttons are 89 x 96.
    EXPECT_EQ(index->GetFamilyButton(0)->GetRect(FALSE), CRect(209, 42, 298, 138));
    Notify(index->GetFamilyButton(0), BUTTON_NOTIFY_ENTER);
    Notify(index->GetFamilyButton(0), BUTTON_NOTIFY_LEAVE);
    EXPECT_EQ(index->GetBubble(), nullptr);
    EXPECT_TRUE(index->GetBubbleTextRect().IsRectEmpty());
    EXPECT_EQ(g_pCurrentScreen, index);
}

TEST_F(DictionaryTest, APageShowsOnlyPicturedWordsOnThePinnedSlots)
{
    WriteContent(2);
    CDictionnaryIndex::SetSelectedFamily("kitchen");
    CDictionnaryIndex::SetSelectedFamilyIndex(0);
    CDictionnary* page = Open<CDictionnary>("dictionnary dictionnary");
    ASSERT_NE(page, nullptr);
    // The jug has only a JPEG picture: left off.
    ASSERT_EQ(page->GetPageWordCount(), 2);
    EXPECT_EQ(std::string(page->GetPageWord(0)), "cup");
    EXPECT_EQ(page->GetSlotOfWord(0), 2);
    EXPECT_EQ(page->GetSlotOfWord(1), 8);
    EXPECT_NE(page->GetWordButton(2), nullptr);
    EXPECT_EQ(page->GetWordButton(0), nullptr);
    EXPECT_EQ(page->GetWordButton(2)->GetRect(FALSE), CRect(540, 84, 662, 206));
    EXPECT_EQ(std::string(CDictionnary::GetCurrentFamily()), "kitchen");
}

TEST_F(DictionaryTest, PageButtonsTurnWithinTheFamilyListAndHandTheFamilyToTheIndex)
{
    WriteContent(3);
    CDictionnaryIndex::SetSelectedFamily("kitchen");
    CDictionnaryIndex::SetSelectedFamilyIndex(0);
    CDictionnary* page = Open<CDictionnary>("dictionnary dictionnary");
    ASSERT_NE(page, nullptr);
    struct Step {
        bool next;
        int family;
        int words;
    };
    // At the first family "previous" and at the last "next" change nothing.
    const Step steps[] = {{false, 0, 2}, {true, 1, 1}, {true, 2, 0}, {true, 2, 0}, {false, 1, 1}};
    for (const Step& s : steps) {
        Notify(s.next ? page->GetNextButton() : page->GetPreviousButton(), BUTTON_NOTIFY_CLICK);
        ASSERT_EQ(g_pCurrentScreen, page);
        EXPECT_EQ(page->GetCurrentFamilyIndex(), s.family);
        EXPECT_EQ(CDictionnaryIndex::GetSelectedFamilyIndex(), s.family);
        EXPECT_EQ(page->GetPageWordCount(), s.words);
    }
    EXPECT_EQ(std::string(CDictionnaryIndex::GetSelectedFamily()), "garden");
    // The one word of "garden" on World's first pinned slot; a click hands it to the studio.
    EXPECT_EQ(page->GetSlotOfWord(0), 11);
    Notify(page->GetStudioButton(11), BUTTON_NOTIFY_CLICK);
    EXPECT_EQ(std::string(CDictionnary::GetSelectedWord()), "rose");
}

TEST_F(DictionaryTest, TheTabGoesBackToTheIndex)
{
    WriteContent(1);
    CDictionnaryIndex::SetSelectedFamily("kitchen");
    CDictionnary* page = Open<CDictionnary>("dictionnary dictionnary");
    ASSERT_NE(page, nullptr);
    Notify(page->GetTabButton(), BUTTON_NOTIFY_CLICK);
    EXPECT_NE(dynamic_cast<CDictionnaryIndex*>(g_pCurrentScreen), nullptr);
}


// ---------------------------------------------------------------------------------------
// The studio

TEST(DictionaryStudioGauge, EachWorldsGaugeEndsOnTheVerdictOfItsNote)
{
    struct Case {
        int world;
        int note;
        int level;
        int verdict;  // -1 a reproach without growth, 1 "JaugePass" .. 5 "JaugeExcellent"
    };
    const Case cases[] = {
        {1, 1, 0, -1}, {1, 2, 1, 1},  {1, 5, 2, 1},  {1, 6, 3, 2},  {1, 9, 4, 2},  {1, 10, 5, 3},
        {1, 13, 6, 3}, {1, 14, 7, 4}, {1, 15, 7, 4}, {1, 16, 8, 5}, {1, 18, 9, 5}, {1, 20, 9, 5},
        {2, 4, 1, -1}, {2, 5, 2, 2},  {2, 9, 3, 2},  {2, 10, 4, 3}, {2, 12, 4, 3}, {2, 13, 5, 4},
        {2, 17, 6, 4}, {2, 18, 7, 5}, {2, 20, 7, 5},
        {3, 1, 0, -1}, {3, 2, 1, 1},  {3, 3, 1, 1},  {3, 4, 2, 2},  {3, 7, 3, 2},  {3, 8, 4, 3},
        {3, 11, 5, 3}, {3, 12, 6, 4}, {3, 15, 7, 4}, {3, 16, 8, 5}, {3, 20, 9, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDictionnaryStudio::GetGaugeLevel(c.world, c.note), c.level) << c.world << " " << c.note;
        EXPECT_EQ(CDictionnaryStudio::GetGaugeVerdict(c.world, c.note), c.verdict) << c.world << " " << c.note;
    }
}

TEST(DictionaryStudioLayout, TheWordsSizeFollowsLevelAndDisplayWidth)
{
    const int cases[][3] = {{1, 640, 16}, {1, 800, 18}, {1, 1024, 20}, {2, 640, 18}, {2, 800, 20},
                            {2, 1024, 24}, {3, 640, 16}, {3, 1280, 20}, {0, 1024, 0}, {4, 800, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDictionnaryStudio::GetWordFontSize(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// A recognizer whose turn records the child (into the file it was given) and gives the
// note the test set.
class CStudioRecognition : public CFakeRecognition {
public:
    BOOL SetRecordFile(CString name) override
    {
        // The name in Windows form, the file on this system's.
        recordFile = static_cast<LPCSTR>(name);
        for (char& c : recordFile)
            if (c == '\\')
                c = '/';
        return TRUE;
    }
    void ClearRecordFile() override { recordFile.clear(); }
    BOOL StartListening() override
    {
        CFakeRecognition::StartListening();
        if (!recordFile.empty() && record)
            record(recordFile + ".wav");
        Answer(0, note);
        return TRUE;
    }
    std::string recordFile;
    std::function<void(const std::string&)> record;
    short note = 0;
};

// 16-bit mono at 11025 Hz: 'samples' samples, a loud tone between 'from' and 'to'.
void WriteVoice(const std::string& path, int samples, int from, int to)
{
    std::vector<BYTE> v;
    auto put = [&v](const char* t) { v.insert(v.end(), t, t + 4); };
    put("RIFF");
    picturetest::Put32(v, 36 + unsigned(samples) * 2);
    put("WAVE");
    put("fmt ");
    picturetest::Put32(v, 16);
    picturetest::Put16(v, 1);
    picturetest::Put16(v, 1);
    picturetest::Put32(v, 11025);
    picturetest::Put32(v, 22050);
    picturetest::Put16(v, 2);
    picturetest::Put16(v, 16);
    put("data");
    picturetest::Put32(v, unsigned(samples) * 2);
    for (int i = 0; i < samples; ++i) {
        const short s = i >= from && i < to ? short((i / 6) % 2 ? 16000 : -16000) : 0;
        picturetest::Put16(v, WORD(s));
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
}

class DictionaryStudioTest : public DictionaryTest {
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        g_storedSpeechSize = 0;
        g_pRecognizer = &m_recognizer;
    }
    void TearDown() override
    {
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
        g_pRecognizer = nullptr;
        g_storedSpeechSize = 0;
        g_history.Reset();
        DictionaryTest::TearDown();
    }

    // The kitchen's page of the world, then its first word's studio.
    CDictionnaryStudio* OpenStudio(int world)
    {
        WriteContent(world);
        for (const char* name : {"BtnDictionary", "FramePerso", "FrameRobot", "SpiderModel", "SpiderChild",
                                 "BtnPlay", "BtnRecord"})
            picturetest::WritePng32(File("main", std::string("Dictionnary/_Image/") + name + ".png"), 60, 120,
                                    [](int, int) { return Rgba{0, 90, 200, 255}; });
        CDictionnaryIndex::SetSelectedFamily("kitchen");
        CDictionnaryIndex::SetSelectedFamilyIndex(0);
        CDictionnary* page = Open<CDictionnary>("dictionnary dictionnary");
        if (!page)
            return nullptr;
        const int slot = page->GetSlotOfWord(0);
        Notify(page->GetWordButton(slot), BUTTON_NOTIFY_CLICK);
        return dynamic_cast<CDictionnaryStudio*>(g_pCurrentScreen);
    }

    std::string Recording() { return File("hd", "_SpeechChild/DictionnaryStudio.wav"); }

    CStudioRecognition m_recognizer;
};

TEST_F(DictionaryStudioTest, ALeftoverRecordingGoesOnEntryAndTheChildsOneOnLeaving)
{
    // A read-only recording of 1,000 bytes left by an earlier visit, counted in the total.
    std::ofstream(Recording(), std::ios::binary) << std::string(1000, 'x');
    chmod(Recording().c_str(), 0444);
    g_storedSpeechSize = 5000;
    CDictionnaryStudio* studio = OpenStudio(1);
    ASSERT_NE(studio, nullptr);
    EXPECT_FALSE(IsFile(Recording().c_str()));
    EXPECT_EQ(g_storedSpeechSize, 4000u);
    EXPECT_EQ(std::string(studio->GetEnglishWord()), "cup");

    // A cycle records 11,025 samples; the dictionary button takes them away again.
    m_recognizer.note = 14;
    m_recognizer.record = [](const std::string& file) {
        WriteVoice(file, 11025, 4000, 7000);
        CCtrlStoringFile().AddStoredSize(44 + 11025 * 2);
    };
    {
        // The cycle waits out the model's length on the headless clock.
        RunningClock clock(10);
        Notify(studio->GetRecordButton(), BUTTON_NOTIFY_CLICK);
    }
    ASSERT_EQ(g_pCurrentScreen, studio);
    EXPECT_EQ(m_recognizer.definedWord, "cup");
    EXPECT_TRUE(IsFile(Recording().c_str()));
    EXPECT_EQ(g_storedSpeechSize, 4000u + 44 + 22050);
    Notify(studio->GetDictionaryButton(), BUTTON_NOTIFY_CLICK);
    EXPECT_NE(dynamic_cast<CDictionnary*>(g_pCurrentScreen), nullptr);
    EXPECT_FALSE(IsFile(Recording().c_str()));
    EXPECT_EQ(g_storedSpeechSize, 4000u);
    EXPECT_TRUE(m_recognizer.recordFile.empty());
}

TEST_F(DictionaryStudioTest, ARecordingCycleDrawsTheChildsSpeechAndGrowsTheGaugeToItsVerdict)
{
    struct Case {
        int world;
        short note;
        int verdict;
    };
    for (const Case& c : {Case{1, 14, 4}, Case{2, 18, 5}, Case{3, 9, 3}, Case{1, 1, -1}}) {
        CDictionnaryStudio* studio = OpenStudio(c.world);
        ASSERT_NE(studio, nullptr);
        // Showing the screen draws the model over its whole length, every second sample.
        const std::string model = static_cast<LPCSTR>(studio->GetModelPath());
        EXPECT_EQ(model.substr(model.find("Vocabulary")), "Vocabulary\\_SpeechTeach\\cup_UK");
        EXPECT_GT(studio->GetShownPoints(), 0);
        EXPECT_EQ(studio->GetShownFirst(), 0);
        EXPECT_TRUE(studio->IsFirstCycle());
        m_recognizer.note = c.note;
        m_recognizer.record = [](const std::string& file) { WriteVoice(file, 11025, 4000, 7000); };
        {
            RunningClock clock(10);
            Notify(studio->GetRecordButton(), BUTTON_NOTIFY_CLICK);
        }
        ASSERT_EQ(g_pCurrentScreen, studio);
        EXPECT_EQ(studio->GetLastVerdict(), c.verdict) << c.world << " " << c.note;
        EXPECT_FALSE(studio->IsFirstCycle());
        EXPECT_TRUE(CCursor::IsVisible());
        // The child's line: from 33 windows before the tone to 33 after it, within the file.
        EXPECT_GT(studio->GetShownFirst(), 0);
        EXPECT_LE(studio->GetShownFirst(), 4000 - 3300 + 100);
        EXPECT_GE(studio->GetShownFirst() + studio->GetShownPoints(), 7000 + 3300 - 100);
        EXPECT_LE(studio->GetShownFirst() + studio->GetShownPoints(), 11025);
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(DictionaryStudioTest, WithoutTheKitOrARecordingTheGaugeReproachesAndNothingPlays)
{
    g_pRecognizer = nullptr;
    CDictionnaryStudio* studio = OpenStudio(2);
    ASSERT_NE(studio, nullptr);
    // No recording yet: the child frame has nothing to play.
    Notify(studio->GetChildFrameButton(), BUTTON_NOTIFY_CLICK);
    EXPECT_FALSE(studio->IsChildPlaying());
    {
        RunningClock clock(10);
        Notify(studio->GetRecordButton(), BUTTON_NOTIFY_CLICK);
    }
    EXPECT_EQ(studio->GetLastVerdict(), -1);
    EXPECT_FALSE(IsFile(Recording().c_str()));
    EXPECT_TRUE(CCursor::IsVisible());
    // A model without a file draws and plays nothing either.
    std::remove(File("main", "Vocabulary/_SpeechTeach/cup_UK.wav").c_str());
    Notify(studio->GetRobotFrameButton(), BUTTON_NOTIFY_CLICK);
    EXPECT_EQ(studio->GetShownPoints(), 0);
    EXPECT_EQ(studio->GetDuration(), 0u);
    EXPECT_FALSE(studio->IsModelPlaying());
}

TEST_F(DictionaryStudioTest, TheAvatarWearsTheBodyOfItsByteAndTheFirstForAnyOther)
{
    // Bodies of distinct widths: Body<n> is 100 x n pixels wide.
    for (int n = 1; n <= 6; ++n)
        picturetest::WritePng32(File("hd", "Identification/_Image/Body" + std::to_string(n) + ".png"), 100 * n, 100,
                                [](int, int) { return Rgba{200, 100, 50, 255}; });
    for (const int body : {0, 5, 9}) {
        g_history.SetChild(CChildProfile("Zoe", BYTE(body), 0, 0));
        CDictionnaryStudio* studio = OpenStudio(1);
        ASSERT_NE(studio, nullptr);
        const int shown = body < 6 ? body + 1 : 1;
        // Home shrinks the avatar to 0.15.
        EXPECT_EQ(studio->GetBodyPicture().GetWidth(true), int(100 * shown * 0.15f)) << body;
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

}  // namespace
