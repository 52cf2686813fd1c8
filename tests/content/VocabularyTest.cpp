#include "content/Vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "media/SoundChannels.h"
#include "platform/win/Crt.h"
#include "tests/content/ProgressTestSupport.h"

namespace {

const char kVocabulary[] =
    "[Main]\r\n"
    "CDLevel=1\r\n"
    "[ALPHABET]\r\n"
    "LETTRE1=a\r\nLETTRE2=B\r\nLETTRE3=c\r\nLETTRE5=e\r\n"
    "[Place1]\r\n"
    "NamePNG=Garden\r\nNameUK=The garden\r\nNameUS=The yard\r\n"
    "[Place2]\r\n"
    "NamePNG=kitchen\r\nNameUK=Kitchen\r\n"
    "[Family1]\r\n"
    "NamePNG=fruit\r\nDifficulty=1\r\nPlace=Garden\r\n"
    "NameUK=Fruit\r\nNameUS=Fruits\r\nNameLoc=Fruits FR\r\n"
    "Word1PNG=apple\r\nWord1UK=an apple UK\r\nWord1US=an apple US\r\nWord1Loc=pomme\r\nWord1Article=an\r\n"
    "Word2PNG=pear\r\nWord2UK=a pear\r\nWord2Article=a\r\n"
    "[Family2]\r\n"
    "NamePNG=tools\r\nPlace=garden\r\nNameUK=Tools\r\n"
    "Word1PNG=rake\r\nWord1UK=a rake\r\n"
    "[Family3]\r\n"
    "NamePNG=empty\r\nPlace=KITCHEN\r\n"
    "Word2PNG=never\r\n"
    "[Family4]\r\n"
    "NamePNG=fruit\r\nPlace=kitchen\r\nNameUK=More fruit\r\n"
    "Word1PNG=plum\r\nWord1UK=a plum\r\n"
    "[Family5]\r\n"
    "NamePNG=nowhere\r\n"
    "Word1PNG=ghost\r\n"
    "[Family6]\r\n"
    "NamePNG=later\r\nPlace=bedroom\r\n"
    "Word1PNG=bed\r\n"
    "[Family8]\r\n"
    "NamePNG=unread\r\nPlace=bedroom\r\n"
    "Word1PNG=lost\r\n";

std::vector<std::string> Strings(const CArray<CString, CString>& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(list[i].GetString());
    return out;
}

using Names = std::vector<std::string>;

class VocabularyTest : public ::testing::Test {
protected:
    void SetUp() override { m_tree.Folder().Write("Vocabulary/vocabulary.ini", kVocabulary); }

    ContentTree m_tree{1};
    CVocabulary m_vocabulary;
};

}  // namespace

TEST_F(VocabularyTest, LoadsLettersFamiliesWordsAndPlacesInOrder)
{
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 0));
    EXPECT_EQ(m_vocabulary.GetAccent(), 0);
    // The letters end at the first missing key.
    EXPECT_EQ(m_vocabulary.GetLetterCount(), 3);
    EXPECT_EQ(m_vocabulary.GetLetter(1), "a");
    EXPECT_EQ(m_vocabulary.GetLetter(2), "B");
    EXPECT_EQ(m_vocabulary.GetLetter(3), "c");
    EXPECT_EQ(m_vocabulary.GetLetter(0), "");
    EXPECT_EQ(m_vocabulary.GetLetter(4), "");

    CArray<CString, CString> list;
    ASSERT_TRUE(m_vocabulary.GetFamilies(list));
    // Family 7 is missing: family 8 is never read.
    EXPECT_EQ(Strings(list), (Names{"fruit", "tools", "empty", "fruit", "nowhere", "later"}));
    ASSERT_TRUE(m_vocabulary.GetWords(list));
    EXPECT_EQ(Strings(list), (Names{"apple", "pear", "rake", "plum", "ghost", "bed"}));
    ASSERT_TRUE(m_vocabulary.GetArticles(list));
    EXPECT_EQ(Strings(list), (Names{"an", "a", "", "", "", ""}));

    // Place pictures are kept in lower case.
    EXPECT_EQ(m_vocabulary.GetPlaceEnglishName("garden"), "The garden");
    EXPECT_EQ(m_vocabulary.GetPlaceEnglishName("Garden"), "?");
    EXPECT_EQ(m_vocabulary.GetPlaceEnglishName("kitchen"), "Kitchen");
    EXPECT_EQ(m_vocabulary.GetPlaceEnglishName("bedroom"), "?");
}

