// The typing field: characters and keys as a child types them, and texts given to it.
// Whatever comes, the field keeps at most 99 characters, its caret inside the text and
// one laid-out letter for each character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/EditButton.h"
#include "display/Medium.h"
#include "img/Bitmap.h"
#include "img/Png.h"
#include "img/Stream.h"
#include "platform/mfc/File.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Desktop.h"

namespace {

// Input bytes: 0xFF k a navigation key (k picks Home, End, Left, Right, Delete or another
// key); 0xFE n and n bytes a text set at once; 0xFD h l a character code above one byte;
// any other byte a typed character.
const UINT kKeys[] = {VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_DELETE, VK_UP};

struct Field {
    CWnd screen;
    CDirectDraw* display = nullptr;
    CEditButton* field = nullptr;

    Field()
    {
        DESKTOPSETTINGS settings{1024, 768, 0, 0, FALSE, TRUE, nullptr};
        if (!DesktopInit(&settings))
            std::abort();
        screen.CreateEx(0, nullptr, "screen", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr);
        display = new CDirectDraw;
        int w = 0, h = 0, depth = 0;
        if (!CDirectDraw::Connect(screen.m_hWnd, &w, &h, &depth))
            std::abort();
        CMedium::SetScreenSize(w, h);
        CDirectDraw::SelectBackBuffer();
        char folder[] = "/tmp/fuzz-typing-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        const std::string images = std::string(folder) + "/Field/_Image";
        std::system(("mkdir -p '" + images + "'").c_str());
        // A white field wide enough for 99 narrow letters.
        ImgBitmap picture(1020, 60, 32, FALSE);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 1020; ++x)
                *reinterpret_cast<DWORD*>(picture.GetBody()->Row(y) + 4 * x) = 0xFFFFFFFF;
        CFile file;
        if (!file.Open((images + "/BtnName.png").c_str(), CFile::modeCreate | CFile::modeWrite))
            std::abort();
        FileOutputStream stream(&file);
        ImgFileInfo info;
        info.png.depth = 32;
        PngEncoder().Write(&picture, &stream, &info);
        file.Close();
        CMedium::SetHardDiskPath(folder);
        CCursor::SetSystemCursor(2);
        field = new CEditButton;
        field->Create(&screen, "\\Field", "BtnName", 2, 300, 2, 1, 0, 4, 4);
    }
};

void Check(const CEditButton& f)
{
    const int length = f.GetLength();
    if (length < 0 || length > CEditButton::kMaxLength)
        std::abort();
    if (f.GetCaret() < 0 || f.GetCaret() > length)
        std::abort();
    if (f.GetText().GetLength() != length)
        std::abort();
    if (f.GetLetterPositions().size() != size_t(length > 0 ? length : 1))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Field s;
    CEditButton& f = *s.field;
    // Every key redraws the field: a few hundred are plenty to reach the limit of 99.
    size = std::min<size_t>(size, 600);
    f.Activate();
    f.EnableInput(TRUE);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b == 0xFF && i + 1 < size) {
            ++i;
            f.OnNavigationKey(kKeys[data[i] % (sizeof kKeys / sizeof kKeys[0])], 1, 0);
        } else if (b == 0xFE && i + 1 < size) {
            ++i;
            const size_t n = std::min<size_t>(data[i], size - i - 1);
            f.SetText(CString(reinterpret_cast<const char*>(data + i + 1), int(n)));
            i += n;
        } else if (b == 0xFD && i + 2 < size) {
            f.OnCharTyped(UINT(data[i + 1]) << 8 | data[i + 2], 1, 0);
            i += 2;
        } else {
            f.OnCharTyped(b, 1, 0);
        }
        Check(f);
    }
    return 0;
}
