// What a page set costs per tab, held against the floor a generation cannot go below: capturing
// the window once per picture and writing the same files, byte for byte, through the same
// transaction. The ratio measures our own work: painting, encoding, hashing and assembling the
// pages, and reading what the folder holds. And what making a run durable costs: a 200-tab run
// with GIFs, synced, against the same run with syncing taken out.
#include "app/Startup.h"
#include "generate/CaptureLayout.h"
#include "io/BmpFormat.h"
#include "io/FileStore.h"
#include "io/GifFormat.h"
#include "look/FrameGeometry.h"
#include "ui/MainWindow.h"
#include "widgets/WindowSurface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The page sets measured: the floor and the write costs at the usual size, and the generation
// at growing tab counts, where a cost per tab that grows means work proportional to all tabs.
constexpr int kTabs = 10;
constexpr int kTabCounts[] = {kTabs, 1000, 5000};
constexpr int kDurableTabs = 200;

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<pw::MainWindow> window;
    QByteArray bmpBytes;
    QByteArray pageBytes;
    // What a run wrote: its files' paths, and how many pictures it captured.
    QStringList written;
    int captures = 0;

    explicit Setup(int tabs)
    {
        window = std::make_unique<pw::MainWindow>();
        window->show();
        window->setDestination(dir.path());
        for (int i = 0; i < tabs; ++i)
            window->addTab(QStringLiteral("Page %1").arg(i));
        // Without syncing, as the timed runs that replace these files: synced files take longer
        // to remove, and only the first timed run would meet them.
        pw::setSyncEnabled(false);
        written = window->generate({}).written;
        pw::setSyncEnabled(true);
        for (const QString& path : std::as_const(written))
            captures += path.endsWith(QLatin1String(".bmp"));
        --captures; // the right side's piece is filled, not captured
        bmpBytes = readAll(dir.filePath(QStringLiteral("page0.bmp")));
        pageBytes = readAll(dir.filePath(QStringLiteral("page0.html")));
    }
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

// BM_GenerationThenFloor's figures, by tab count: as measured, and with each run on a settled disc.
std::map<int, double> g_interleavedRatios;
std::map<int, double> g_settledRatios;

// Made on first use; gone before the application object.
std::map<int, std::unique_ptr<Setup>> g_setups;

Setup& setup(int tabs = kTabs)
{
    std::unique_ptr<Setup>& s = g_setups[tabs];
    if (!s)
        s = std::make_unique<Setup>(tabs);
    return *s;
}

// The program's own work per tab and the floor are measured without syncing: the one flush a run
// makes costs the same at any number of tabs, and would stand out at 10 tabs only. What syncing
// costs is BM_DurableRun's figure.
void BM_GenerationPerTab(benchmark::State& state)
{
    const int tabs = int(state.range(0));
    Setup& s = setup(tabs);
    pw::setSyncEnabled(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.window->generate({}));
    pw::setSyncEnabled(true);
    state.SetItemsProcessed(state.iterations() * tabs);
}

// A run's captures and every file it writes, the same names and bytes, into a folder of their own.
using RunFiles = QList<std::pair<QString, QByteArray>>;

// Every file the setup's run wrote, by name.
RunFiles runFiles(const Setup& s)
{
    RunFiles files;
    for (const QString& path : s.written)
        files.append({QFileInfo(path).fileName(), Setup::readAll(path)});
    return files;
}

void floorRun(const Setup& s, const RunFiles& runFiles, const QString& dir)
{
    const pw::WindowSurface screen(*s.window);
    const QRect strip(-pw::FrameGeometry::kClientOrigin, QSize(s.window->width(), pw::capture::kStripHeight));
    const pw::Folder folder(dir);
    pw::FileTransaction files(folder);
    for (int i = 0; i < s.captures; ++i)
        benchmark::DoNotOptimize(screen.pixels(strip));
    for (const auto& [name, bytes] : runFiles)
        files.write(name, bytes);
    files.commit();
}

