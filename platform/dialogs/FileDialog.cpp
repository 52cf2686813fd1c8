#include "platform/dialogs/FileDialog.h"

#include <cstring>
#include <mutex>

#include "platform/dialogs/Backend.h"
#include "platform/dialogs/Controls.h"
#include "platform/ui/MessageBox.h"

namespace dialogs {
namespace {

std::mutex& BackendMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::unique_ptr<Backend>& TheBackend()
{
    static auto* backend = new std::unique_ptr<Backend>;
    return *backend;
}

FILEDIALOGREQUEST RequestOf(const OPENFILENAMEA& ofn, bool save)
{
    FILEDIALOGREQUEST request;
    request.save = save;
    request.title = ofn.lpstrTitle ? ofn.lpstrTitle : "";
    for (const char* p = ofn.lpstrFilter; p && *p;) {
        const std::string name = p;
        p += name.size() + 1;
        const std::string patterns = p;
        p += patterns.size() + 1;
        request.filters.emplace_back(name, patterns);
        if (patterns.empty())
            break;
    }
    request.filterIndex = ofn.nFilterIndex ? int(ofn.nFilterIndex) : 1;
    request.initialDirectory = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "";
    request.fileName = ofn.lpstrFile ? ofn.lpstrFile : "";
    request.defaultExtension = ofn.lpstrDefExt ? ofn.lpstrDefExt : "";
    request.flags = ofn.Flags;
    request.owner = ofn.hwndOwner;
    return request;
}

// A name without an extension gets the default one, as the system's dialogs give it.
std::string WithDefaultExtension(std::string path, const std::string& extension)
{
    if (extension.empty())
        return path;
    const size_t slash = path.find_last_of("\\/");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.find('.', nameStart) == std::string::npos)
        path += "." + extension;
    return path;
}

BOOL Run(OPENFILENAMEA* ofn, bool save)
{
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    const FILEDIALOGREQUEST request = RequestOf(*ofn, save);
    std::optional<std::string> chosen;
    if (Backend* backend = CurrentBackend())
        chosen = backend->RunFileDialog(request);
    else
        chosen = HeadlessFileDialog(request);
    if (!chosen || chosen->empty())
        return FALSE;
    const std::string path = WithDefaultExtension(*chosen, request.defaultExtension);
    if (path.size() + 1 > ofn->nMaxFile)
        return FALSE;
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    const size_t slash = path.find_last_of("\\/");
    ofn->nFileOffset = WORD(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = path.find_last_of('.');
    ofn->nFileExtension = WORD(dot == std::string::npos || dot < ofn->nFileOffset ? path.size() : dot + 1);
    return TRUE;
}

}  // namespace

Backend* CurrentBackend()
{
    std::lock_guard<std::mutex> lock(BackendMutex());
    return TheBackend().get();
}

void SetBackend(std::unique_ptr<Backend> backend)
{
    std::unique_ptr<Backend> old;
    {
        std::lock_guard<std::mutex> lock(BackendMutex());
        old = std::move(TheBackend());
        TheBackend() = std::move(backend);
    }
}

}  // namespace dialogs

BOOL GetOpenFileNameA(OPENFILENAMEA* request)
{
    return dialogs::Run(request, false);
}

BOOL GetSaveFileNameA(OPENFILENAMEA* request)
{
    return dialogs::Run(request, true);
}

CFileDialog::CFileDialog(BOOL open, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : m_ofn{}, m_open(open), m_file{}
{
    if (filter) {
        // "Name|patterns|...||" becomes pairs of zero-ended texts ending with an empty one.
        m_filter = filter;
        for (char& c : m_filter)
            if (c == '|')
                c = '\0';
        m_filter.push_back('\0');
    }
    if (defaultExtension)
        m_defaultExtension = defaultExtension;
    if (fileName)
        std::strncpy(m_file, fileName, sizeof m_file - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = filter ? m_filter.c_str() : nullptr;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = sizeof m_file;
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = defaultExtension ? m_defaultExtension.c_str() : nullptr;
}

INT_PTR CFileDialog::DoModal()
{
    const BOOL chosen = m_open ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const
{
    const char* slash = std::strrchr(m_file, '\\');
    const char* other = std::strrchr(m_file, '/');
    if (other && (!slash || other > slash))
        slash = other;
    return CString(slash ? slash + 1 : m_file);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
