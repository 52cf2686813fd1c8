#include "AnimTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "display/ZStream.h"

namespace {

// An output stream that grows: what a stream wrote, in order.
class VectorOutputStream : public OutputStream {
public:
    void Flush() override {}
    LONG Tell() override { return LONG(bytes.size()); }
    LONG Seek(LONG, UINT) override { return LONG(bytes.size()); }
    void Write(const void* buffer, UINT count) override
    {
        const BYTE* p = static_cast<const BYTE*>(buffer);
        bytes.insert(bytes.end(), p, p + count);
    }
    std::vector<BYTE> bytes;
};

// Records the notifications; can stop the operation from its progress notification.
class RecordingZStream : public ZStream {
public:
    std::vector<int> progress;
    std::vector<std::string> status;
    int abortAfter = -1;

protected:
    void OnProgress(int percent) override
    {
        progress.push_back(percent);
        if (abortAfter >= 0 && int(progress.size()) > abortAfter)
            m_abort = 1;
    }
    void OnStatus(const char* text) override { status.push_back(text); }
};

std::vector<BYTE> Compress(const std::vector<BYTE>& data, int level, RecordingZStream* z = nullptr)
{
    RecordingZStream own;
    if (!z)
        z = &own;
    VectorOutputStream out;
    MemoryInputStream in(data.data(), LONG(data.size()));
    EXPECT_EQ(z->Compress(&out, &in, DWORD(data.size()), level), 0);
    return out.bytes;
}

std::vector<BYTE> Decompress(const std::vector<BYTE>& data, RecordingZStream* z = nullptr)
{
    RecordingZStream own;
    if (!z)
        z = &own;
    VectorOutputStream out;
    MemoryInputStream in(data.data(), LONG(data.size()));
    EXPECT_EQ(z->Decompress(&out, &in, DWORD(data.size())), 0);
    return out.bytes;
}

std::vector<BYTE> Noise(size_t size, unsigned seed)
{
    std::vector<BYTE> v(size);
    for (auto& b : v) {
        seed = seed * 1103515245u + 12345u;
        b = BYTE(seed >> 16);
    }
    return v;
}

// Made by Python's zlib.compress: "hello hello hello hello", and 65536 zero bytes (level 9).
const std::vector<BYTE> kHello = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x57,
                                  0xc8, 0x40, 0x27, 0x01, 0x68, 0x03, 0x08, 0xb1};

std::vector<BYTE> SixtyFourKZeros()
{
    std::vector<BYTE> v = {0x78, 0xda, 0xed, 0xc1, 0x01, 0x01, 0x00, 0x00,
                           0x00, 0x80, 0x90, 0xfe, 0xaf, 0xee, 0x08, 0x0a};
    v.insert(v.end(), 63, 0x00);
    v.insert(v.end(), {0x6a, 0x00, 0x0f, 0x00, 0x01});
    return v;
}

}  // namespace

TEST(ZStream, InflatesWhatAnotherDeflaterMade)
{
    RecordingZStream z;
    std::vector<BYTE> out = Decompress(kHello, &z);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello hello hello hello");
    EXPECT_EQ(z.status, std::vector<std::string>({"Success"}));
}

TEST(ZStream, InflatesManyBuffersFromFewInputBytes)
{
    // 84 bytes that expand to 64 KiB: one input chunk, sixteen output buffers.
    std::vector<BYTE> out = Decompress(SixtyFourKZeros());
    EXPECT_EQ(out, std::vector<BYTE>(65536, 0));
}

TEST(ZStream, RoundTripsAnySize)
{
    for (size_t size : {size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(100000)}) {
        std::vector<BYTE> noise = Noise(size, unsigned(size));
        EXPECT_EQ(Decompress(Compress(noise, 6)), noise) << size;
        std::vector<BYTE> zeros(size * 10, 0);
        EXPECT_EQ(Decompress(Compress(zeros, 9)), zeros) << size;
    }
    std::vector<BYTE> raw = Noise(5000, 3);
    EXPECT_EQ(Decompress(Compress(raw, 0)), raw);  // level 0 stores
}

TEST(ZStream, CompressesOnlyTheGivenLength)
{
    std::vector<BYTE> data = Noise(10000, 5);
    VectorOutputStream out;
    MemoryInputStream in(data.data(), LONG(data.size()));
    ZStream z;
    EXPECT_EQ(z.Compress(&out, &in, 6000, 6), 0);
    EXPECT_EQ(in.Tell(), 6000);
    EXPECT_EQ(Decompress(out.bytes), std::vector<BYTE>(data.begin(), data.begin() + 6000));
}

