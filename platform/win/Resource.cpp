#include "platform/win/Resource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <unistd.h>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"
#include "platform/win/ModuleInternal.h"

namespace {

WORD ReadWord(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

DWORD ReadDword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

struct Entry {
    WORD type;
    WORD id;
    DWORD offset;
    DWORD size;
};

struct ResourceImage {
    std::string path;
    std::vector<BYTE> bytes;
    std::vector<Entry> entries;

    const Entry* Find(WORD type, WORD id) const
    {
        for (const Entry& e : entries)
            if (e.type == type && e.id == id)
                return &e;
        return nullptr;
    }
};

// Every module ever loaded stays here until freed; HRSRC handles point at its entries.
struct Registry {
    std::mutex mutex;
    std::map<HMODULE, std::shared_ptr<ResourceImage>> modules;
    // Freed handles stay known, so that freeing one twice is refused rather than taken
    // for a library handle.
    std::set<HMODULE> freed;
    std::shared_ptr<ResourceImage> program;
    bool programTried = false;
    std::string programPath;  // empty: the default name
};

Registry& R()
{
    static Registry* registry = new Registry;
    return *registry;
}

bool ParseImage(std::vector<BYTE> bytes, ResourceImage& image)
{
    if (!winres::IsValidResourceImage(bytes.data(), bytes.size()))
        return false;
    const WORD count = ReadWord(&bytes[6]);
    image.entries.clear();
    for (WORD i = 0; i < count; ++i) {
        const BYTE* p = &bytes[winres::kHeaderSize + size_t(i) * winres::kEntrySize];
        image.entries.push_back(Entry{ReadWord(p), ReadWord(p + 2), ReadDword(p + 4), ReadDword(p + 8)});
    }
    image.bytes = std::move(bytes);
    return true;
}

bool ReadFile(const std::string& path, std::vector<BYTE>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    BYTE buffer[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + n > winres::kMaxFileSize) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (std::ferror(file))
        ok = false;
    std::fclose(file);
    return ok;
}

std::string DefaultProgramResourcePath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string full(path, size_t(n));
    const size_t slash = full.find_last_of('/');
    std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return winmodule::ProgramFolder() + "/" + name + ".res";
}

bool IsProgramModule(HMODULE module)
{
    if (!module)
        return true;
    static HMODULE self = GetModuleHandleA(nullptr);
    return module == self;
}

// The image behind a module handle, or null.
std::shared_ptr<ResourceImage> ImageOf(HMODULE module)
{
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (IsProgramModule(module)) {
        if (!r.programTried) {
            r.programTried = true;
            auto image = std::make_shared<ResourceImage>();
            image->path = r.programPath.empty() ? DefaultProgramResourcePath() : r.programPath;
            std::vector<BYTE> bytes;
            if (ReadFile(image->path, bytes) && ParseImage(std::move(bytes), *image))
                r.program = image;
        }
        return r.program;
    }
    auto found = r.modules.find(module);
    return found == r.modules.end() ? nullptr : found->second;
}

// MAKEINTRESOURCE numbers, and "#123" texts as Windows reads them.
bool ResourceNumber(LPCSTR name, WORD& number)
{
    if (!name)
        return false;
    if (IS_INTRESOURCE(name)) {
        number = LOWORD(reinterpret_cast<ULONG_PTR>(name));
        return true;
    }
    if (name[0] != '#' || name[1] == '\0')
        return false;
    unsigned long value = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + unsigned(*p - '0');
        if (value > 0xFFFF)
            return false;
    }
    number = WORD(value);
    return true;
}

// One resource handle names one entry of one image; the image pointer keeps it alive.
struct ResourceHandle {
    std::shared_ptr<ResourceImage> image;
    const Entry* entry;
};

std::mutex& HandleMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
std::map<const Entry*, std::unique_ptr<ResourceHandle>>& Handles()
{
    static auto* handles = new std::map<const Entry*, std::unique_ptr<ResourceHandle>>;
    return *handles;
}

ResourceHandle* FromHrsrc(HRSRC resource)
{
    std::lock_guard<std::mutex> lock(HandleMutex());
    for (auto& [entry, handle] : Handles())
        if (reinterpret_cast<HRSRC>(handle.get()) == resource)
            return handle.get();
    return nullptr;
}

void ForgetHandles(const ResourceImage* image)
{
    std::lock_guard<std::mutex> lock(HandleMutex());
    for (auto it = Handles().begin(); it != Handles().end();) {
        if (it->second->image.get() == image)
            it = Handles().erase(it);
        else
            ++it;
    }
}

}  // namespace

