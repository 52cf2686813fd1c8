// aniwrite OUT.ane DELAY TRANSPARENT NAME FRAME.png...: writes an ANIv10 animation from
// pictures of one size and depth (8-bit indexed pictures keep their colour table), the
// frames in the order given, DELAY milliseconds each, TRANSPARENT the colour index (or
// value) that is left out when the animation is drawn. The sample-course builder makes
// the mascot's animations with it. Exits with 1 when a picture cannot be read or the
// pictures do not match, with 2 on wrong arguments.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "display/AniEcr.h"
#include "img/Img.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/win/Files.h"
#include "platform/win/Path.h"

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: aniwrite OUT.ane DELAY TRANSPARENT NAME FRAME.png...\n");
        return 2;
    }
    const std::string output = WinPathFromHost(argv[1]);
    const WORD delay = WORD(std::strtoul(argv[2], nullptr, 10));
    const DWORD transparent = DWORD(std::strtoul(argv[3], nullptr, 10));
    const char* name = argv[4];

    std::vector<std::unique_ptr<ImgBitmap>> owned;
    std::vector<ImgBitmap*> pictures;
    for (int i = 5; i < argc; ++i) {
        std::unique_ptr<ImgBitmap> picture(new ImgBitmap(FALSE));
        try {
            FileInputStream stream(WinPathFromHost(argv[i]).c_str());
            AnyDecoder().ReadAny(picture.get(), &stream, nullptr);
        } catch (Img::Exception& e) {
            std::fprintf(stderr, "aniwrite: cannot read %s (error %d)\n", argv[i], e.m_code);
            return 1;
        }
        if (!pictures.empty() &&
            (picture->GetWidth() != pictures[0]->GetWidth() || picture->GetHeight() != pictures[0]->GetHeight() ||
             picture->GetBitsPerPixel() != pictures[0]->GetBitsPerPixel())) {
            std::fprintf(stderr, "aniwrite: %s differs in size or depth from the first frame\n", argv[i]);
            return 1;
        }
        pictures.push_back(picture.get());
        owned.push_back(std::move(picture));
    }

    CFile file;
    if (!file.Open(output.c_str(), CFile::modeCreate | CFile::modeWrite)) {
        std::fprintf(stderr, "aniwrite: cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        AniEcr::Save(file, pictures, delay, transparent, 9, name);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        DeleteFileA(output.c_str());
        std::fprintf(stderr, "aniwrite: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
