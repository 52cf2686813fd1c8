// Everything of the Windows multimedia services at once: wave devices, RIFF files, the
// simple sound calls, the audio mixer and the compression manager.
#pragma once

#include "platform/audio/MMTypes.h"
#include "platform/audio/Wave.h"
#include "platform/audio/Mmio.h"
#include "platform/audio/PlaySound.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Acm.h"
