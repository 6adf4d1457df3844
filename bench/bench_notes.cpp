// The notes list for 10,000 notes: its rows built and ordered in each of the three orders,
// beside a bare stable sort of the same records by the same key in the same run. And the
// notes list screen opened on a note with a title of a million characters, beside the same
// screen over ordinary titles.
#include "appwindow.h"
#include "controls/itemlookup.h"
#include "model/canon.h"
#include "model/global.h"
#include "views/notes/noteslistview.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>
#include <random>
#include <tuple>
#include <vector>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

constexpr int kNotes = 10000;

// Built on the first call and then shared unchanged, so both benchmarks sort the same records from
// the same starting order.
const QList<NoteDataObject>& manyNotes()
{
    static const QList<NoteDataObject> notes = [] {
        // A fixed seed gives the same notes at every run of the program, so times can be compared.
        std::mt19937 random(8);
        // Capitals, small letters and an empty word are mixed, so some titles begin with a space.
        // Two picks out of ten give at most 100 different titles for 10,000 notes, which makes
        // ties plentiful.
        const char* words[] = {"grace", "Light", "psalm", "Shepherd", "bread", "Vine", "faith", "Peace", "", "Zeal"};
        QList<NoteDataObject> list;
        list.reserve(kNotes);
        for (int i = 0; i < kNotes; ++i) {
            NoteDataObject n;
            n.book = int(random() % canon::kBookCount);
            // The chapter's range depends on the book and the verse's on both, so they are drawn
            // in this order.
            n.chapter = int(random() % unsigned(canon::chapterCount(n.book)));
            n.verse = int(random() % unsigned(canon::verseCount(n.book, n.chapter)));
            n.year = 2010 + int(random() % 16);
            n.month = int(random() % 12);
            n.day = 1 + int(random() % 28);
            n.title = QString::fromLatin1(words[random() % 10]) + u' ' + QString::fromLatin1(words[random() % 10]);
            n.note = u"A few words on this verse, written down to be found again."_qs;
            list << n;
        }
        return list;
    }();
    return notes;
}

void buildRows(benchmark::State& state)
{
    // This is global state, set before the loop so that it is not timed.
    Global::bookNames = canon::englishBookNames();
    const QList<NoteDataObject>& notes = manyNotes();
    const int sortType = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(NotesListView::buildRows(notes, sortType));
    // Reports notes per second: five iterations count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * kNotes);
}

// The floor: the same records copied and stable-sorted by the same key, nothing else.
void bareStableSort(benchmark::State& state)
{
    const QList<NoteDataObject>& notes = manyNotes();
    const int sortType = int(state.range(0));
    for (auto _ : state) {
        // A fresh copy each time keeps the input unsorted; sorting one vector again would time an
        // already ordered list. The copying is timed too.
        std::vector<NoteDataObject> copy(notes.begin(), notes.end());
        switch (sortType) {
        case NotesListView::ByVerse:
            std::stable_sort(copy.begin(), copy.end(), [](const NoteDataObject& a, const NoteDataObject& b) {
                // The tuples compare from left to right, so book 1, chapter 5 comes before book 2,
                // chapter 0 whatever the verses are.
                return std::tie(a.book, a.chapter, a.verse) < std::tie(b.book, b.chapter, b.verse);
            });
            break;
        case NotesListView::ByTitle:
            std::stable_sort(copy.begin(), copy.end(),
                             [](const NoteDataObject& a, const NoteDataObject& b) { return a.title < b.title; });
            break;
        default:
            // The remaining order is by date, oldest first; notes of the same day keep their order
            // in the list.
            std::stable_sort(copy.begin(), copy.end(), [](const NoteDataObject& a, const NoteDataObject& b) {
                return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
            });
            break;
        }
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

// The notes list screen on 100 notes, pushed and drawn once per iteration, with no slide.
// With `hugeTitle` the first row's note has a title a million characters long: the row shows
// a line of it and the pane a page, so the screen should cost what it costs over ordinary
// titles. With `selected` that row is selected, so its note is in the pane too.
void openNotesList(benchmark::State& state, bool hugeTitle, bool selected)
{
    AppWindow shell;
    if (!shell.open()) {
        state.SkipWithError("window did not open");
        return;
    }
    QQuickItem* stack = itemlookup::first(shell.window->contentItem(), QStringLiteral("viewStack"));
    auto top = [stack] { return stack->property("currentItem").value<QQuickItem*>(); };
    auto settled = [&](int depth) {
        return QTest::qWaitFor(
            [&] { return stack->property("depth").toInt() == depth && !stack->property("busy").toBool(); }, 60000);
    };
    // Start-up pushes the home screen after its first frame.
    if (!settled(1)) {
        state.SkipWithError("no home screen");
        return;
    }
    stack->setProperty("duration", 0);
    Global::selectedNoteListItem = selected ? 0 : -1;
    Global::notes = manyNotes().mid(0, 100);
    // The oldest note heads the list, which opens in date order.
    Global::notes[0].year = 2000;
    if (hugeTitle)
        Global::notes[0].title = QString(1000 * 1000, u'w');
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shell.app->pushScreen(QStringLiteral("NotesListView"));
        if (!QTest::qWaitFor(
                [&] { return top()->objectName() == u"NotesListView" && top()->property("view").value<QObject*>(); },
                60000)) {
            state.SkipWithError("the notes list did not open");
            return;
        }
        benchmark::DoNotOptimize(shell.window->grabWindow());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!settled(2))
            return;
        shell.app->popScreen();
        if (!settled(1))
            return;
    }
}

} // namespace

BENCHMARK_CAPTURE(openNotesList, huge, true, false)->Name("BM_NotesListScreen_MillionCharacterTitle")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openNotesList, floor, false, false)->Name("BM_Floor_NotesListScreen_OrdinaryTitles")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openNotesList, huge_selected, true, true)->Name("BM_NotesListScreen_MillionCharacterTitle_Selected")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openNotesList, floor_selected, false, true)->Name("BM_Floor_NotesListScreen_OrdinaryTitles_Selected")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(buildRows)->Name("BM_NotesList_10000")->ArgName("sortType")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(bareStableSort)->Name("BM_Floor_StableSort_10000")->ArgName("sortType")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
