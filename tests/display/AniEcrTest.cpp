#include "AnimTestSupport.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/AniEcr.h"
#include "display/ZStream.h"
#include "img/PixelAccess.h"

namespace {

using PixelFunction = std::function<DWORD(int x, int y)>;

std::unique_ptr<ImgBitmap> Picture(int width, int height, int depth, const PixelFunction& value)
{
    auto p = std::make_unique<ImgBitmap>(width, height, depth, FALSE);
    std::unique_ptr<ImgPixelAccessor> a(p->CreatePixelAccessor());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            a->MoveTo(x, y);
            a->SetValue(value(x, y));
        }
    return p;
}

DWORD ValueAt(ImgBitmap* p, int x, int y)
{
    std::unique_ptr<ImgPixelAccessor> a(p->CreatePixelAccessor());
    a->MoveTo(x, y);
    return a->GetValue();
}

// Empty when the two pictures hold the same pixels, else where they first differ.
std::string Difference(ImgBitmap* expected, ImgBitmap* actual)
{
    if (expected->GetWidth() != actual->GetWidth() || expected->GetHeight() != actual->GetHeight()
        || expected->GetBitsPerPixel() != actual->GetBitsPerPixel())
        return "geometry";
    for (int y = 0; y < expected->GetHeight(); ++y)
        for (int x = 0; x < expected->GetWidth(); ++x)
            if (ValueAt(expected, x, y) != ValueAt(actual, x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": "
                       + std::to_string(ValueAt(expected, x, y)) + " != " + std::to_string(ValueAt(actual, x, y));
    return "";
}

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
           + std::to_string(r.bottom);
}

// The hand-made file: an 8-bit 4 x 3 animation of four frames, raw blocks.
//   frame 0: pixel (x, y) = 4y + x; frame 1 sets (1,1)=100 and (2,1)=101;
//   frame 2 changes nothing; frame 3 sets (0,2)=200. Name "wave", delay 40.
const size_t kRecords = 30 + 768;
std::vector<BYTE> HandMadeFile()
{
    std::vector<BYTE> f = {'A', 'N', 'I', 'v', '1', '0'};
    PutLE(f, 24, 4);
    PutLE(f, 4, 4);
    PutLE(f, 3, 4);
    PutLE(f, 8, 1);
    PutLE(f, 0, 1);
    PutLE(f, 0, 2);
    PutLE(f, 0xFFFFFFFF, 4);
    PutLE(f, 40, 2);
    PutLE(f, 4, 2);
    for (int i = 0; i < 256; ++i) {
        f.push_back(BYTE(i));        // blue
        f.push_back(BYTE(255 - i));  // green
        f.push_back(BYTE(i / 2));    // red
    }
    struct { int l, t, r, b, end; } records[] = {
        {0, 0, 4, 3, 890}, {1, 1, 3, 2, 894}, {0, 0, 0, 0, 894}, {0, 2, 1, 3, 898}};
    for (const auto& r : records) {
        PutLE(f, DWORD(r.l), 4);
        PutLE(f, DWORD(r.t), 4);
        PutLE(f, DWORD(r.r), 4);
        PutLE(f, DWORD(r.b), 4);
        PutLE(f, DWORD(r.end), 4);
    }
    for (int i = 0; i < 12; ++i)
        f.push_back(BYTE(i));
    f.insert(f.end(), {100, 101, 0, 0});
    f.insert(f.end(), {200, 0, 0, 0});
    PutLE(f, 4, 2);
    f.insert(f.end(), {'w', 'a', 'v', 'e'});
    return f;
}

std::unique_ptr<ImgBitmap> HandMadeFrame(int n)
{
    return Picture(4, 3, 8, [n](int x, int y) -> DWORD {
        if (n >= 1 && y == 1 && (x == 1 || x == 2))
            return DWORD(99 + x);
        if (n >= 3 && x == 0 && y == 2)
            return 200;
        return DWORD(4 * y + x);
    });
}

class AniEcrTest : public ::testing::Test {
protected:
    std::string Write(const std::vector<BYTE>& bytes, size_t count = size_t(-1))
    {
        std::string path = m_dir.Path("a" + std::to_string(m_files++) + ".ane");
        WriteFileBytes(path, bytes, count);
        return path;
    }
    // The cause of loading the bytes (none when they load).
    int LoadCause(AniEcr& ani, const std::vector<BYTE>& bytes, size_t count = size_t(-1))
    {
        CFile file(Write(bytes, count).c_str(), CFile::modeRead);
        return FileCauseOf([&] { ani.Load(file); });
    }
    std::string SavePictures(const std::vector<ImgBitmap*>& pictures, int level, const char* name = "anim",
                             int tolerance = -1)
    {
        std::string path = m_dir.Path("w" + std::to_string(m_files++) + ".ane");
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        if (tolerance < 0)
            AniEcr::Save(file, pictures, 10, 0xFFFFFFFF, level, name);
        else
            AniEcr::Save(file, pictures, 10, 0xFFFFFFFF, level, tolerance, name);
        file.Close();
        return path;
    }
    void LoadPath(AniEcr& ani, const std::string& path)
    {
        CFile file(path.c_str(), CFile::modeRead);
        ani.Load(file);
    }

    AnimTempDir m_dir;
    int m_files = 0;
};

// Pictures of a square moving one pixel a frame over a pattern it never matches.
std::vector<std::unique_ptr<ImgBitmap>> MovingSquare(int depth, int frames)
{
    std::vector<std::unique_ptr<ImgBitmap>> list;
    for (int k = 0; k < frames; ++k)
        list.push_back(Picture(12, 9, depth, [depth, k](int x, int y) -> DWORD {
            bool inSquare = k > 0 && x >= k && x < k + 3 && y >= k && y < k + 2;
            switch (depth) {
            case 1: return inSquare ? 1 : 0;
            case 4: return inSquare ? 15 : DWORD((x + y) % 15);
            case 8: return inSquare ? 255 : DWORD((x * 7 + y * 3) % 255);
            case 16: return inSquare ? RGB(248, 0, 248) : RGB(8 * x, 8 * y, 16);
            case 24: return inSquare ? RGB(255, 1, 2) : RGB(20 * x, 25 * y, x ^ y);
            default: return inSquare ? 0x80FF0102 : (DWORD(x * 20) | DWORD(y * 25) << 8 | DWORD(x + y) << 24);
            }
        }));
    return list;
}

std::vector<ImgBitmap*> Pointers(const std::vector<std::unique_ptr<ImgBitmap>>& list)
{
    std::vector<ImgBitmap*> v;
    for (const auto& p : list)
        v.push_back(p.get());
    return v;
}

}  // namespace

