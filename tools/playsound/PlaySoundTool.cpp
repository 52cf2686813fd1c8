// playsound FILE...: plays MP3 and WAVE files one after the other through the program's
// sounds (CSound) and the layer's mixer, and exits when the last one has ended. With
// SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=out.raw the mixed output (44,100 Hz stereo
// 16-bit) lands in that file. Exits with 1 when a file could not be played, 2 on a usage
// error or when there is no sound output.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media/DirectSoundDevice.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"

namespace {

// The output device mixes ahead of what it has written; this lets the end reach it.
const DWORD kTailMs = 200;

bool HasExtension(const std::string& name, const char* extension)
{
    if (name.size() < 4)
        return false;
    const CString tail(name.substr(name.size() - 4).c_str());
    return tail.CompareNoCase(extension) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: playsound FILE...  (MP3 or WAVE files, played one after the other)\n");
        return 2;
    }
    LoadMp3Codec();
    // Every name is checked before anything plays, so that all the errors show at once.
    int result = 0;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(name, error);
        if (!HasExtension(name, ".mp3") && !HasExtension(name, ".wav")) {
            std::fprintf(stderr, "playsound: %s: only .mp3 and .wav files can be played\n", name.c_str());
            result = 1;
        } else if (error || !std::filesystem::is_regular_file(absolute, error)) {
            std::fprintf(stderr, "playsound: %s: no such file\n", name.c_str());
            result = 1;
        } else if (HasExtension(name, ".mp3") && !g_mp3CodecReady) {
            std::fprintf(stderr, "playsound: %s: the MP3 codec library (kvd) could not be loaded\n", name.c_str());
            result = 1;
        } else {
            files.push_back(absolute);
        }
    }
    if (files.empty())
        return result;
    if (!g_directSound.Connect(nullptr)) {
        std::fprintf(stderr, "playsound: no sound output could be opened\n");
        return 2;
    }

    for (const std::filesystem::path& file : files) {
        CSound sound;
        if (!sound.Open(WinPathFromHost(file.string()).c_str())) {
            std::fprintf(stderr, "playsound: %s: not a playable %s file\n", file.c_str(),
                         HasExtension(file.string(), ".mp3") ? "MP3" : "PCM WAVE");
            result = 1;
            continue;
        }
        sound.Play(FALSE);
        while (sound.IsPlaying())
            sound.Wait();
    }
    Sleep(kTailMs);
    g_directSound.Release();
    return result;
}
