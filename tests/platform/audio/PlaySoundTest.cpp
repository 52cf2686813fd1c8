// The simple sound calls on the headless clock.
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/PlaySound.h"
#include "platform/audio/Wave.h"
#include "platform/win/Path.h"

using namespace audiotest;

namespace {

class PlaySoundTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // 0.1 s of a constant level at 22050 Hz: 4410 output frames.
        m_path = m_dir.File("level.wav");
        WriteWav16(m_path, 22050, 1, std::vector<int16_t>(2205, 8192));
        m_winPath = WinPathFromHost(m_path);
    }
    void TearDown() override
    {
        PlaySoundA(nullptr, nullptr, SND_PURGE);
        HeadlessTest::TearDown();
    }
    static std::vector<double> Left(DWORD frames)
    {
        HeadlessAudioAdvance(frames);
        return Channel(HeadlessAudioTakeOutput(), 0);
    }

    TempDir m_dir;
    std::string m_path;
    std::string m_winPath;
};

TEST_F(PlaySoundTest, AsynchronousPlayEndsOnItsOwn)
{
    ASSERT_TRUE(PlaySoundA(m_winPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    std::vector<double> left = Left(5000);
    EXPECT_EQ(left[100], 8192);
    EXPECT_EQ(left[4409], 8192);
    EXPECT_EQ(left[4410], 0);
    EXPECT_EQ(left[4999], 0);
}

TEST_F(PlaySoundTest, LoopUntilPurged)
{
    ASSERT_TRUE(PlaySoundA(m_winPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT | SND_LOOP));
    std::vector<double> left = Left(20000);
    EXPECT_EQ(left[19000], 8192) << "still playing after four lengths";
    EXPECT_FALSE(PlaySoundA(m_winPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, SND_PURGE));
    left = Left(1000);
    EXPECT_EQ(left[10], 0);
}

TEST_F(PlaySoundTest, AnEmptyNameStopsAndANewSoundReplacesTheOld)
{
    ASSERT_TRUE(sndPlaySoundA(m_winPath.c_str(), SND_ASYNC | SND_NODEFAULT | SND_LOOP));
    EXPECT_EQ(Left(100)[50], 8192);
    ASSERT_TRUE(sndPlaySoundA("", SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(Left(100)[50], 0);
    ASSERT_TRUE(PlaySoundA(m_winPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    ASSERT_TRUE(PlaySoundA(m_winPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    std::vector<double> left = Left(10000);
    EXPECT_EQ(left[50], 8192) << "one sound at a time, not two";
    EXPECT_EQ(left[9000], 0) << "the looping one was stopped";
}

TEST_F(PlaySoundTest, PlaysWhileDirectSoundIsReleased)
{
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    ds->Release();
    ASSERT_TRUE(PlaySoundA(m_winPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(Left(100)[50], 8192);
}

TEST_F(PlaySoundTest, PlaysAlongsideCapture)
{
    HWAVEIN device = nullptr;
    WAVEFORMATEX f = Pcm(11025, 1, 16);
    ASSERT_EQ(waveInOpen(&device, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), (MMRESULT)MMSYSERR_NOERROR);
    std::vector<int16_t> data(110);
    WAVEHDR header = {};
    header.lpData = reinterpret_cast<LPSTR>(data.data());
    header.dwBufferLength = 220;
    waveInPrepareHeader(device, &header, sizeof(header));
    waveInAddBuffer(device, &header, sizeof(header));
    waveInStart(device);
    ASSERT_TRUE(PlaySoundA(m_winPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(Left(1000)[500], 8192);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    waveInReset(device);
    waveInUnprepareHeader(device, &header, sizeof(header));
    EXPECT_EQ(waveInClose(device), (MMRESULT)MMSYSERR_NOERROR);
}

TEST_F(PlaySoundTest, WhatCannotBePlayedGivesFalse)
{
    EXPECT_FALSE(PlaySoundA(WinPathFromHost(m_dir.File("missing.wav")).c_str(), nullptr,
                            SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    const std::string text = m_dir.File("text.wav");
    WriteFile(text, "not a sound", 11);
    EXPECT_FALSE(PlaySoundA(WinPathFromHost(text).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(PlaySoundA("SystemStart", nullptr, SND_ALIAS | SND_ASYNC));
    EXPECT_FALSE(PlaySoundA(m_winPath.c_str(), nullptr, SND_MEMORY | SND_ASYNC));
}

}  // namespace
