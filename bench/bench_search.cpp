// Search over a whole translation: building the word index once, then queries from rare to
// common, beside a bare byte scan (memmem) of the same document for the same word.
#include "benchsupport.h"
#include "library/bibletext.h"
#include "library/searchindex.h"
#include "model/canon.h"
#include "model/global.h"
#include "views/searchview.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>

namespace {

std::shared_ptr<const BibleText> web()
{
    static std::shared_ptr<const BibleText> text = [] {
        const QString path = shippedAsset("WEB.xml");
        return path.isEmpty() ? nullptr : std::shared_ptr<const BibleText>(BibleText::load(path));
    }();
    return text;
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

const char* const kQueries[] = {"Melchizedek", "God", "\"living water\"", "\"the LORD\""};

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
    if (!web())
        return state.SkipWithError("WEB.xml not built");
    const auto index = SearchIndex::of(web());
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    size_t hits = 0;
    for (auto _ : state) {
        const auto found = index->find(query, SearchIndex::Scope::WholeBible);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["verses"] = double(hits);
}

// What the screen does: the hits, then every row with its reference and emphasised text.
void BM_FullResultList(benchmark::State& state)
{
    if (!web())
        return state.SkipWithError("WEB.xml not built");
    Global::bible1 = web();
    Global::bookNames = canon::englishBookNames();
    SearchIndex::of(web());
    SearchView view;
    view.initSearch();
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    for (auto _ : state)
        view.search(query);
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["verses"] = double(view.results()->rowCount());
}

void BM_Floor_Memmem(benchmark::State& state)
{
    const QByteArray bytes = readBytes(shippedAsset("WEB.xml"));
    if (bytes.isEmpty())
        return state.SkipWithError("WEB.xml not built");
    QByteArray word = kQueries[state.range(0)];
    word.replace('"', "");
    for (auto _ : state) {
        size_t count = 0;
        const char* at = bytes.constData();
        const char* end = at + bytes.size();
        while (const void* hit = memmem(at, size_t(end - at), word.constData(), size_t(word.size()))) {
            ++count;
            at = static_cast<const char*>(hit) + word.size();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetLabel(word.constData());
}

} // namespace

BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullResultList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_Memmem)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
