// Saving a full record, beside writing the same number of bytes to a file with fsync.
#include "model/canon.h"
#include "model/global.h"
#include "model/staterecord.h"
#include "platform/recordstore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Measures what saving the app's state costs, in three steps: encoding the record alone, encoding
// and storing it, and writing equally many plain bytes with fsync. All three work on the same
// large state, which fillFullState() puts into Global and encodeRecord() reads from there. The
// extras here go into each encoded record beside that state.
const QCborMap kExtras{{QStringLiteral("firstLoadComplete"), 1}};

// 31,102 highlights, 1,000 notes, 20 history entries, 500 bookmarks.
void fillFullState()
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count. Without this flag each call would append the history and bookmarks again and the
    // record would grow.
    static bool done = false;
    if (done)
        return;
    done = true;
    staterecord::seedGlobal();
    // Colours cycle through 1 to 6: in the first chapter verse index 5 gets 6 and index 6 gets 1
    // again.
    for (int b = 0; b < 66; ++b)
        for (int c = 0; c < int(canon::verseCounts()[size_t(b)].size()); ++c)
            for (int v = 0; v < canon::verseCount(b, c); ++v)
                Global::highlights.set(b, c, v, 1 + (b + c + v) % 6);
    Global::notes.clear();
    // Months run from 0 to 11 and days from 1 to 28, which exist in every month: i = 28 gives
    // month 4, day 1. Each text is 58 characters three times over, 174 in all.
    for (int i = 0; i < 1000; ++i)
        Global::notes << NoteDataObject{i % 20, i % 66, 0, 2026, i % 12, 1 + i % 28, QStringLiteral("Note %1").arg(i),
                                        QStringLiteral("A few sentences of a typical note, written while reading. ").repeated(3)};
    for (int i = 0; i < 20; ++i)
        Global::history << HistoryEntry{i, 0};
    for (int i = 0; i < 500; ++i)
        Global::bookmarks << BookmarkEntry{i % 66, 0, i % 10};
}

void BM_EncodeRecord(benchmark::State& state)
{
    fillFullState();
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray record = staterecord::encodeRecord(kExtras);
        bytes = size_t(record.size());
        benchmark::DoNotOptimize(record.constData());
    }
    state.counters["record_KB"] = double(bytes) / 1024;
}

void BM_SaveRecord(benchmark::State& state)
{
    fillFullState();
    QTemporaryDir dir;
    // Declared after the directory, so the store is gone before its folder is removed. Opening it
    // is not timed.
    RecordStore store(dir.filePath(QStringLiteral("kindrel.sqlite")));
    store.open();
    for (auto _ : state) {
        staterecord::storeReadingPositionInTab();
        store.write(QStringLiteral("kindreldata"), staterecord::encodeRecord(kExtras));
    }
}

void BM_Floor_WriteAndFsync(benchmark::State& state)
{
    fillFullState();
    const QByteArray record = staterecord::encodeRecord(kExtras);
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("floor.bin")).toLocal8Bit();
    for (auto _ : state) {
        // O_TRUNC starts each pass from an empty file. The record was encoded before the loop, so
        // only file work is timed.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, record.constData(), size_t(record.size())));
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WriteAndFsync)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
