#include "platform/video/MediaFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include "platform/video/DShow.h"

namespace video {

namespace {

// Pictures beyond this are refused: nothing the course shows comes near it, and a damaged
// header must not make the decoder ask for gigabytes.
constexpr int kMaxSide = 4096;
// Packets read while looking for the first picture (on opening, after a seek) before the
// file counts as having none there.
constexpr int kPacketsToFirstFrame = 4096;
// Demuxer answers "again" in a row before the file counts as ended.
constexpr int kMaxAgain = 1000;

const AVRational kTimeUnits = {1, int(kUnitsPerSecond)};

// Time stamps of a damaged file can be anything: every time is kept within some 14 years
// (2^52 units) either way, so that sums of times never overflow.
constexpr int64_t kTimeLimit = int64_t(1) << 52;

int64_t Limit(int64_t value)
{
    return std::clamp<int64_t>(value, -kTimeLimit, kTimeLimit);
}

void FreeCodec(AVCodecContext** codec)
{
    if (*codec)
        avcodec_free_context(codec);
}

void QuietLibraries()
{
    static std::once_flag once;
    // Damaged files are refused through results; the libraries' own complaints would
    // only fill the terminal.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

bool IsReadableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

void OpenSampleConverter(SwrContext** swr, int channels, int rate, const AVFrame* frame)
{
    swr_free(swr);
    // A copy first uninitialises its destination: both layouts start zeroed.
    AVChannelLayout to{};
    av_channel_layout_default(&to, channels);
    AVChannelLayout from{};
    av_channel_layout_copy(&from, &frame->ch_layout);
    if (from.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int n = from.nb_channels;
        av_channel_layout_uninit(&from);
        av_channel_layout_default(&from, n);
    }
    if (swr_alloc_set_opts2(swr, &to, AV_SAMPLE_FMT_S16, rate, &from, AVSampleFormat(frame->format),
                            frame->sample_rate, 0, nullptr) < 0 ||
        swr_init(*swr) < 0)
        swr_free(swr);
    av_channel_layout_uninit(&from);
    av_channel_layout_uninit(&to);
}

HRESULT OpenInputFile(const std::string& hostPath, const char* containers, AVFormatContext** format)
{
    *format = nullptr;
    QuietLibraries();
    if (!IsReadableFile(hostPath))
        return VFW_E_FILE_NOT_FOUND;
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return E_OUTOFMEMORY;
    context->format_whitelist = av_strdup(containers);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + hostPath;
    const int result = avformat_open_input(&context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    // A failed open frees the context.
    if (result < 0)
        return result == AVERROR(ENOENT) || result == AVERROR(EACCES) ? VFW_E_FILE_NOT_FOUND
                                                                      : VFW_E_UNKNOWN_FILE_TYPE;
    if (avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return VFW_E_INVALID_FILE_FORMAT;
    }
    *format = context;
    return S_OK;
}

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

FramePtr CloneFrame(const AVFrame* frame)
{
    return FramePtr(frame ? av_frame_clone(frame) : nullptr);
}

struct MediaFile::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwrContext* swr = nullptr;
    // What the converter was made for.
    int swrFormat = -1;
    int swrRate = 0;
    AVChannelLayout swrLayout{};
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int again = 0;
    bool zeroKnown = false;

    ~Impl()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        FreeCodec(&video);
        FreeCodec(&audio);
        if (format)
            avformat_close_input(&format);
    }
};

MediaFile::MediaFile() : m_impl(new Impl) {}

MediaFile::~MediaFile() = default;

namespace {

AVCodecContext* OpenDecoder(AVStream* stream, bool picture)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    // One thread per video: the decode thread is the only one, and closing joins it.
    context->thread_count = 1;
    if (picture)
        context->max_pixels = int64_t(kMaxSide) * kMaxSide;
    context->pkt_timebase = stream->time_base;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

}  // namespace

HRESULT MediaFile::Open(const std::string& hostPath, std::unique_ptr<MediaFile>* file)
{
    file->reset();
    std::unique_ptr<MediaFile> media(new MediaFile);
    Impl& impl = *media->m_impl;
    // Only the containers the course ships.
    const HRESULT opened = OpenInputFile(hostPath, "mpeg,mpegvideo,avi", &impl.format);
    if (FAILED(opened))
        return opened;
    impl.packet = av_packet_alloc();
    impl.frame = av_frame_alloc();
    if (!impl.packet || !impl.frame)
        return E_OUTOFMEMORY;

    AVFormatContext* format = impl.format;
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0) {
        const AVCodecParameters* p = format->streams[video]->codecpar;
        if (p->width > 0 && p->height > 0 && p->width <= kMaxSide && p->height <= kMaxSide)
            impl.video = OpenDecoder(format->streams[video], true);
        if (impl.video)
            media->m_video = video;
    }
    const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0) {
        const AVCodecParameters* p = format->streams[audio]->codecpar;
        // The range a sound buffer takes.
        if (p->sample_rate >= 100 && p->sample_rate <= 200000 && p->ch_layout.nb_channels >= 1)
            impl.audio = OpenDecoder(format->streams[audio], false);
        if (impl.audio) {
            media->m_audio = audio;
            media->m_rate = p->sample_rate;
            media->m_channels = p->ch_layout.nb_channels == 1 ? 1 : 2;
        }
    }
    if (media->m_video < 0 && media->m_audio < 0)
        return VFW_E_UNSUPPORTED_STREAM;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != media->m_video && int(i) != media->m_audio)
            format->streams[i]->discard = AVDISCARD_ALL;

    if (media->m_video >= 0) {
        const AVStream* stream = format->streams[media->m_video];
        AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                            : stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1.0 && av_q2d(rate) <= 200.0)
            media->m_frameLength = av_rescale(kUnitsPerSecond, rate.den, rate.num);
    }
    // Time 0 is the first picture (the first sound without one).
    const AVStream* first = format->streams[media->m_video >= 0 ? media->m_video : media->m_audio];
    if (first->start_time != AV_NOPTS_VALUE) {
        media->m_zero = Limit(av_rescale_q(first->start_time, first->time_base, AV_TIME_BASE_Q));
        impl.zeroKnown = true;
    }

    // A file is accepted once it has given something to show (or to hear).
    for (int packets = 0; packets < kPacketsToFirstFrame && !media->m_ended; ++packets) {
        media->ReadPacket(&media->m_pending);
        if (media->m_video >= 0 ? !media->m_pending.frames.empty() : !media->m_pending.sound.empty())
            break;
    }
    if (media->m_video >= 0 ? media->m_pending.frames.empty() : media->m_pending.sound.empty())
        return VFW_E_INVALID_FILE_FORMAT;
    if (media->m_video >= 0) {
        const AVFrame* picture = media->m_pending.frames.front().frame.get();
        media->m_width = picture->width;
        media->m_height = picture->height;
    }

    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        const int64_t start = format->start_time != AV_NOPTS_VALUE ? Limit(format->start_time) : 0;
        const MediaTime duration =
            Limit(av_rescale_q(start + Limit(format->duration) - media->m_zero, AV_TIME_BASE_Q, kTimeUnits));
        media->m_duration = std::max<MediaTime>(0, duration);
    }
    *file = std::move(media);
    return S_OK;
}