TEST_F(AniEcrTest, ReadsTheHandMadeFileFrameByFrame)
{
    AniEcr ani(FALSE, FALSE);
    ASSERT_EQ(LoadCause(ani, HandMadeFile()), CFileException::none);
    EXPECT_TRUE(ani.IsLoaded());
    EXPECT_EQ(ani.GetFrameCount(), 4);
    EXPECT_EQ(ani.GetDelay(), 40);
    EXPECT_EQ(std::string(ani.GetName()), "wave");
    EXPECT_EQ(ani.GetTransparentColor(), 0xFFFFFFFFu);
    EXPECT_EQ(RectText(ani.GetRect()), "0,0,4,3");
    const RGBQUAD* table = ani.GetCurrentBitmap()->GetColorTable();
    EXPECT_EQ(table[10].rgbBlue, 10);
    EXPECT_EQ(table[10].rgbGreen, 245);
    EXPECT_EQ(table[10].rgbRed, 5);
    EXPECT_EQ(table[10].rgbReserved, 0);

    const char* rects[] = {"0,0,4,3", "1,1,3,2", "0,0,0,0", "0,2,1,3"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(ani.GetCurrentFrame(), n);
        EXPECT_EQ(RectText(ani.GetFrameRect()), rects[n]);
        int shown = n == 2 ? 1 : n;  // frame 2 changes nothing
        EXPECT_EQ(Difference(HandMadeFrame(shown).get(), ani.GetCurrentBitmap()), "") << n;
        ani.NextFrame();
    }
    EXPECT_EQ(ani.GetCurrentFrame(), 0);  // after the last frame
    EXPECT_EQ(Difference(HandMadeFrame(0).get(), ani.GetCurrentBitmap()), "");
}

