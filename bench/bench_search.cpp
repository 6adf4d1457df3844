// Search over a whole translation: building the word index, then queries from rare to common,
// beside a bare byte scan (memmem) of the same document for the same word. The screen's own
// figures run through its class as a user's search does: from the call until the verses are
// on the screen's thread, with the longest time the user-interface thread was held.
#include "benchsupport.h"
#include "library/bibletext.h"
#include "library/searchindex.h"
#include "model/canon.h"
#include "model/global.h"
#include "views/searchview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>

namespace {

std::shared_ptr<const BibleText> load(const char* name)
{
    const QString path = shippedAsset(name);
    return path.isEmpty() ? nullptr : std::shared_ptr<const BibleText>(BibleText::load(path));
}

std::shared_ptr<const BibleText> web()
{
    static std::shared_ptr<const BibleText> text = load("WEB.xml");
    return text;
}

// The download library's Hebrew text, when it is built (cmake --build --target hebrewlib_wlc).
QString wlcPath()
{
#ifdef KINDREL_WLC
    return QStringLiteral(KINDREL_WLC);
#else
    return {};
#endif
}

std::shared_ptr<const BibleText> wlc()
{
    static std::shared_ptr<const BibleText> text(BibleText::load(wlcPath()));
    return text;
}

struct Query {
    const char* text;
    const char* bytes; // what a plain scan of the file looks for
    bool hebrew = false;
};
const Query kQueries[] = {
    { "Melchizedek", "Melchizedek" },
    { "God", "God" },
    { "\"living water\"", "living water" },
    { "\"the LORD\"", "the LORD" },
    { "bless*", "bless" },
    // The word for God, unpointed, found behind its joined letters too; the file has it pointed.
    { "\u05D0\u05DC\u05D4\u05D9\u05DD", "\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD", true },
};
constexpr int kQueryCount = int(std::size(kQueries));

std::shared_ptr<const BibleText> textFor(const Query& q)
{
    return q.hebrew ? wlc() : web();
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_BuildIndex(benchmark::State& state)
{
    if (!web())
        return state.SkipWithError("WEB.xml not built");
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto index = SearchIndex::build(*web());
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(index.get());
    }
    state.counters["index_MB"] = double(bytes) / (1 << 20); // the heap it took, measured
}

void BM_Find(benchmark::State& state)
{
    const Query& q = kQueries[state.range(0)];
    if (!textFor(q))
        return state.SkipWithError("text not built");
    const auto index = SearchIndex::of(textFor(q));
    const QString query = QString::fromUtf8(q.text);
    size_t hits = 0;
    for (auto _ : state) {
        const auto found = index->find(query, SearchIndex::Scope::WholeBible);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.SetLabel(q.text);
    state.counters["verses"] = double(hits);
}

// The screen's class over one loaded text, as the application sets it up.
void useAsPrimary(const std::shared_ptr<const BibleText>& text)
{
    Global::reset();
    Global::bible1 = text;
    Global::bibleNames = { u"Text"_qs };
    Global::bibleShortNames = { u"Text"_qs };
    Global::bibleExists = { true };
    Global::bibleIndexSorted = { 0 };
}

// One search from the call until its verses are in the screen's list; the longest single
// stretch the user-interface thread spent (the call, then each pass of its event loop).
struct SearchTimes {
    double wallMs = 0;
    double longestUiMs = 0;
};
SearchTimes searchAndWait(SearchView& view, const QString& query)
{
    SearchTimes t;
    QElapsedTimer wall, stretch;
    wall.start();
    stretch.start();
    view.search(query);
    t.longestUiMs = double(stretch.nsecsElapsed()) / 1e6;
    while (view.busy()) {
        // Not waiting for events: a pass takes only as long as what it handles.
        stretch.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        t.longestUiMs = std::max(t.longestUiMs, double(stretch.nsecsElapsed()) / 1e6);
    }
    t.wallMs = double(wall.nsecsElapsed()) / 1e6;
    return t;
}

// The longest stretch of a typical search (the median over the runs), and of the worst run,
// which on a shared machine is mostly the scheduler's doing.
void report(benchmark::State& state, const std::vector<SearchTimes>& runs, int verses)
{
    std::vector<double> longest;
    for (const SearchTimes& t : runs)
        longest.push_back(t.longestUiMs);
    std::sort(longest.begin(), longest.end());
    state.counters["ui_longest_ms"] = longest.empty() ? 0 : longest[longest.size() / 2];
    state.counters["ui_worst_ms"] = longest.empty() ? 0 : longest.back();
    state.counters["verses"] = verses;
}

// A translation's first search: its index is built on the worker meanwhile.
void BM_FirstSearch(benchmark::State& state)
{
    const Query& q = kQueries[state.range(0)];
    if (!textFor(q))
        return state.SkipWithError("text not built");
    const QString query = QString::fromUtf8(q.text);
    std::vector<SearchTimes> runs;
    int verses = 0;
    for (auto _ : state) {
        // A text of its own each time, so no index is built yet.
        useAsPrimary(q.hebrew ? std::shared_ptr<const BibleText>(BibleText::load(wlcPath())) : load("WEB.xml"));
        SearchView view;
        view.initSearch();
        runs.push_back(searchAndWait(view, query));
        verses = view.results()->rowCount();
        state.SetIterationTime(runs.back().wallMs / 1000);
    }
    state.SetLabel(q.text);
    report(state, runs, verses);
    Global::reset();
}

// Later searches: the index is built, the verses are found and laid out as rows on the worker.
void BM_FullResultList(benchmark::State& state)
{
    const Query& q = kQueries[state.range(0)];
    if (!textFor(q))
        return state.SkipWithError("text not built");
    useAsPrimary(textFor(q));
    SearchIndex::of(textFor(q));
    SearchView view;
    view.initSearch();
    const QString query = QString::fromUtf8(q.text);
    std::vector<SearchTimes> runs;
    for (auto _ : state) {
        runs.push_back(searchAndWait(view, query));
        state.SetIterationTime(runs.back().wallMs / 1000);
    }
    state.SetLabel(q.text);
    report(state, runs, view.results()->rowCount());
    Global::reset();
}

void BM_Floor_Memmem(benchmark::State& state)
{
    const Query& q = kQueries[state.range(0)];
    const QString path = q.hebrew ? wlcPath() : shippedAsset("WEB.xml");
    const QByteArray bytes = path.isEmpty() ? QByteArray() : readBytes(path);
    if (bytes.isEmpty())
        return state.SkipWithError("text not built");
    const size_t length = std::strlen(q.bytes);
    size_t count = 0;
    for (auto _ : state) {
        count = 0;
        const char* at = bytes.constData();
        const char* end = at + bytes.size();
        while (const void* hit = memmem(at, size_t(end - at), q.bytes, length)) {
            ++count;
            at = static_cast<const char*>(hit) + length;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetLabel(q.bytes);
    state.counters["occurrences"] = double(count);
}

} // namespace

BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->DenseRange(0, kQueryCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSearch)->Arg(1)->Arg(kQueryCount - 1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullResultList)->DenseRange(0, kQueryCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_Memmem)->DenseRange(0, kQueryCount - 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