TEST(ZStream, EmptyInputStillMakesACompleteStream)
{
    RecordingZStream z;
    std::vector<BYTE> none;
    std::vector<BYTE> out = Compress(none, 6, &z);
    EXPECT_EQ(z.status, std::vector<std::string>({"Success"}));
    EXPECT_EQ(z.GetPercent(), 100);
    // zlib's own empty stream at the default level.
    EXPECT_EQ(out, std::vector<BYTE>({0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_TRUE(Decompress(out).empty());
}

TEST(ZStream, ProgressIsNotifiedOncePerInputChunkAndAtTheEnd)
{
    RecordingZStream z;
    Compress(std::vector<BYTE>(10000, 7), 6, &z);
    // 4096, 8192 and 10000 of 10000 bytes consumed, then the final notice.
    EXPECT_EQ(z.progress, std::vector<int>({40, 81, 100, 100}));
}

TEST(ZStream, TruncatedBlockIsAZlibError)
{
    std::vector<BYTE> packed = Compress(Noise(20000, 9), 6);
    for (size_t cut : {size_t(0), size_t(1), size_t(2), packed.size() / 2, packed.size() - 1}) {
        RecordingZStream z;
        VectorOutputStream out;
        MemoryInputStream in(packed.data(), LONG(packed.size()));
        EXPECT_EQ(FileCauseOf([&] { z.Decompress(&out, &in, DWORD(cut)); }), CFileException::generic) << cut;
        EXPECT_EQ(z.status, std::vector<std::string>({"Zlib Error"})) << cut;
    }
}

TEST(ZStream, DamagedBlockIsAZlibError)
{
    std::vector<BYTE> bad = kHello;
    bad[0] = 0x79;  // not a zlib header
    RecordingZStream z;
    VectorOutputStream out;
    MemoryInputStream in(bad.data(), LONG(bad.size()));
    EXPECT_EQ(FileCauseOf([&] { z.Decompress(&out, &in, DWORD(bad.size())); }), CFileException::generic);
    EXPECT_EQ(z.status, std::vector<std::string>({"Zlib Error"}));
}

TEST(ZStream, FullOutputBufferIsAZlibError)
{
    // The memory stream refuses to fill its buffer (disk full); the operation reports
    // a zlib error and a generic file exception, and nothing hides the lost bytes.
    std::vector<BYTE> packed = SixtyFourKZeros();
    for (LONG capacity : {LONG(100), LONG(65536)}) {
        std::vector<BYTE> buffer(static_cast<size_t>(capacity));
        MemoryOutputStream out(buffer.data(), capacity);
        MemoryInputStream in(packed.data(), LONG(packed.size()));
        RecordingZStream z;
        EXPECT_EQ(FileCauseOf([&] { z.Decompress(&out, &in, DWORD(packed.size())); }), CFileException::generic);
        EXPECT_EQ(z.status, std::vector<std::string>({"Zlib Error"}));
    }
    std::vector<BYTE> buffer(65537);
    MemoryOutputStream out(buffer.data(), 65537);
    MemoryInputStream in(packed.data(), LONG(packed.size()));
    ZStream z;
    EXPECT_EQ(z.Decompress(&out, &in, DWORD(packed.size())), 0);
    EXPECT_EQ(out.Tell(), 65536);
}

TEST(ZStream, WriteThatFailedIsNeverFollowedBySuccess)
{
    // The second 4096-byte buffer does not fit, the last 100 bytes would: they must not
    // be written after the lost ones as if nothing had happened.
    std::vector<BYTE> data(4096 * 2 + 100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = BYTE(i * 7 / 5);
    std::vector<BYTE> packed = Compress(data, 6);
    std::vector<BYTE> buffer(4096 + 200);
    MemoryOutputStream out(buffer.data(), LONG(buffer.size()));
    MemoryInputStream in(packed.data(), LONG(packed.size()));
    RecordingZStream z;
    EXPECT_EQ(FileCauseOf([&] { z.Decompress(&out, &in, DWORD(packed.size())); }), CFileException::generic);
    EXPECT_EQ(z.status, std::vector<std::string>({"Zlib Error"}));
    EXPECT_EQ(out.Tell(), 4096);

    // Deflating into a stream that fails once is an error too.
    class FailingOnce : public VectorOutputStream {
    public:
        void Write(const void* buffer, UINT count) override
        {
            if (calls++ == 0)
                AfxThrowFileException(CFileException::diskFull);
            VectorOutputStream::Write(buffer, count);
        }
        int calls = 0;
    } failing;
    std::vector<BYTE> noise = Noise(20000, 4);
    MemoryInputStream source(noise.data(), LONG(noise.size()));
    ZStream deflater;
    EXPECT_EQ(FileCauseOf([&] { deflater.Compress(&failing, &source, DWORD(noise.size()), 1); }),
              CFileException::generic);
}

TEST(ZStream, AbortStopsWithoutException)
{
    std::vector<BYTE> data(50000, 1);
    RecordingZStream z;
    z.abortAfter = 1;
    VectorOutputStream out;
    MemoryInputStream in(data.data(), LONG(data.size()));
    EXPECT_EQ(z.Compress(&out, &in, DWORD(data.size()), 6), -7);
    EXPECT_EQ(z.status, std::vector<std::string>({"User Abort"}));
    // The same object runs the next operation from the start.
    z.abortAfter = -1;
    z.status.clear();
    EXPECT_EQ(Decompress(Compress(data, 6), &z), data);
    EXPECT_EQ(z.status, std::vector<std::string>({"Success"}));
}

TEST(ZStream, LevelOutsideZlibsRangeIsAnError)
{
    std::vector<BYTE> data(10, 1);
    VectorOutputStream out;
    MemoryInputStream in(data.data(), LONG(data.size()));
    RecordingZStream z;
    EXPECT_EQ(FileCauseOf([&] { z.Compress(&out, &in, 10, 42); }), CFileException::generic);
    EXPECT_EQ(z.status, std::vector<std::string>({"Zlib Error"}));
}