TEST_F(AniEcrTest, JumpingAheadDrawsEveryChangeOnTheWay)
{
    for (BYTE keep : {BYTE(0), BYTE(1)}) {
        AniEcr ani(FALSE, keep);
        ASSERT_EQ(LoadCause(ani, HandMadeFile()), CFileException::none);
        ani.GotoFrame(3);
        EXPECT_EQ(Difference(HandMadeFrame(3).get(), ani.GetCurrentBitmap()), "") << int(keep);
        ani.GotoFrame(1);
        EXPECT_EQ(Difference(HandMadeFrame(1).get(), ani.GetCurrentBitmap()), "") << int(keep);
        ani.GotoFrame(0);
        EXPECT_EQ(Difference(HandMadeFrame(0).get(), ani.GetCurrentBitmap()), "") << int(keep);
    }
}

TEST_F(AniEcrTest, AcceptsAnyVersionAndSkipsTheRestOfALongerHeader)
{
    // 24 bits: no colour table. Header size 32: 8 unknown bytes before the records.
    std::vector<BYTE> f = {'A', 'N', 'I', 'v', '9', '9'};
    PutLE(f, 32, 4);
    PutLE(f, 2, 4);
    PutLE(f, 2, 4);
    PutLE(f, 24, 1);
    PutLE(f, 0, 1);
    PutLE(f, 0, 2);
    PutLE(f, 0x00010203, 4);
    PutLE(f, 1, 2);
    PutLE(f, 1, 2);
    f.insert(f.end(), 8, 0xEE);
    for (DWORD v : {0u, 0u, 2u, 2u})
        PutLE(f, v, 4);
    PutLE(f, 38 + 20 + 16, 4);
    const BYTE pixels[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    f.insert(f.end(), pixels, pixels + 16);
    PutLE(f, 0, 2);
    AniEcr ani(TRUE, FALSE);
    ASSERT_EQ(LoadCause(ani, f), CFileException::none);
    EXPECT_EQ(ani.GetTransparentColor(), 0x00010203u);
    EXPECT_EQ(std::string(ani.GetName()), "");
    EXPECT_EQ(ValueAt(ani.GetCurrentBitmap(), 0, 0), RGB(3, 2, 1));
    EXPECT_EQ(ValueAt(ani.GetCurrentBitmap(), 1, 1), RGB(12, 11, 10));
    ani.NextFrame();  // a one-frame animation always rewinds
    EXPECT_EQ(ani.GetCurrentFrame(), 0);
}

TEST_F(AniEcrTest, LoadsFromInsideALargerFile)
{
    std::vector<BYTE> f(37, 0x55);
    std::vector<BYTE> ani = HandMadeFile();
    f.insert(f.end(), ani.begin(), ani.end());
    CFile file(Write(f).c_str(), CFile::modeRead);
    file.Seek(37, CFile::begin);
    AniEcr a(FALSE, FALSE);
    a.Load(file);
    file.Close();  // the animation reads its own duplicate
    a.GotoFrame(3);
    EXPECT_EQ(Difference(HandMadeFrame(3).get(), a.GetCurrentBitmap()), "");
}

TEST_F(AniEcrTest, EveryTruncationIsRefused)
{
    std::vector<BYTE> good = HandMadeFile();
    auto pictures = MovingSquare(8, 4);
    std::vector<BYTE> packed = ReadFileBytes(SavePictures(Pointers(pictures), 6));
    for (const std::vector<BYTE>* file : {&good, &packed}) {
        for (size_t size = 0; size < file->size(); ++size) {
            AniEcr ani(FALSE, FALSE);
            ASSERT_EQ(LoadCause(ani, *file, size), CFileException::generic) << size;
            EXPECT_FALSE(ani.IsLoaded());
            EXPECT_EQ(ani.GetFrameCount(), 0);
        }
        AniEcr ani(FALSE, FALSE);
        EXPECT_EQ(LoadCause(ani, *file), CFileException::none);
    }
}

TEST_F(AniEcrTest, DamagedHeadersAndRecordsAreRefused)
{
    struct Damage {
        const char* what;
        size_t offset;
        unsigned long long value;
        int bytes;
    };
    auto record = [](int i, int field) { return kRecords + size_t(20 * i + 4 * field); };
    const Damage cases[] = {
        {"signature", 0, 'B', 1},
        {"version 0x", 4, '0', 1},
        {"version 1x", 5, 'x', 1},
        {"header size", 6, 23, 4},
        {"header past the end", 6, 0xFFFFFFF0u, 4},
        {"width 0", 10, 0, 4},
        {"width negative", 10, 0xFFFFFFFFu, 4},
        {"height 0", 14, 0, 4},
        {"depth", 18, 7, 1},
        {"compressed flag", 19, 2, 1},
        {"delay 0", 26, 0, 2},
        {"count 0", 28, 0, 2},
        {"count too large", 28, 60000, 2},
        {"count misreads the blocks", 28, 5, 2},
        {"picture too large", 10, 100000, 4},
        {"picture whose bytes pass 64 bits", 10, 0x7A000003u, 4},
        {"frame 0 not whole", record(0, 2), 3, 4},
        {"right past the picture", record(1, 2), 5, 4},
        {"bottom past the picture", record(1, 3), 4, 4},
        {"left negative", record(1, 0), 0xFFFFFFFFu, 4},
        {"left at right", record(1, 0), 3, 4},
        {"top at bottom", record(3, 1), 3, 4},
        {"empty rectangle with a block", record(2, 2), 0, 4},
        {"end before the previous", record(1, 4), 880, 4},
        {"end past the file", record(3, 4), 100000, 4},
        {"end in the header", record(0, 4), 10, 4},
        {"raw block too short", record(0, 4), 889, 4},
        {"raw block too long", record(1, 4), 895, 4},
        {"null rectangle with a block", record(2, 4), 896, 4},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> f = HandMadeFile();
        if (std::string(c.what) == "picture too large")
            for (int i = 0; i < 4; ++i)
                f[14 + size_t(i)] = BYTE(100000 >> (8 * i));
        if (std::string(c.what) == "picture whose bytes pass 64 bits") {
            for (int i = 0; i < 4; ++i)
                f[14 + size_t(i)] = BYTE(0x5B005C37u >> (8 * i));
            f[18] = 32;
        }
        if (std::string(c.what) == "empty rectangle with a block")
            f[record(2, 0)] = 2;  // (2,0,0,0): empty but not null
        for (int i = 0; i < c.bytes; ++i)
            f[c.offset + size_t(i)] = BYTE(c.value >> (8 * i));
        AniEcr ani(FALSE, FALSE);
        EXPECT_EQ(LoadCause(ani, f), CFileException::generic) << c.what;
        EXPECT_FALSE(ani.IsLoaded()) << c.what;
    }
}

TEST_F(AniEcrTest, FailedLoadLeavesTheObjectCleared)
{
    AniEcr ani(FALSE, FALSE);
    ASSERT_EQ(LoadCause(ani, HandMadeFile()), CFileException::none);
    ani.GotoFrame(2);
    std::vector<BYTE> bad = HandMadeFile();
    bad[28] = 0;
    EXPECT_EQ(LoadCause(ani, bad), CFileException::generic);
    EXPECT_FALSE(ani.IsLoaded());
    EXPECT_EQ(ani.GetFrameCount(), 0);
    EXPECT_EQ(ani.GetCurrentFrame(), 0);
    EXPECT_EQ(std::string(ani.GetName()), "");
    EXPECT_EQ(ani.GetCurrentBitmap()->GetWidth(), 1);
    EXPECT_EQ(FileCauseOf([&] { ani.GotoFrame(0); }), CFileException::fileNotFound);
}

TEST_F(AniEcrTest, FramesOutsideTheAnimationAreCauseTwo)
{
    AniEcr empty(FALSE, FALSE);
    EXPECT_EQ(FileCauseOf([&] { empty.GotoFrame(0); }), CFileException::fileNotFound);
    AniEcr ani(FALSE, FALSE);
    ASSERT_EQ(LoadCause(ani, HandMadeFile()), CFileException::none);
    EXPECT_EQ(FileCauseOf([&] { ani.GotoFrame(4); }), CFileException::fileNotFound);
    EXPECT_EQ(FileCauseOf([&] { ani.GotoFrame(-1); }), CFileException::fileNotFound);
    ani.GotoFrame(1);
    ani.GotoFrame(1);  // the current frame: nothing happens
    EXPECT_EQ(Difference(HandMadeFrame(1).get(), ani.GetCurrentBitmap()), "");
}

TEST_F(AniEcrTest, WrittenPicturesReadBackAtEveryDepth)
{
    for (int depth : {1, 4, 8, 16, 24, 32}) {
        for (int level : {0, 6}) {
            auto pictures = MovingSquare(depth, 5);
            if (depth <= 8) {
                RGBQUAD table[256];
                for (int i = 0; i < 256; ++i)
                    table[i] = RGBQUAD{BYTE(i), BYTE(i * 3), BYTE(255 - i), 0};
                pictures[0]->SetColorTable(table, pictures[0]->GetColorCount(), 0);
            }
            std::string path = SavePictures(Pointers(pictures), level);
            AniEcr ani(FALSE, FALSE);
            LoadPath(ani, path);
            std::string where = "depth " + std::to_string(depth) + " level " + std::to_string(level);
            ASSERT_EQ(ani.GetFrameCount(), 5) << where;
            EXPECT_EQ(ani.GetDelay(), 10) << where;
            EXPECT_EQ(std::string(ani.GetName()), "anim") << where;
            if (depth <= 8) {
                const RGBQUAD* in = pictures[0]->GetColorTable();
                const RGBQUAD* out = ani.GetCurrentBitmap()->GetColorTable();
                for (int i = 0; i < pictures[0]->GetColorCount(); ++i)
                    EXPECT_EQ(std::memcmp(&in[i], &out[i], 3), 0) << where << " entry " << i;
            }
            for (int k = 0; k < 5; ++k) {
                // The square moves from (k-1, k-1) to (k, k): the change spans both places.
                std::string rect = k == 0   ? "0,0,12,9"
                                   : k == 1 ? "1,1,4,3"
                                            : RectText(CRect(k - 1, k - 1, k + 3, k + 2));
                EXPECT_EQ(RectText(ani.GetFrameRect()), rect) << where << " frame " << k;
                EXPECT_EQ(Difference(pictures[size_t(k)].get(), ani.GetCurrentBitmap()), "")
                    << where << " frame " << k;
                ani.NextFrame();
            }
        }
    }
}

TEST_F(AniEcrTest, JumpsEqualStepping)
{
    auto pictures = MovingSquare(24, 7);
    for (int level : {0, 9}) {
        std::string path = SavePictures(Pointers(pictures), level);
        for (BYTE keep : {BYTE(0), BYTE(1)}) {
            AniEcr ani(FALSE, keep);
            LoadPath(ani, path);
            for (int from = 0; from < 7; ++from)
                for (int to = 0; to < 7; ++to) {
                    ani.GotoFrame(from);
                    ani.GotoFrame(to);
                    EXPECT_EQ(ani.GetCurrentFrame(), to);
                    EXPECT_EQ(Difference(pictures[size_t(to)].get(), ani.GetCurrentBitmap()), "")
                        << from << " -> " << to << " keep " << int(keep);
                }
        }
    }
}

TEST_F(AniEcrTest, WrittenLayoutIsTheFormat)
{
    auto first = Picture(2, 1, 8, [](int x, int) -> DWORD { return DWORD(10 + x); });
    auto second = Picture(2, 1, 8, [](int x, int) -> DWORD { return x == 1 ? 77 : 10; });
    std::string path = m_dir.Path("layout.ane");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        AniEcr::Save(file, {first.get(), second.get()}, 7, 5, 0, "ab");
    }
    std::vector<BYTE> f = ReadFileBytes(path);
    ASSERT_EQ(f.size(), 850u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "ANIv10");
    std::vector<BYTE> expected;
    PutLE(expected, 24, 4);
    PutLE(expected, 2, 4);
    PutLE(expected, 1, 4);
    PutLE(expected, 8, 1);
    PutLE(expected, 0, 1);
    EXPECT_EQ(std::vector<BYTE>(f.begin() + 6, f.begin() + 20), expected);
    expected.clear();
    PutLE(expected, 5, 4);
    PutLE(expected, 7, 2);
    PutLE(expected, 2, 2);
    EXPECT_EQ(std::vector<BYTE>(f.begin() + 22, f.begin() + 30), expected);
    expected.clear();
    for (DWORD v : {0u, 0u, 2u, 1u, 842u, 1u, 0u, 2u, 1u, 846u})  // frame 1: one pixel
        PutLE(expected, v, 4);
    EXPECT_EQ(std::vector<BYTE>(f.begin() + 798, f.begin() + 838), expected);
    EXPECT_EQ(f[838], 10);
    EXPECT_EQ(f[839], 11);
    EXPECT_EQ(f[842], 77);
    EXPECT_EQ(std::vector<BYTE>(f.begin() + 846, f.end()), std::vector<BYTE>({2, 0, 'a', 'b'}));
}

