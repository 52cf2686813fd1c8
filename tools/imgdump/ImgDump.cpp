// imgdump PICTURE OUT.png: reads a picture of any format the image library knows and
// writes it as an 8-bit RGBA PNG, printing "WIDTH HEIGHT BPP" (the depth it decoded to).
// Indexed pictures are expanded through their colour table; the fourth byte of 32-bit
// pictures is their alpha, every other picture is opaque. A picture that cannot be read
// or converted writes nothing and exits with 1.
#include <cstdio>
#include <memory>

#include "img/Img.h"
#include "platform/mfc/File.h"
#include "platform/win/Files.h"
#include "platform/win/Path.h"

namespace {

const char* Reason(BYTE code)
{
    switch (code) {
    case Img::kErrorFileMissing: return "the file is missing or cannot be opened";
    case Img::kErrorFormat: return "no decoder reads it (not a PNG, BMP, JPEG, PCX or GIF picture, or a damaged one)";
    case Img::kErrorSize: return "its size or depth is not one an image can have";
    case Img::kErrorResources: return "it is too large";
    default: return "it cannot be read";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: imgdump PICTURE OUT.png\n");
        return 2;
    }
    std::string input = WinPathFromHost(argv[1]);
    std::string output = WinPathFromHost(argv[2]);
    ImgBitmap picture(FALSE);
    try {
        FileInputStream stream(input.c_str());
        AnyDecoder().ReadAny(&picture, &stream, nullptr);
    } catch (Img::Exception& e) {
        std::fprintf(stderr, "imgdump: cannot read %s: %s (error %d)\n", argv[1], Reason(e.m_code), e.m_code);
        return 1;
    }

    // A picture the library reads may still be too large for its 32-bit copy.
    std::unique_ptr<ImgBitmap> rgba;
    try {
        rgba.reset(new ImgBitmap(picture.GetWidth(), picture.GetHeight(), 32, FALSE));
        rgba->SetFourthByte(255);
        rgba->BlitWhole(&picture);
    } catch (Img::Exception& e) {
        std::fprintf(stderr, "imgdump: cannot convert %s: %s (error %d)\n", argv[1], Reason(e.m_code), e.m_code);
        return 1;
    }

    try {
        CFile file(output.c_str(), CFile::modeCreate | CFile::modeWrite);
        try {
            FileOutputStream stream(&file);
            ImgFileInfo info;
            PngEncoder().Write(rgba.get(), &stream, &info);
            file.Close();
        } catch (Img::Exception&) {
            file.Abort();
            DeleteFileA(output.c_str());
            std::fprintf(stderr, "imgdump: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (CFileException* e) {
        e->Delete();
        DeleteFileA(output.c_str());
        std::fprintf(stderr, "imgdump: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%d %d %d\n", picture.GetWidth(), picture.GetHeight(), picture.GetBitsPerPixel());
    return 0;
}
