#include "media/SoundChannels.h"

#include <cstdlib>

#include "app/services/DataPath.h"
#include "media/Sound.h"
#include "platform/win/Crt.h"
#include "platform/win/Module.h"

std::vector<CSound*> g_effects;
std::vector<int> g_effectIds;
std::vector<bool> g_effectReserved;
int g_nextEffectId = 0;
CSound* g_pMusic = nullptr;
CString g_musicName;
DWORD g_musicPosition[2] = {0, 0};
CSound* g_speechChannels[3] = {nullptr, nullptr, nullptr};
bool g_speechReserved[3] = {false, false, false};
bool g_soundsMuted = false;
bool g_mp3CodecReady = false;
HACMDRIVERID g_mp3CodecDriver = nullptr;

namespace {

PFN_SHOWBUTTONSTATE s_showButtonState = nullptr;

void DeleteSound(CSound* sound)
{
    if (sound) {
        sound->Stop();
        delete sound;
    }
}

void RemoveEffect(size_t index)
{
    DeleteSound(g_effects[index]);
    g_effects.erase(g_effects.begin() + (ptrdiff_t)index);
    g_effectIds.erase(g_effectIds.begin() + (ptrdiff_t)index);
    g_effectReserved.erase(g_effectReserved.begin() + (ptrdiff_t)index);
}

// Finished effects go; one that was loaded and waits for its caller to play it stays.
void SweepEffects()
{
    for (size_t i = 0; i < g_effects.size();) {
        if (!g_effects[i] || (!g_effectReserved[i] && !g_effects[i]->IsPlaying()))
            RemoveEffect(i);
        else
            ++i;
    }
}

int FindEffect(int id)
{
    for (size_t i = 0; i < g_effectIds.size(); ++i)
        if (g_effectIds[i] == id)
            return int(i);
    return -1;
}

CSound* AddEffect(CString name)
{
    SweepEffects();
    CSound* sound = new CSound;
    if (!sound->Open(name, 0)) {
        delete sound;
        return nullptr;
    }
    g_effects.push_back(sound);
    g_effectIds.push_back(g_nextEffectId++);
    g_effectReserved.push_back(false);
    return sound;
}

void ClearEffects(bool wait)
{
    for (CSound* sound : g_effects) {
        if (sound && wait)
            sound->Wait();
        DeleteSound(sound);
    }
    g_effects.clear();
    g_effectIds.clear();
    g_effectReserved.clear();
}

// A channel is busy while its sound plays, or while a loaded sound waits to be played.
bool IsChannelBusy(int i)
{
    return g_speechChannels[i] && (g_speechReserved[i] || g_speechChannels[i]->IsPlaying());
}

int FreeChannel()
{
    for (int i = 0; i < 3; ++i)
        if (!IsChannelBusy(i))
            return i;
    return -1;
}

void ShowButton(CImageButton* button, int state)
{
    if (button && s_showButtonState)
        s_showButtonState(button, state);
}

}  // namespace

void SetButtonStateHandler(PFN_SHOWBUTTONSTATE handler)
{
    s_showButtonState = handler;
}

PFN_SHOWBUTTONSTATE GetButtonStateHandler()
{
    return s_showButtonState;
}

// Effects

int PlaySoundEffect(CString name, BOOL loop, int volumeLevel)
{
    if (g_soundsMuted)
        return -1;
    CSound* sound = AddEffect(name);
    if (!sound)
        return -1;
    sound->Play(loop);
    sound->SetVolumeLevel(volumeLevel);
    return g_effectIds.back();
}

void PlaySoundEffectAndWait(CString name, int volumeLevel)
{
    if (g_soundsMuted)
        return;
    const int id = PlaySoundEffect(name, FALSE, volumeLevel);
    if (id != -1)
        WaitSoundEffect(id);
}

CSound* LoadSoundEffect(CString name)
{
    if (g_soundsMuted)
        return nullptr;
    CSound* sound = AddEffect(name);
    if (sound)
        g_effectReserved.back() = true;
    return sound;
}

void PlayLoadedSoundEffect(CSound* sound, BOOL loop, int volumeLevel)
{
    if (g_soundsMuted || !sound)
        return;
    for (size_t i = 0; i < g_effects.size(); ++i)
        if (g_effects[i] == sound)
            g_effectReserved[i] = false;
    sound->Play(loop);
    sound->SetVolumeLevel(volumeLevel);
}

void StopSoundEffect(int id)
{
    if (g_soundsMuted)
        return;
    const int index = FindEffect(id);
    if (index >= 0)
        RemoveEffect(size_t(index));
}

void WaitSoundEffect(int id)
{
    if (g_soundsMuted)
        return;
    const int index = FindEffect(id);
    if (index >= 0 && g_effects[size_t(index)])
        g_effects[size_t(index)]->Wait();
}

void StopAllSoundEffects()
{
    if (g_soundsMuted)
        return;
    ClearEffects(false);
}

void WaitAllSoundEffects()
{
    if (g_soundsMuted)
        return;
    ClearEffects(true);
}

BOOL IsSoundEffectPlaying(int id)
{
    if (g_soundsMuted)
        return FALSE;
    const int index = FindEffect(id);
    return index >= 0 && g_effects[size_t(index)] && g_effects[size_t(index)]->IsPlaying();
}

int PlayFeedbackSound(int kind, BOOL loop)
{
    if (g_soundsMuted)
        return -1;
    const char* prefix;
    int count;
    if (kind == 0) {
        prefix = "bad";
        count = 7;
    } else if (kind == 1) {
        prefix = "good";
        count = 3;
    } else {
        return -1;
    }
    int n = int(count * rand() / 32767.0) + 1;
    if (n > count)
        n = count;
    CString name;
    name.Format("%s%d.mp3", prefix, n);
    return PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", name), loop, 1);
}

