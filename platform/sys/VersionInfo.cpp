#include "platform/sys/VersionInfo.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"
#include "platform/win/Resource.h"

namespace {

const size_t kNodeHeader = 6;

WORD ReadWord(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

size_t Align4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// One node of the record, found inside [0, limit) of the block.
struct CNode {
    size_t start = 0;
    size_t end = 0;  // start + length, within the parent
    WORD valueLength = 0;
    WORD type = 0;
    std::u16string key;
    size_t value = 0;     // offset of the value
    size_t children = 0;  // offset of the first child
};

bool ReadNode(const BYTE* block, size_t start, size_t limit, CNode& node)
{
    if (start + kNodeHeader > limit)
        return false;
    WORD length = ReadWord(block + start);
    if (length < kNodeHeader || start + length > limit)
        return false;
    node.start = start;
    node.end = start + length;
    node.valueLength = ReadWord(block + start + 2);
    node.type = ReadWord(block + start + 4);
    node.key.clear();
    size_t at = start + kNodeHeader;
    for (;;) {
        if (at + 2 > node.end)
            return false;
        char16_t c = char16_t(ReadWord(block + at));
        at += 2;
        if (c == 0)
            break;
        node.key.push_back(c);
    }
    node.value = Align4(at);
    size_t valueBytes = node.type == 1 ? size_t(node.valueLength) * 2 : size_t(node.valueLength);
    if (node.value + valueBytes > node.end) {
        // A record without a value may end right after its key.
        if (valueBytes != 0)
            return false;
        node.value = node.end;
    }
    node.children = Align4(node.value + valueBytes);
    return true;
}

bool SameKey(const std::u16string& key, const std::string& wanted)
{
    if (key.size() != wanted.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char16_t a = key[i];
        char b = wanted[i];
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - u'a' + u'A');
        if (b >= 'a' && b <= 'z')
            b = char(b - 'a' + 'A');
        if (a != char16_t(static_cast<unsigned char>(b)))
            return false;
    }
    return true;
}

bool FindChild(const BYTE* block, const CNode& parent, const std::string& key, CNode& child)
{
    size_t at = parent.children;
    while (at + kNodeHeader <= parent.end) {
        CNode node;
        if (!ReadNode(block, at, parent.end, node))
            return false;
        if (SameKey(node.key, key)) {
            child = node;
            return true;
        }
        size_t next = Align4(node.end);
        if (next <= at)
            return false;
        at = next;
    }
    return false;
}

// The record of a resource file: its RT_VERSION resource 1.
bool ReadRecord(LPCSTR fileName, std::vector<BYTE>& record)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string host = HostPathFromWin(fileName);
    if (!winres::HasResourceSignature(host)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    HMODULE module = winres::LoadResourceModule(host);
    if (!module)
        return false;
    bool found = false;
    if (HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION)) {
        DWORD size = SizeofResource(module, resource);
        const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
        CNode root;
        if (data && ReadNode(data, 0, size, root)) {
            record.assign(data, data + (root.end - root.start));
            found = true;
        } else {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        }
    }
    winres::FreeResourceModule(module);
    return found;
}

// The record, then room for every text in Windows-1252 at half its offset.
DWORD BufferSize(size_t recordLength)
{
    return DWORD(Align4(recordLength) + recordLength / 2 + 4);
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    std::vector<BYTE> record;
    if (!ReadRecord(fileName, record))
        return 0;
    return BufferSize(record.size());
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD size, LPVOID data)
{
    std::vector<BYTE> record;
    if (!data || !ReadRecord(fileName, record))
        return FALSE;
    if (size < BufferSize(record.size())) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memset(data, 0, BufferSize(record.size()));
    std::memcpy(data, record.data(), record.size());
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length)
{
    if (!block || !subBlock || !buffer || !length)
        return FALSE;
    const BYTE* bytes = static_cast<const BYTE*>(block);
    CNode node;
    if (!ReadNode(bytes, 0, ReadWord(bytes), node))
        return FALSE;
    size_t recordLength = node.end;
    std::string path(subBlock);
    size_t at = 0;
    bool inStrings = false;
    int depth = 0;
    while (at < path.size()) {
        size_t slash = path.find('\\', at);
        std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        at = slash == std::string::npos ? path.size() : slash + 1;
        if (part.empty())
            continue;
        CNode child;
        if (!FindChild(bytes, node, part, child))
            return FALSE;
        if (depth == 0)
            inStrings = SameKey(child.key, "StringFileInfo");
        node = child;
        ++depth;
    }
    if (inStrings && depth == 3) {
        // A text: handed out in Windows-1252, in the room after the record.
        std::u32string wide;
        for (size_t i = 0; i < node.valueLength; ++i) {
            char16_t c = char16_t(ReadWord(bytes + node.value + 2 * i));
            if (c == 0)
                break;
            wide.push_back(c);
        }
        std::string text = UnicodeToCp1252(wide);
        BYTE* room = const_cast<BYTE*>(bytes) + Align4(recordLength) + node.value / 2;
        std::memcpy(room, text.c_str(), text.size() + 1);
        *buffer = room;
        *length = UINT(text.size() + 1);
        return TRUE;
    }
    if (node.valueLength == 0)
        return FALSE;
    *buffer = const_cast<BYTE*>(bytes) + node.value;
    *length = node.type == 1 ? UINT(node.valueLength) : UINT(node.valueLength);
    return TRUE;
}
