#include "platform/audio/Backend.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "platform/audio/Engine.h"

namespace audio {
namespace {

std::recursive_mutex g_mutex;
AUDIO_BACKEND g_backend = AUDIO_BACKEND_DEFAULT;  // resolved at first use
bool g_headlessRealTime = false;
std::atomic<int> g_uses{0};
bool g_sdlStarted = false;
SDL_AudioDeviceID g_sdlOutput = 0;
bool g_outputOpen = false;
bool g_exitHookSet = false;

void ResolveLocked()
{
    if (g_backend != AUDIO_BACKEND_DEFAULT)
        return;
    const char* env = std::getenv("TOVI_AUDIO");
    if (env && strcasecmp(env, "headless") == 0) {
        g_backend = AUDIO_BACKEND_HEADLESS;
        g_headlessRealTime = true;
    } else {
        g_backend = AUDIO_BACKEND_SDL;
    }
}

bool StartSdlLocked()
{
    if (g_sdlStarted)
        return true;
    // SDL turns SIGINT and SIGTERM into a quit event; a program that reads no SDL events
    // (no SDL window: the dialog programs, a headless run) would then never end on them.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    g_sdlStarted = true;
    return true;
}

void SdlOutputCallback(void*, Uint8* stream, int length)
{
    Engine::Get().Render(reinterpret_cast<SHORT*>(stream), (DWORD)(length / (kOutputChannels * 2)));
}

void CloseOutputLocked()
{
    if (!g_outputOpen)
        return;
    if (g_sdlOutput) {
        SDL_CloseAudioDevice(g_sdlOutput);
        g_sdlOutput = 0;
    }
    if (g_backend == AUDIO_BACKEND_HEADLESS)
        HeadlessCloseOutput();
    g_outputOpen = false;
}

void CloseAtExit()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    CloseOutputLocked();
}

// Samples per SDL period: about 20 ms, a power of two.
Uint16 PeriodFrames(DWORD rate)
{
    Uint16 frames = 64;
    while (frames < 4096 && frames < rate / 50)
        frames = (Uint16)(frames * 2);
    return frames;
}

class SdlCapture : public CaptureStream {
public:
    explicit SdlCapture(CaptureSink* sink) : m_sink(sink) {}
    ~SdlCapture() override
    {
        if (m_device)
            SDL_CloseAudioDevice(m_device);
    }
    void SetDevice(SDL_AudioDeviceID device) { m_device = device; }
    bool Start() override
    {
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }
    // Pausing takes the device's lock, which its callback holds while it runs.
    void Stop() override { SDL_PauseAudioDevice(m_device, 1); }

    static void Callback(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<SdlCapture*>(user);
        self->m_sink->OnCaptured(stream, (DWORD)length);
    }

private:
    SDL_AudioDeviceID m_device = 0;
    CaptureSink* m_sink;
};

}  // namespace

AUDIO_BACKEND CurrentBackend()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ResolveLocked();
    return g_backend;
}

bool OpenOutput()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ResolveLocked();
    if (g_outputOpen)
        return true;
    if (!g_exitHookSet) {
        std::atexit(CloseAtExit);
        g_exitHookSet = true;
    }
    if (g_backend == AUDIO_BACKEND_HEADLESS) {
        g_outputOpen = HeadlessOpenOutput(g_headlessRealTime);
        return g_outputOpen;
    }
    if (!StartSdlLocked())
        return false;
    SDL_AudioSpec want = {};
    SDL_AudioSpec have = {};
    want.freq = (int)kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = 512;
    want.callback = SdlOutputCallback;
    g_sdlOutput = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_sdlOutput == 0)
        return false;
    SDL_PauseAudioDevice(g_sdlOutput, 0);
    g_outputOpen = true;
    return true;
}

int OutputDeviceCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ResolveLocked();
    if (g_backend == AUDIO_BACKEND_HEADLESS)
        return 1;
    if (!StartSdlLocked())
        return 0;
    int n = SDL_GetNumAudioDevices(0);
    // -1: the driver cannot list its devices, but has a default one.
    return n < 0 ? 1 : n;
}

int CaptureDeviceCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ResolveLocked();
    if (g_backend == AUDIO_BACKEND_HEADLESS)
        return 1;
    if (!StartSdlLocked())
        return 0;
    int n = SDL_GetNumAudioDevices(1);
    return n < 0 ? 1 : n;
}

static std::string SdlDeviceName(int capture)
{
    if (SDL_GetNumAudioDevices(capture) > 0) {
        const char* name = SDL_GetAudioDeviceName(0, capture);
        if (name && *name)
            return name;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL ") + (driver ? driver : "audio") + (capture ? " capture" : " output");
}

std::string OutputDeviceName()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ResolveLocked();
    if (g_backend == AUDIO_BACKEND_HEADLESS || !StartSdlLocked())
        return "Headless output";
    return SdlDeviceName(0);
}

std::string CaptureDeviceName()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ResolveLocked();
    if (g_backend == AUDIO_BACKEND_HEADLESS || !StartSdlLocked())
        return "Headless capture";
    return SdlDeviceName(1);
}

MMVERSION DriverVersion()
{
    SDL_version v;
    SDL_GetVersion(&v);
    return (MMVERSION)((v.major << 8) | v.minor);
}

std::unique_ptr<CaptureStream> OpenCaptureStream(const PcmSpec& spec, CaptureSink* sink)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ResolveLocked();
    if (g_backend == AUDIO_BACKEND_HEADLESS)
        return HeadlessOpenCapture(spec, sink);
    if (!StartSdlLocked())
        return nullptr;
    SDL_AudioSpec want = {};
    SDL_AudioSpec have = {};
    want.freq = (int)spec.rate;
    want.format = spec.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = (Uint8)spec.channels;
    want.samples = PeriodFrames(spec.rate);
    want.callback = SdlCapture::Callback;
    // Devices open paused; the callback's user data is the stream object itself.
    auto stream = std::make_unique<SdlCapture>(sink);
    want.userdata = stream.get();
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device == 0)
        return nullptr;
    stream->SetDevice(device);
    return stream;
}

void BeginUse() { ++g_uses; }
void EndUse() { --g_uses; }

}  // namespace audio

using namespace audio;

BOOL AudioSelectBackend(AUDIO_BACKEND backend)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (g_uses > 0)
        return FALSE;
    CloseOutputLocked();
    if (g_sdlStarted) {
        // Let the next start read SDL's environment again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_sdlStarted = false;
    }
    g_backend = backend;
    g_headlessRealTime = false;
    ResolveLocked();
    return TRUE;
}

AUDIO_BACKEND AudioGetBackend() { return CurrentBackend(); }
