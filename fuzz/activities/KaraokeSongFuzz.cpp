// A karaoke song description from outside: the data up to the first NUL is the song
// section of Karaoke.ini, the rest the place's sentence file. Whatever they say, reading
// the song, decimating a block and muting a recording of its length never reads or
// writes out of bounds, never divides by zero.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "activities/KaraokeSong.h"

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz-karaoke-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return std::string(pattern);
    }();
    return folder;
}

void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    Write(Folder() + "/Karaoke.ini", "[PLACE#park]\r\n" + input.substr(0, split));
    Write(Folder() + "/Karaokepark.ini", split == std::string::npos ? std::string() : input.substr(split + 1));
    CKaraokeSong song;
    song.ReadSong(Folder().c_str(), "park", "fr");
    std::vector<short> previous(516, 1200), current(516, -3000);
    short out[256];
    song.Decimate(out, previous.data(), current.data());
    if (!song.IsPlayable())
        return 0;
    std::vector<short> s11(size_t(song.m_nSongSamples), 20000), s22(size_t(song.m_nSongSamples) * 2, -20000);
    song.MuteBetweenSentences(s11.data(), s22.data());
    for (int i = 0; i < song.m_nSentenceCount; ++i) {
        if (song.m_pFoundStart[size_t(i)] < 0 || song.m_pFoundEnd[size_t(i)] >= song.m_nBlockCount)
            std::abort();
    }
    return 0;
}
