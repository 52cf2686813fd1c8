#include "report/WideText.h"

#include <cstring>
#include <vector>

namespace {

WCHAR g_sharedEmpty[1] = {0};

}  // namespace

CWideText g_emptyWideText("", CP_WINANSI);

CWideText::CWideText() : m_text(g_sharedEmpty), m_capacity(-1) {}

CWideText::CWideText(LPCSTR text, UINT codePage) : CWideText()
{
    SetFromMultiByte(text, codePage);
}

CWideText::CWideText(const CWideText& other) : CWideText()
{
    *this = other;
}

CWideText::~CWideText()
{
    Release();
}

void CWideText::Release()
{
    if (m_capacity >= 0)
        delete[] m_text;
    m_text = g_sharedEmpty;
    m_capacity = -1;
}

CWideText& CWideText::operator=(const CWideText& other)
{
    if (&other == this)
        return *this;
    if (other.IsEmpty()) {
        Release();
        return *this;
    }
    Assign(other.m_text, other.GetLength());
    return *this;
}

int CWideText::GetLength() const
{
    int n = 0;
    while (m_text[n])
        ++n;
    return n;
}

void CWideText::SetLength(int count)
{
    if (count <= 0) {
        Release();
        return;
    }
    if (count < m_capacity) {
        m_text[count] = 0;
        return;
    }
    Release();
    m_text = new WCHAR[size_t(count) + 1];
    m_capacity = count + 1;
    m_text[0] = 0;
    m_text[count] = 0;
}

void CWideText::Assign(const WCHAR* characters, int count)
{
    SetLength(count);
    if (count > 0 && characters)
        std::memcpy(m_text, characters, size_t(count) * sizeof(WCHAR));
}

void CWideText::SetFromMultiByte(LPCSTR text, UINT codePage)
{
    if (!text || !*text) {
        Release();
        return;
    }
    int length = int(std::strlen(text));
    int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    if (needed <= 0) {
        Release();
        return;
    }
    std::vector<WCHAR> wide(static_cast<size_t>(needed));
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, wide.data(), needed) != needed) {
        Release();
        return;
    }
    Assign(wide.data(), needed);
}
