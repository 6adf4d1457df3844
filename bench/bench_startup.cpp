// Start-up on the shipped assets: the whole sequence and its parts.
#include "app/kindrel.h"
#include "benchsupport.h"
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "model/global.h"
#include "platform/files.h"

#include <QDir>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

AppOptions optionsIn(const QTemporaryDir& dir)
{
    AppOptions o;
    o.dataDir = dir.filePath(QStringLiteral("data"));
    o.assetsDir = QFileInfo(QStringLiteral(KINDREL_ASSETS)).absolutePath();
    o.homeDir = dir.filePath(QStringLiteral("home"));
    return o;
}

bool haveAssets(benchmark::State& state)
{
    if (shippedAsset("WEB.xml").isEmpty() || shippedAsset("KJV.xml").isEmpty() || shippedAsset("CMTY_osis.xml").isEmpty()
        || shippedAsset("biblesFlex12.xml").isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return false;
    }
    return true;
}

// A first run in `dir`, so the next one restores.
void startOnce(const QTemporaryDir& dir)
{
    Global::reset();
    kindrel first(optionsIn(dir), ScreenInfo{});
    first.init();
}

// A restored start: the store already holds a record from an earlier run.
void BM_Init_Restored(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    QTemporaryDir dir;
    startOnce(dir);
    for (auto _ : state) {
        Global::reset();
        kindrel app(optionsIn(dir), ScreenInfo{});
        app.init();
        benchmark::DoNotOptimize(Global::bible1.get());
    }
}

void BM_Init_FirstStart(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Global::reset();
        state.ResumeTiming();
        kindrel app(optionsIn(dir), ScreenInfo{});
        app.init();
        benchmark::DoNotOptimize(Global::bible1.get());
    }
}

void BM_Part_StoreRestore(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    QTemporaryDir dir;
    startOnce(dir);
    for (auto _ : state) {
        kindrel app(optionsIn(dir), ScreenInfo{});
        app.getSharedObjectData();
    }
}

void BM_Part_Catalog(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    const QString path = shippedAsset("biblesFlex12.xml");
    for (auto _ : state) {
        auto doc = CatalogDocument::parse(*files::readAll(path, kMaxCatalogBytes));
        benchmark::DoNotOptimize(doc->entries.size());
    }
}

void BM_Part_Text(benchmark::State& state, const char* name)
{
    if (!haveAssets(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(BibleText::load(shippedAsset(name)).get());
}

void BM_Part_Commentary(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(Commentary::load(shippedAsset("CMTY_osis.xml")).get());
}

} // namespace

BENCHMARK(BM_Init_FirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Init_Restored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part_StoreRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part_Catalog)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part_Text, WEB, "WEB.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part_Text, KJV, "KJV.xml")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part_Commentary)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