TEST_F(AniEcrTest, EqualPicturesGiveAnEmptyFrameAndNoName)
{
    auto a = Picture(3, 2, 24, [](int x, int y) -> DWORD { return RGB(x, y, 9); });
    auto b = Picture(3, 2, 24, [](int x, int y) -> DWORD { return RGB(x, y, 9); });
    std::string path = SavePictures({a.get(), b.get()}, 0, nullptr);
    std::vector<BYTE> f = ReadFileBytes(path);
    // Header, two records, frame 0's rows of 12 bytes, no block for frame 1, no name.
    ASSERT_EQ(f.size(), size_t(30 + 40 + 24 + 2));
    EXPECT_EQ(f[f.size() - 2], 0);
    EXPECT_EQ(f[f.size() - 1], 0);
    AniEcr ani(FALSE, FALSE);
    LoadPath(ani, path);
    ani.GotoFrame(1);
    EXPECT_EQ(RectText(ani.GetFrameRect()), "0,0,0,0");
    EXPECT_EQ(Difference(a.get(), ani.GetCurrentBitmap()), "");
    EXPECT_EQ(std::string(ani.GetName()), "");
}

TEST_F(AniEcrTest, WriterRefusesBadPictureLists)
{
    auto a = Picture(3, 2, 24, [](int, int) -> DWORD { return 0; });
    auto wider = Picture(4, 2, 24, [](int, int) -> DWORD { return 0; });
    auto deeper = Picture(3, 2, 32, [](int, int) -> DWORD { return 0; });
    std::string path = m_dir.Path("bad.ane");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    const std::vector<std::vector<ImgBitmap*>> lists = {
        {}, {nullptr}, {a.get(), wider.get()}, {a.get(), deeper.get()}, {a.get(), nullptr}};
    for (const auto& list : lists)
        EXPECT_EQ(FileCauseOf([&] { AniEcr::Save(file, list, 1, 0xFFFFFFFF, 0, "x"); }), CFileException::generic);
}

