// The multimedia stream objects of MultiMediaStream.h: the stream, its primary audio
// stream, audio data objects and stream samples, over one FFmpeg reader of the file.
#include "platform/video/MultiMediaStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include "platform/video/MediaFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/Path.h"

namespace video {

namespace {

constexpr LONGLONG kUnits = 10000000;  // 100-ns units in a second
// Packets read while looking for the first sound before the file counts as having none.
constexpr int kPacketsToFirstSound = 4096;
// Demuxer answers "again" in a row before the file counts as ended.
constexpr int kMaxAgain = 1000;
// Sound rates a DirectSound buffer takes.
constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;

WAVEFORMATEX PcmFormat(DWORD rate, WORD channels, WORD bits)
{
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = WORD(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.cbSize = 0;
    return f;
}

bool SamePcm(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.wBitsPerSample == b.wBitsPerSample && a.nBlockAlign == b.nBlockAlign;
}

// The file's first audio stream decoded in order into 16-bit frames, just as far as
// asked for.
class AudioReader {
public:
    ~AudioReader();

    static HRESULT Open(const std::string& hostPath, std::unique_ptr<AudioReader>* reader);

    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }
    // 0 when the file does not say.
    STREAM_TIME Duration() const { return m_duration; }

    // Copies up to 'frames' frames to 'out' (null: drops them); fewer only at the end.
    size_t Read(BYTE* out, size_t frames);

private:
    AudioReader() = default;
    // Reads one packet; false once nothing more will come.
    bool ReadPacket();
    void Decode(const AVPacket* packet);
    void Append(const uint8_t** input, int inputFrames);
    size_t Available() const { return (m_fifo.size() - m_fifoAt) / size_t(m_channels); }

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_swr = nullptr;
    int m_swrFormat = -1;
    int m_swrRate = 0;
    AVChannelLayout m_swrLayout{};
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    int m_rate = 0;
    int m_channels = 0;
    STREAM_TIME m_duration = 0;
    int m_again = 0;
    bool m_ended = false;
    std::vector<int16_t> m_fifo;
    size_t m_fifoAt = 0;
};

AudioReader::~AudioReader()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    swr_free(&m_swr);
    av_channel_layout_uninit(&m_swrLayout);
    if (m_codec)
        avcodec_free_context(&m_codec);
    if (m_format)
        avformat_close_input(&m_format);
}

HRESULT AudioReader::Open(const std::string& hostPath, std::unique_ptr<AudioReader>* result)
{
    result->reset();
    std::unique_ptr<AudioReader> reader(new AudioReader);
    // Only the sound files the course has.
    const HRESULT opened = OpenInputFile(hostPath, "wav,mp3", &reader->m_format);
    if (FAILED(opened))
        return opened;
    reader->m_packet = av_packet_alloc();
    reader->m_frame = av_frame_alloc();
    if (!reader->m_packet || !reader->m_frame)
        return E_OUTOFMEMORY;
    AVFormatContext* format = reader->m_format;
    for (unsigned i = 0; i < format->nb_streams && reader->m_stream < 0; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            reader->m_stream = int(i);
    if (reader->m_stream < 0)
        return VFW_E_UNSUPPORTED_STREAM;
    AVStream* stream = format->streams[reader->m_stream];
    const AVCodecParameters* p = stream->codecpar;
    if (p->sample_rate < kMinRate || p->sample_rate > kMaxRate || p->ch_layout.nb_channels < 1)
        return VFW_E_UNSUPPORTED_STREAM;
    const AVCodec* codec = avcodec_find_decoder(p->codec_id);
    if (!codec)
        return VFW_E_UNSUPPORTED_STREAM;
    reader->m_codec = avcodec_alloc_context3(codec);
    if (!reader->m_codec || avcodec_parameters_to_context(reader->m_codec, p) < 0)
        return VFW_E_UNSUPPORTED_STREAM;
    reader->m_codec->thread_count = 1;
    reader->m_codec->pkt_timebase = stream->time_base;
    if (avcodec_open2(reader->m_codec, codec, nullptr) < 0)
        return VFW_E_UNSUPPORTED_STREAM;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != reader->m_stream)
            format->streams[i]->discard = AVDISCARD_ALL;
    reader->m_rate = p->sample_rate;
    reader->m_channels = p->ch_layout.nb_channels == 1 ? 1 : 2;

    const AVRational units = {1, int(kUnits)};
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        reader->m_duration = av_rescale_q(stream->duration, stream->time_base, units);
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        reader->m_duration = av_rescale_q(format->duration, AV_TIME_BASE_Q, units);

    // A file is accepted once it has given some sound.
    for (int packets = 0; packets < kPacketsToFirstSound && reader->Available() == 0; ++packets)
        if (!reader->ReadPacket())
            break;
    if (reader->Available() == 0)
        return VFW_E_INVALID_FILE_FORMAT;
    *result = std::move(reader);
    return S_OK;
}

bool AudioReader::ReadPacket()
{
    if (m_ended)
        return false;
    const int result = av_read_frame(m_format, m_packet);
    if (result == AVERROR(EAGAIN) && ++m_again < kMaxAgain)
        return true;
    m_again = 0;
    if (result < 0) {
        // The end, or damage the demuxer cannot get past: what the decoder holds still counts.
        Decode(nullptr);
        if (m_swr)
            Append(nullptr, 0);
        m_ended = true;
        return false;
    }
    if (m_packet->stream_index == m_stream)
        Decode(m_packet);
    av_packet_unref(m_packet);
    return true;
}

void AudioReader::Decode(const AVPacket* packet)
{
    // A packet the decoder refuses is skipped; a decoder that is full takes the packet
    // again once its frames are out.
    int sent = avcodec_send_packet(m_codec, packet);
    bool resent = false;
    for (;;) {
        const int result = avcodec_receive_frame(m_codec, m_frame);
        if (result == AVERROR(EAGAIN) && sent == AVERROR(EAGAIN) && !resent) {
            sent = avcodec_send_packet(m_codec, packet);
            resent = true;
            continue;
        }
        if (result < 0)
            break;
        AVFrame* frame = m_frame;
        if (frame->nb_samples <= 0 || frame->sample_rate < kMinRate || frame->sample_rate > kMaxRate ||
            frame->ch_layout.nb_channels < 1) {
            av_frame_unref(frame);
            continue;
        }
        // The converter follows the frames: a stream may change its format on the way.
        if (!m_swr || m_swrFormat != frame->format || m_swrRate != frame->sample_rate ||
            av_channel_layout_compare(&m_swrLayout, &frame->ch_layout) != 0) {
            if (m_swr)
                Append(nullptr, 0);
            OpenSampleConverter(&m_swr, m_channels, m_rate, frame);
            m_swrFormat = frame->format;
            m_swrRate = frame->sample_rate;
            av_channel_layout_uninit(&m_swrLayout);
            av_channel_layout_copy(&m_swrLayout, &frame->ch_layout);
        }
        if (m_swr)
            Append(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        av_frame_unref(frame);
    }
    if (!packet)
        avcodec_flush_buffers(m_codec);
}

// Null input drains what the converter holds back.
void AudioReader::Append(const uint8_t** input, int inputFrames)
{
    const int capacity = swr_get_out_samples(m_swr, inputFrames);
    if (capacity <= 0)
        return;
    // Whatever was read stays in front; the room behind it is reused.
    if (m_fifoAt > 0 && m_fifoAt == m_fifo.size()) {
        m_fifo.clear();
        m_fifoAt = 0;
    }
    const size_t at = m_fifo.size();
    m_fifo.resize(at + size_t(capacity) * size_t(m_channels));
    uint8_t* target = reinterpret_cast<uint8_t*>(m_fifo.data() + at);
    const int made = swr_convert(m_swr, &target, capacity, input, inputFrames);
    m_fifo.resize(at + (made > 0 ? size_t(made) * size_t(m_channels) : 0));
}

size_t AudioReader::Read(BYTE* out, size_t frames)
{
    size_t done = 0;
    while (done < frames) {
        if (Available() == 0) {
            m_fifo.clear();
            m_fifoAt = 0;
            if (!ReadPacket() && Available() == 0)
                break;
            continue;
        }
        const size_t n = std::min(frames - done, Available());
        const size_t samples = n * size_t(m_channels);
        if (out)
            std::memcpy(out + done * size_t(m_channels) * 2, m_fifo.data() + m_fifoAt, samples * 2);
        m_fifoAt += samples;
        done += n;
    }
    return done;
}

// What one stream object and everything made from it share.
struct StreamCore {
    std::mutex mutex;
    bool initialised = false;
    bool audioAdded = false;
    std::string hostPath;
    std::unique_ptr<AudioReader> reader;
    WAVEFORMATEX format = {};
    STREAM_TIME duration = 0;
};

class AudioData final : public IAudioData {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!(iid == IID_IAudioData))
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IAudioData*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT SetBuffer(DWORD size, BYTE* data, DWORD flags) override
    {
        if (flags)
            return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (data) {
            m_own.clear();
            m_data = data;
        } else {
            m_own.assign(size, 0);
            m_data = m_own.empty() ? nullptr : m_own.data();
        }
        m_size = m_data ? size : 0;
        m_actual = 0;
        return S_OK;
    }
    HRESULT GetInfo(DWORD* length, BYTE** data, DWORD* actual) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (length)
            *length = m_size;
        if (data)
            *data = m_data;
        if (actual)
            *actual = m_actual;
        return S_OK;
    }
    HRESULT SetActual(DWORD actual) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (actual > m_size)
            return E_INVALIDARG;
        m_actual = actual;
        return S_OK;
    }
    HRESULT GetFormat(WAVEFORMATEX* format) override
    {
        if (!format)
            return E_POINTER;
        std::lock_guard<std::mutex> lock(m_mutex);
        *format = m_format;
        return S_OK;
    }
    HRESULT SetFormat(const WAVEFORMATEX* format) override
    {
        if (!format)
            return E_POINTER;
        if (format->wFormatTag != WAVE_FORMAT_PCM || (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) ||
            format->nChannels < 1 || format->nChannels > 2 || format->nSamplesPerSec == 0)
            return MS_E_INCOMPATIBLE;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_format = PcmFormat(format->nSamplesPerSec, format->nChannels, format->wBitsPerSample);
        return S_OK;
    }

