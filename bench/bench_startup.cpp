// Start-up on the shipped assets: the whole sequence and its parts.
#include "app/kindrel.h"
#include "benchsupport.h"
#include "largestate.h"
#include "model/notesarrival.h"
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "model/cborwriter.h"
#include "model/global.h"
#include "model/staterecord.h"
#include "platform/files.h"
#include "platform/recordstore.h"

#include <QCborValue>
#include <QDir>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the app's start-up from first run to restored run, then its parts: restoring the record,
// parsing the catalog, and loading the texts and the commentary. Two further pairs set a start on
// an oversized record or catalog beside merely decoding the same bytes. Each start gets its own
// temporary data and home folders through these options, while the assets are the shipped ones.
// State lives in Global, outside the app object, so the timed full starts reset it before they
// construct a new app.
AppOptions optionsIn(const QTemporaryDir& dir)
{
    AppOptions o;
    o.dataDir = dir.filePath(QStringLiteral("data"));
    // absolutePath() drops the last component, so this is the folder that contains the assets
    // folder: /a/b gives /a.
    o.assetsDir = QFileInfo(QStringLiteral(KINDREL_ASSETS)).absolutePath();
    o.homeDir = dir.filePath(QStringLiteral("home"));
    return o;
}

// On false the benchmark is already marked as skipped, and the caller has only to return before it
// touches a document.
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
    // Clears what an earlier benchmark left in Global, so that it does not end up in this run's
    // record.
    Global::reset();
    // Destroyed on return, so no earlier app still has the folder in use when the timed starts
    // begin.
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
        // Reset, construction and destruction of the app all fall within the timing here.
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
        // Each pass needs a new folder, since a second start in the same one would find the first
        // one's data. Making it is not timed, but removing it is: the folder goes at the end of
        // the pass, after the app, with the clock running.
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
        // Called without init(), which leaves the rest of start-up out of the figure; constructing
        // the app is still in it.
        app.getSharedObjectData();
    }
}

// A restored start in the process, on the large state of state.range(0) notes: the state
// read (BM_Scale_Part_StoreRestore) and the whole of init. The 0-note figures are the floor.
template <typename Step>
void restoreLargeState(benchmark::State& state, Step step)
{
    if (!haveAssets(state))
        return;
    QTemporaryDir dir;
    if (!largestate::writeFolders(dir.path(), int(state.range(0)))) {
        state.SkipWithError("the large state was not saved");
        return;
    }
    for (auto _ : state) {
        Global::reset();
        kindrel app(optionsIn(dir), ScreenInfo {});
        step(app);
    }
    if (Global::notes.size() != state.range(0))
        state.SkipWithError("the large state was not restored");
}

void BM_Scale_Init_Restored(benchmark::State& state)
{
    restoreLargeState(state, [](kindrel& app) {
        app.init();
        benchmark::DoNotOptimize(Global::bible1.get());
    });
}

void BM_Scale_Part_StoreRestore(benchmark::State& state)
{
    // The notes are read on a worker: the restore is done when they have all arrived.
    restoreLargeState(state, [](kindrel& app) {
        app.getSharedObjectData();
        notesarrival::await();
    });
}

