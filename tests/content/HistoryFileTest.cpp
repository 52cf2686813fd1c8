#include "content/History.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/content/ProgressTestSupport.h"

namespace {

struct Ranges {
    int firstPlace, lastPlace, firstId, lastId;
};
Ranges RangesOf(int level)
{
    switch (level) {
    case 1:
        return {1, 7, 1, 7};
    case 2:
        return {7, 15, 1, 14};
    case 3:
        return {16, 23, 2, 15};
    default:
        return {1, 7, 1, 15};
    }
}

// A distinct value for every field of the file, so that a field read from or written to
// the wrong place shows.
uint32_t PlayCountOf(size_t r, int i) { return uint32_t(1000 * r + 10 * i + 1); }
double PlayDateOf(size_t r, int i) { return 36526.5 + double(r) + 0.25 * i; }
uint32_t LastScoreOf(size_t r, int i) { return uint32_t(r % 11 + i); }
uint32_t PointsOf(size_t r) { return uint32_t(3 * r); }
uint32_t LastLevelOf(size_t r) { return uint32_t(r % 3 + 1); }
uint32_t PartScoreOf(size_t lesson, int part) { return uint32_t(lesson * 6 + part); }
uint32_t LessonTotalOf(size_t lesson) { return uint32_t(lesson + 100); }
double LessonDateOf(size_t lesson) { return 40000.25 + double(lesson); }
uint32_t KaraokeLastOf(size_t row) { return uint32_t(row + 7); }
uint32_t KaraokeTotalOf(size_t row) { return uint32_t(row + 30); }
double KaraokeDateOf(size_t row) { return 41000.75 + double(row); }

const double kFirstUse = 39000.0;
const double kLastSave = 39001.5;

// A progress file written from the format's layout, independently of the code.
std::string BuildFile(int level, const std::string& name, int body, int head, int accessory)
{
    std::string b;
    PutDate(b, kFirstUse);
    PutDate(b, kLastSave);
    b += name;
    b += '\0';
    b += char(body);
    b += char(head);
    b += char(accessory);
    for (size_t r = 0; r < HisExerciseCount(level); ++r) {
        for (int i = 0; i < 4; ++i) {
            PutU32(b, PlayCountOf(r, i));
            PutDate(b, PlayDateOf(r, i));
            PutU32(b, LastScoreOf(r, i));
        }
        PutU32(b, PointsOf(r));
        PutU32(b, LastLevelOf(r));
    }
    for (size_t lesson = 0; lesson < 45; ++lesson) {
        for (int part = 0; part < 6; ++part)
            PutU32(b, PartScoreOf(lesson, part));
        PutU32(b, LessonTotalOf(lesson));
        PutDate(b, LessonDateOf(lesson));
    }
    for (size_t row = 0; row < 9; ++row) {
        PutU32(b, KaraokeLastOf(row));
        PutU32(b, KaraokeTotalOf(row));
        PutDate(b, KaraokeDateOf(row));
    }
    return b;
}

std::vector<std::string> FilesIn(const std::string& host)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(HistoryFile, LengthsFollowTheLevel)
{
    struct Case {
        int level;
        size_t base;
    };
    for (const Case& c : {Case{1, 5312}, Case{2, 10856}, Case{3, 9848}}) {
        ContentTree tree(c.level);
        CHistory history;
        history.Reset();
        history.SetChild(CChildProfile("Anna", 1, 2, 3));
        ASSERT_TRUE(history.Save());
        EXPECT_EQ(tree.Folder().Read(tree.HisRelative("Anna123.his")).size(), c.base + 4) << c.level;
    }
}

TEST(HistoryFile, ReadsEveryFieldOfTheLayoutAndWritesItBackByteForByte)
{
    for (int level : {1, 2, 3}) {
        ContentTree tree(level);
        const std::string original = BuildFile(level, "Mia", 4, 7, 2);
        tree.Folder().Write(tree.HisRelative("given.his"), original);

        CHistory history;
        history.Reset();
        history.SetChild(CChildProfile("Someone", 0, 0, 0));
        ASSERT_TRUE(history.Read(tree.HisName("given").c_str())) << level;
        const CChildProfile child = history.GetChild();
        EXPECT_EQ(child.m_name, "Mia");
        EXPECT_EQ(child.m_body, 4);
        EXPECT_EQ(child.m_head, 7);
        EXPECT_EQ(child.m_accessory, 2);

        const Ranges ranges = RangesOf(level);
        const int ids = ranges.lastId - ranges.firstId + 1;
        for (size_t r = 0; r < HisExerciseCount(level); ++r) {
            const int place = ranges.firstPlace + int(r) / ids;
            const int id = ranges.firstId + int(r) % ids;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(history.GetPlayCount(place, id, i), int(PlayCountOf(r, i)));
                EXPECT_EQ(history.GetPlayDate(place, id, i).m_dt, PlayDateOf(r, i));
                EXPECT_EQ(history.GetLastScore(place, id, i), int(LastScoreOf(r, i)));
            }
            EXPECT_EQ(history.GetExerciseScore(place, id), std::clamp(int(PointsOf(r)) / 10, 1, 10));
            EXPECT_EQ(history.GetLastLevel(place, id), int(LastLevelOf(r)));
        }
        for (int lesson = 0; lesson < 45; ++lesson) {
            for (int part = 0; part < 6; ++part)
                EXPECT_EQ(history.GetLessonPartScore(lesson, part), int(PartScoreOf(size_t(lesson), part)));
            EXPECT_EQ(history.GetLessonDate(lesson).m_dt, LessonDateOf(size_t(lesson)));
        }
        for (int place = ranges.firstPlace; place <= ranges.lastPlace; ++place) {
            const size_t row = size_t(place - ranges.firstPlace);
            EXPECT_EQ(history.GetKaraokeLastScore(place), int(KaraokeLastOf(row)));
            EXPECT_EQ(history.GetKaraokeDate(place).m_dt, KaraokeDateOf(row));
        }

        const COleDateTime before = COleDateTime::GetCurrentTime();
        ASSERT_TRUE(history.Write(tree.HisName("again").c_str()));
        const std::string written = tree.Folder().Read(tree.HisRelative("again.his"));
        ASSERT_EQ(written.size(), original.size());
        // A later save keeps the first-use date and stamps the last-save date.
        EXPECT_EQ(written.substr(0, 8), original.substr(0, 8));
        EXPECT_GE(GetDate(written, 8), before.m_dt);
        EXPECT_EQ(written.substr(16), original.substr(16)) << level;
    }
}