TEST_F(AniEcrTest, TolerantWriterComparesBlockMeans)
{
    // One grey pixel on the top row: the block mean there counts that row twice (the
    // row itself stands for the missing one above): 2 x 90 / 27 = 6.
    auto black = Picture(10, 5, 24, [](int, int) -> DWORD { return 0; });
    auto dot = Picture(10, 5, 24, [](int x, int y) -> DWORD { return x == 5 && y == 0 ? RGB(30, 30, 30) : 0; });
    for (int tolerance : {5, 6}) {
        AniEcr ani(FALSE, FALSE);
        LoadPath(ani, SavePictures({black.get(), dot.get()}, 0, "t", tolerance));
        ani.GotoFrame(1);
        EXPECT_EQ(RectText(ani.GetFrameRect()), tolerance == 5 ? "5,0,6,1" : "0,0,0,0") << tolerance;
    }
    // Inside the picture the pixel counts once: 90 / 27 = 3.
    auto inner = Picture(10, 5, 24, [](int x, int y) -> DWORD { return x == 5 && y == 2 ? RGB(30, 30, 30) : 0; });
    for (int tolerance : {2, 3}) {
        AniEcr ani(FALSE, FALSE);
        LoadPath(ani, SavePictures({black.get(), inner.get()}, 6, "t", tolerance));
        ani.GotoFrame(1);
        EXPECT_EQ(RectText(ani.GetFrameRect()), tolerance == 2 ? "5,2,6,3" : "0,0,0,0") << tolerance;
    }
}

