// Saving a full record, beside writing the same number of bytes to a file with fsync. And the
// saves a user makes on the large state, each from the action on its screen: a highlight, an
// edited note and a ticked plan passage, beside a write and fsync of one page.
#include "appwindow.h"
#include "benchsupport.h"
#include "largestate.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/notesarrival.h"
#include "model/readingplandata.h"
#include "model/staterecord.h"
#include "platform/recordstore.h"
#include "views/notes/editnoteview.h"
#include "views/plans/rpdetailsview.h"

#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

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

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The application's window on the large state of state.range(0) notes; false, and the
// benchmark skipped, when it did not come up on it.
bool openOnLargeState(benchmark::State& state, AppWindow& shell, int planDays = 0)
{
    if (shippedAsset("WEB.xml").isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return false;
    }
    const int notes = int(state.range(0));
    if (!largestate::writeFolders(shell.dir.path(), notes, planDays)) {
        state.SkipWithError("the large state was not saved");
        return false;
    }
    state.counters["notes"] = notes;
    return true;
}

// A tap on a highlighter colour with a verse selected, to its save; the colour alternates
// so every tap changes the grid.
void saveAfterHighlight(benchmark::State& state)
{
    ReaderWindow r;
    if (!openOnLargeState(state, r))
        return;
    ReadBibleView* view = r.open(largestate::kReadingBook, largestate::kReadingChapter, true, true);
    if (!view || Global::notes.size() != state.range(0)) {
        state.SkipWithError("reader did not open on the large state");
        return;
    }
    view->verseClick(3);
    // The day's first save also takes the daily copy: once, before the timing.
    view->setHighlight(2);
    int code = 3;
    for (auto _ : state) {
        const auto start = Clock::now();
        view->setHighlight(code);
        state.SetIterationTime(secondsSince(start));
        if (Global::highlights.at(largestate::kReadingBook, largestate::kReadingChapter, 2) != code
            || r.app->changesNotSaved()) {
            state.SkipWithError("the highlight was not saved");
            return;
        }
        code = code == 3 ? 4 : 3;
    }
}

// The note editor's save of a changed text, on a note in the middle of the list (on the
// empty state, the one note there is).
void saveAfterNoteEdit(benchmark::State& state)
{
    AppWindow shell;
    if (!openOnLargeState(state, shell) || !shell.open()) {
        state.SkipWithError("window did not open on the large state");
        return;
    }
    // The editor opens from a screen that has every note.
    notesarrival::await();
    if (Global::notes.isEmpty())
        Global::notes << NoteDataObject { 0, 18, 0, 2026, 0, 3, QStringLiteral("Psalm 1"), QStringLiteral("Blessed.") };
    const NoteDataObject note = Global::notes.at(Global::notes.size() / 2);
    EditNoteView editor;
    editor.initNote(EditNoteView::dataFor(note));
    editor.saveNote(note.title, note.note + u'.');
    bool longer = false;
    for (auto _ : state) {
        const QString text = longer ? note.note + u'.' : note.note;
        const auto start = Clock::now();
        editor.saveNote(note.title, text);
        state.SetIterationTime(secondsSince(start));
        if (editor.noteContent() != text || shell.app->changesNotSaved()) {
            state.SkipWithError("the note was not saved");
            return;
        }
        longer = !longer;
    }
}

constexpr int kPlanDays = 20000;

// A tick of a passage on the plan's screen, to its save, with a plan of 20,000 days imported
// (the plan ticked); with `importedPlan` false, a built-in plan on a state without one.
void tickPassage(benchmark::State& state, bool importedPlan)
{
    AppWindow shell;
    if (!openOnLargeState(state, shell, importedPlan ? kPlanDays : 0) || !shell.open()) {
        state.SkipWithError("window did not open on the large state");
        return;
    }
    // The imported plans follow the built-in ones.
    Global::selectedRP = importedPlan ? readingplans::kShippedPlanCount : 0;
    RPDetailsView plan;
    plan.initRPList();
    if (plan.readingDone().isEmpty() || (importedPlan && plan.dayItems().size() != kPlanDays)) {
        state.SkipWithError("the plan did not open");
        return;
    }
    plan.togglePressed(0);
    for (auto _ : state) {
        const bool was = plan.readingDone().at(0).toBool();
        const auto start = Clock::now();
        plan.togglePressed(0);
        state.SetIterationTime(secondsSince(start));
        if (plan.readingDone().at(0).toBool() == was || shell.app->changesNotSaved()) {
            state.SkipWithError("the tick was not saved");
            return;
        }
    }
}

// The floor of a small save: one page written over the same place of a file, then fsync.
void BM_Floor_WriteAndFsyncOnePage(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("page.bin")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QByteArray page(4096, 'p');
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pwrite(fd, page.constData(), size_t(page.size()), 0));
        ::fsync(fd);
    }
    ::close(fd);
}

// At 0, 10,000 and 50,000 notes, timed by hand around the save alone.
void atScale(benchmark::internal::Benchmark* b)
{
    b->ArgName("notes")->Arg(0)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(saveAfterHighlight)
    ->Name("BM_Scale_SaveAfterHighlight")
    ->Apply(atScale);
BENCHMARK(saveAfterNoteEdit)
    ->Name("BM_Scale_SaveAfterNoteEdit")
    ->Apply(atScale);
BENCHMARK_CAPTURE(tickPassage, imported, true)
    ->Name("BM_Scale_TickPassage_20000DayPlan")
    ->Apply(atScale);
BENCHMARK_CAPTURE(tickPassage, builtIn, false)
    ->Name("BM_Scale_TickPassage_BuiltInPlan")
    ->ArgName("notes")
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WriteAndFsyncOnePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WriteAndFsync)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