private:
    ~AudioData() = default;

    std::atomic<ULONG> m_refs{1};
    std::mutex m_mutex;
    std::vector<BYTE> m_own;
    BYTE* m_data = nullptr;
    DWORD m_size = 0;
    DWORD m_actual = 0;
    WAVEFORMATEX m_format = PcmFormat(22050, 1, 16);
};

class StreamSample final : public IStreamSample {
public:
    StreamSample(std::shared_ptr<StreamCore> core, IAudioData* data) : m_core(std::move(core)), m_data(data)
    {
        m_data->AddRef();
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!(iid == IID_IStreamSample))
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IStreamSample*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Update(DWORD flags, HANDLE event, void* apc, DWORD_PTR apcData) override
    {
        if (flags || event || apc || apcData)
            return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->reader)
            return MS_E_NOTINIT;
        WAVEFORMATEX format = {};
        m_data->GetFormat(&format);
        if (!SamePcm(format, m_core->format))
            return MS_E_INCOMPATIBLE;
        DWORD length = 0;
        BYTE* memory = nullptr;
        m_data->GetInfo(&length, &memory, nullptr);
        if (!memory)
            return E_POINTER;
        const DWORD block = m_core->format.nBlockAlign;
        const size_t wanted = length / block;
        const size_t frames = m_core->reader->Read(memory, wanted);
        m_data->SetActual(DWORD(frames * block));
        return frames < wanted ? MS_S_ENDOFSTREAM : S_OK;
    }

