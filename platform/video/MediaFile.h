// One opened video file: the demuxer and the decoders of its picture and sound, giving
// decoded frames and 16-bit sound in presentation order with their times. Inside
// platform/video only; used by one thread at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace video {

// 100-ns units from the file's first picture.
typedef LONGLONG MediaTime;
constexpr MediaTime kUnitsPerSecond = 10000000;

// Opens a plain local file for the named containers only ("wav,mp3") and reads its stream
// information: a name can never make the library open another protocol or another kind
// of file. S_OK with *format set (closed with avformat_close_input), or the error
// RenderFile answers for such a file.
HRESULT OpenInputFile(const std::string& hostPath, const char* containers, AVFormatContext** format);

// Makes *swr anew (freed first) to turn the frame's samples into 16-bit interleaved sound
// of 'channels' channels at 'rate'; null when the library refuses the frame's format.
void OpenSampleConverter(SwrContext** swr, int channels, int rate, const AVFrame* frame);

struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
typedef std::unique_ptr<AVFrame, FrameDeleter> FramePtr;

FramePtr CloneFrame(const AVFrame* frame);

struct VideoFrame {
    FramePtr frame;
    MediaTime time;
};

// Interleaved 16-bit samples of the sound format the file gives (AudioRate, AudioChannels).
struct SoundChunk {
    std::vector<int16_t> samples;
    MediaTime time;
};

struct Decoded {
    std::deque<VideoFrame> frames;
    std::deque<SoundChunk> sound;
};

class MediaFile {
public:
    // S_OK, or the error RenderFile answers; the file has given at least one frame (or,
    // without a picture, some sound) before it is accepted.
    static HRESULT Open(const std::string& hostPath, std::unique_ptr<MediaFile>* file);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    bool HasVideo() const { return m_video >= 0; }
    bool HasSound() const { return m_audio >= 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int SoundRate() const { return m_rate; }
    int SoundChannels() const { return m_channels; }
    // The length the file announces; 0 when it does not say.
    MediaTime Duration() const { return m_duration; }
    // One frame's length at the file's own rate.
    MediaTime FrameLength() const { return m_frameLength; }

    // The sound is not wanted: it is no longer decoded.
    void DropSound();

    // Moves what was decoded so far (by Open, by Seek) to 'out', then reads and decodes
    // one packet into it. False once the file has nothing more to give.
    bool Read(Decoded* out);

    // Goes to the last key frame at or before 'time'; the frames and sound that Read gives
    // next start there (those before 'time' are for the caller to skip).
    void Seek(MediaTime time);

private:
    struct Impl;
    MediaFile();
    bool ReadPacket(Decoded* out);
    void Drain(Decoded* out);
    // A null packet drains the decoder.
    void DecodeVideo(const AVPacket* packet, Decoded* out);
    void DecodeSound(const AVPacket* packet, Decoded* out);
    MediaTime ToTime(int64_t pts, int stream) const;

    std::unique_ptr<Impl> m_impl;
    int m_video = -1;
    int m_audio = -1;
    int m_width = 0;
    int m_height = 0;
    int m_rate = 0;
    int m_channels = 0;
    MediaTime m_duration = 0;
    MediaTime m_frameLength = kUnitsPerSecond / 25;
    int64_t m_zero = 0;  // AV_TIME_BASE units: the time of the first picture
    bool m_ended = false;
    MediaTime m_nextVideo = 0;
    MediaTime m_nextSound = 0;
    Decoded m_pending;
};

}  // namespace video
