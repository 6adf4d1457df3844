// Storing a downloaded text (the check of its first child, reading it as a text, then a
// temporary file renamed into place), beside its floors: parsing the same bytes once, and
// writing them with fsync.
#include "library/downloadcheck.h"
#include "platform/files.h"
#include "benchsupport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pugixml.hpp>
#include <unistd.h>

namespace {

// The file is read once, on the first call, and kept for the life of the process. Each benchmark
// calls haveText before its loop, so that read is never timed.
const QByteArray& libraryText()
{
    static const QByteArray bytes = readBytes(shippedAsset("../library/RV1909.xml"));
    return bytes;
}

bool haveText(benchmark::State& state)
{
    if (!libraryText().isEmpty())
        return true;
    // SkipWithError only marks the run as failed; the caller must still return on false, before
    // its loop.
    state.SkipWithError("build the download library first (./dev library)");
    return false;
}

void BM_CheckAndStoreText(benchmark::State& state)
{
    if (!haveText(state))
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RV1909.xml"));
    for (auto _ : state) {
        // The check comes first, so bytes that fail it are never written. From the second
        // iteration on, the store replaces the file left by the one before.
        if (!isUsableLibraryText(libraryText()) || !files::writeAtomically(path, libraryText()))
            state.SkipWithError("not stored");
    }
    state.counters["text_MB"] = double(libraryText().size()) / 1e6;
}

void BM_FloorParse(benchmark::State& state)
{
    if (!haveText(state))
        return;
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a copy of its own, which leaves the shared bytes unchanged for the
        // next iteration.
        benchmark::DoNotOptimize(doc.load_buffer(libraryText().constData(), size_t(libraryText().size())));
    }
}

void BM_FloorWriteFsync(benchmark::State& state)
{
    if (!haveText(state))
        return;
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("bare.xml")).toLocal8Bit();
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A short write counts as a failure too, since the result must equal the full size. The
        // fsync makes each iteration wait for the device.
        if (fd < 0 || ::write(fd, libraryText().constData(), size_t(libraryText().size())) != libraryText().size()
            || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
}

} // namespace

BENCHMARK(BM_CheckAndStoreText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWriteFsync)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
