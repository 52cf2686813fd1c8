// Ten seconds of 640 x 480 MPEG-1 at 25 frames a second with an MP2 sound track, played
// through the filter graph on the headless clock (every frame decoded, stretched into its
// rectangle and drawn on the desktop picture, the sound streamed into the mixer), against
// decoding the same file with bare FFmpeg calls. The counter "x_realtime" says how many
// times faster than real time the file goes through.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/ui/Desktop.h"
#include "platform/video/DShow.h"
#include "platform/win/Path.h"

namespace {

constexpr double kSeconds = 10.0;
constexpr int kFrames = 250;

// Made once by ffmpeg; the folder goes at exit.
const std::string& VideoFile()
{
    static std::string folder;
    static std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "tovi-videobench-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            return std::string();
        folder = dir;
        std::atexit([] { std::filesystem::remove_all(folder); });
        const std::string file = dir + "/course.mpg";
        const std::string make =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=10 "
            "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=10 -c:v mpeg1video -b:v 1800k -bf 2 -g 12 "
            "-c:a mp2 -b:a 192k -ac 2 '" + file + "' >/dev/null 2>&1";
        return std::system(make.c_str()) == 0 ? file : std::string();
    }();
    return path;
}

void StartHeadless()
{
    static bool started = [] {
        DESKTOPSETTINGS settings{1024, 768, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
        AudioSelectBackend(AUDIO_BACKEND_HEADLESS);
        return true;
    }();
    (void)started;
}

// Seconds of video per second of wall time over all iterations.
void ReportRealTime(benchmark::State& state, std::chrono::steady_clock::time_point start)
{
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (wall > 0)
        state.counters["x_realtime"] = kSeconds * double(state.iterations()) / wall;
}

void BM_PlayerPlaysTheFile(benchmark::State& state)
{
    const std::string& file = VideoFile();
    if (file.empty()) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    StartHeadless();
    const std::string win = WinPathFromHost(file);
    const std::wstring path(win.begin(), win.end());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        IGraphBuilder* graph = nullptr;
        FilterGraphCreate(IID_IGraphBuilder, reinterpret_cast<void**>(&graph));
        IMediaControl* control = nullptr;
        IVideoWindow* window = nullptr;
        IMediaEventEx* events = nullptr;
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&window));
        graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
        if (FAILED(graph->RenderFile(path.c_str(), nullptr))) {
            state.SkipWithError("the player refused the file");
            break;
        }
        // The lesson screen's television at 1024 x 768.
        window->SetWindowPosition(192, 96, 640, 480);
        control->Run();
        for (int frame = 0; frame < kFrames; ++frame) {
            HeadlessAdvanceClock(40);
            HeadlessAudioAdvance(1764);
            FilterGraphSettle(graph, 10000);
        }
        LONG code = 0;
        if (events->WaitForCompletion(10000, &code) != S_OK)
            state.SkipWithError("the video did not complete");
        HeadlessAudioTakeOutput();
        events->Release();
        window->Release();
        control->Release();
        graph->Release();
    }
    ReportRealTime(state, start);
}
BENCHMARK(BM_PlayerPlaysTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: demuxing and decoding every picture and sound frame, nothing converted.
void BM_BareFfmpegDecodes(benchmark::State& state)
{
    const std::string& file = VideoFile();
    if (file.empty()) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(format, nullptr) < 0) {
            state.SkipWithError("FFmpeg refused the file");
            break;
        }
        AVCodecContext* codecs[2] = {nullptr, nullptr};
        int streams[2];
        const AVMediaType types[2] = {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO};
        for (int i = 0; i < 2; ++i) {
            streams[i] = av_find_best_stream(format, types[i], -1, -1, nullptr, 0);
            const AVCodec* codec = avcodec_find_decoder(format->streams[streams[i]]->codecpar->codec_id);
            codecs[i] = avcodec_alloc_context3(codec);
            avcodec_parameters_to_context(codecs[i], format->streams[streams[i]]->codecpar);
            codecs[i]->thread_count = 1;
            avcodec_open2(codecs[i], codec, nullptr);
        }
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        int pictures = 0;
        while (av_read_frame(format, packet) >= 0) {
            for (int i = 0; i < 2; ++i)
                if (packet->stream_index == streams[i] && avcodec_send_packet(codecs[i], packet) >= 0)
                    while (avcodec_receive_frame(codecs[i], frame) >= 0)
                        pictures += i == 0;
            av_packet_unref(packet);
        }
        benchmark::DoNotOptimize(pictures);
        av_frame_free(&frame);
        av_packet_free(&packet);
        for (AVCodecContext*& codec : codecs)
            avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
    ReportRealTime(state, start);
}
BENCHMARK(BM_BareFfmpegDecodes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
