// The MP3 codec library ("kvd"): MPEG audio layer 3 decoded by libmpg123 behind a
// driver procedure.
#include <mpg123.h>

#include <cstring>

#include "platform/audio/CodecDriver.h"

namespace {

class Mp3Stream {
public:
    Mp3Stream() { Open(); }
    ~Mp3Stream() { Close(); }

    bool Ok() const { return m_handle != nullptr; }

    void Reset()
    {
        Close();
        Open();
    }

    void Convert(CODEC_CONVERT* c)
    {
        c->sourceUsed = 0;
        c->destinationUsed = 0;
        c->formatKnown = FALSE;
        if (!m_handle)
            return;
        if (c->source && c->sourceLength) {
            if (mpg123_feed(m_handle, c->source, c->sourceLength) == MPG123_OK)
                c->sourceUsed = c->sourceLength;
        }
        // Straight into the destination, one format a call: a new format waits for the
        // next call.
        int idle = 0;
        while (c->destinationUsed < c->destinationLength && idle < 64) {
            if (m_decoderRate && c->destinationUsed > 0 &&
                (m_decoderRate != m_rate || m_decoderChannels != m_channels))
                break;
            m_rate = m_decoderRate;
            m_channels = m_decoderChannels;
            size_t done = 0;
            const int rc = mpg123_read(m_handle, c->destination + c->destinationUsed,
                                       c->destinationLength - c->destinationUsed, &done);
            if (rc == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(m_handle, &rate, &channels, &encoding);
                m_decoderRate = rate;
                m_decoderChannels = channels;
            }
            c->destinationUsed += (DWORD)done;
            if (done == 0 && rc != MPG123_NEW_FORMAT && rc != MPG123_OK)
                break;  // needs more input, or gave up on the data
            idle = done ? 0 : idle + 1;
        }
        if (m_rate && c->destinationUsed > 0) {
            c->formatKnown = TRUE;
            WAVEFORMATEX& f = c->format;
            f = {};
            f.wFormatTag = WAVE_FORMAT_PCM;
            f.nChannels = (WORD)m_channels;
            f.nSamplesPerSec = (DWORD)m_rate;
            f.wBitsPerSample = 16;
            f.nBlockAlign = (WORD)(m_channels * 2);
            f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
        }
    }

private:
    void Open()
    {
        int error = 0;
        m_handle = mpg123_new(nullptr, &error);
        if (!m_handle)
            return;
        mpg123_param(m_handle, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        // Always 16-bit signed, at the stream's own rate and channel count.
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open_feed(m_handle) != MPG123_OK) {
            mpg123_delete(m_handle);
            m_handle = nullptr;
        }
        m_rate = m_decoderRate = 0;
        m_channels = m_decoderChannels = 0;
    }

    void Close()
    {
        if (m_handle)
            mpg123_delete(m_handle);
        m_handle = nullptr;
    }

    mpg123_handle* m_handle = nullptr;
    long m_rate = 0;  // format of the output handed out by this call
    int m_channels = 0;
    long m_decoderRate = 0;  // format the decoder gives now
    int m_decoderChannels = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) LRESULT CALLBACK DriverProc(DWORD_PTR driverId, HDRVR, UINT message,
                                                                              LPARAM param1, LPARAM param2)
{
    switch (message) {
    case DRV_LOAD:
        return 1;
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_FREE:
    case DRV_CLOSE:
        return 1;
    case DRV_OPEN:
        // One driver instance serves every stream.
        return 1;
    case CODECM_STREAM_OPEN: {
        auto* stream = reinterpret_cast<CODEC_STREAM*>(param1);
        if (!driverId || !stream || !stream->source || stream->source->wFormatTag != WAVE_FORMAT_MPEGLAYER3)
            return ACMERR_NOTPOSSIBLE;
        if (stream->flags & ACM_STREAMOPENF_QUERY)
            return MMSYSERR_NOERROR;
        auto* decoder = new Mp3Stream;
        if (!decoder->Ok()) {
            delete decoder;
            return MMSYSERR_NOMEM;
        }
        stream->codecData = reinterpret_cast<DWORD_PTR>(decoder);
        return MMSYSERR_NOERROR;
    }
    case CODECM_STREAM_CLOSE: {
        auto* stream = reinterpret_cast<CODEC_STREAM*>(param1);
        if (stream) {
            delete reinterpret_cast<Mp3Stream*>(stream->codecData);
            stream->codecData = 0;
        }
        return MMSYSERR_NOERROR;
    }
    case CODECM_STREAM_RESET: {
        auto* stream = reinterpret_cast<CODEC_STREAM*>(param1);
        if (stream && stream->codecData)
            reinterpret_cast<Mp3Stream*>(stream->codecData)->Reset();
        return MMSYSERR_NOERROR;
    }
    case CODECM_STREAM_CONVERT: {
        auto* stream = reinterpret_cast<CODEC_STREAM*>(param1);
        auto* convert = reinterpret_cast<CODEC_CONVERT*>(param2);
        if (!stream || !stream->codecData || !convert)
            return MMSYSERR_INVALPARAM;
        reinterpret_cast<Mp3Stream*>(stream->codecData)->Convert(convert);
        return MMSYSERR_NOERROR;
    }
    default:
        return 0;
    }
}
