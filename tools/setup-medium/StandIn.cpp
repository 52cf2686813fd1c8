// A stand-in for the programs an installation medium carries but this system does not
// build (the course until it exists, the uninstaller): it notes how it was started, one
// line in the file named by TOVI_STANDIN_LOG (program, folder, arguments), and ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    const char* log = std::getenv("TOVI_STANDIN_LOG");
    if (!log || !*log)
        return 0;
    std::ofstream out(log, std::ios::app);
    std::error_code error;
    out << std::filesystem::path(argv[0]).filename().string() << '|' << std::filesystem::current_path(error).string();
    for (int i = 1; i < argc; ++i)
        out << '|' << argv[i];
    out << '\n';
    return out ? 0 : 1;
}
