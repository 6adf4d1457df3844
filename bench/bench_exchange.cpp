// Export and import of the user data file at 0, 10,000 and 50,000 notes of the large state
// (each with every one of the 31,102 verses highlighted and 10,000 bookmarks), each timed in turns with its floor in
// the same iterations, so their ratio holds on a busy machine: an export beside writing the same bytes, an import
// beside pugixml parsing the same file, and a one-note --import of the whole program into such a store beside the same
// into an empty store.
#include "largestate.h"
#include "model/global.h"
#include "model/userdatafile.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <benchmark/benchmark.h>
#include <functional>
#include <pugixml.hpp>
#include <vector>

namespace {

// The state of the other benchmarks: `notes` notes, every verse highlighted, 10,000 bookmarks.
void fill(int notes)
{
    largestate::fillUserData(notes);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msOf(const std::function<void()>& run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

// Each iteration times `measured` and `floor` once, in turns; the iteration's time is the
// measured one, and the ratio is of the medians.
void inTurns(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& measured,
    const std::function<void()>& floor)
{
    std::vector<double> times;
    std::vector<double> floors;
    bool floorFirst = false;
    for (auto _ : state) {
        prepare();
        if (floorFirst)
            floors.push_back(msOf(floor));
        const double ms = msOf(measured);
        if (!floorFirst)
            floors.push_back(msOf(floor));
        floorFirst = !floorFirst;
        times.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = median(times);
    state.counters["floor_ms"] = median(floors);
    state.counters["ratio"] = median(times) / median(floors);
}

void BM_Export(benchmark::State& state)
{
    fill(int(state.range(0)));
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 7));
    const QByteArray bytes = userdatafile::exportBytes();
    const QString floorPath = dir.filePath(QStringLiteral("floor.xml"));
    bool ok = true;
    inTurns(
        state, [] {}, [&] { ok = userdatafile::exportToFolder(dir.path(), when).ok && ok; },
        [&] { ok = files::writeAtomically(floorPath, bytes) && ok; });
    if (!ok)
        state.SkipWithError("a write failed");
    state.counters["file_MB"] = double(bytes.size()) / (1 << 20);
}

// The file made as the export makes it, handed to a sink that keeps nothing, beside copying
// the same bytes in pieces: what making it costs, without the disk.
void BM_ExportMaking(benchmark::State& state)
{
    fill(int(state.range(0)));
    const QByteArray bytes = userdatafile::exportBytes();
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    qsizetype made = 0;
    inTurns(
        state, [] {},
        [&] {
            userdatafile::exportTo([&](QByteArrayView p) {
                made += p.size();
                return true;
            });
        },
        [&] {
            for (qsizetype at = 0; at < bytes.size(); at += piece.size()) {
                const qsizetype n = std::min(piece.size(), bytes.size() - at);
                std::memcpy(piece.data(), bytes.constData() + at, size_t(n));
                made -= n;
            }
            benchmark::DoNotOptimize(piece.data());
        });
    if (made != 0)
        state.SkipWithError("the file came out in another size");
}

// The file read and merged as the import screen does it, beside pugixml reading and parsing it.
void importInTurns(benchmark::State& state, bool intoSame)
{
    fill(int(state.range(0)));
    const QList<NoteDataObject> notes = Global::notes;
    const auto highlights = Global::highlights;
    const auto bookmarks = Global::bookmarks;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xml"));
    const QByteArray path8 = QFile::encodeName(path);
    files::writeAtomically(path, userdatafile::exportBytes());
    bool ok = true;
    inTurns(
        state,
        [&] {
            Global::notes = intoSame ? notes : QList<NoteDataObject> {};
            Global::highlights = intoSame ? highlights : HighlightGrid {};
            Global::bookmarks = intoSame ? bookmarks : QList<BookmarkEntry> {};
        },
        [&] { ok = userdatafile::importFile(path).has_value() && ok; },
        [&] {
            pugi::xml_document doc;
            ok = doc.load_file(path8.constData(), pugi::parse_default & ~pugi::parse_eol, pugi::encoding_utf8) && ok;
        });
    if (!ok)
        state.SkipWithError("the file did not read");
}

// Into an empty state: everything is new.
void BM_ImportIntoEmpty(benchmark::State& state)
{
    importInTurns(state, false);
}

// Into the state it came from: every note and bookmark is a duplicate.
void BM_ImportIntoSame(benchmark::State& state)
{
    importInTurns(state, true);
}

// ---- the whole program ----

int runProgram(const QString& root, const QStringList& job)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(KINDREL_BINARY),
        QStringList { QStringLiteral("--data-dir"), root + QStringLiteral("/data"), QStringLiteral("--home-dir"),
            root + QStringLiteral("/home"), QStringLiteral("--assets-dir"), largestate::optionsIn(root).assetsDir }
            + job);
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// A data and a home folder whose store holds the large state of `notes` notes, or with
// `notes` < 0 what a first start stores and nothing else. Written by the application's own
// save, so this works whatever the store's layout is; that save made the day's backup copy
// already, as at every later save of a day.
bool makeStore(const QString& root, int notes)
{
    if (notes >= 0)
        return largestate::writeFolders(root, notes);
    Global::reset();
    kindrel app(largestate::optionsIn(root), ScreenInfo {});
    app.init();
    app.saveSharedObjectData();
    return !app.changesNotSaved();
}

// A one-note --import, the whole process from exec to exit, into a store of `range(0)` notes
// with the highlights and bookmarks, in turns with the same into an empty store (the first
// start's seed and nothing else); each run on a fresh copy of its store.
void BM_Process_ImportOneNote(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString full = dir.filePath(QStringLiteral("full"));
    if (!makeStore(empty, -1) || !makeStore(full, int(state.range(0)))) {
        state.SkipWithError("the stores could not be made");
        return;
    }
    Global::notes = { NoteDataObject { 2, 42, 15, 2026, 2, 5, QStringLiteral("One more"), QStringLiteral("note") } };
    Global::highlights.clear();
    Global::bookmarks.clear();
    const QString oneNote = dir.filePath(QStringLiteral("one.xml"));
    files::writeAtomically(oneNote, userdatafile::exportBytes());
    const QStringList job { QStringLiteral("--import"), oneNote };

    int run = 0;
    bool ok = true;
    auto importInto = [&](const QString& store) {
        const QString copy = dir.filePath(QStringLiteral("run%1").arg(run++));
        if (!copyTree(store, copy)) {
            ok = false;
            return 0.0;
        }
        const double ms = msOf([&] { ok = runProgram(copy, job) == 0 && ok; });
        QDir(copy).removeRecursively();
        return ms;
    };
    std::vector<double> times;
    std::vector<double> floors;
    bool floorFirst = false;
    for (auto _ : state) {
        floorFirst = !floorFirst;
        double floor = floorFirst ? importInto(empty) : 0;
        const double ms = importInto(full);
        if (!floorFirst)
            floor = importInto(empty);
        times.push_back(ms);
        floors.push_back(floor);
        state.SetIterationTime(ms / 1e3);
    }
    if (!ok)
        state.SkipWithError("an import failed");
    state.counters["median_ms"] = median(times);
    state.counters["empty_ms"] = median(floors);
    state.counters["ratio"] = median(times) / median(floors);
}

} // namespace

BENCHMARK(BM_Export)->Arg(0)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportMaking)->Arg(0)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoEmpty)->Arg(0)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoSame)->Arg(0)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Process_ImportOneNote)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
