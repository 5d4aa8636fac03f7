// The module list into dialog lines: a list of 10,000 modules (about 4 MiB) should take under
// 50 ms, and twice the list twice the time.
#include "update_core.h"

#include <benchmark/benchmark.h>

namespace {

std::wstring ModuleList(int count)
{
    static wchar_t const* const kNames[] = {L"English", L"French", L"Spanish", L"German", L"Italian"};
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>\n";
    for (int i = 0; i < count; ++i) {
        std::wstring const n = std::to_wstring(i);
        text += L"<dict>\n"
                L"  <key>URL</key>\n  <string>http://updates.example.invalid/sorvo/windows/modules/module-" + n +
                L"-dictionary.exe</string>\n"
                L"  <key>type</key>\n  <string>" + std::wstring(i % 50 ? L"dictionary" : L"stemming") + L"</string>\n"
                L"  <key>language1</key>\n  <string>" + kNames[i % 5] + L"</string>\n"
                L"  <key>language2</key>\n  <string>" + kNames[(i / 5) % 5] + L"</string>\n"
                L"  <key>product</key>\n  <integer>" + std::to_wstring(i % 7) + L"</integer>\n"
                L"  <key>uncompressedsize</key>\n  <integer>" + std::to_wstring(1000000 + i) + L"</integer>\n"
                L"  <key>downloadsize</key>\n  <integer>" + std::to_wstring(400000 + i) + L"</integer>\n"
                L"  <key>SHA256</key>\n  <string>" + std::wstring(64, L'a') + L"</string>\n"
                L"</dict>\n";
    }
    return text + L"</array></plist>\n";
}

int Language(std::wstring const& name)
{
    static wchar_t const* const kNames[] = {L"English", L"French", L"Spanish", L"German", L"Italian"};
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i]) return i + 1;
    return 0;
}

void BM_ModuleRecords(benchmark::State& state)
{
    std::wstring const text = ModuleList(static_cast<int>(state.range(0)));
    std::vector<update::OpenModule> const open = {{1, 2, 1, 1000000}, {1, 3, 2, 5}, {2, 255, 0, 7}};
    std::vector<update::OpenModule> const conjugation = {{1, 1, 0, 3}};
    for (auto _ : state) {
        auto records = update::BuildModuleRecords(text, open, conjugation, Language);
        benchmark::DoNotOptimize(records);
    }
    state.counters["MiB"] = static_cast<double>(text.size()) / 1048576.0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ModuleRecords)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