TEST(HistoryFile, FirstSaveOfANewChildStampsBothDatesAndNeverElsewhere)
{
    ContentTree tree(1);
    CHistory history;
    history.Reset();
    history.SetChild(CChildProfile("Anna", 1, 12, 3));
    ASSERT_TRUE(history.Save());
    const std::string file = tree.Folder().Read(tree.HisRelative("Anna1123.his"));
    ASSERT_EQ(file.size(), 5312u + 4);
    EXPECT_EQ(file.substr(0, 8), file.substr(8, 8));
    EXPECT_NE(file.substr(0, 8), kNeverBytes);
    EXPECT_EQ(file.substr(16, 5), std::string("Anna\0", 5));
    EXPECT_EQ(file.substr(21, 3), "\x01\x0C\x03");
    // The first exercise record: count 0, never, score 0 at each level; points 0, level 1.
    const size_t record = HisExerciseOffset(4, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetU32(file, record + 16 * size_t(i)), 0u);
        EXPECT_EQ(file.substr(record + 16 * size_t(i) + 4, 8), kNeverBytes);
        EXPECT_EQ(GetU32(file, record + 16 * size_t(i) + 12), 0u);
    }
    EXPECT_EQ(GetU32(file, record + 64), 0u);
    EXPECT_EQ(GetU32(file, record + 68), 1u);
    EXPECT_EQ(file.substr(HisLessonOffset(1, 4, 44) + 28, 8), kNeverBytes);
    EXPECT_EQ(file.substr(HisKaraokeOffset(1, 4, 8) + 8, 8), kNeverBytes);
}

TEST(HistoryFile, NamesUpTo98CharactersSurviveLongerOnesReadBackEmpty)
{
    struct Case {
        size_t length;
        bool survives;
    };
    for (const Case& c : {Case{98, true}, Case{99, false}, Case{150, false}}) {
        ContentTree tree(1);
        const std::string name(c.length, 'n');
        CHistory writer;
        writer.Reset();
        writer.SetChild(CChildProfile(name.c_str(), 1, 1, 1));
        writer.SetLessonScore(3, 2, 14);
        writer.AddPlay(7, 7, 3);
        ASSERT_TRUE(writer.Write(tree.HisName("long").c_str()));

        CHistory reader;
        reader.Reset();
        ASSERT_TRUE(reader.Read(tree.HisName("long").c_str()));
        EXPECT_EQ(reader.GetChild().m_name, c.survives ? CString(name.c_str()) : CString()) << c.length;
        // What follows the name is read from after its end, whatever its length.
        EXPECT_EQ(reader.GetChild().m_body, 1);
        EXPECT_EQ(reader.GetLessonPartScore(3, 2), 14);
        EXPECT_EQ(reader.GetPlayCount(7, 7, 3), 1);
    }
}