bool winres::IsValidResourceImage(const BYTE* data, size_t size)
{
    if (!data || size < kHeaderSize || std::memcmp(data, kSignature, 4) != 0)
        return false;
    if (ReadWord(data + 4) != kVersion)
        return false;
    const size_t count = ReadWord(data + 6);
    if (count > (size - kHeaderSize) / kEntrySize)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* p = data + kHeaderSize + i * kEntrySize;
        const unsigned long long offset = ReadDword(p + 4);
        const unsigned long long length = ReadDword(p + 8);
        if (offset > size || length > size - offset)
            return false;
    }
    return true;
}

bool winres::HasResourceSignature(const std::string& hostPath)
{
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        return false;
    char head[4] = {};
    const bool ok = std::fread(head, 1, 4, file) == 4 && std::memcmp(head, kSignature, 4) == 0;
    std::fclose(file);
    return ok;
}

HMODULE winres::LoadResourceModule(const std::string& hostPath)
{
    auto image = std::make_shared<ResourceImage>();
    image->path = hostPath;
    std::vector<BYTE> bytes;
    if (!ReadFile(hostPath, bytes)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (!ParseImage(std::move(bytes), *image)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    // The image's address is the handle: unique while the module is loaded.
    HMODULE handle = reinterpret_cast<HMODULE>(image.get());
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.modules[handle] = image;
    r.freed.erase(handle);
    return handle;
}

bool winres::IsResourceModule(HMODULE module)
{
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    return module && (r.modules.count(module) != 0 || r.freed.count(module) != 0);
}

BOOL winres::FreeResourceModule(HMODULE module)
{
    std::shared_ptr<ResourceImage> image;
    {
        Registry& r = R();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto found = r.modules.find(module);
        if (found == r.modules.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        image = found->second;
        r.modules.erase(found);
        r.freed.insert(module);
    }
    ForgetHandles(image.get());
    return TRUE;
}

std::string winres::ResourceModulePath(HMODULE module)
{
    auto image = ImageOf(module);
    return image ? image->path : std::string();
}

void SetProgramResourceFile(const std::string& hostPath)
{
    std::shared_ptr<ResourceImage> old;
    {
        Registry& r = R();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.programPath = hostPath;
        r.programTried = false;
        old = std::move(r.program);
    }
    if (old)
        ForgetHandles(old.get());
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    WORD typeNumber = 0, id = 0;
    if (!ResourceNumber(type, typeNumber)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!ResourceNumber(name, id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::shared_ptr<ResourceImage> image = ImageOf(module);
    if (!image) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const Entry* entry = image->Find(typeNumber, id);
    if (!entry) {
        bool typeKnown = false;
        for (const Entry& e : image->entries)
            typeKnown = typeKnown || e.type == typeNumber;
        SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(HandleMutex());
    auto& slot = Handles()[entry];
    if (!slot)
        slot = std::make_unique<ResourceHandle>(ResourceHandle{image, entry});
    return reinterpret_cast<HRSRC>(slot.get());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    ResourceHandle* handle = FromHrsrc(resource);
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // An empty resource still has an address: the end of its offset.
    return const_cast<BYTE*>(handle->image->bytes.data()) + handle->entry->offset;
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    ResourceHandle* handle = FromHrsrc(resource);
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return handle->entry->size;
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;  // as on Windows: resources go with their module
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0)
        return 0;
    buffer[0] = '\0';
    const UINT block = id / 16 + 1;
    if (block > 0xFFFF)
        return 0;
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(block), RT_STRING);
    if (!resource)
        return 0;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    const size_t units = SizeofResource(instance, resource) / 2;
    size_t at = 0;
    for (UINT k = 0; k <= id % 16; ++k) {
        if (at >= units)
            return 0;
        const size_t length = ReadWord(data + at * 2);
        ++at;
        if (length > units - at)
            return 0;  // a damaged block: the entry runs past its end
        if (k == id % 16) {
            std::u32string text;
            for (size_t i = 0; i < length; ++i) {
                char32_t c = ReadWord(data + (at + i) * 2);
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
                    const char32_t low = ReadWord(data + (at + i + 1) * 2);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        ++i;
                    }
                }
                text += c;
            }
            const std::string converted = UnicodeToCp1252(text);
            const size_t n = std::min(converted.size(), size_t(bufferMax - 1));
            std::memcpy(buffer, converted.data(), n);
            buffer[n] = '\0';
            return int(n);
        }
        at += length;
    }
    return 0;
}