TEST_F(VocabularyTest, NamesComeFromWordsFirstThenFamilies)
{
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 0));
    EXPECT_EQ(m_vocabulary.GetEnglishName("apple"), "an apple UK");
    EXPECT_EQ(m_vocabulary.GetLocalName("apple"), "pomme");
    EXPECT_EQ(m_vocabulary.GetArticle("apple"), "an");
    EXPECT_EQ(m_vocabulary.GetEnglishName("fruit"), "Fruit");
    EXPECT_EQ(m_vocabulary.GetLocalName("fruit"), "Fruits FR");
    EXPECT_EQ(m_vocabulary.GetEnglishName("Apple"), "");
    EXPECT_EQ(m_vocabulary.GetEnglishName("nothing"), "");
    EXPECT_EQ(m_vocabulary.GetArticle("fruit"), "");
    EXPECT_EQ(m_vocabulary.GetFamilyDifficulty("fruit"), 1);
    EXPECT_EQ(m_vocabulary.GetFamilyDifficulty("tools"), 2);
    EXPECT_EQ(m_vocabulary.GetFamilyDifficulty("apple"), 0);
}

TEST_F(VocabularyTest, AmericanAccentReadsOnlyTheAmericanKeys)
{
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 7));
    EXPECT_EQ(m_vocabulary.GetAccent(), 1);
    EXPECT_EQ(m_vocabulary.GetEnglishName("apple"), "an apple US");
    EXPECT_EQ(m_vocabulary.GetEnglishName("pear"), "");
    EXPECT_EQ(m_vocabulary.GetEnglishName("fruit"), "Fruits");
    EXPECT_EQ(m_vocabulary.GetEnglishName("tools"), "");
    EXPECT_EQ(m_vocabulary.GetPlaceEnglishName("garden"), "The yard");
    EXPECT_EQ(m_vocabulary.GetPlaceEnglishName("kitchen"), "");
}

TEST_F(VocabularyTest, PathsAreRootRelativeInTheVocabularyArea)
{
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 0));
    EXPECT_EQ(m_vocabulary.GetImagePath("apple"), "\\Vocabulary\\_Image\\apple");
    EXPECT_EQ(m_vocabulary.GetSpeechPath("apple"), "\\Vocabulary\\_SpeechTeach\\apple_UK");
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 1));
    EXPECT_EQ(m_vocabulary.GetSpeechPath("apple"), "\\Vocabulary\\_SpeechTeach\\apple_US");

    // Only the main content root counts for pictures.
    m_tree.Folder().Write("main/Vocabulary/_Image/apple.png", "png");
    m_tree.Folder().Write("Vocabulary/_Image/pear.png", "png");
    EXPECT_TRUE(m_vocabulary.ImageExists("apple"));
    EXPECT_FALSE(m_vocabulary.ImageExists("pear"));
    EXPECT_FALSE(m_vocabulary.ImageExists("plum"));
}

TEST_F(VocabularyTest, PlacesListTheirFamiliesInLoadOrder)
{
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 0));
    CArray<CString, CString> list;
    struct Case {
        int place;
        Names families;
    };
    const Case cases[] = {
        {4, {"fruit", "tools"}},   // Garden and garden are one place
        {5, {"empty", "fruit"}},
        {3, {"later"}},
        {1, {}},                   // a place without families
        {0, {}},                   // the family without a place is in no list
        {24, {}},
    };
    for (const Case& c : cases) {
        list.Add("stale");
        EXPECT_TRUE(m_vocabulary.GetPlaceFamilies(c.place, list, FALSE)) << c.place;
        EXPECT_EQ(Strings(list), c.families) << c.place;
        EXPECT_TRUE(m_vocabulary.GetPlaceFamilies(c.place, list, TRUE)) << c.place;
        EXPECT_EQ(Strings(list), c.families) << c.place;
    }
    EXPECT_TRUE(m_vocabulary.IsFamilyInPlace("fruit", 4));
    EXPECT_TRUE(m_vocabulary.IsFamilyInPlace("fruit", 5));
    EXPECT_FALSE(m_vocabulary.IsFamilyInPlace("tools", 5));
    EXPECT_FALSE(m_vocabulary.IsFamilyInPlace("nowhere", 0));
    EXPECT_FALSE(m_vocabulary.IsFamilyInPlace("apple", 4));
}