void BM_Part_Catalog(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    const QString path = shippedAsset("biblesFlex12.xml");
    for (auto _ : state) {
        // The file is read again on every pass, so disk access counts as well as parsing.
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

// A record carrying 100,000 keys this build does not know (a later version's, or crafted):
// restoring it is measured beside decoding the same bytes.
QByteArray recordWithUnknownKeys(int count)
{
    // The record is the seeded default state plus the extra keys, whatever ran before.
    Global::reset();
    staterecord::seedGlobal();
    // Built as bytes: inserting the keys one by one into a map would itself be quadratic.
    QByteArray keys;
    CborWriter w(keys);
    // The header states the number of pairs in advance: the loop's count plus one for
    // firstLoadComplete, 100,001 for 100,000. A pair added or removed below must change it too, or
    // the bytes no longer decode as this map.
    w.startMap(std::uint64_t(count) + 1);
    w.key("firstLoadComplete");
    w.integer(1);
    for (int i = 0; i < count; ++i) {
        // Zero-padded to six digits, so 42 becomes later000042 and the keys are equally long up to
        // a count of a million.
        w.text(QStringLiteral("later%1").arg(i, 6, 10, QLatin1Char('0')));
        w.integer(i);
    }
    return staterecord::encodeRecord(QCborValue::fromCbor(keys).toMap());
}

constexpr int kUnknownKeys = 100000;

void BM_Start_UnknownKeys(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    QTemporaryDir dir;
    const QByteArray bytes = recordWithUnknownKeys(kUnknownKeys);
    {
        // The inner scope closes this store before the app opens the same file.
        RecordStore store(optionsIn(dir).dataDir + QStringLiteral("/kindrel.sqlite"));
        store.open();
        store.write(QStringLiteral("kindreldata"), bytes);
    }
    for (auto _ : state) {
        // Each pass restores into cleared state, not on top of what the pass before it restored.
        Global::reset();
        kindrel app(optionsIn(dir), ScreenInfo{});
        app.getSharedObjectData();
    }
    state.counters["record_KB"] = double(bytes.size()) / 1024;
}

void BM_Floor_DecodeUnknownKeys(benchmark::State& state)
{
    const QByteArray bytes = recordWithUnknownKeys(kUnknownKeys);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCborValue::fromCbor(bytes).toMap().size());
}

// The largest working catalog start-up accepts, entries without book titles as a probe
// would send; the whole start-up, beside parsing the same file.
QByteArray largeCatalog(int entries)
{
    // The stated number of Bibles must equal the entries that follow; the start-up benchmark
    // compares it with Global::numBibles.
    QByteArray x = "<biblesList><check>validcheck</check><info><version>13</version><numBibles>"
        + QByteArray::number(entries) + "</numBibles></info>";
    for (int i = 0; i < entries; ++i) {
        // Names in a scattered order, with some repeated, so the sort has work to do.
        const QByteArray name = "Language " + QByteArray::number((i * 7919) % 5003);
        x += "<bible><name>" + name + "</name><shortName>S" + QByteArray::number(i) + "</shortName><fileName>F"
            + QByteArray::number(i) + ".xml</fileName><OT>true</OT><NT>true</NT><RTL>false</RTL></bible>";
    }
    return x + "</biblesList>";
}

constexpr int kLargeCatalog = 10000;

void BM_Start_LargeCatalog(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    QTemporaryDir dir;
    startOnce(dir);
    // Written after the first start, so it replaces whatever catalog that run left in the data
    // folder.
    files::writeAtomically(optionsIn(dir).dataDir + QStringLiteral("/bibles.xml"), largeCatalog(kLargeCatalog));
    for (auto _ : state) {
        Global::reset();
        kindrel app(optionsIn(dir), ScreenInfo{});
        app.init();
        // Had start-up turned the file down and used another catalog, the time would be that of an
        // ordinary start, so it is reported as an error.
        if (Global::numBibles != kLargeCatalog)
            state.SkipWithError("the large catalog was not used");
    }
}

void BM_Floor_ParseLargeCatalog(benchmark::State& state)
{
    // Parsed from memory, with no file read, unlike BM_Part_Catalog.
    const QByteArray bytes = largeCatalog(kLargeCatalog);
    for (auto _ : state)
        benchmark::DoNotOptimize(CatalogDocument::parse(bytes)->entries.size());
}

} // namespace

BENCHMARK(BM_Init_FirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Init_Restored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part_StoreRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scale_Init_Restored)->ArgName("notes")->Arg(0)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scale_Part_StoreRestore)->ArgName("notes")->Arg(0)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part_Catalog)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part_Text, WEB, "WEB.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Part_Text, KJV, "KJV.xml")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part_Commentary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start_UnknownKeys)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Floor_DecodeUnknownKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start_LargeCatalog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Floor_ParseLargeCatalog)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
