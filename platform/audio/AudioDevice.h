// The devices under the sound calls, and the headless device used by tests.
//
// Two backends, with the same semantics:
//   - SDL (the default): one SDL2 output device at 44100 Hz, stereo, 16 bits, fed by the
//     layer's mixer, and one SDL2 capture device per open capture (wave-in device or
//     DirectSound capture buffer), opened in the capture's own format. SDL's dummy and
//     disk drivers work too.
//   - Headless: no device. Output is mixed into memory on a clock; capture is fed from
//     data given by the caller, then silence.
//
// Environment:
//   TOVI_AUDIO=headless     headless backend on a real-time clock (output discarded,
//                           capture silent); TOVI_AUDIO=sdl or unset: SDL.
//   TOVI_AUDIO_MIXER=...    the audio mixer's devices: see Mixer.h.
//   SDL_AUDIODRIVER=disk    SDL writes the output to SDL_DISKAUDIOFILE (raw 44100 Hz
//                           stereo signed 16-bit little-endian) and reads capture from
//                           SDL_DISKAUDIOFILEIN (raw, in the format the program opens
//                           its capture with: 11025 Hz mono 16-bit for speech), then
//                           silence once the file ends. SDL_AUDIODRIVER=dummy: output
//                           discarded, capture silent.
//
// The output device opens at the first sound call that needs it and stays open until
// the process ends or the backend changes, so DirectSound objects can come and go
// cheaply.
#pragma once

#include <vector>

#include "platform/audio/MMTypes.h"

enum AUDIO_BACKEND {
    AUDIO_BACKEND_DEFAULT,   // from TOVI_AUDIO
    AUDIO_BACKEND_SDL,
    AUDIO_BACKEND_HEADLESS,  // clock driven by the caller (HeadlessAudioRender/Advance)
};

// Chooses the backend. Only while no sound object, wave device or capture is open
// (else FALSE); closes the current output device.
BOOL AudioSelectBackend(AUDIO_BACKEND backend);
AUDIO_BACKEND AudioGetBackend();

// The output's format.
#define AUDIO_OUTPUT_RATE 44100
#define AUDIO_OUTPUT_CHANNELS 2

// Headless clock, driven by the caller (backend AUDIO_BACKEND_HEADLESS; with another
// backend these do nothing). Time moves only when the caller drives it, so a sound call
// that waits for a sound's end (PlaySound without SND_ASYNC) must not be made on it.
// Render mixes the next 'frames' output frames (interleaved left, right) into 'out' and
// moves capture on by the same time; Advance does the same and keeps the output, to be
// taken with HeadlessAudioTakeOutput.
void HeadlessAudioRender(SHORT* out, DWORD frames);
void HeadlessAudioAdvance(DWORD frames);
std::vector<SHORT> HeadlessAudioTakeOutput();
// Queues sound for the headless microphone, in any PCM format: each capture gets it in
// its own format as the clock moves on. When the queue runs dry, capture gets silence.
void HeadlessAudioFeedCapture(LPCWAVEFORMATEX format, const void* data, DWORD bytes);
// The same from a PCM WAVE file (Windows-form path); FALSE when it cannot be read.
BOOL HeadlessAudioFeedCaptureFile(LPCSTR path);
// Forgets queued capture sound and kept output.
void HeadlessAudioReset();