TEST_F(VocabularyTest, FamilyWordsComeFromTheLastFamilyOfThatPicture)
{
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 0));
    CArray<CString, CString> list;
    EXPECT_TRUE(m_vocabulary.GetFamilyWords("fruit", list));
    EXPECT_EQ(Strings(list), Names{"plum"});
    EXPECT_TRUE(m_vocabulary.GetFamilyWords("tools", list));
    EXPECT_EQ(Strings(list), Names{"rake"});
    EXPECT_TRUE(m_vocabulary.GetFamilyWords("later", list));
    EXPECT_EQ(Strings(list), Names{"bed"});
    // A family whose first word key is missing has no words.
    EXPECT_FALSE(m_vocabulary.GetFamilyWords("empty", list));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(m_vocabulary.GetFamilyWords("unknown", list));

    EXPECT_TRUE(m_vocabulary.IsWordInFamily("apple", "fruit"));
    EXPECT_TRUE(m_vocabulary.IsWordInFamily("plum", "fruit"));
    EXPECT_FALSE(m_vocabulary.IsWordInFamily("rake", "fruit"));
    EXPECT_FALSE(m_vocabulary.IsWordInFamily("fruit", "fruit"));
}

TEST_F(VocabularyTest, FileOfAnotherLevelOrNoFileLoadsNothing)
{
    m_tree.Folder().Write("Other/vocabulary.ini", "[Main]\r\nCDLevel=2\r\n[Family1]\r\nNamePNG=x\r\nWord1PNG=y\r\n");
    m_tree.Folder().Write("NoLevel/vocabulary.ini", "[Family1]\r\nNamePNG=x\r\nWord1PNG=y\r\n");
    for (const char* folder : {"\\Other", "\\NoLevel", "\\Missing"}) {
        CVocabulary vocabulary;
        EXPECT_FALSE(vocabulary.Load(folder, 0)) << folder;
        EXPECT_EQ(vocabulary.GetAccent(), 0);
        CArray<CString, CString> list;
        EXPECT_FALSE(vocabulary.GetFamilies(list));
        EXPECT_FALSE(vocabulary.GetWords(list));
        EXPECT_FALSE(vocabulary.GetPlaceFamilies(4, list, FALSE));
        EXPECT_FALSE(vocabulary.GetFamilyWords("x", list));
        EXPECT_EQ(vocabulary.GetFamilyDifficulty("x"), 0);
        EXPECT_EQ(vocabulary.GetLetterCount(), 0);
    }
    // A failed load leaves a loaded vocabulary as it was.
    ASSERT_TRUE(m_vocabulary.Load("\\Vocabulary", 0));
    EXPECT_FALSE(m_vocabulary.Load("\\Other", 0));
    CArray<CString, CString> list;
    EXPECT_TRUE(m_vocabulary.GetPlaceFamilies(4, list, FALSE));
    EXPECT_EQ(Strings(list), (Names{"fruit", "tools"}));
}

TEST(Vocabulary, LevelThreeAppendsTheSecondFileToItsOwnFamilies)
{
    ContentTree tree(3);
    // The first file defines two families, not 48: the words of the second file must
    // still belong to the families they are listed in.
    tree.Folder().Write("Vocabulary/vocabulary_1.ini",
                        "[Main]\r\nCDLevel=3\r\n"
                        "[Place1]\r\nNamePNG=ice\r\n"
                        "[Family1]\r\nNamePNG=cold\r\nPlace=ice\r\nWord1PNG=snow\r\n"
                        "[Family2]\r\nNamePNG=warm\r\nPlace=desert\r\nWord1PNG=sun\r\n");
    tree.Folder().Write("Vocabulary/vocabulary_2.ini",
                        "[Family49]\r\nNamePNG=trees\r\nPlace=forest\r\nWord1PNG=oak\r\nWord2PNG=pine\r\n"
                        "[Family50]\r\nNamePNG=cats\r\nPlace=jungle\r\nDifficulty=3\r\nWord1PNG=tiger\r\n");
    CVocabulary vocabulary;
    ASSERT_TRUE(vocabulary.Load("\\Vocabulary", 0));
    const CString folder = CMedium::MakeHardDiskPath("\\Vocabulary");
    EXPECT_TRUE(vocabulary.LoadSecondary(folder));
    CArray<CString, CString> list;
    ASSERT_TRUE(vocabulary.GetFamilies(list));
    EXPECT_EQ(Strings(list), (Names{"cold", "warm", "trees", "cats"}));
    EXPECT_TRUE(vocabulary.GetFamilyWords("trees", list));
    EXPECT_EQ(Strings(list), (Names{"oak", "pine"}));
    EXPECT_TRUE(vocabulary.GetFamilyWords("cats", list));
    EXPECT_EQ(Strings(list), Names{"tiger"});
    EXPECT_TRUE(vocabulary.IsWordInFamily("tiger", "cats"));
    EXPECT_TRUE(vocabulary.GetPlaceFamilies(19, list, FALSE));
    EXPECT_EQ(Strings(list), Names{"trees"});
    EXPECT_EQ(vocabulary.GetFamilyDifficulty("cats"), 3);

    // A missing second file adds nothing.
    EXPECT_TRUE(vocabulary.LoadSecondary(CMedium::MakeHardDiskPath("\\Nothing")));
    ASSERT_TRUE(vocabulary.GetFamilies(list));
    EXPECT_EQ(list.GetSize(), 4);
}

