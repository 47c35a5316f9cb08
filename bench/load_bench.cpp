// Loading a 100 MB GBK CRLF source, and the same text as UTF-8, against the baseline load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "bench/bench_support.h"
#include "editor/document/pfx_edit_doc.h"

namespace {

// `gbk` is declared first, so it is built before the two files and the size that read it; 100 <<
// 20 is 104,857,600 bytes.
struct Files {
    std::string gbk = bench::MakeNasmSource(size_t{100} << 20);
    bench::TempFile ansi{"ansi.asm", gbk};
    bench::TempFile utf8{"utf8.asm", bench::ToUtf8File(gbk)};
    int64_t ansiSize = static_cast<int64_t>(gbk.size());
};

Files& TheFiles() {
    // A function-local static is built on first use, here in `main` after `benchmark::Initialize`,
    // and it is shared by every benchmark.
    static Files files;
    return files;
}

// The two ratios are bytes of memory per byte of file.
struct Figures {
    double seconds = 0;
    double residentRatio = 0;
    double peakRatio = 0;
};
// Keyed by "load:" or "baseline:" followed by the path.
std::map<std::string, Figures> figures;

int64_t FileSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// Keeps the fastest of the iterations: the least disturbed by the rest of the machine.
void Record(const std::string& name, double seconds, double resident, double peak) {
    Figures& f = figures[name];
    // Zero means not yet recorded; iterations of 0.8, 0.7 and 0.9 s keep 0.7, while the ratios
    // come from the last iteration.
    if (f.seconds == 0 || seconds < f.seconds) f.seconds = seconds;
    f.residentRatio = resident;
    f.peakRatio = peak;
}

// The baseline records only the peak ratio; its resident ratio stays 0.
void BM_Baseline(benchmark::State& state, const std::string* path) {
    const double size = static_cast<double>(FileSize(*path));
    for (auto _ : state) {
        // The peak is reset before each load, so it covers this load only.
        bench::ResetPeakResident();
        const int64_t before = bench::ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench::BaselineLoad(*path));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // With `UseManualTime`, this is the time the framework reports.
        state.SetIterationTime(seconds);
        Record("baseline:" + *path, seconds, 0, (bench::PeakResidentBytes() - before) / size);
    }
}

void BM_Load(benchmark::State& state, const std::string* path) {
    const double size = static_cast<double>(FileSize(*path));
    for (auto _ : state) {
        // The document is built before timing starts and freed after the figures are taken, so
        // neither step is counted.
        auto doc = std::make_unique<CPfxEditDoc>();
        bench::ResetPeakResident();
        const int64_t before = bench::ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        if (!doc->OnOpenDocument(*path)) state.SkipWithError("load failed");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        // Read while `doc` is still alive, so the ratio includes what the loaded document keeps.
        const double resident = (bench::ResidentBytes() - before) / size;
        const double peak = (bench::PeakResidentBytes() - before) / size;
        state.counters["lines"] = doc->lineCount;
        state.counters["rss/file"] = resident;
        state.counters["peak/file"] = peak;
        Record("load:" + *path, seconds, resident, peak);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Files& files = TheFiles();
    const std::string* ansi = &files.ansi.Path();
    const std::string* utf8 = &files.utf8.Path();
    std::printf("ANSI file %lld bytes, UTF-8 file %lld bytes\n",
                static_cast<long long>(files.ansiSize), static_cast<long long>(FileSize(*utf8)));
    // The generated text is released once both files exist, since `ansiSize` already holds its
    // size.
    files.gbk.clear();
    files.gbk.shrink_to_fit();
    // Each file gets a baseline and a load benchmark, five timed iterations each.
    for (const std::string* path : {ansi, utf8}) {
        benchmark::RegisterBenchmark(
            ("baseline/" + std::string(path == ansi ? "ansi" : "utf8")).c_str(), BM_Baseline, path)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("load/" + std::string(path == ansi ? "ansi" : "utf8")).c_str(), BM_Load, path)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-6s %12s %12s %10s %10s %10s\n", "file", "load ms", "baseline ms", "ratio",
                "rss/file", "peak/file");
    for (const std::string* path : {ansi, utf8}) {
        // These keys match the names `Record` was given.
        const Figures& load = figures["load:" + *path];
        const Figures& base = figures["baseline:" + *path];
        std::printf("%-6s %12.1f %12.1f %10.2f %10.2f %10.2f\n", path == ansi ? "ansi" : "utf8",
                    load.seconds * 1e3, base.seconds * 1e3, load.seconds / base.seconds,
                    load.residentRatio, load.peakRatio);
    }
    std::printf("goals: ansi ratio <= 2, utf8 ratio <= 5, rss/file <= 3, peak/file <= 4\n");
    benchmark::Shutdown();
    return 0;
}