TEST(HistoryFile, SavedChildLoadsItsOwnRecordsBack)
{
    ContentTree tree(2);
    CHistory history;
    history.Reset();
    history.SetChild(CChildProfile("Zoe", 5, 4, 3));
    history.AddPlay(8, 3, 2);
    history.SetScore(8, 3, 2, 9);
    history.SetKaraokeScore(15, 11);
    ASSERT_TRUE(history.Save());

    CHistory other;
    other.Reset();
    other.SetChild(CChildProfile("Zoe", 5, 4, 3));
    ASSERT_TRUE(other.Load());
    EXPECT_EQ(other.GetPlayCount(8, 3, 2), 1);
    EXPECT_EQ(other.GetLastScore(8, 3, 2), 9);
    EXPECT_EQ(other.GetKaraokeLastScore(15), 11);

    // The same name with another avatar is another child.
    CHistory stranger;
    stranger.Reset();
    stranger.SetChild(CChildProfile("Zoe", 5, 4, 2));
    EXPECT_FALSE(stranger.Load());
}

TEST(HistoryFile, ShortForeignOrOtherLevelFilesAreRefusedAndChangeNothing)
{
    ContentTree tree(1);
    const std::string good = BuildFile(1, "Mia", 1, 1, 1);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte long", good + "x"},
        {"empty", ""},
        {"head only", good.substr(0, 24)},
        {"no end of name", std::string(16, '\0') + std::string(6000, 'x')},
        {"other level", BuildFile(2, "Mia", 1, 1, 1)},
        {"unknown level", BuildFile(0, "Mia", 1, 1, 1)},
    };
    for (const Case& c : cases) {
        tree.Folder().Write(tree.HisRelative("bad.his"), c.bytes);
        CHistory history;
        history.Reset();
        history.SetChild(CChildProfile("Kept", 2, 2, 2));
        history.SetLessonScore(0, 0, 5);
        EXPECT_FALSE(history.Read(tree.HisName("bad").c_str())) << c.what;
        EXPECT_EQ(history.GetChild().m_name, "Kept") << c.what;
        EXPECT_EQ(history.GetLessonPartScore(0, 0), 5) << c.what;
        EXPECT_EQ(history.GetPlayCount(1, 1, 0), 0) << c.what;
    }
    CHistory history;
    EXPECT_FALSE(history.Read(tree.HisName("missing").c_str()));
}

TEST(HistoryFile, AChildWithoutAFileStartsFromClearedRecords)
{
    ContentTree tree(1);
    CHistory history;
    history.Reset();
    history.SetChild(CChildProfile("First", 0, 1, 2));
    history.AddPlay(2, 2, 1);
    history.SetScore(2, 2, 1, 70);
    history.SetLessonScore(5, 1, 16);
    history.SetKaraokeScore(3, 8);
    ASSERT_TRUE(history.Save());
    ASSERT_TRUE(history.Load());
    EXPECT_EQ(history.GetExerciseScore(2, 2), 7);

    history.SetChild(CChildProfile("Second", 0, 1, 2));
    EXPECT_FALSE(history.Load());
    EXPECT_EQ(history.GetPlayCount(2, 2, 1), 0);
    EXPECT_EQ(history.GetExerciseScore(2, 2), 1);
    EXPECT_EQ(history.GetLessonPartScore(5, 1), 0);
    EXPECT_EQ(history.GetKaraokeLastScore(3), 0);
    EXPECT_EQ(history.GetChild().m_name, "Second");
    ASSERT_TRUE(history.Save());
    const std::string second = tree.Folder().Read(tree.HisRelative("Second012.his"));
    ASSERT_FALSE(second.empty());
    // The second child's first use is its own first save.
    EXPECT_EQ(second.substr(0, 8), second.substr(8, 8));
    EXPECT_EQ(GetU32(second, HisExerciseOffset(6, 8) + 16), 0u);
}