TEST_F(AniEcrTest, SavingALoadedAnimationWritesItAgain)
{
    auto pictures = MovingSquare(8, 4);
    AniEcr ani(FALSE, FALSE);
    LoadPath(ani, SavePictures(Pointers(pictures), 0, "again"));
    ani.GotoFrame(2);
    for (BOOL withName : {TRUE, FALSE}) {
        std::string path = m_dir.Path(withName ? "named.ane" : "plain.ane");
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
            ani.Save(file, 6, withName);
        }
        EXPECT_EQ(ani.GetCurrentFrame(), 2);  // back where it was
        EXPECT_EQ(Difference(pictures[2].get(), ani.GetCurrentBitmap()), "");
        AniEcr copy(FALSE, FALSE);
        LoadPath(copy, path);
        EXPECT_EQ(std::string(copy.GetName()), withName ? "again" : "");
        for (int k = 0; k < 4; ++k) {
            copy.GotoFrame(k);
            EXPECT_EQ(Difference(pictures[size_t(k)].get(), copy.GetCurrentBitmap()), "") << k;
        }
    }
}

TEST_F(AniEcrTest, DamagedCompressedBlocksFailWhenTheFrameIsShown)
{
    auto pictures = MovingSquare(24, 4);
    std::string path = SavePictures(Pointers(pictures), 6);
    std::vector<BYTE> f = ReadFileBytes(path);
    DWORD end1 = DWORD(f[30 + 20 + 16]) | DWORD(f[30 + 20 + 17]) << 8 | DWORD(f[30 + 20 + 18]) << 16;
    DWORD end2 = DWORD(f[30 + 40 + 16]) | DWORD(f[30 + 40 + 17]) << 8 | DWORD(f[30 + 40 + 18]) << 16;
    ASSERT_GT(end2, end1 + 4);
    for (DWORD i = end1; i < end2; ++i)
        f[i] ^= 0x5A;  // frame 2's block is no zlib stream any more
    AniEcr ani(FALSE, FALSE);
    ASSERT_EQ(LoadCause(ani, f), CFileException::none);  // blocks are decoded when shown
    ani.GotoFrame(1);
    EXPECT_EQ(FileCauseOf([&] { ani.GotoFrame(3); }), CFileException::generic);
    // The picture stays the last frame drawn whole.
    EXPECT_EQ(ani.GetCurrentFrame(), 1);
    EXPECT_EQ(Difference(pictures[1].get(), ani.GetCurrentBitmap()), "");
    ani.GotoFrame(0);
    EXPECT_EQ(Difference(pictures[0].get(), ani.GetCurrentBitmap()), "");
}

