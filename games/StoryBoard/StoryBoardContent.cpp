#include "games/StoryBoard/StoryBoardContent.h"

#include "app/services/Helpers.h"
#include "games/ContentNames.h"
#include "platform/win/Profile.h"

namespace {

const DWORD kAreaSize = 256;
const DWORD kValueSize = 127;

CString ReadValue(CString iniPath, CString section, CString key, DWORD size)
{
    std::vector<char> buffer(size, '\0');
    GetPrivateProfileStringA(section, key, "", buffer.data(), size, iniPath);
    return CString(buffer.data());
}

bool IsBoardPicture(const CString& name)
{
    return name.GetLength() >= 4 && (name[0] == 'S' || name[0] == 's') && name[1] == '0' && name[3] == 'r';
}

}  // namespace

int StoryPicturesPerBoard(int level)
{
    return level == 2 ? 4 : level == 3 ? 5 : 3;
}

int StoryExtraPawns(int level, int subLevel)
{
    static const int kExtra[3][3] = {{0, 2, 3}, {0, 2, 4}, {0, 3, 5}};
    if (level < 1 || level > 3 || subLevel < 1 || subLevel > 3)
        return 0;
    return kExtra[level - 1][subLevel - 1];
}

void StoryFileNames(int section, CString name, CString accentSuffix, CString* picture, CString* sentence)
{
    if (IsBoardPicture(name)) {
        picture->Format("SB%d_%s", section, LPCSTR(name));
        sentence->Format("SB%d_%s_%s", section, LPCSTR(name), LPCSTR(accentSuffix));
    } else {
        *picture = name;
        sentence->Format("%s_%s", LPCSTR(name), LPCSTR(accentSuffix));
    }
}

bool ReadStoryBoard(CString iniPath, int section, CString place, int pictures, int accent, const StoryPathOf& pathOf,
                    CStoryBoardRecord& record, bool& more)
{
    CString name;
    name.Format("StoryBoard#%d", section);
    const CString suffix = accent == 0 ? "UK" : "US";
    const CString area = ReadValue(iniPath, name, "Area", kAreaSize);
    if (area.IsEmpty())
        more = false;
    if (area.CompareNoCase(place) != 0)
        return false;
    record.strVideo = ReadValue(iniPath, name, "Video", kValueSize);
    for (int k = 1; k <= pictures && k <= 5; ++k) {
        CString key;
        key.Format("Img#%d", k);
        CString picture = ReadValue(iniPath, name, key, kValueSize);
        if (!IsPlainName(picture))
            picture.Empty();
        CString pictureFile, sentenceFile;
        StoryFileNames(section, picture, suffix, &pictureFile, &sentenceFile);
        record.strSnd[k - 1] = pathOf("_SpeechTeach", sentenceFile);
        record.strImg[k - 1] = pathOf("_Image", pictureFile);
        key.Format(accent == 0 ? "EnglishUK#%d" : "EnglishUS#%d", k);
        record.strTxt[k - 1] = ReadValue(iniPath, name, key, kValueSize);
    }
    return true;
}

bool ReadStoryBoards(CString iniPath, CString place, int pictures, int accent, const StoryPathOf& pathOf,
                     std::vector<CStoryBoardRecord>& boards)
{
    boards.clear();
    if (place.IsEmpty())
        return false;
    bool more = true;
    for (int section = 1; more; ++section) {
        CStoryBoardRecord record;
        if (ReadStoryBoard(iniPath, section, place, pictures, accent, pathOf, record, more))
            boards.push_back(record);
    }
    return boards.size() >= 3;
}

StoryBoardChoice ChooseStoryBoards(int count, int& last)
{
    StoryBoardChoice choice{0, 0, 0};
    if (count < 3)
        return choice;
    if (last < 0) {
        choice.good = RandomInRange(0, count - 1);
    } else {
        choice.good = last + 1;
        if (choice.good >= count)
            choice.good = 0;
    }
    last = choice.good;
    do
        choice.bad1 = RandomInRange(0, count - 1);
    while (choice.bad1 == choice.good);
    do
        choice.bad2 = RandomInRange(0, count - 1);
    while (choice.bad2 == choice.good || choice.bad2 == choice.bad1);
    return choice;
}

std::vector<int> StoryShuffle(int n)
{
    std::vector<int> out(size_t(n > 0 ? n : 0), -1);
    for (int i = 0; i < n; ++i) {
        int p = RandomInRange(0, n - 1);
        while (out[size_t(p)] != -1)
            p = p + 1 == n ? 0 : p + 1;
        out[size_t(p)] = i;
    }
    return out;
}

std::vector<CStoryBoardPawn> BuildStoryPawns(const StoryBoardChoice& choice, int pictures, int extra)
{
    const int total = pictures + extra;
    std::vector<CStoryBoardPawn> pawns(size_t(total > 0 ? total : 0), CStoryBoardPawn{0, 0});
    if (pictures <= 0 || extra < 0)
        return pawns;
    const std::vector<int> order = StoryShuffle(total);
    size_t j = 0;
    for (int i = 0; i < pictures; ++i)
        pawns[size_t(order[j++])] = CStoryBoardPawn{choice.good, i};
    // Lent pictures wrap once past the board's last one.
    const auto lend = [&](int board, int first, int count) {
        for (int i = 0; i < count; ++i) {
            int image = first + i;
            if (image >= pictures)
                image -= pictures;
            pawns[size_t(order[j++])] = CStoryBoardPawn{board, image};
        }
    };
    const int s1 = RandomInRange(0, pictures - 1);
    lend(choice.bad1, s1, extra / 2);
    const int s2 = RandomInRange(0, pictures - 1);
    lend(choice.bad2, s2, extra - extra / 2);
    return pawns;
}
