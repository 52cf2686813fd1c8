#include "games/ImageText/ImageTextData.h"

#include <algorithm>

#include "app/services/Helpers.h"
#include "app/services/IniReader.h"

void ImageTextBoard::AddSentence(const ImageTextSentence& sentence)
{
    // The bag's indices are 16 bits wide: a board never holds more than it can draw.
    if (Bag.Add(int(Sentences.size())))
        Sentences.push_back(sentence);
}

CString ImageTextSoundName(int board, int sentence, int accent)
{
    CString name;
    name.Format("IT_B%02dS%02d_%s", board, sentence, accent == 1 ? "US" : "UK");
    return name;
}

void ReadImageTextBoards(CIniReader& ini, const CString& place, int accent, ImageTextBoards& boards)
{
    const char* suffix = accent == 1 ? "US" : "UK";
    for (int b = 1;; ++b) {
        CString section;
        section.Format("Board%d", b);
        CString area;
        if (!ini.ReadString(section, "Area", area, "", 1))
            return;
        if (area != place)
            continue;
        int difficulty = 0;
        if (!ini.ReadInt(section, "Difficulty", difficulty, 0))
            return;
        auto board = std::make_unique<ImageTextBoard>();
        board->Difficulty = difficulty;
        for (int s = 1;; ++s) {
            CString textKey, pictureKey;
            textKey.Format("Sentence%d%s", s, suffix);
            pictureKey.Format("Sentence%dPNG", s);
            ImageTextSentence sentence;
            if (!ini.ReadString(section, textKey, sentence.Text, "", 0) ||
                !ini.ReadString(section, pictureKey, sentence.Picture, "", 1))
                break;
            sentence.Sound = ImageTextSoundName(b, s, accent);
            const int before = int(board->Sentences.size());
            board->AddSentence(sentence);
            if (int(board->Sentences.size()) == before)
                break;
        }
        boards.push_back(std::move(board));
    }
}

int ImageTextItemCount(int subLevel)
{
    return subLevel == 1 ? 5 : 6;
}

bool ImageTextBoardCanFill(const ImageTextBoard& board, int n, bool city)
{
    if (n <= 0)
        return false;
    if (!city)
        return int(board.Sentences.size()) >= n;
    int found = 0;
    for (const CString& word : board.Words) {
        const bool pictured = std::any_of(board.Sentences.begin(), board.Sentences.end(),
                                          [&](const ImageTextSentence& s) { return s.Picture.CompareNoCase(word) == 0; });
        if (pictured)
            ++found;
    }
    return found >= n;
}

int ChooseImageTextBoard(const ImageTextBoards& boards, int current, int subLevel, int requiredDifficulty, int n,
                         bool city)
{
    // Strictest first: another board of the difficulty asked, then the current board of it,
    // then another board of any difficulty, then any board that fills the round.
    for (int pass = 0; pass < 4; ++pass) {
        const bool avoidCurrent = pass == 0 || pass == 2;
        const bool checkDifficulty = subLevel == 1 && pass < 2;
        std::vector<int> candidates;
        for (int i = 0; i < int(boards.size()); ++i) {
            const ImageTextBoard& board = *boards[size_t(i)];
            if (avoidCurrent && i == current)
                continue;
            if (checkDifficulty && board.Difficulty != requiredDifficulty)
                continue;
            if (ImageTextBoardCanFill(board, n, city))
                candidates.push_back(i);
        }
        if (!candidates.empty())
            return candidates[size_t(RandomInRange(0, int(candidates.size()) - 1))];
    }
    return -1;
}

namespace {

bool Taken(const std::vector<int>& taken, int index)
{
    return std::find(taken.begin(), taken.end(), index) != taken.end();
}

}  // namespace

std::vector<int> DrawImageTextSentences(ImageTextBoard& board, int n)
{
    std::vector<int> taken;
    if (n <= 0 || int(board.Sentences.size()) < n)
        return taken;
    // A draw that meets a sentence already taken (a new pass of the bag) skips it: the bag
    // then still gives every sentence once before it repeats one.
    while (int(taken.size()) < n) {
        int index = -1;
        if (!board.Bag.DrawAccepted([&](int i) { return !Taken(taken, i); }, index))
            return std::vector<int>();
        taken.push_back(index);
    }
    return taken;
}

std::vector<int> DrawImageTextSentencesForWords(ImageTextBoard& board, const std::vector<CString>& words)
{
    std::vector<int> taken;
    for (const CString& word : words) {
        int index = -1;
        const auto matches = [&](int i) {
            return !Taken(taken, i) && board.Sentences[size_t(i)].Picture.CompareNoCase(word) == 0;
        };
        if (!board.Bag.DrawAccepted(matches, index))
            return std::vector<int>();
        taken.push_back(index);
    }
    return taken;
}