void MediaFile::DropSound()
{
    if (m_audio < 0)
        return;
    m_impl->format->streams[m_audio]->discard = AVDISCARD_ALL;
    FreeCodec(&m_impl->audio);
    m_audio = -1;
    m_pending.sound.clear();
}

MediaTime MediaFile::ToTime(int64_t pts, int stream) const
{
    const AVRational base = m_impl->format->streams[stream]->time_base;
    return Limit(Limit(av_rescale_q(pts, base, kTimeUnits)) - Limit(av_rescale_q(m_zero, AV_TIME_BASE_Q, kTimeUnits)));
}

bool MediaFile::Read(Decoded* out)
{
    const bool gave = !m_pending.frames.empty() || !m_pending.sound.empty();
    for (auto& frame : m_pending.frames)
        out->frames.push_back(std::move(frame));
    for (auto& chunk : m_pending.sound)
        out->sound.push_back(std::move(chunk));
    m_pending.frames.clear();
    m_pending.sound.clear();
    if (m_ended)
        return gave;
    ReadPacket(out);
    return true;
}

bool MediaFile::ReadPacket(Decoded* out)
{
    Impl& impl = *m_impl;
    const int result = av_read_frame(impl.format, impl.packet);
    if (result == AVERROR(EAGAIN)) {
        if (++impl.again < kMaxAgain)
            return true;
    }
    impl.again = 0;
    if (result < 0) {
        // The end, or damage the demuxer cannot get past: what was decoded still plays.
        Drain(out);
        m_ended = true;
        return false;
    }
    if (impl.packet->stream_index == m_video)
        DecodeVideo(impl.packet, out);
    else if (impl.packet->stream_index == m_audio)
        DecodeSound(impl.packet, out);
    av_packet_unref(impl.packet);
    return true;
}

