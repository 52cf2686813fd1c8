#include "display/ZStream.h"

namespace {

// The version the stored files were first written with; zlib checks only its major digit.
const char kZlibVersion[] = "1.1.3";

// Leaves the object without streams whatever way an operation ends.
struct StreamsCleared {
    InputStream*& input;
    OutputStream*& output;
    ~StreamsCleared()
    {
        input = nullptr;
        output = nullptr;
    }
};

}  // namespace

ZStream::ZStream() = default;

ZStream::~ZStream() = default;

void ZStream::OnProgress(int)
{
}

void ZStream::OnStatus(const char*)
{
}

int ZStream::Compress(OutputStream* output, InputStream* input, DWORD length, int level)
{
    return Run(output, input, length, true, level);
}

int ZStream::Decompress(OutputStream* output, InputStream* input, DWORD length)
{
    return Run(output, input, length, false, 0);
}

int ZStream::GetPercent()
{
    if (m_total == 0)
        return 100;
    unsigned long long consumed = m_zlib.GetTotalIn();
    if (m_total > 10000000)
        return int(consumed / (m_total / 100));
    return int(consumed * 100 / m_total);
}

UINT ZStream::FillInput()
{
    // Input zlib has not taken yet is handed to it again before anything new is read.
    UINT held = m_zlib.GetAvailableInput();
    if (held)
        return held;
    UINT count = m_remaining < kBufferSize ? UINT(m_remaining) : UINT(kBufferSize);
    UINT read = count ? m_input->Read(m_inBuffer, count) : 0;
    m_zlib.SetInput(m_inBuffer, read);
    m_remaining -= read;
    return read;
}

UINT ZStream::FlushOutput()
{
    UINT produced = kBufferSize - m_zlib.GetAvailableOutput();
    UINT written = produced;
    if (produced) {
        try {
            m_output->Write(m_outBuffer, produced);
        } catch (CException* e) {
            e->Delete();
            m_result = -1;
            written = 0;
        }
    }
    m_zlib.SetOutput(m_outBuffer, kBufferSize);
    return written;
}

int ZStream::Run(OutputStream* output, InputStream* input, DWORD length, bool compress, int level)
{
    StreamsCleared cleared{m_input, m_output};
    m_input = input;
    m_output = output;
    m_total = m_remaining = length;
    m_result = 0;
    m_abort = 0;
    m_zlib.SetInput(m_inBuffer, 0);
    m_zlib.SetOutput(m_outBuffer, kBufferSize);
    m_result = compress ? m_zlib.InitDeflate(level, kZlibVersion) : m_zlib.InitInflate(kZlibVersion);

    if (m_result == CZlibStream::kOk) {
        while (!m_abort) {
            if (FillInput() == 0)
                break;
            m_result = m_zlib.Step(false);
            FlushOutput();
            if (m_result != CZlibStream::kOk)
                break;
            OnProgress(GetPercent());
        }
        // Once a step or a write has failed nothing more is produced: later writes that
        // happen to fit would otherwise hide the bytes that were lost.
        while (!m_abort && m_result == CZlibStream::kOk) {
            m_result = m_zlib.Step(true);
            if (FlushOutput() == 0 || m_result != CZlibStream::kOk)
                break;
        }
        OnProgress(GetPercent());
        m_zlib.End();
    }

    if (m_abort) {
        OnStatus("User Abort");
        return kAborted;
    }
    if (m_result == CZlibStream::kOk || m_result == CZlibStream::kStreamEnd) {
        m_result = 0;
        OnStatus("Success");
        return 0;
    }
    OnStatus("Zlib Error");
    AfxThrowFileException(CFileException::generic);
}
