// dtdwrite OUT.dtd POINTS MARKS [PICTURE.png X Y]...: writes a dot-to-dot picture file.
// POINTS is "x,y x,y ..." (the outline, its last point repeating the first), MARKS is
// "index:value index:value ..." (the dots), each picture is embedded at its position. The
// sample-course builder makes the game's pictures with it. Exits with 1 when a picture
// cannot be read or the file cannot be written, with 2 on wrong arguments.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "games/DotToDot/DotToDotData.h"
#include "img/Img.h"
#include "platform/win/Path.h"

namespace {

bool ParsePairs(const char* text, char separator, std::vector<std::pair<long, long>>& out)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const size_t at = word.find(separator);
        if (at == std::string::npos)
            return false;
        char* end = nullptr;
        const long a = std::strtol(word.c_str(), &end, 10);
        if (end != word.c_str() + at)
            return false;
        const long b = std::strtol(word.c_str() + at + 1, &end, 10);
        if (*end != '\0')
            return false;
        out.emplace_back(a, b);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr, "usage: dtdwrite OUT.dtd POINTS MARKS [PICTURE.png X Y]...\n");
        return 2;
    }
    std::vector<std::pair<long, long>> points, marks;
    if (!ParsePairs(argv[2], ',', points) || !ParsePairs(argv[3], ':', marks)) {
        std::fprintf(stderr, "dtdwrite: points are x,y and marks index:value\n");
        return 2;
    }
    DotOutline outline;
    for (const auto& p : points) {
        if (p.first < 0 || p.first > 0xFFFF || p.second < 0 || p.second > 0xFFFF) {
            std::fprintf(stderr, "dtdwrite: point %ld,%ld is outside 0..65535\n", p.first, p.second);
            return 2;
        }
        outline.push_back(CPoint(int(p.first), int(p.second)));
    }
    DotMarks dotMarks;
    for (const auto& m : marks) {
        if (m.first < 0 || m.first > 0xFFFF || m.second < 0 || m.second > 0xFF) {
            std::fprintf(stderr, "dtdwrite: mark %ld:%ld is outside its fields\n", m.first, m.second);
            return 2;
        }
        dotMarks.emplace(WORD(m.first), BYTE(m.second));
    }
    DotPictures pictures;
    for (int i = 4; i < argc; i += 3) {
        auto picture = std::make_unique<ImgBitmap>(FALSE);
        try {
            FileInputStream stream(WinPathFromHost(argv[i]).c_str());
            AnyDecoder().ReadAny(picture.get(), &stream, nullptr);
        } catch (Img::Exception& e) {
            std::fprintf(stderr, "dtdwrite: cannot read %s (error %d)\n", argv[i], e.m_code);
            return 1;
        }
        pictures.emplace_back(std::move(picture), CPoint(std::atoi(argv[i + 1]), std::atoi(argv[i + 2])));
    }
    if (!WriteDotToDotFile(WinPathFromHost(argv[1]).c_str(), outline, dotMarks, pictures)) {
        std::fprintf(stderr, "dtdwrite: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
