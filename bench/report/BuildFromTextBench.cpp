// The report tree built from a 20,000-line report (headless), next to its reference in the
// same run: the configuration-file class loading the same text from a file and looking up
// each line's key once. Goal: the build takes at most twice the reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Communs/Classes/IniFile.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Path.h"
#include "report/ConfigTree.h"

namespace {

constexpr int kLines = 20000;

// Categories of lines, device folders and registry folders, as a collection writes them.
std::string ReportText()
{
    static const char* const sections[] = {"GENERAL", "SYSTEM", "USERID", "TIMES", "CPU", "MEMORY", "DRIVES",
                                           "VIDEO", "RESOLUTIONS", "MAIL", "MCI", "PROCESSES", "VERSIONS"};
    std::string text;
    int lines = 0;
    for (const char* section : sections) {
        text += std::string("\r\n[") + section + "]\r\n";
        for (int n = 1; n <= 1000; ++n, ++lines)
            text += "L" + std::to_string(n) + "=" + section + " line " + std::to_string(n) + "\r\n";
    }
    text += "\r\n[SOUNDOUT]\r\nL1=2 devices\r\nS1=ChannelOUT 1\r\nS2=ChannelOUT 2\r\n";
    for (int device = 1; device <= 2; ++device) {
        text += "\r\n[ChannelOUT " + std::to_string(device) + "]\r\n";
        for (int n = 1; n <= 500; ++n, ++lines)
            text += "L" + std::to_string(n) + "=format " + std::to_string(n) + "\r\n";
    }
    // Registry keys: 60 keys of 100 values under the speech kit's node.
    text += "\r\n[LH]\r\n";
    for (int k = 1; k <= 60; ++k)
        text += "S" + std::to_string(k) + "=LH\\Key" + std::to_string(k) + "\r\n";
    for (int k = 1; k <= 60 && lines < kLines; ++k) {
        text += "\r\n[LH\\Key" + std::to_string(k) + "]\r\n";
        for (int n = 1; n <= 100 && lines < kLines; ++n, ++lines)
            text += "L" + std::to_string(n) + "=Value" + std::to_string(n) + " = " + std::to_string(n * k) + "\r\n";
    }
    return text;
}

struct Desktop {
    CWnd parent;
    CConfigTree tree;
    Desktop()
    {
        DESKTOPSETTINGS settings;
        DesktopDefaultSettings(&settings);
        settings.headless = TRUE;
        DesktopInit(&settings);
        parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr);
        tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 400, 300), &parent, 1004);
    }
};

Desktop& TheDesktop()
{
    static Desktop* desktop = new Desktop;
    return *desktop;
}

void BM_BuildFromText(benchmark::State& state)
{
    const CString text = ReportText().c_str();
    CConfigTree& tree = TheDesktop().tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.BuildFromText(text));
    state.counters["items"] = double(tree.GetCount());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BuildFromText)->Unit(benchmark::kMillisecond);

void BM_IniLoadAndFindKeys(benchmark::State& state)
{
    const std::string text = ReportText();
    char path[] = "/tmp/tovi-bench-report-XXXXXX";
    const int fd = mkstemp(path);
    FILE* file = fdopen(fd, "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    const CString winPath = WinPathFromHost(path).c_str();
    // The keys in file order, each looked up once in its section.
    std::vector<std::pair<CString, CString>> keys;
    CString section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 2;
        if (line.size() > 2 && line[0] == '[')
            section = line.substr(1, line.size() - 2).c_str();
        else if (const size_t eq = line.find('='); eq != std::string::npos)
            keys.emplace_back(section, line.substr(0, eq).c_str());
    }
    for (auto _ : state) {
        CIniFile ini;
        ini.Load(winPath);
        CString current;
        for (const auto& [name, key] : keys) {
            if (name != current) {
                ini.FindSection(name);
                current = name;
            }
            benchmark::DoNotOptimize(ini.FindKey(key));
        }
    }
    std::remove(path);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_IniLoadAndFindKeys)->Unit(benchmark::kMillisecond);

}  // namespace
