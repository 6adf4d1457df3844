// Export and import of the user data file at three sizes, so the growth shows, each beside
// its floor: writing the same bytes to a file, and pugixml parsing the same file.
#include "model/canon.h"
#include "model/global.h"
#include "model/userdatafile.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// At scale 4: 50,000 notes, every one of the 31,102 verses highlighted, 10,000 bookmarks.
void fill(int scale)
{
    // These lists are global and outlive a benchmark, so without the clearing each fill would add
    // to what the last one left.
    Global::notes.clear();
    Global::bookmarks.clear();
    Global::highlights.clear();
    const int notes = 12500 * scale;
    for (int i = 0; i < notes; ++i) {
        // Each remainder keeps its index in range, and the verse needs the book and chapter first.
        // For i = 70 the book is 4, the year 2016, the month 10 (counted from 0) and the day 15.
        // Chapter stands before book in this initializer, whereas BookmarkEntry takes the book
        // first.
        const int book = i % 66;
        const int chapter = i % canon::chapterCount(book);
        Global::notes << NoteDataObject{chapter, book, i % canon::verseCount(book, chapter), 2000 + i % 27, i % 12,
                                        1 + i % 28, QStringLiteral("Note %1 & more").arg(i),
                                        QStringLiteral("A few sentences of a typical note, written while reading.\n").repeated(3)};
    }
    int cell = 0;
    // Multiplying before dividing loses less to rounding: 31,102 verses give 7,775 at scale 1,
    // 15,551 at scale 2 and all of them at scale 4.
    const int highlighted = canon::kVerseTotal * scale / 4;
    for (int b = 0; b < canon::kBookCount; ++b)
        for (int c = 0; c < canon::chapterCount(b); ++c)
            for (int v = 0; v < canon::verseCount(b, c); ++v, ++cell)
                if (cell < highlighted)
                    Global::highlights.set(b, c, v, 1 + cell % 6);
    const int bookmarks = 2500 * scale;
    for (int i = 0; i < bookmarks; ++i) {
        const int book = i % 66;
        // i / 66 is the round through the books. Each round moves a book on by one chapter, and
        // the verse advances only when its chapters are used up. For i = 200, book 2 is in round
        // 3: chapter 3, verse 0 if it has more than three chapters. A book with fewer verses than
        // rounds comes back to places it already has.
        const int chapter = (i / 66) % canon::chapterCount(book);
        Global::bookmarks << BookmarkEntry{book, chapter, (i / 66 / canon::chapterCount(book)) % canon::verseCount(book, chapter)};
    }
}

void BM_Export(benchmark::State& state)
{
    fill(int(state.range(0)));
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 7));
    for (auto _ : state)
        benchmark::DoNotOptimize(userdatafile::exportToFolder(dir.path(), when).ok);
    // Counted in units of 1,048,576 bytes, from one more export made after the timed loop.
    state.counters["file_MB"] = double(userdatafile::exportBytes().size()) / (1 << 20);
}

void BM_Floor_WriteSameBytes(benchmark::State& state)
{
    fill(int(state.range(0)));
    const QByteArray bytes = userdatafile::exportBytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor.xml"));
    for (auto _ : state)
        benchmark::DoNotOptimize(files::writeAtomically(path, bytes));
}

// Into an empty state: everything is new.
void BM_ImportIntoEmpty(benchmark::State& state)
{
    fill(int(state.range(0)));
    const QByteArray bytes = userdatafile::exportBytes();
    for (auto _ : state) {
        // The import fills the global lists, so they are emptied before every iteration, with the
        // clock stopped. Otherwise only the first would find an empty state.
        state.PauseTiming();
        Global::notes.clear();
        Global::bookmarks.clear();
        Global::highlights.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(userdatafile::importBytes(bytes));
    }
}

// Into the state it came from: every note and bookmark is tested against all the others.
void BM_ImportIntoSame(benchmark::State& state)
{
    fill(int(state.range(0)));
    const QByteArray bytes = userdatafile::exportBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(userdatafile::importBytes(bytes));
}

void BM_Floor_ParseSameFile(benchmark::State& state)
{
    fill(int(state.range(0)));
    const QByteArray bytes = userdatafile::exportBytes();
    for (auto _ : state) {
        pugi::xml_document doc;
        // Without parse_eol the parser leaves line ends as they are, and naming the encoding
        // spares it the detection.
        benchmark::DoNotOptimize(doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                 pugi::parse_default & ~pugi::parse_eol, pugi::encoding_utf8));
    }
}

} // namespace

BENCHMARK(BM_Export)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WriteSameBytes)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoEmpty)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoSame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ParseSameFile)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
