// Multimedia streams: a sound file read as a stream of PCM that the caller pulls into
// its own memory, reached through the interfaces a DirectShow program uses, over FFmpeg.
//
// AMMultiMediaStreamCreate makes an empty stream object. Initialize takes
// STREAMTYPE_READ only (no graph of the caller's; AMMSF_NOGRAPHTHREAD is accepted and
// changes nothing, there is never a graph thread); AddMediaStream declares the primary
// audio stream (MSPID_PrimaryAudio, no stream object of the caller's); OpenFile opens a
// WAVE or MP3 file and decodes its first audio stream. A file that is missing, of
// another kind, without sound or damaged beyond decoding is refused with an error and
// leaves the object without a file. The stream runs once the file is open (AMMSF_RUN is
// accepted for that).
//
// The audio stream gives 16-bit PCM at the file's own rate, in one or two channels (a
// file of more channels is mixed down to two). Duration and positions are in 100-ns
// units from the first sample. A stream sample made on an audio data object (whose
// format must be the stream's) fills the data object's memory when updated: Update
// decodes just as much as it needs, synchronously, on the caller's thread, writes
// whole sample frames and sets the data object's actual length to the bytes written.
// It answers S_OK when the memory is full and MS_S_ENDOFSTREAM when the file ended
// before (then every later Update writes nothing until a seek). Seek(t) makes the next
// Update start at the frame of time t, exactly (0 is the first sample, as after
// opening).
//
// Every interface of one object counts references on that object; the media stream and
// its samples keep what they need of the stream alive. Every method may be called from
// any thread; one object serialises its calls.
#pragma once

#include "platform/audio/MMTypes.h"
#include "platform/video/DShow.h"
#include "platform/win/WinTypes.h"

typedef LONGLONG STREAM_TIME;
typedef GUID MSPID;
typedef const MSPID& REFMSPID;

enum STREAM_TYPE { STREAMTYPE_READ = 0, STREAMTYPE_WRITE = 1, STREAMTYPE_TRANSFORM = 2 };

// Initialize
#define AMMSF_NOGRAPHTHREAD 0x00000001
// OpenFile
#define AMMSF_RUN 0x00000004

// Results
#define MS_S_ENDOFSTREAM ((HRESULT)0x00040402L)
#define MS_E_NOSTREAM ((HRESULT)0x80040402L)       // no such stream (not added, or not in the file)
#define MS_E_PURPOSEID ((HRESULT)0x80040403L)      // a stream of a purpose that is not offered
#define MS_E_INCOMPATIBLE ((HRESULT)0x80040409L)   // the data object's format is not the stream's
#define MS_E_NOTINIT ((HRESULT)0x80040412L)        // not initialised, or no file open

// Purpose of a stream
inline constexpr GUID MSPID_PrimaryAudio =
    {0x7B3A65E1, 0x2C4D, 0x4E0F, {0x9A, 0x61, 0x3D, 0x58, 0xC2, 0x07, 0xB4, 0x19}};

// Interface identifiers
inline constexpr GUID IID_IAMMultiMediaStream =
    {0x5D1C8E42, 0x7A0B, 0x4B36, {0x8E, 0x2F, 0x61, 0x0C, 0x94, 0xD3, 0x25, 0xA8}};
inline constexpr GUID IID_IMediaStream =
    {0xC4E7B019, 0x3F62, 0x4D8A, {0xB1, 0x5E, 0x0A, 0x77, 0x2C, 0x91, 0xE6, 0x3D}};
inline constexpr GUID IID_IAudioMediaStream =
    {0x2A90F6D3, 0x8C14, 0x47E5, {0xA3, 0x08, 0x5B, 0xD6, 0x19, 0x4F, 0x72, 0xC0}};
inline constexpr GUID IID_IStreamSample =
    {0x9F35D2A7, 0x1B6E, 0x4C03, {0x86, 0xDA, 0x47, 0x2E, 0xB8, 0x05, 0x93, 0x6F}};
inline constexpr GUID IID_IAudioData =
    {0x6E08A4C5, 0xD937, 0x4A21, {0x9C, 0x74, 0x18, 0xF3, 0x0B, 0x6A, 0xE2, 0x54}};

struct IMediaStream {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IMediaStream() = default;
};

// The memory a stream sample fills: the caller's (SetBuffer with a block) or its own
// (SetBuffer with a null block allocates that many bytes). Created with the format
// 16-bit mono 22050 Hz PCM and no memory.
struct IAudioData {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // The block stays the caller's; the actual length becomes 0.
    virtual HRESULT SetBuffer(DWORD size, BYTE* data, DWORD flags) = 0;
    // Any pointer may be null.
    virtual HRESULT GetInfo(DWORD* length, BYTE** data, DWORD* actual) = 0;
    // At most the length.
    virtual HRESULT SetActual(DWORD actual) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* format) = 0;
    // 8- or 16-bit PCM, 1 or 2 channels; MS_E_INCOMPATIBLE otherwise.
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;

protected:
    ~IAudioData() = default;
};

struct IStreamSample {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // Synchronous only: flags 0 and no event or procedure (E_INVALIDARG otherwise).
    virtual HRESULT Update(DWORD flags, HANDLE event, void* apc, DWORD_PTR apcData) = 0;

protected:
    ~IStreamSample() = default;
};

struct IAudioMediaStream {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // The 18-byte PCM record of the stream (cbSize 0).
    virtual HRESULT GetFormat(WAVEFORMATEX* format) = 0;
    // A sample that fills 'data' (kept referenced by the sample); flags must be 0.
    virtual HRESULT CreateSample(IAudioData* data, DWORD flags, IStreamSample** sample) = 0;

protected:
    ~IAudioMediaStream() = default;
};

struct IAMMultiMediaStream {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // Once only; the graph must be null.
    virtual HRESULT Initialize(STREAM_TYPE type, DWORD flags, IGraphBuilder* graph) = 0;
    // 'streamObject' must be null and 'purpose' MSPID_PrimaryAudio; 'newStream' may be null.
    virtual HRESULT AddMediaStream(void* streamObject, const MSPID* purpose, DWORD flags,
                                   IMediaStream** newStream) = 0;
    // A Windows-form path; once a file is open another is refused with VFW_E_WRONG_STATE.
    // The errors are those of IGraphBuilder::RenderFile (DShow.h).
    virtual HRESULT OpenFile(LPCWSTR file, DWORD flags) = 0;
    virtual HRESULT GetMediaStream(REFMSPID purpose, IMediaStream** stream) = 0;
    // The length the file announces, or else the length of all it decodes to.
    virtual HRESULT GetDuration(STREAM_TIME* duration) = 0;
    // From 0 on; past the end the next Update ends the stream at once.
    virtual HRESULT Seek(STREAM_TIME time) = 0;

protected:
    ~IAMMultiMediaStream() = default;
};

// An empty multimedia stream, asked for by its interface (IID_IAMMultiMediaStream).
HRESULT AMMultiMediaStreamCreate(REFIID iid, void** object);
// A new audio data object (IID_IAudioData).
HRESULT AMAudioDataCreate(REFIID iid, void** object);
