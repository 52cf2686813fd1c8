// The report tree built from a 20,000-line report (headless), next to its reference in the
// same run: the configuration-file class loading the same text from a file and looking up
// each line's key once. Goal: the build takes at most twice the reference, and a report of
// many devices builds in a time that grows with their number, no faster.
//
// With a display (run under tests/support/with-xvfb.sh), the same builds run again in the real
// window, the tree shown by GTK in a dialog: goal at most twice the headless build, and a time
// that grows with the report's lines up to 200,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Communs/Classes/IniFile.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/Internal.h"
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

// The tree in a shown dialog with GTK on, as the report tool has it; null without a display.
struct Window {
    HWND dialog = nullptr;
    CConfigTree tree;
    Window()
    {
        TheDesktop();
        if (!DialogsInit())
            return;
        dialogs::EnsureClasses();
        dialog = CreateWindowExA(0, "#32770", "Report", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 600, 400, nullptr,
                                 nullptr, nullptr, nullptr);
        tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 400, 300), CWnd::FromHandle(dialog), 1004);
        Show();
    }
    // Handles what is queued, GTK's events and drawing included, as the dialog's loop does.
    static void Show()
    {
        MSG message;
        for (int turn = 0; turn < 20; ++turn) {
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            // A wait over at once: the GTK side syncs, lays out and draws.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        }
    }
};

CConfigTree* TheWindowTree()
{
    static Window* window = new Window;
    return window->dialog ? &window->tree : nullptr;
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

// A report of many sound devices, each a section of its own: the time per device stays the
// same from a few thousand devices to ten times as many.
void BM_BuildManyDevices(benchmark::State& state)
{
    const int devices = int(state.range(0));
    std::string report = "\r\n[GENERAL]\r\nL1=Configuration\r\n\r\n[SOUNDOUT]\r\nL1=devices\r\n";
    for (int d = 1; d <= devices; ++d)
        report += "S" + std::to_string(d) + "=ChannelOUT " + std::to_string(d) + "\r\n";
    for (int d = 1; d <= devices; ++d)
        report += "\r\n[ChannelOUT " + std::to_string(d) + "]\r\nL1=device " + std::to_string(d) + "\r\n";
    const CString text = report.c_str();
    CConfigTree& tree = TheDesktop().tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.BuildFromText(text));
    state.counters["items"] = double(tree.GetCount());
    state.SetItemsProcessed(state.iterations() * devices);
}
BENCHMARK(BM_BuildManyDevices)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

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

// The same reports built in the real window, each build followed by the turn of the loop
// that shows it.
void BuildInWindow(benchmark::State& state, const CString& text, int lines)
{
    CConfigTree* tree = TheWindowTree();
    if (!tree) {
        state.SkipWithError("no display (run under tests/support/with-xvfb.sh)");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree->BuildFromText(text));
        Window::Show();
    }
    state.counters["items"] = double(tree->GetCount());
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_BuildFromTextInWindow(benchmark::State& state)
{
    BuildInWindow(state, ReportText().c_str(), kLines);
}
BENCHMARK(BM_BuildFromTextInWindow)->Unit(benchmark::kMillisecond);

// Lines in registry folders of 100 values each, from 20,000 to 200,000.
void BM_BuildManyLinesInWindow(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const int keys = lines / 100;
    std::string text = "\r\n[GENERAL]\r\nL1=Configuration\r\n\r\n[LH]\r\n";
    for (int k = 1; k <= keys; ++k)
        text += "S" + std::to_string(k) + "=LH\\Key" + std::to_string(k) + "\r\n";
    for (int k = 1; k <= keys; ++k) {
        text += "\r\n[LH\\Key" + std::to_string(k) + "]\r\n";
        for (int n = 1; n <= 100; ++n)
            text += "L" + std::to_string(n) + "=Value" + std::to_string(n) + " = " + std::to_string(n * k) + "\r\n";
    }
    BuildInWindow(state, text.c_str(), lines);
}
BENCHMARK(BM_BuildManyLinesInWindow)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
