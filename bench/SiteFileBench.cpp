// What reading a site file costs as it grows: one with many keys this version does not know
// (kept byte for byte for the version that wrote them) against one of the same size whose bytes
// are one long text. Both should cost about the same per byte.
#include "generate/SiteFile.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

QByteArray siteFileHead() { return R"({"format": 2, "title": "T", "width": 485, "height": 308, "tabs": ["Home"])"; }

QByteArray withUnknownKeys(int keys)
{
    QByteArray bytes = siteFileHead();
    for (int i = 0; i < keys; ++i)
        bytes += ",\n  \"extra" + QByteArray::number(i) + "\": [1, \"two\"]";
    return bytes + "\n}\n";
}

QByteArray withOneLongText(qsizetype size)
{
    const QByteArray head = siteFileHead() + R"(, "note": ")";
    return head + QByteArray(std::max<qsizetype>(0, size - head.size() - 4), 'x') + "\"\n}\n";
}

void BM_ReadUnknownKeys(benchmark::State& state)
{
    const QByteArray bytes = withUnknownKeys(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(pw::readSiteFile(bytes, QStringLiteral("paneweaver.json")));
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

void BM_ReadOneLongText(benchmark::State& state)
{
    const QByteArray bytes = withOneLongText(withUnknownKeys(int(state.range(0))).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(pw::readSiteFile(bytes, QStringLiteral("paneweaver.json")));
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

BENCHMARK(BM_ReadUnknownKeys)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneLongText)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