TEST(HistoryFile, AFailedWriteLeavesThePreviousFileWhole)
{
    ContentTree tree(1);
    CHistory history;
    history.Reset();
    history.SetChild(CChildProfile("Anna", 1, 2, 3));
    history.AddPlay(1, 1, 1);
    ASSERT_TRUE(history.Save());
    const std::string before = tree.Folder().Read(tree.HisRelative("Anna123.his"));
    ASSERT_EQ(before.size(), 5316u);

    history.AddPlay(1, 1, 1);
    history.SetLessonScore(9, 0, 20);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // As on a full disk: no file may grow past 2000 bytes.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(history.Save() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report its failure";
    EXPECT_EQ(tree.Folder().Read(tree.HisRelative("Anna123.his")), before);
    EXPECT_EQ(FilesIn(tree.HisHost("")), std::vector<std::string>{"Anna123.his"});

    // Without the limit the same save goes through.
    ASSERT_TRUE(history.Save());
    EXPECT_EQ(GetU32(tree.Folder().Read(tree.HisRelative("Anna123.his")), HisExerciseOffset(4, 0) + 16), 2u);
}

TEST(HistoryFile, SaveWithoutItsFolderFailsAndCreatesNothing)
{
    ContentTree tree(1);
    std::filesystem::remove_all(tree.Folder().Host("Identification"));
    CHistory history;
    history.Reset();
    history.SetChild(CChildProfile("Anna", 1, 2, 3));
    EXPECT_FALSE(history.Save());
    EXPECT_TRUE(FilesIn(tree.Folder().Host()).empty());
}

TEST(HistoryFile, HostileNamesStayInsideTheFolderAndNeverShareAFile)
{
    ContentTree tree(1);
    // Names that clean to the same file name, differ only in letter case or build the
    // same digits from another avatar.
    const CChildProfile children[] = {
        {"../x", 1, 2, 3},   {"..\\x", 1, 2, 3},  {"a\\b", 1, 2, 3}, {"a/b", 1, 2, 3}, {"a_b", 1, 2, 3},
        {"..", 1, 2, 3},     {"C:x", 1, 2, 3},    {"a*b?", 1, 2, 3}, {"Anna", 1, 2, 3}, {"anna", 1, 2, 3},
        {"Anna", 1, 12, 3},  {"Anna", 11, 2, 3},  {"Tab\there", 1, 2, 3},
    };
    const int count = int(std::size(children));
    for (int i = 0; i < count; ++i) {
        CHistory history;
        history.Reset();
        history.SetChild(children[i]);
        history.AddPlay(1, 1, 1);
        history.SetScore(1, 1, 1, i + 1);
        ASSERT_TRUE(history.Save()) << children[i].m_name.GetString();
    }
    // Nothing lies outside the folder of the progress files.
    EXPECT_EQ(FilesIn(tree.Folder().Host()), std::vector<std::string>{"Identification"});
    EXPECT_EQ(FilesIn(tree.Folder().Host("Identification")), std::vector<std::string>{"_File"});
    const std::vector<std::string> files = FilesIn(tree.HisHost(""));
    EXPECT_EQ(int(files.size()), count);
    for (const std::string& f : files)
        EXPECT_EQ(f.find_first_of("/\\:*?\t"), std::string::npos) << f;
    EXPECT_TRUE(tree.Folder().Exists(tree.HisRelative("Anna123.his")));

    for (int i = 0; i < count; ++i) {
        CHistory history;
        history.Reset();
        history.SetChild(children[i]);
        ASSERT_TRUE(history.Load()) << children[i].m_name.GetString();
        EXPECT_EQ(history.GetLastScore(1, 1, 1), i + 1) << children[i].m_name.GetString();
        // Saving again goes to the same file.
        ASSERT_TRUE(history.Save());
    }
    EXPECT_EQ(int(FilesIn(tree.HisHost("")).size()), count);

    CHistory history;
    CArray<CChildProfile, CChildProfile&> listed;
    ASSERT_TRUE(history.ListChildren(listed));
    std::multiset<std::string> expected, got;
    for (const CChildProfile& c : children)
        expected.insert(std::string(c.m_name.GetString()) + "/" + std::to_string(c.m_body) + "," +
                        std::to_string(c.m_head) + "," + std::to_string(c.m_accessory));
    for (int i = 0; i < listed.GetSize(); ++i)
        got.insert(std::string(listed[i].m_name.GetString()) + "/" + std::to_string(listed[i].m_body) + "," +
                   std::to_string(listed[i].m_head) + "," + std::to_string(listed[i].m_accessory));
    EXPECT_EQ(got, expected);
}