void BM_FloorPerTab(benchmark::State& state)
{
    const int tabs = int(state.range(0));
    Setup& s = setup(tabs);
    const RunFiles files = runFiles(s);
    const QTemporaryDir dir;
    pw::setSyncEnabled(false);
    // As a timed generation does, every timed floor run replaces the files of a run before it.
    floorRun(s, files, dir.path());
    for (auto _ : state)
        floorRun(s, files, dir.path());
    pw::setSyncEnabled(true);
    state.SetItemsProcessed(state.iterations() * tabs);
}

// A generation and a floor run in turn, so that both meet the machine as it is at that moment:
// the ratio of their sums is the steadiest figure of the two. With the second argument 1 the disc
// settles before each timed run (a sync, not timed): the run then replaces files that are stored,
// as a real run, which syncs, leaves them for the next. Without it, each run replaces files still in
// memory, never given blocks on the disc, and meets the write-back of the run before.
void BM_GenerationThenFloor(benchmark::State& state)
{
    const int tabs = int(state.range(0));
    const bool settled = state.range(1) != 0;
    Setup& s = setup(tabs);
    const RunFiles files = runFiles(s);
    const QTemporaryDir dir;
    pw::setSyncEnabled(false);
    floorRun(s, files, dir.path());
    double generation = 0, floor = 0;
    for (auto _ : state) {
        if (settled)
            ::sync();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(s.window->generate({}));
        generation += double(timer.nsecsElapsed());
        if (settled)
            ::sync();
        timer.restart();
        floorRun(s, files, dir.path());
        floor += double(timer.nsecsElapsed());
    }
    pw::setSyncEnabled(true);
    state.counters["generation/floor"] = generation / floor;
    (settled ? g_settledRatios : g_interleavedRatios)[tabs] = generation / floor;
}

// The floor as it was first measured: a bitmap and a page per tab, no GIF, frame pieces or site file.
void BM_PagesFloorPerTab(benchmark::State& state)
{
    Setup& s = setup();
    const pw::WindowSurface screen(*s.window);
    const QRect strip(-pw::FrameGeometry::kClientOrigin, QSize(s.window->width(), pw::capture::kStripHeight));
    pw::setSyncEnabled(false);
    for (auto _ : state) {
        const pw::Folder folder(s.dir.path());
        pw::FileTransaction files(folder);
        for (int i = 0; i < kTabs; ++i) {
            benchmark::DoNotOptimize(screen.pixels(strip));
            files.write(QStringLiteral("floor%1.bmp").arg(i), s.bmpBytes);
            files.write(QStringLiteral("floor%1.html").arg(i), s.pageBytes);
        }
        files.commit();
    }
    pw::setSyncEnabled(true);
    state.SetItemsProcessed(state.iterations() * kTabs);
}

// What the GIF of one strip costs to make.
void BM_StripGif(benchmark::State& state)
{
    Setup& s = setup();
    const QImage strip =
        pw::WindowSurface(*s.window).pixels(QRect(-pw::FrameGeometry::kClientOrigin,
                                                  QSize(s.window->width(), pw::capture::kStripHeight)));
    for (auto _ : state)
        benchmark::DoNotOptimize(pw::encodeGif(strip));
}

// The window's run (GIFs, content kept) of 200 tabs; with the argument 0, syncing is taken out.
void BM_DurableRun(benchmark::State& state)
{
    const bool synced = state.range(0) != 0;
    Setup& s = setup(kDurableTabs);
    pw::setSyncEnabled(synced);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.window->generate());
    pw::setSyncEnabled(true);
}

void BM_PlainWritesPerTab(benchmark::State& state)
{
    Setup& s = setup();
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    };
    for (auto _ : state) {
        for (int i = 0; i < kTabs; ++i) {
            write(s.dir.filePath(QStringLiteral("plain%1.bmp").arg(i)), s.bmpBytes);
            write(s.dir.filePath(QStringLiteral("plain%1.html").arg(i)), s.pageBytes);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTabs);
}

void BM_ReplacingWritesPerTab(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        for (int i = 0; i < kTabs; ++i) {
            pw::writeWholeFile(s.dir.filePath(QStringLiteral("whole%1.bmp").arg(i)), s.bmpBytes);
            pw::writeWholeFile(s.dir.filePath(QStringLiteral("whole%1.html").arg(i)), s.pageBytes);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTabs);
}

