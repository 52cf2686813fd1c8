// DirectSound capture buffers on the headless microphone: cursors and wrapped locks.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestUtil.h"
#include "platform/audio/DirectSound.h"

using namespace audiotest;

namespace {

class DirectSoundCaptureTest : public HeadlessTest {
protected:
    static constexpr DWORD kRate = 11025;

    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_EQ(DirectSoundCaptureCreate(nullptr, &m_capture, nullptr), DS_OK);
    }
    void TearDown() override
    {
        if (m_buffer)
            m_buffer->Release();
        if (m_capture)
            m_capture->Release();
        HeadlessTest::TearDown();
    }
    void Create(DWORD bytes)
    {
        WAVEFORMATEX f = Pcm(kRate, 1, 16);
        DSCBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &f;
        ASSERT_EQ(m_capture->CreateCaptureBuffer(&desc, &m_buffer, nullptr), DS_OK);
    }
    // Hears 'count' samples of the ramp, going on from 'next'.
    void Hear(size_t count)
    {
        std::vector<int16_t> s(count);
        for (size_t i = 0; i < count; ++i)
            s[i] = (int16_t)(m_next++ % 30000 + 1);
        WAVEFORMATEX f = Pcm(kRate, 1, 16);
        HeadlessAudioFeedCapture(&f, s.data(), (DWORD)(s.size() * 2));
        HeadlessAudioAdvance((DWORD)(count * 4));
    }
    void Cursors(DWORD* capture, DWORD* read)
    {
        ASSERT_EQ(m_buffer->GetCurrentPosition(capture, read), DS_OK);
    }
    // The samples of [offset, offset + bytes), through a lock.
    std::vector<int16_t> Read(DWORD offset, DWORD bytes, int* parts)
    {
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        EXPECT_EQ(m_buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        std::vector<int16_t> s((n1 + n2) / 2);
        std::memcpy(s.data(), p1, n1);
        if (n2)
            std::memcpy(reinterpret_cast<BYTE*>(s.data()) + n1, p2, n2);
        *parts = n2 ? 2 : 1;
        EXPECT_EQ(m_buffer->Unlock(p1, n1, p2, n2), DS_OK);
        return s;
    }
    static std::vector<int16_t> Expected(size_t from, size_t count)
    {
        std::vector<int16_t> s(count);
        for (size_t i = 0; i < count; ++i)
            s[i] = (int16_t)((from + i) % 30000 + 1);
        return s;
    }

    IDirectSoundCapture* m_capture = nullptr;
    IDirectSoundCaptureBuffer* m_buffer = nullptr;
    size_t m_next = 0;
};

TEST_F(DirectSoundCaptureTest, CursorsNeverPassUnwrittenSoundAndWrappedReadsComeInTwoParts)
{
    Create(1000);  // 500 samples
    ASSERT_EQ(m_buffer->Start(DSCBSTART_LOOPING), DS_OK);
    ASSERT_EQ(m_buffer->Start(DSCBSTART_LOOPING), DS_OK) << "starting twice keeps it running";
    DWORD status = 0;
    m_buffer->GetStatus(&status);
    EXPECT_EQ(status, (DWORD)(DSCBSTATUS_CAPTURING | DSCBSTATUS_LOOPING));

    // The program's reader: from its offset up to the capture cursor, about every half
    // buffer.
    DWORD readOffset = 0;
    size_t delivered = 0;
    int wrapped = 0;
    for (int tick = 0; tick < 9; ++tick) {
        Hear(230);
        DWORD capture = 0, read = 0;
        Cursors(&capture, &read);
        EXPECT_EQ(capture, read);
        EXPECT_EQ(capture, (DWORD)((m_next * 2) % 1000));
        const DWORD n = capture > readOffset ? capture - readOffset : capture + 1000 - readOffset;
        int parts = 0;
        std::vector<int16_t> got = Read(readOffset, n, &parts);
        wrapped += parts == 2;
        EXPECT_EQ(got, Expected(delivered, got.size())) << tick;
        delivered += got.size();
        readOffset = capture;
    }
    EXPECT_EQ(delivered, m_next);
    EXPECT_GT(wrapped, 0);

    // The last 300 samples, across the end of the buffer.
    Hear(150);
    DWORD capture = 0;
    Cursors(&capture, nullptr);
    int parts = 0;
    std::vector<int16_t> tail = Read((capture + 400) % 1000, 600, &parts);
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(tail, Expected(m_next - 300, 300));

    ASSERT_EQ(m_buffer->Stop(), DS_OK);
    m_buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    Hear(100);
    DWORD after = 0;
    Cursors(&after, nullptr);
    EXPECT_EQ(after, capture) << "stopped, nothing more is written";
}

TEST_F(DirectSoundCaptureTest, WithoutLoopingCapturingEndsWhenTheBufferIsFull)
{
    Create(400);
    ASSERT_EQ(m_buffer->Start(0), DS_OK);
    Hear(150);
    DWORD status = 0;
    m_buffer->GetStatus(&status);
    EXPECT_EQ(status, (DWORD)DSCBSTATUS_CAPTURING);
    Hear(150);
    m_buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    int parts = 0;
    EXPECT_EQ(Read(0, 400, &parts), Expected(0, 200)) << "the first 200 samples, not overwritten";
}

TEST_F(DirectSoundCaptureTest, DescriptionsAndFormats)
{
    Create(22050);
    DSCBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(m_buffer->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 22050u);
    WAVEFORMATEX f = {};
    DWORD written = 0;
    ASSERT_EQ(m_buffer->GetFormat(&f, sizeof(f), &written), DS_OK);
    EXPECT_EQ(f.nSamplesPerSec, kRate);
    EXPECT_EQ(f.nAvgBytesPerSec, 22050u);
    EXPECT_EQ(m_buffer->Initialize(m_capture, nullptr), DSERR_ALREADYINITIALIZED);
    void* p1 = nullptr;
    DWORD n1 = 0;
    EXPECT_EQ(m_buffer->Lock(22050, 2, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_buffer->Lock(22000, 100, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM)
        << "a wrapped range needs the second part";

    WAVEFORMATEX wrong = Pcm(kRate, 1, 16);
    wrong.wFormatTag = 0x55;
    DSCBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = 1000;
    desc.lpwfxFormat = &wrong;
    IDirectSoundCaptureBuffer* other = nullptr;
    EXPECT_EQ(m_capture->CreateCaptureBuffer(&desc, &other, nullptr), DSERR_BADFORMAT);
    DSCCAPS dc = {};
    dc.dwSize = sizeof(dc);
    ASSERT_EQ(m_capture->GetCaps(&dc), DS_OK);
    EXPECT_EQ(dc.dwChannels, 2u);
}

}  // namespace