void MediaFile::Drain(Decoded* out)
{
    if (m_impl->video)
        DecodeVideo(nullptr, out);
    if (m_impl->audio)
        DecodeSound(nullptr, out);
}

void MediaFile::DecodeVideo(const AVPacket* packet, Decoded* out)
{
    Impl& impl = *m_impl;
    // A packet the decoder refuses is skipped: the next key frame mends the picture.
    // A decoder that is full takes the packet again once its frames are out.
    int sent = avcodec_send_packet(impl.video, packet);
    bool resent = false;
    for (;;) {
        const int result = avcodec_receive_frame(impl.video, impl.frame);
        if (result == AVERROR(EAGAIN) && sent == AVERROR(EAGAIN) && !resent) {
            sent = avcodec_send_packet(impl.video, packet);
            resent = true;
            continue;
        }
        if (result < 0)
            break;
        AVFrame* frame = impl.frame;
        if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxSide || frame->height > kMaxSide) {
            av_frame_unref(frame);
            continue;
        }
        const int64_t pts = frame->best_effort_timestamp;
        if (!impl.zeroKnown && pts != AV_NOPTS_VALUE) {
            m_zero = Limit(av_rescale_q(pts, impl.format->streams[m_video]->time_base, AV_TIME_BASE_Q));
            impl.zeroKnown = true;
        }
        const MediaTime time = pts != AV_NOPTS_VALUE ? ToTime(pts, m_video) : Limit(m_nextVideo);
        m_nextVideo = time + m_frameLength;
        FramePtr kept(av_frame_alloc());
        if (!kept) {
            av_frame_unref(frame);
            continue;
        }
        av_frame_move_ref(kept.get(), frame);
        out->frames.push_back(VideoFrame{std::move(kept), time});
    }
    if (!packet)
        avcodec_flush_buffers(impl.video);
}