private:
    ~StreamSample() { m_data->Release(); }

    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<StreamCore> m_core;
    IAudioData* m_data;
};

class AudioStream final : public IMediaStream, public IAudioMediaStream {
public:
    explicit AudioStream(std::shared_ptr<StreamCore> core) : m_core(std::move(core)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IMediaStream)
            *object = static_cast<IMediaStream*>(this);
        else if (iid == IID_IAudioMediaStream)
            *object = static_cast<IAudioMediaStream*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetFormat(WAVEFORMATEX* format) override
    {
        if (!format)
            return E_POINTER;
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->reader)
            return MS_E_NOTINIT;
        *format = m_core->format;
        return S_OK;
    }
    HRESULT CreateSample(IAudioData* data, DWORD flags, IStreamSample** sample) override
    {
        if (!sample)
            return E_POINTER;
        *sample = nullptr;
        if (!data || flags)
            return E_INVALIDARG;
        WAVEFORMATEX format = {};
        data->GetFormat(&format);
        {
            std::lock_guard<std::mutex> lock(m_core->mutex);
            if (!m_core->reader)
                return MS_E_NOTINIT;
            if (!SamePcm(format, m_core->format))
                return MS_E_INCOMPATIBLE;
        }
        *sample = new StreamSample(m_core, data);
        return S_OK;
    }

private:
    ~AudioStream() = default;

    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<StreamCore> m_core;
};