TEST(HistoryFile, AChildsDamagedFileIsReplacedByItsNextSave)
{
    ContentTree tree(1);
    const std::string good = BuildFile(1, "Mia", 1, 1, 1);
    tree.Folder().Write(tree.HisRelative("Mia111.his"), good.substr(0, 3000));
    CHistory history;
    history.Reset();
    history.SetChild(CChildProfile("Mia", 1, 1, 1));
    EXPECT_FALSE(history.Load());
    ASSERT_TRUE(history.Save());
    EXPECT_EQ(FilesIn(tree.HisHost("")), std::vector<std::string>{"Mia111.his"});
    EXPECT_EQ(tree.Folder().Read(tree.HisRelative("Mia111.his")).size(), 5312u + 3);
}

TEST(HistoryFile, AFileOfAnotherLevelIsKeptBesideTheNewOne)
{
    ContentTree tree(1);
    const std::string levelTwo = BuildFile(2, "Mia", 1, 1, 1);
    tree.Folder().Write(tree.HisRelative("Mia111.his"), levelTwo);
    CHistory history;
    history.Reset();
    history.SetChild(CChildProfile("Mia", 1, 1, 1));
    EXPECT_FALSE(history.Load());
    ASSERT_TRUE(history.Save());
    EXPECT_EQ(tree.Folder().Read(tree.HisRelative("Mia111.his")), levelTwo);
    EXPECT_EQ(FilesIn(tree.HisHost("")).size(), 2u);
    EXPECT_TRUE(history.Load());
}

TEST(HistoryFile, ListChildrenReadsTheNamesInsideTheFilesOfTheLevel)
{
    ContentTree tree(1);
    CHistory history;
    CArray<CChildProfile, CChildProfile&> listed;
    CChildProfile stale("stale", 0, 0, 0);
    listed.Add(stale);
    EXPECT_FALSE(history.ListChildren(listed));
    EXPECT_EQ(listed.GetSize(), 0);

    // The file name says nothing: the child comes from inside the file.
    tree.Folder().Write(tree.HisRelative("whatever.his"), BuildFile(1, "Mia", 2, 3, 4));
    tree.Folder().Write(tree.HisRelative("Leo000.his"), BuildFile(1, "Leo", 0, 0, 0));
    tree.Folder().Write(tree.HisRelative("short.his"), BuildFile(1, "Bad", 0, 0, 0).substr(0, 100));
    tree.Folder().Write(tree.HisRelative("other.his"), BuildFile(3, "Far", 0, 0, 0));
    tree.Folder().Write(tree.HisRelative("notes.txt"), BuildFile(1, "Txt", 0, 0, 0));
    tree.Folder().MakeDirectory(tree.HisRelative("folder.his"));
    ASSERT_TRUE(history.ListChildren(listed));
    std::set<std::string> names;
    for (int i = 0; i < listed.GetSize(); ++i)
        names.insert(listed[i].m_name.GetString());
    EXPECT_EQ(names, (std::set<std::string>{"Leo", "Mia"}));
    for (int i = 0; i < listed.GetSize(); ++i) {
        if (listed[i].m_name == "Mia") {
            EXPECT_EQ(listed[i].m_body, 2);
            EXPECT_EQ(listed[i].m_head, 3);
            EXPECT_EQ(listed[i].m_accessory, 4);
        }
    }
}

TEST(HistoryFile, AFileThatCannotBeOpenedHidesNoOtherChild)
{
    ContentTree tree(1);
    // A Latin-1 name from an unzipped backup: the folder listing shows it with '?' in
    // place of its accents, a name under which it cannot be opened. It comes first.
    tree.Folder().Write(tree.HisRelative("\xE9l\xE8ve.his"), BuildFile(1, "Eleve", 0, 0, 0));
    for (const char* name : {"Ann", "Leo", "Zoe"})
        tree.Folder().Write(tree.HisRelative(std::string(name) + "000.his"), BuildFile(1, name, 0, 0, 0));
    CHistory history;
    CArray<CChildProfile, CChildProfile&> listed;
    ASSERT_TRUE(history.ListChildren(listed));
    std::set<std::string> names;
    for (int i = 0; i < listed.GetSize(); ++i)
        names.insert(listed[i].m_name.GetString());
    EXPECT_EQ(names, (std::set<std::string>{"Ann", "Leo", "Zoe"}));
}
