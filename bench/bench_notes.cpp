// The notes list for 10,000 notes: its rows built and ordered in each of the three orders,
// beside a bare stable sort of the same records by the same key in the same run.
#include "appwindow.h"
#include "model/canon.h"
#include "model/global.h"
#include "views/noteslistview.h"

#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <tuple>
#include <vector>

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

} // namespace

// Both registrations run sort types 0 to 2 under the same argument name, so each result has its
// floor with the same number.
BENCHMARK(buildRows)->Name("BM_NotesList_10000")->ArgName("sortType")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(bareStableSort)->Name("BM_Floor_StableSort_10000")->ArgName("sortType")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
