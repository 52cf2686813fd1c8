// Any bytes as a sound file: decoded as a WAVE file (RIFF chunks, PCM or MP3 inside) and
// as an MP3 file, converted to another rate, then written back; and loaded and decoded by
// the wave-out player's sound.
#include <cstdint>

#include "FuzzFile.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "media/WaveSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFile wave(".wav"), mp3(".mp3"), out(".wav");
    static const bool codec = (LoadMp3Codec(), InitSoundModule(), true);
    (void)codec;
    if (size > 200000)
        return 0;
    for (FuzzFile* file : {&wave, &mp3}) {
        const CString path = file->Write(data, size);
        CSound sound;
        if (size % 2)
            sound.SetDecodeFormat(11025, 1);
        sound.DecodeFile(path);
        if (sound.GetPcmSize() > 0) {
            sound.SetPcmSize(sound.GetPcmSize() / 2);
            sound.SaveAsWave(out.Write(nullptr, 0));
        }
        sound.FreeBuffers();
        CWaveSound player(path);
        if (size % 3 == 0)
            player.SetSpeedLevel(int(size % 8));
        if (player.Decode())
            player.FreeDecoded();
        file->Remove();
    }
    out.Remove();
    return 0;
}
