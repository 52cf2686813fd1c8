// The system's simple sound calls: one WAVE file at a time, played through the layer's
// mixer, whatever the state of the DirectSound objects.
//
// The file is a RIFF WAVE file in PCM, or in a format an added ACM driver decodes
// (MP3 in WAVE). A new sound stops the one playing. There is no default system sound:
// a file that cannot be played gives FALSE.
#pragma once

#include "platform/audio/MMTypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008  // with SND_ASYNC: until the next sound or a purge
#define SND_NOSTOP 0x0010  // FALSE, and nothing done, while a sound plays
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_ALIAS_ID 0x00110000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L
#define SND_PURGE 0x0040
#define SND_APPLICATION 0x0080

// A null or empty name (or SND_PURGE) stops the sound playing. Without SND_ASYNC the
// call returns when the sound has played. Aliases, resources and memory images are not
// supported and give FALSE.
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
#define PlaySound PlaySoundA
BOOL sndPlaySoundA(LPCSTR sound, UINT flags);
#define sndPlaySound sndPlaySoundA