TEST_F(AniEcrTest, CompressedBlocksMustInflateToTheirRectangle)
{
    // An 8-bit 4 x 1 animation of two frames; frame 1 changes (0,0,4,1): 4 bytes.
    auto make = [](const std::vector<BYTE>& frame1Pixels) {
        auto pack = [](const std::vector<BYTE>& raw) {
            std::vector<BYTE> out(raw.size() + 64);
            MemoryInputStream in(raw.data(), LONG(raw.size()));
            MemoryOutputStream o(out.data(), LONG(out.size()));
            ZStream().Compress(&o, &in, DWORD(raw.size()), 6);
            out.resize(size_t(o.Tell()));
            return out;
        };
        std::vector<BYTE> block0 = pack({1, 2, 3, 4});
        std::vector<BYTE> block1 = pack(frame1Pixels);
        std::vector<BYTE> f = {'A', 'N', 'I', 'v', '1', '0'};
        for (auto [v, n] : {std::pair<DWORD, int>{24, 4}, {4, 4}, {1, 4}, {8, 1}, {1, 1}, {0, 2}, {0xFFFFFFFF, 4},
                            {1, 2}, {2, 2}})
            PutLE(f, v, n);
        f.insert(f.end(), 768, 0);
        DWORD end0 = DWORD(f.size() + 40 + block0.size());
        for (DWORD v : {0u, 0u, 4u, 1u, end0, 0u, 0u, 4u, 1u, DWORD(end0 + block1.size())})
            PutLE(f, v, 4);
        f.insert(f.end(), block0.begin(), block0.end());
        f.insert(f.end(), block1.begin(), block1.end());
        PutLE(f, 0, 2);
        return f;
    };
    const struct {
        std::vector<BYTE> pixels;
        int cause;
    } cases[] = {
        {{9, 8, 7, 6}, CFileException::none},
        {{9, 8, 7, 6, 5, 4, 3, 2}, CFileException::generic},  // more than the rectangle
        {{9, 8}, CFileException::generic},                    // less
    };
    for (const auto& c : cases) {
        AniEcr ani(FALSE, FALSE);
        ASSERT_EQ(LoadCause(ani, make(c.pixels)), CFileException::none);
        EXPECT_EQ(FileCauseOf([&] { ani.GotoFrame(1); }), c.cause) << c.pixels.size();
        if (c.cause == CFileException::none) {
            EXPECT_EQ(ValueAt(ani.GetCurrentBitmap(), 3, 0), 6u);
        }
    }
}