class MultiMediaStream final : public IAMMultiMediaStream {
public:
    MultiMediaStream() : m_core(std::make_shared<StreamCore>()) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!(iid == IID_IAMMultiMediaStream))
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IAMMultiMediaStream*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Initialize(STREAM_TYPE type, DWORD flags, IGraphBuilder* graph) override
    {
        if (type != STREAMTYPE_READ || graph || (flags & ~DWORD(AMMSF_NOGRAPHTHREAD)))
            return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (m_core->initialised)
            return VFW_E_WRONG_STATE;
        m_core->initialised = true;
        return S_OK;
    }

    HRESULT AddMediaStream(void* streamObject, const MSPID* purpose, DWORD flags, IMediaStream** newStream) override
    {
        if (newStream)
            *newStream = nullptr;
        if (streamObject || !purpose || flags)
            return E_INVALIDARG;
        if (!(*purpose == MSPID_PrimaryAudio))
            return MS_E_PURPOSEID;
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->initialised)
            return MS_E_NOTINIT;
        if (m_core->audioAdded || m_core->reader)
            return VFW_E_WRONG_STATE;
        m_core->audioAdded = true;
        m_audio = new AudioStream(m_core);
        if (newStream) {
            m_audio->AddRef();
            *newStream = static_cast<IMediaStream*>(m_audio);
        }
        return S_OK;
    }

    HRESULT OpenFile(LPCWSTR file, DWORD flags) override
    {
        if (!file)
            return E_POINTER;
        if (flags & ~DWORD(AMMSF_RUN))
            return E_INVALIDARG;
        std::u32string wide;
        for (const WCHAR* c = file; *c; ++c)
            wide.push_back(char32_t(*c));
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->initialised || !m_core->audioAdded)
            return MS_E_NOTINIT;
        if (m_core->reader)
            return VFW_E_WRONG_STATE;
        const std::string hostPath = HostPathFromWin(UnicodeToCp1252(wide));
        std::unique_ptr<AudioReader> reader;
        const HRESULT result = AudioReader::Open(hostPath, &reader);
        if (FAILED(result))
            return result;
        STREAM_TIME duration = reader->Duration();
        if (duration <= 0) {
            // The file does not say: the length is what it decodes to.
            std::unique_ptr<AudioReader> scan;
            if (SUCCEEDED(AudioReader::Open(hostPath, &scan))) {
                size_t frames = 0;
                for (size_t n; (n = scan->Read(nullptr, 65536)) > 0;)
                    frames += n;
                duration = LONGLONG(frames) * kUnits / scan->Rate();
            }
        }
        m_core->format = PcmFormat(DWORD(reader->Rate()), WORD(reader->Channels()), 16);
        m_core->duration = duration;
        m_core->hostPath = hostPath;
        m_core->reader = std::move(reader);
        return S_OK;
    }

    HRESULT GetMediaStream(REFMSPID purpose, IMediaStream** stream) override
    {
        if (!stream)
            return E_POINTER;
        *stream = nullptr;
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!(purpose == MSPID_PrimaryAudio) || !m_audio)
            return MS_E_NOSTREAM;
        m_audio->AddRef();
        *stream = static_cast<IMediaStream*>(m_audio);
        return S_OK;
    }

    HRESULT GetDuration(STREAM_TIME* duration) override
    {
        if (!duration)
            return E_POINTER;
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->reader)
            return MS_E_NOTINIT;
        *duration = m_core->duration;
        return S_OK;
    }

    HRESULT Seek(STREAM_TIME time) override
    {
        if (time < 0)
            return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->reader)
            return MS_E_NOTINIT;
        // From the file's start again: the decoder then gives exactly the frames it gave
        // the first time, which a seek in the middle of coded frames would not promise.
        std::unique_ptr<AudioReader> reader;
        const HRESULT result = AudioReader::Open(m_core->hostPath, &reader);
        if (FAILED(result))
            return result;
        const LONGLONG rate = reader->Rate();
        const LONGLONG skip = time / kUnits * rate + time % kUnits * rate / kUnits;
        reader->Read(nullptr, size_t(skip));
        m_core->reader = std::move(reader);
        return S_OK;
    }

private:
    ~MultiMediaStream()
    {
        if (m_audio)
            m_audio->Release();
    }

    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<StreamCore> m_core;
    AudioStream* m_audio = nullptr;  // one reference held
};

}  // namespace

}  // namespace video

HRESULT AMMultiMediaStreamCreate(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IAMMultiMediaStream))
        return E_NOINTERFACE;
    *object = static_cast<IAMMultiMediaStream*>(new video::MultiMediaStream);
    return S_OK;
}

HRESULT AMAudioDataCreate(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IAudioData))
        return E_NOINTERFACE;
    *object = static_cast<IAudioData*>(new video::AudioData);
    return S_OK;
}