void PlayFeedbackSoundAndWait(int kind)
{
    if (g_soundsMuted)
        return;
    const int id = PlayFeedbackSound(kind, FALSE);
    if (id != -1)
        WaitSoundEffect(id);
}

// Music

void PlayMusic(CString name, BOOL loop, int volumeLevel)
{
    if (g_soundsMuted)
        return;
    if (g_pMusic && g_musicName.CompareNoCase(name) == 0 && g_pMusic->IsPlaying())
        return;
    CSound* sound = new CSound;
    if (!sound->Open(name, 0)) {
        delete sound;
        return;
    }
    StopMusic();
    g_musicName = name;
    sound->Play(loop);
    sound->SetVolumeLevel(volumeLevel);
    g_pMusic = sound;
}

void ResumeMusic()
{
    if (g_soundsMuted)
        return;
    CSound* sound = new CSound;
    if (sound->Open(g_musicName, 0)) {
        StopMusic();
        g_pMusic = sound;
    } else {
        delete sound;
    }
    if (g_pMusic) {
        g_pMusic->RestorePosition();
        g_pMusic->Play(TRUE);
        g_pMusic->SetVolumeLevel(2);
    }
}

void StopMusic()
{
    if (g_soundsMuted)
        return;
    DeleteSound(g_pMusic);
    g_pMusic = nullptr;
}

void WaitMusic()
{
    if (g_soundsMuted)
        return;
    if (g_pMusic)
        g_pMusic->Wait();
}

BOOL IsMusicPlaying()
{
    if (g_soundsMuted)
        return FALSE;
    return g_pMusic && g_pMusic->IsPlaying();
}

void PlayMusicAndWait(CString name, int volumeLevel)
{
    if (g_soundsMuted)
        return;
    PlayMusic(name, FALSE, volumeLevel);
    WaitMusic();
}

void HaltMusic()
{
    if (g_soundsMuted)
        return;
    if (g_pMusic)
        g_pMusic->Stop();
}

CString GetPlayingMusicName()
{
    if (g_soundsMuted)
        return CString();
    return g_musicName;
}

// Speech

BOOL PlaySpeech(CString name, BOOL loop)
{
    if (g_soundsMuted)
        return FALSE;
    CSound* sound = new CSound;
    if (!sound->Open(name, 0)) {
        delete sound;
        return FALSE;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        delete sound;
        return FALSE;
    }
    DeleteSound(g_speechChannels[channel]);
    g_speechChannels[channel] = sound;
    g_speechReserved[channel] = false;
    sound->Play(loop);
    sound->SetVolumeLevel(0);
    return TRUE;
}

CSound* LoadSpeech(CString name)
{
    if (g_soundsMuted)
        return nullptr;
    CSound* sound = new CSound;
    if (!sound->Open(name, 0)) {
        delete sound;
        return nullptr;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        delete sound;
        return nullptr;
    }
    DeleteSound(g_speechChannels[channel]);
    g_speechChannels[channel] = sound;
    g_speechReserved[channel] = true;
    return sound;
}

void PlayLoadedSound(CSound* sound, BOOL loop)
{
    if (!sound)
        return;
    for (int i = 0; i < 3; ++i)
        if (g_speechChannels[i] == sound)
            g_speechReserved[i] = false;
    sound->Play(loop);
}

void PlaySpeechAndWait(CString name, CImageButton* button)
{
    if (g_soundsMuted)
        return;
    ShowButton(button, 2);
    PlaySpeech(name, FALSE);
    WaitAllSpeech();
    ShowButton(button, 0);
}

void StopAllSpeech()
{
    if (g_soundsMuted)
        return;
    for (int i = 0; i < 3; ++i) {
        DeleteSound(g_speechChannels[i]);
        g_speechChannels[i] = nullptr;
        g_speechReserved[i] = false;
    }
}

void WaitAllSpeech()
{
    if (g_soundsMuted)
        return;
    for (CSound* sound : g_speechChannels)
        if (sound)
            sound->Wait();
}

BOOL IsSpeechPlaying()
{
    if (g_soundsMuted)
        return FALSE;
    for (CSound* sound : g_speechChannels)
        if (sound && sound->IsPlaying())
            return TRUE;
    return FALSE;
}

// All sounds

void StopAllSounds()
{
    if (g_soundsMuted)
        return;
    ClearEffects(false);
    StopAllSpeech();
    if (g_pMusic) {
        g_pMusic->SavePosition();
        StopMusic();
    }
}

void MuteSounds()
{
    StopAllSounds();
    g_soundsMuted = true;
}

void UnmuteSounds()
{
    g_soundsMuted = false;
}

BOOL LoadMp3Codec()
{
    // A second call replaces the driver the first one added.
    if (g_mp3CodecDriver)
        acmDriverRemove(g_mp3CodecDriver, 0);
    g_mp3CodecReady = false;
    g_mp3CodecDriver = nullptr;
    static HMODULE s_codec = nullptr;
    if (!s_codec)
        s_codec = LoadLibraryA("kvd.dll");
    if (!s_codec)
        return TRUE;
    FARPROC entry = GetProcAddress(s_codec, "DriverProc");
    if (!entry)
        return TRUE;
    if (acmDriverAddA(&g_mp3CodecDriver, s_codec, reinterpret_cast<LPARAM>(entry), 0, ACM_DRIVERADDF_FUNCTION) ==
        MMSYSERR_NOERROR)
        g_mp3CodecReady = true;
    else
        g_mp3CodecDriver = nullptr;
    return TRUE;
}
