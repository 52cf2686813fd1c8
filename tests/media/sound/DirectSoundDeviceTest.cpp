// The program's DirectSound device: connecting, releasing, connecting again.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "media/DirectSoundDevice.h"
#include "media/Sound.h"

using namespace soundtest;

namespace {

class DeviceTest : public SoundTest {};

TEST_F(DeviceTest, ConnectGivesTheInterfaceAndKeepsIt)
{
    EXPECT_FALSE(g_directSound.IsConnected());
    EXPECT_EQ(GetDirectSound(), nullptr);
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    IDirectSound* first = GetDirectSound();
    ASSERT_NE(first, nullptr);
    // Connected already: the same object, so that the sounds made on it go on.
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    EXPECT_EQ(GetDirectSound(), first);
    g_directSound.Release();
    EXPECT_EQ(GetDirectSound(), nullptr);
    g_directSound.Release();  // harmless
    g_directSound.ReleasePrimary();
}

TEST_F(DeviceTest, ReleasingEndsEverySoundAndReconnectingPlaysNewOnes)
{
    m_tree.Write("main/a.wav", Wav16(22050, 1, std::vector<int16_t>(22050, 3000)));
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    CSound looping, single;
    ASSERT_TRUE(looping.Open("\\a"));
    ASSERT_TRUE(single.Open("\\a"));
    looping.Play(TRUE);
    single.Play(FALSE);
    ASSERT_TRUE(looping.IsPlaying() && single.IsPlaying());
    g_directSound.Release();
    // Without a device nothing counts as playing; once connected again the old
    // buffers are gone and their stop events were signalled.
    EXPECT_FALSE(looping.IsPlaying());
    ASSERT_TRUE(g_directSound.Connect(nullptr));
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_FALSE(single.IsPlaying());

    CSound fresh;
    ASSERT_TRUE(fresh.Open("\\a"));
    fresh.Play(FALSE);
    EXPECT_TRUE(fresh.IsPlaying());
    Advance(100);
    const std::vector<SHORT> out = HeadlessAudioTakeOutput();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), 3000);
}

}  // namespace
