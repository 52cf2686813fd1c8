// The devices of the current backend: the output device that runs the engine, capture
// streams, and the count of objects that keep the backend in use. Inside platform/audio
// only.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/PcmConvert.h"

namespace audio {

// Receives captured sound in the stream's format, on the capture thread.
class CaptureSink {
public:
    virtual ~CaptureSink() = default;
    virtual void OnCaptured(const BYTE* data, DWORD bytes) = 0;
};

// One capture in its own format. Start and Stop must not be called while holding a lock
// that the sink takes: once Stop returns (or the stream is destroyed), the sink is not
// running and is not called again until the next Start.
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

// The backend in use (AUDIO_BACKEND_SDL or AUDIO_BACKEND_HEADLESS).
AUDIO_BACKEND CurrentBackend();

// Opens the output device when it is not open; false when it cannot be opened.
bool OpenOutput();
// Names and counts of the devices of the current backend.
int OutputDeviceCount();
int CaptureDeviceCount();
std::string OutputDeviceName();
std::string CaptureDeviceName();
// Driver version reported in capability records: major in the high byte.
MMVERSION DriverVersion();

std::unique_ptr<CaptureStream> OpenCaptureStream(const PcmSpec& spec, CaptureSink* sink);

// Objects that keep the backend from being changed (sound objects, wave devices, the
// simple sound playing).
void BeginUse();
void EndUse();

// Headless parts (Headless.cpp), used by Backend.cpp.
bool HeadlessOpenOutput(bool realTime);
void HeadlessCloseOutput();
std::unique_ptr<CaptureStream> HeadlessOpenCapture(const PcmSpec& spec, CaptureSink* sink);

}  // namespace audio