void MediaFile::DecodeSound(const AVPacket* packet, Decoded* out)
{
    Impl& impl = *m_impl;
    // A decoder that is full takes the packet again once its frames are out.
    int sent = avcodec_send_packet(impl.audio, packet);
    bool resent = false;
    for (;;) {
        const int result = avcodec_receive_frame(impl.audio, impl.frame);
        if (result == AVERROR(EAGAIN) && sent == AVERROR(EAGAIN) && !resent) {
            sent = avcodec_send_packet(impl.audio, packet);
            resent = true;
            continue;
        }
        if (result < 0)
            break;
        AVFrame* frame = impl.frame;
        if (frame->nb_samples <= 0 || frame->sample_rate < 100 || frame->sample_rate > 200000 ||
            frame->ch_layout.nb_channels < 1) {
            av_frame_unref(frame);
            continue;
        }
        // The converter follows the frames: a stream may change its format on the way.
        if (!impl.swr || impl.swrFormat != frame->format || impl.swrRate != frame->sample_rate ||
            av_channel_layout_compare(&impl.swrLayout, &frame->ch_layout) != 0) {
            OpenSampleConverter(&impl.swr, m_channels, m_rate, frame);
            impl.swrFormat = frame->format;
            impl.swrRate = frame->sample_rate;
            av_channel_layout_uninit(&impl.swrLayout);
            av_channel_layout_copy(&impl.swrLayout, &frame->ch_layout);
        }
        if (!impl.swr) {
            av_frame_unref(frame);
            continue;
        }
        const int capacity = swr_get_out_samples(impl.swr, frame->nb_samples);
        SoundChunk chunk;
        if (capacity > 0) {
            chunk.samples.resize(size_t(capacity) * size_t(m_channels));
            uint8_t* target = reinterpret_cast<uint8_t*>(chunk.samples.data());
            const int made = swr_convert(impl.swr, &target, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                         frame->nb_samples);
            chunk.samples.resize(made > 0 ? size_t(made) * size_t(m_channels) : 0);
        }
        const int64_t pts = frame->best_effort_timestamp;
        if (!impl.zeroKnown && m_video < 0 && pts != AV_NOPTS_VALUE) {
            m_zero = Limit(av_rescale_q(pts, impl.format->streams[m_audio]->time_base, AV_TIME_BASE_Q));
            impl.zeroKnown = true;
        }
        chunk.time = pts != AV_NOPTS_VALUE ? ToTime(pts, m_audio) : Limit(m_nextSound);
        const size_t count = chunk.samples.size() / size_t(m_channels);
        m_nextSound = chunk.time + MediaTime(count) * kUnitsPerSecond / m_rate;
        av_frame_unref(frame);
        if (count > 0)
            out->sound.push_back(std::move(chunk));
    }
    if (!packet)
        avcodec_flush_buffers(impl.audio);
}

void MediaFile::Seek(MediaTime time)
{
    Impl& impl = *m_impl;
    time = std::max<MediaTime>(0, time);
    // The demuxer may land after the key frame asked for; step back further until the
    // first picture is not later than the time, in the end from the file's start.
    static const MediaTime kMargins[] = {0, kUnitsPerSecond, 4 * kUnitsPerSecond, -1};
    for (MediaTime margin : kMargins) {
        const bool fromStart = margin < 0 || time - margin <= 0;
        int result;
        if (fromStart) {
            const int64_t start = impl.format->start_time != AV_NOPTS_VALUE ? Limit(impl.format->start_time) : 0;
            result = avformat_seek_file(impl.format, -1, INT64_MIN, start, start, 0);
            if (result < 0)
                result = av_seek_frame(impl.format, -1, 0, AVSEEK_FLAG_BYTE);
        } else {
            const int64_t target = m_zero + av_rescale_q(Limit(time - margin), kTimeUnits, AV_TIME_BASE_Q);
            result = avformat_seek_file(impl.format, -1, INT64_MIN, target, target, 0);
        }
        if (impl.video)
            avcodec_flush_buffers(impl.video);
        if (impl.audio)
            avcodec_flush_buffers(impl.audio);
        swr_free(&impl.swr);
        m_pending.frames.clear();
        m_pending.sound.clear();
        m_ended = false;
        impl.again = 0;
        m_nextVideo = m_nextSound = fromStart ? 0 : time - margin;
        if (result < 0 && !fromStart)
            continue;
        if (m_video < 0)
            return;
        for (int packets = 0; packets < kPacketsToFirstFrame && !m_ended && m_pending.frames.empty(); ++packets)
            ReadPacket(&m_pending);
        if (fromStart || (!m_pending.frames.empty() && m_pending.frames.front().time <= time))
            return;
    }
}

}  // namespace video