TEST(Vocabulary, MoreThanNinePlacesLeaveTheFurtherOnesUnlisted)
{
    ContentTree tree(1);
    std::string text = "[Main]\r\nCDLevel=1\r\n";
    const char* places[] = {"livingroom", "bathroom", "bedroom", "garden", "kitchen",
                            "library",    "garage",   "circus",  "flat",   "hair"};
    for (int i = 0; i < 10; ++i)
        text += "[Family" + std::to_string(i + 1) + "]\r\nNamePNG=f" + std::to_string(i + 1) + "\r\nPlace=" +
                places[i] + "\r\n";
    tree.Folder().Write("Vocabulary/vocabulary.ini", text);
    CVocabulary vocabulary;
    ASSERT_TRUE(vocabulary.Load("\\Vocabulary", 0));
    CArray<CString, CString> list;
    EXPECT_TRUE(vocabulary.GetPlaceFamilies(9, list, FALSE));
    EXPECT_EQ(Strings(list), Names{"f9"});
    EXPECT_TRUE(vocabulary.GetPlaceFamilies(10, list, FALSE));
    EXPECT_TRUE(list.IsEmpty());
}

struct PickCase {
    int wLow, wMid, wHigh;
    Names picked;
};
// Seed 1 gives 41, 18467, 6334, 26500 from the Windows generator. Every word scores 0,
// so every entry weighs wLow: r = value mod total + 1, the first entry whose running
// total reaches r is drawn and leaves the draw.
const PickCase kPicks[] = {
    {1, 4, 2, {"b", "d", "a", "c"}},
    {4, 2, 1, {"c", "d", "b", "a"}},
    {2, 1, 1, {"a", "d", "c", "b"}},
};

TEST(Vocabulary, PickWordsDrawsWeightedWithTheProgramsRandom)
{
    CVocabulary vocabulary;
    CArray<CString, CString> list;
    for (const char* word : {"a", "b", "c", "d"})
        list.Add(word);
    for (const PickCase& c : kPicks) {
        srand(1);
        CArray<CString, CString> out;
        ASSERT_TRUE(vocabulary.PickWords(list, 4, 1, out, c.wLow, c.wMid, c.wHigh));
        EXPECT_EQ(Strings(out), c.picked) << c.wLow;
    }

    srand(1);
    CArray<CString, CString> out;
    ASSERT_TRUE(vocabulary.PickWords(list, 2, 1, out, 1, 4, 2));
    EXPECT_EQ(Strings(out), (Names{"b", "d"}));
    EXPECT_TRUE(vocabulary.PickWords(list, 0, 1, out, 1, 4, 2));
    EXPECT_TRUE(out.IsEmpty());

    out.Add("stale");
    EXPECT_FALSE(vocabulary.PickWords(list, 5, 1, out, 1, 4, 2));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(vocabulary.PickWords(list, -1, 1, out, 1, 4, 2));
    // Weights that leave nothing to draw give no draw at all.
    EXPECT_FALSE(vocabulary.PickWords(list, 2, 1, out, 0, 4, 2));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(Vocabulary, PickingTheWholeListGivesEveryEntryOnce)
{
    CVocabulary vocabulary;
    CArray<CString, CString> list;
    for (int i = 0; i < 12; ++i)
        list.Add(CString(std::to_string(i).c_str()));
    for (unsigned seed : {2u, 77u, 12345u}) {
        srand(seed);
        CArray<CString, CString> out;
        ASSERT_TRUE(vocabulary.PickWords(list, 12, 2, out, 1, 4, 2));
        const Names picked = Strings(out);
        EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()).size(), 12u) << seed;
    }
}

namespace {

std::vector<std::pair<CImageButton*, int>> g_buttonStates;

void RecordButtonState(CImageButton* button, int state)
{
    g_buttonStates.emplace_back(button, state);
}

}  // namespace

TEST(Vocabulary, SayWordShowsTheButtonPressedWhileItSpeaks)
{
    ContentTree tree(1);
    CVocabulary vocabulary;
    SetButtonStateHandler(&RecordButtonState);
    CImageButton* button = reinterpret_cast<CImageButton*>(&g_buttonStates);
    g_buttonStates.clear();
    // No recording exists: nothing plays, and the button comes back up.
    vocabulary.SayWord("a", button);
    SetButtonStateHandler(nullptr);
    EXPECT_EQ(g_buttonStates, (std::vector<std::pair<CImageButton*, int>>{{button, 2}, {button, 0}}));
}
