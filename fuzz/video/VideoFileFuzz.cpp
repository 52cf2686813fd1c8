// Any bytes as a video file, through the whole player: rendering, the first frame as a
// picture, pausing, a few frames of running with their sound, a seek and the release.
// Each input takes at most a few headless frames, so a run stays short.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/ui/Desktop.h"
#include "platform/video/DShow.h"
#include "platform/win/Path.h"

namespace {

// A file of this process, rewritten with each input. The player goes by the content, not
// the extension.
class FuzzFile {
public:
    explicit FuzzFile(const char* extension)
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-video-XXXXXX" + extension;
        const int fd = mkstemps(pattern.data(), int(std::string(extension).size()));
        if (fd < 0)
            std::abort();
        close(fd);
        m_host = pattern;
        const std::string win = WinPathFromHost(m_host);
        m_wide.assign(win.begin(), win.end());
    }
    ~FuzzFile() { unlink(m_host.c_str()); }
    const std::wstring& Write(const uint8_t* data, size_t size)
    {
        FILE* out = std::fopen(m_host.c_str(), "wb");
        if (out) {
            if (size)
                std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
        return m_wide;
    }

private:
    std::string m_host;
    std::wstring m_wide;
};

template <class Interface>
Interface* Query(IGraphBuilder* graph, REFIID iid)
{
    Interface* object = nullptr;
    graph->QueryInterface(iid, reinterpret_cast<void**>(&object));
    return object;
}

bool Start()
{
    DESKTOPSETTINGS settings{320, 240, 0, 0, FALSE, TRUE, nullptr};
    DesktopInit(&settings);
    AudioSelectBackend(AUDIO_BACKEND_HEADLESS);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Start();
    static FuzzFile file(".mpg");
    (void)started;
    if (size > 1 << 20)
        return 0;
    const std::wstring& path = file.Write(data, size);

    IGraphBuilder* graph = nullptr;
    if (FAILED(FilterGraphCreate(IID_IGraphBuilder, reinterpret_cast<void**>(&graph))))
        return 0;
    if (SUCCEEDED(graph->RenderFile(path.c_str(), nullptr))) {
        IMediaControl* control = Query<IMediaControl>(graph, IID_IMediaControl);
        IMediaSeeking* seeking = Query<IMediaSeeking>(graph, IID_IMediaSeeking);
        IMediaEventEx* events = Query<IMediaEventEx>(graph, IID_IMediaEventEx);
        IVideoWindow* window = Query<IVideoWindow>(graph, IID_IVideoWindow);
        IBasicVideo* video = Query<IBasicVideo>(graph, IID_IBasicVideo);
        seeking->SetTimeFormat(&TIME_FORMAT_FRAME);
        window->SetWindowPosition(-8, 4, 200, 150);
        LONG bytes = 0;
        if (video->GetCurrentImage(&bytes, nullptr) == S_OK && bytes > 0 && bytes < (64 << 20)) {
            std::string image(size_t(bytes), '\0');
            video->GetCurrentImage(&bytes, reinterpret_cast<LONG*>(image.data()));
        }
        control->Pause();
        OAFilterState state;
        control->GetState(2000, &state);
        control->Run();
        for (int frame = 0; frame < 4; ++frame) {
            HeadlessAdvanceClock(40);
            HeadlessAudioAdvance(1764);
            FilterGraphSettle(graph, 2000);
        }
        LONGLONG target = size > 1 ? data[1] % 64 : 0;
        seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
        FilterGraphSettle(graph, 2000);
        LONG code;
        LONG_PTR p1, p2;
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK)
            events->FreeEventParams(code, p1, p2);
        control->Stop();
        video->Release();
        window->Release();
        events->Release();
        seeking->Release();
        control->Release();
    }
    graph->Release();
    HeadlessAudioTakeOutput();
    return 0;
}
