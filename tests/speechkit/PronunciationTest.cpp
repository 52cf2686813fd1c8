// Pronunciations in the model's phones: numbers read out, letter names by accent, espeak-ng's
// phonemes mapped, transcriptions parsed, texts split into words.
#include <gtest/gtest.h>

#include <map>

#include "speechkit/Pronunciation.h"

using speechkit::Accent;
using speechkit::CPronouncer;

namespace {

std::string Join(const std::vector<std::string>& words)
{
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace

TEST(Pronunciation, NumbersAreReadOutWithTheirOptionalAnd)
{
    struct Case {
        const char* digits;
        const char* words;
        std::vector<size_t> optional;
    };
    const Case cases[] = {
        {"0", "zero", {}},
        {"7", "seven", {}},
        {"12", "twelve", {}},
        {"25", "twenty five", {}},
        {"40", "forty", {}},
        {"105", "one hundred and five", {2}},
        {"300", "three hundred", {}},
        {"1000", "one thousand", {}},
        {"1005", "one thousand and five", {2}},
        {"2019", "two thousand and nineteen", {2}},
        {"1,250", "one thousand two hundred and fifty", {4}},
        {"3000000", "three million", {}},
        {"007", "zero zero seven", {}},
        {"2.5", "two point five", {}},
    };
    for (const auto& c : cases) {
        std::vector<size_t> optional;
        EXPECT_EQ(Join(CPronouncer::NumberWords(c.digits, &optional)), c.words) << c.digits;
        EXPECT_EQ(optional, c.optional) << c.digits;
    }
    EXPECT_TRUE(CPronouncer::NumberWords("12a", nullptr).empty());
    EXPECT_TRUE(CPronouncer::NumberWords("1.2.3", nullptr).empty());
    EXPECT_TRUE(CPronouncer::NumberWords("", nullptr).empty());
}

TEST(Pronunciation, LetterNamesFollowTheAccent)
{
    EXPECT_EQ(CPronouncer::LetterName('z', Accent::British).front(), "Z EH D");
    EXPECT_EQ(CPronouncer::LetterName('Z', Accent::American).front(), "Z IY");
    EXPECT_EQ(CPronouncer::LetterName('r', Accent::British).front(), "AA");
    EXPECT_EQ(CPronouncer::LetterName('r', Accent::American).front(), "AA R");
    EXPECT_EQ(CPronouncer::LetterName('b', Accent::British), std::vector<std::string>{"B IY"});
    EXPECT_EQ(CPronouncer::LetterName('w', Accent::British).front(), "D AH B AH L Y UW");
    EXPECT_TRUE(CPronouncer::LetterName('5', Accent::British).empty());
}

TEST(Pronunciation, EspeakPhonemesMapOntoTheModelsPhones)
{
    // espeak-ng's IPA for "twenty five", "car" (British), "water" (American), "tomato".
    EXPECT_EQ(CPronouncer::IpaToPhones("t_w_ˈɛ_n_t_i f_ˈaɪ_v"),
              (std::vector<std::string>{"T W EH N T IY", "F AY V"}));
    EXPECT_EQ(CPronouncer::IpaToPhones("k_ˈɑː"), std::vector<std::string>{"K AA"});
    EXPECT_EQ(CPronouncer::IpaToPhones("w_ˈɔː_ɾ_ɚ"), std::vector<std::string>{"W AO T ER"});
    EXPECT_EQ(CPronouncer::IpaToPhones("t_ə_m_ˈeɪ_ɾ_oʊ"), std::vector<std::string>{"T AH M EY T OW"});
    // The British open "a" may be heard either way.
    EXPECT_EQ(CPronouncer::IpaToPhones("k_ˈa_t"), std::vector<std::string>{"K AE/AA T"});
    EXPECT_TRUE(CPronouncer::IpaToPhones("").empty());
}

TEST(Pronunciation, TranscriptionsInArpabetSampaOrIpa)
{
    struct Case {
        const char* text;
        const char* phones;
    };
    const Case cases[] = {
        {"([L=Eng,C=GB,T=\"Pm(L&H+)\"]R EH1 D)", "R EH D"},
        {"([L=Eng,C=USA,T=\"Pm(L&H+)\"]k ae t)", "K AE T"},
        {"G R IY N", "G R IY N"},
        {"ɹˈɛd", "R EH D"},
        // SAMPA, with or without blanks between the symbols, stress marks left out.
        {"([L=Eng,C=GB,T=\"Pm(L&H+)\"]b @ n A: n @)", "B AH N AA N AH"},
        {"'tSi:z", "CH IY Z"},
        {"h@\"l@U", "HH AH L OW"},
        {"T{Nk ju:", "TH AE NG K Y UW"},
        {"b @ n A: n ~", ""},  // not a SAMPA symbol
        {"([L=Eng,C=GB,T=\"Pm(L&H+)\"]#%&)", ""},  // nothing that can be said
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPronouncer::TranscriptionToPhones(c.text), c.phones) << c.text;
}

TEST(Pronunciation, TextsSplitIntoWords)
{
    EXPECT_EQ(CPronouncer::Tokens("Twinkle, twinkle little STAR!"),
              (std::vector<std::string>{"twinkle", "twinkle", "little", "star"}));
    EXPECT_EQ(CPronouncer::Tokens("ice-cream"), (std::vector<std::string>{"ice", "cream"}));
    EXPECT_EQ(CPronouncer::Tokens("don't 'quoted'"), (std::vector<std::string>{"don't", "quoted"}));
    EXPECT_EQ(CPronouncer::Tokens("1,000 or 2.5."), (std::vector<std::string>{"1,000", "or", "2.5"}));
    EXPECT_EQ(CPronouncer::Tokens("Caf\xC9"), std::vector<std::string>{"caf\xE9"});
    EXPECT_TRUE(CPronouncer::Tokens(" ?! ").empty());
}

TEST(Pronunciation, PathsComeFromTheDictionaryNumbersLettersAndTranscription)
{
    const std::map<std::string, std::vector<std::string>> dict = {
        {"one", {"W AH N"}}, {"hundred", {"HH AH N D R AH D"}}, {"and", {"AE N D"}},
        {"five", {"F AY V"}}, {"red", {"R EH D"}}};
    CPronouncer p([&](const std::string& w) {
        auto it = dict.find(w);
        return it == dict.end() ? std::vector<std::string>{} : it->second;
    });
    // American: the dictionary only; "and" may be left out.
    auto paths = p.Pronounce("105", "", Accent::American);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].size(), 4u);
    EXPECT_EQ(paths[0][0].phones, std::vector<std::string>{"W AH N"});
    EXPECT_TRUE(paths[0][2].optional);
    EXPECT_FALSE(paths[0][3].optional);
    // A letter alone is its name; a transcription is one more whole path.
    paths = p.Pronounce("H", "EY CH", Accent::American);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0][0].phones.front(), "EY CH");
    EXPECT_EQ(paths[1][0].phones, std::vector<std::string>{"EY CH"});
    // British adds espeak-ng's British form to the dictionary's.
    paths = p.Pronounce("red", "", Accent::British);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(std::find(paths[0][0].phones.begin(), paths[0][0].phones.end(), "R EH D"),
              paths[0][0].phones.end());
    // A word the dictionary lacks still gets espeak-ng's.
    paths = p.Pronounce("zebra", "", Accent::American);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0][0].phones.front(), "Z IY B R AH");
    EXPECT_TRUE(p.Pronounce("?!", "", Accent::American).empty());
}
