// Loads the input as an ANIv10 file from a file object over memory, then visits frames
// as the mascot does: in order, jumps forward and back, and draws. Anything but a
// loaded animation or a CFileException is a failure.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "display/AniEcr.h"

namespace {

// A read-only file over shared bytes; duplicates share the bytes, not the position.
class MemoryFile : public CFile {
public:
    explicit MemoryFile(std::shared_ptr<const std::vector<BYTE>> bytes) : m_bytes(std::move(bytes)) {}

    CFile* Duplicate() const override
    {
        auto* copy = new MemoryFile(m_bytes);
        copy->m_position = m_position;
        return copy;
    }
    DWORD GetPosition() const override { return m_position; }
    LONG Seek(LONG offset, UINT from) override
    {
        long long base = from == CFile::begin ? 0 : from == CFile::current ? m_position : (long long)m_bytes->size();
        long long target = base + offset;
        if (target < 0 || target > 0xFFFFFFFFLL)
            AfxThrowFileException(CFileException::badSeek);
        m_position = DWORD(target);
        return LONG(m_position);
    }
    DWORD GetLength() const override { return DWORD(m_bytes->size()); }
    UINT Read(void* buffer, UINT count) override
    {
        if (m_position >= m_bytes->size())
            return 0;
        size_t n = std::min(size_t(count), m_bytes->size() - m_position);
        std::memcpy(buffer, m_bytes->data() + m_position, n);
        m_position += DWORD(n);
        return UINT(n);
    }
    void Write(const void*, UINT) override { AfxThrowFileException(CFileException::accessDenied); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    std::shared_ptr<const std::vector<BYTE>> m_bytes;
    DWORD m_position = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto bytes = std::make_shared<const std::vector<BYTE>>(data, data + size);
    MemoryFile file(bytes);
    AniEcr ani(FALSE, size % 2 ? TRUE : FALSE);
    try {
        ani.Load(file);
    } catch (CFileException* e) {
        e->Delete();
        if (ani.IsLoaded() || ani.GetFrameCount() != 0)
            __builtin_trap();
        return 0;
    }
    int count = ani.GetFrameCount();
    ImgBitmap screen(64, 48, 32, TRUE);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < count && i < 64; ++i) {
            try {
                if (pass == 0)
                    ani.NextFrame();
                else
                    ani.GotoFrame(int((size_t(i) * 7919 + size) % size_t(count)));
            } catch (CFileException* e) {
                e->Delete();
            }
            ani.BlitChangedTo(&screen, CPoint(-3, 5));
        }
        ani.BlitTo(&screen, CPoint(2, -1));
        ani.Draw(screen.GetMemoryDC()->m_hDC, CPoint(1, 1));
    }
    return 0;
}
