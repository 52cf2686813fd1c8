// Any bytes as a sound file read through the multimedia stream: opened, its length asked,
// pulled in odd-sized pieces to the end, sought back and pulled again. The PCM that one
// input may give is capped, so a run stays short.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/video/MultiMediaStream.h"
#include "platform/win/Path.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class FuzzFile {
public:
    FuzzFile()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-stream-XXXXXX.wav";
        const int fd = mkstemps(pattern.data(), 4);
        Check(fd >= 0);
        close(fd);
        m_host = pattern;
        const std::string win = WinPathFromHost(m_host);
        m_wide.assign(win.begin(), win.end());
    }
    ~FuzzFile() { unlink(m_host.c_str()); }
    const std::wstring& Write(const uint8_t* data, size_t size)
    {
        FILE* out = std::fopen(m_host.c_str(), "wb");
        Check(out != nullptr);
        if (size)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
        return m_wide;
    }

private:
    std::string m_host;
    std::wstring m_wide;
};

// Pulls pieces until the stream ends or 'budget' bytes came; each piece must fit its block.
void PullUntilEnd(IAudioData* data, IStreamSample* sample, DWORD blockAlign, size_t budget)
{
    std::vector<BYTE> block(4099);
    size_t total = 0;
    for (DWORD step = 1; total < budget; step = step * 7 % 4093 + 1) {
        Check(data->SetBuffer(step, block.data(), 0) == S_OK);
        const HRESULT result = sample->Update(0, nullptr, nullptr, 0);
        DWORD actual = 0;
        data->GetInfo(nullptr, nullptr, &actual);
        Check(actual <= step);
        Check(blockAlign == 0 || actual % blockAlign == 0);
        total += actual;
        if (result != S_OK)
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    static FuzzFile file;
    if (size > 1 << 20)
        return 0;
    const std::wstring& path = file.Write(input, size);

    IAMMultiMediaStream* stream = nullptr;
    Check(AMMultiMediaStreamCreate(IID_IAMMultiMediaStream, reinterpret_cast<void**>(&stream)) == S_OK);
    Check(stream->Initialize(STREAMTYPE_READ, AMMSF_NOGRAPHTHREAD, nullptr) == S_OK);
    Check(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr) == S_OK);
    if (SUCCEEDED(stream->OpenFile(path.c_str(), AMMSF_RUN))) {
        STREAM_TIME duration = 0;
        stream->GetDuration(&duration);
        Check(duration >= 0);
        IMediaStream* media = nullptr;
        IAudioMediaStream* audio = nullptr;
        if (stream->GetMediaStream(MSPID_PrimaryAudio, &media) == S_OK &&
            media->QueryInterface(IID_IAudioMediaStream, reinterpret_cast<void**>(&audio)) == S_OK) {
            WAVEFORMATEX format = {};
            Check(audio->GetFormat(&format) == S_OK);
            Check(format.wBitsPerSample == 16 && (format.nChannels == 1 || format.nChannels == 2));
            IAudioData* data = nullptr;
            Check(AMAudioDataCreate(IID_IAudioData, reinterpret_cast<void**>(&data)) == S_OK);
            IStreamSample* sample = nullptr;
            if (data->SetFormat(&format) == S_OK && audio->CreateSample(data, 0, &sample) == S_OK) {
                PullUntilEnd(data, sample, format.nBlockAlign, 4u << 20);
                stream->Seek(0);
                PullUntilEnd(data, sample, format.nBlockAlign, 64u << 10);
                sample->Release();
            }
            data->Release();
            audio->Release();
        }
        if (media)
            media->Release();
    }
    stream->Release();
    return 0;
}
