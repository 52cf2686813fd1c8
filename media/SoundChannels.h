// The sound registry: module functions through which the program plays sounds by name,
// short effects in a pool, one background music and three speech channels. The registry
// creates, owns and frees these sounds; callers handle names and effect ids. A mute
// switch turns it off. It also adds the MP3 codec to the compression manager.
#pragma once

#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"
#include "platform/audio/Acm.h"

class CSound;
class CImageButton;

// The effect pool: a sound, its id and whether it was loaded and is waiting to be played
// (such an entry stays until played or stopped), at the same index.
extern std::vector<CSound*> g_effects;
extern std::vector<int> g_effectIds;
extern std::vector<bool> g_effectReserved;
extern int g_nextEffectId;
extern CSound* g_pMusic;
extern CString g_musicName;
// Play and write cursor of the music, saved by StopAllSounds.
extern DWORD g_musicPosition[2];
// Speech channels 1, 2, 3.
extern CSound* g_speechChannels[3];
extern bool g_speechReserved[3];
extern bool g_soundsMuted;
extern bool g_mp3CodecReady;
extern HACMDRIVERID g_mp3CodecDriver;

// Effects; volume levels 0..3 as CSound::SetVolumeLevel.
int PlaySoundEffect(CString name, BOOL loop, int volumeLevel);
// Waits on the sound for at most 10 s, without dispatching messages.
void PlaySoundEffectAndWait(CString name, int volumeLevel);
CSound* LoadSoundEffect(CString name);
void PlayLoadedSoundEffect(CSound* sound, BOOL loop, int volumeLevel);
void StopSoundEffect(int id);
void WaitSoundEffect(int id);
void StopAllSoundEffects();
void WaitAllSoundEffects();
BOOL IsSoundEffectPlaying(int id);
// Kind 0 a reproach "bad1".."bad7", kind 1 a praise "good1".."good3", from the common
// sounds; -1 for any other kind.
int PlayFeedbackSound(int kind, BOOL loop);
void PlayFeedbackSoundAndWait(int kind);

// Music
void PlayMusic(CString name, BOOL loop, int volumeLevel);
void ResumeMusic();
void StopMusic();
void WaitMusic();
BOOL IsMusicPlaying();
void PlayMusicAndWait(CString name, int volumeLevel);
void HaltMusic();
CString GetPlayingMusicName();

// Speech
BOOL PlaySpeech(CString name, BOOL loop);
CSound* LoadSpeech(CString name);
void PlayLoadedSound(CSound* sound, BOOL loop);
void PlaySpeechAndWait(CString name, CImageButton* button);
void StopAllSpeech();
void WaitAllSpeech();
BOOL IsSpeechPlaying();

// All sounds and the switch
void StopAllSounds();
void MuteSounds();
void UnmuteSounds();

// Always TRUE; whether MP3 sounds can be decoded is g_mp3CodecReady.
BOOL LoadMp3Codec();

// The display engine shows a button pressed (state 2) while PlaySpeechAndWait plays and
// normal (state 0) afterwards; it fills this in at start-up.
typedef void (*PFN_SHOWBUTTONSTATE)(CImageButton* button, int state);
void SetButtonStateHandler(PFN_SHOWBUTTONSTATE handler);
PFN_SHOWBUTTONSTATE GetButtonStateHandler();