TEST_F(AniEcrTest, CopiesTheWholeOrTheChangedArea)
{
    auto pictures = MovingSquare(24, 3);
    AniEcr ani(TRUE, FALSE);
    LoadPath(ani, SavePictures(Pointers(pictures), 0));
    ani.GotoFrame(2);
    CRect changed = ani.GetFrameRect();  // (1, 1, 5, 4)

    ImgBitmap whole(20, 20, 24, TRUE);
    ani.BlitTo(&whole, CPoint(3, 4));
    ImgBitmap part(20, 20, 24, TRUE);
    ani.BlitChangedTo(&part, CPoint(3, 4));
    ImgBitmap drawn(20, 20, 24, TRUE);
    ani.Draw(drawn.GetMemoryDC()->m_hDC, CPoint(3, 4));
    ImgBitmap drawnPart(20, 20, 24, TRUE);
    ani.DrawChanged(drawnPart.GetMemoryDC()->m_hDC, CPoint(3, 4));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            int ax = x - 3, ay = y - 4;
            bool inside = ax >= 0 && ay >= 0 && ax < 12 && ay < 9;
            bool inChange = inside && changed.PtInRect(CPoint(ax, ay));
            DWORD expected = inside ? ValueAt(pictures[2].get(), ax, ay) : 0;
            EXPECT_EQ(ValueAt(&whole, x, y), expected) << x << "," << y;
            EXPECT_EQ(ValueAt(&drawn, x, y), expected) << x << "," << y;
            EXPECT_EQ(ValueAt(&part, x, y), inChange ? expected : 0) << x << "," << y;
            EXPECT_EQ(ValueAt(&drawnPart, x, y), inChange ? expected : 0) << x << "," << y;
        }
}