BENCHMARK(BM_GenerationPerTab)->Arg(kTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationPerTab)->Arg(kTabCounts[1])->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationPerTab)->Arg(kTabCounts[2])->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPerTab)->Arg(kTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPerTab)->Arg(kTabCounts[1])->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPerTab)->Arg(kTabCounts[2])->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationThenFloor)->Args({kTabs, 0})->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationThenFloor)->Args({kTabCounts[1], 0})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationThenFloor)->Args({kTabCounts[2], 0})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationThenFloor)->Args({kTabs, 1})->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationThenFloor)->Args({kTabCounts[1], 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationThenFloor)->Args({kTabCounts[2], 1})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagesFloorPerTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripGif)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableRun)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurableRun)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWritesPerTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplacingWritesPerTab)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration, for the ratios printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const auto app = pw::startOffscreen(argv[0]);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& t = reporter.seconds;
    const auto get = [&](const char* name) {
        const auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    const auto at = [&](const char* benchmark, int tabs) {
        for (const auto& [name, seconds] : t)
            if (name == std::string(benchmark) + '/' + std::to_string(tabs)
                || name.starts_with(std::string(benchmark) + '/' + std::to_string(tabs) + '/'))
                return seconds;
        return 0.0;
    };
    const auto generationAt = [&](int tabs) { return at("BM_GenerationPerTab", tabs); };
    const double generation = generationAt(kTabs), floor = at("BM_FloorPerTab", kTabs);
    const double pagesFloor = get("BM_PagesFloorPerTab");
    const double plain = get("BM_PlainWritesPerTab"), replacing = get("BM_ReplacingWritesPerTab");
    std::printf("\n485 x 308, %d tabs\n", kTabs);
    if (generation > 0 && floor > 0) {
        std::printf("generation per tab:         %8.3f ms\n", generation * 1e3 / kTabs);
        std::printf("floor per tab:              %8.3f ms  (capture the pictures + write the same files)\n",
                    floor * 1e3 / kTabs);
        std::printf("generation / floor:         %8.2f  (goal: at most 1.2)\n", generation / floor);
    }
    if (generation > 0 && pagesFloor > 0)
        std::printf("generation / bitmaps and pages alone: %.2f (%.3f ms per tab)\n", generation / pagesFloor,
                    pagesFloor * 1e3 / kTabs);
    double fastest = 0, slowest = 0;
    for (int tabs : kTabCounts) {
        const double perTab = generationAt(tabs) / tabs;
        if (perTab <= 0)
            continue;
        const double floorPerTab = at("BM_FloorPerTab", tabs) / tabs;
        std::printf("generation per tab at %4d tabs: %8.3f ms", tabs, perTab * 1e3);
        if (floorPerTab > 0)
            std::printf(", floor %.3f ms: %.2f (goal: at most 1.2)", floorPerTab * 1e3, perTab / floorPerTab);
        std::printf("\n");
        fastest = fastest == 0 ? perTab : std::min(fastest, perTab);
        slowest = std::max(slowest, perTab);
    }
    for (const auto& [tabs, ratio] : g_interleavedRatios) {
        std::printf("generation / floor in turn at %4d tabs: %5.2f (goal: at most 1.2)", tabs, ratio);
        if (const auto settled = g_settledRatios.find(tabs); settled != g_settledRatios.end())
            std::printf("; each run on a settled disc: %.2f", settled->second);
        std::printf("\n");
    }
    if (fastest > 0)
        std::printf("slowest / fastest per tab:  %8.2f  (goal: at most 1.5)\n", slowest / fastest);
    const double durable = get("BM_DurableRun/1/iterations:5"), unsynced = get("BM_DurableRun/0/iterations:5");
    if (durable > 0 && unsynced > 0) {
        std::printf("%d-tab run with GIFs: durable %.0f ms, without syncing %.0f ms\n", kDurableTabs, durable * 1e3,
                    unsynced * 1e3);
        std::printf("durable / without syncing:  %8.2f  (goal: at most 1.5)\n", durable / unsynced);
    }
    if (plain > 0 && replacing > 0)
        std::printf("whole-file replacement / plain writes: %.2f\n", replacing / plain);
    benchmark::Shutdown();
    g_setups.clear();
    return 0;
}
