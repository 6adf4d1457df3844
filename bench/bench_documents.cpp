// Loading a whole translation, beside reading its bytes and a bare parse of them.
#include "benchsupport.h"
#include "library/bibletext.h"
#include "library/commentary.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <malloc.h>

namespace {

void skipWithout(benchmark::State& state, const QString& path)
{
    if (path.isEmpty())
        state.SkipWithError("shipped assets not built");
}

// The floors read the whole file into plain heap memory and parse it there, as a bare program
// would; the application streams a document through a small buffer instead.
struct PlainBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};
PlainBytes readPlain(const QString& path)
{
    QFile file(path);
    PlainBytes bytes;
    if (!file.open(QIODevice::ReadOnly))
        return bytes;
    bytes.data = std::make_unique_for_overwrite<char[]>(size_t(file.size()) + 1);
    bytes.size = size_t(std::max<qint64>(0, file.read(bytes.data.get(), file.size())));
    bytes.data[bytes.size] = '\0';
    return bytes;
}

// The floor itself: what a bare program does to read and parse a document, texts trimmed.
void readAndParseBare(const QString& path)
{
    PlainBytes bytes = readPlain(path);
    pugi::xml_document doc;
    constexpr unsigned options = pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_embed_pcdata;
    benchmark::DoNotOptimize(doc.load_buffer_inplace(bytes.data.get(), bytes.size, options, pugi::encoding_utf8));
}

void BM_Floor_ReadBytes(benchmark::State& state)
{
    const QString path = shippedAsset("WEB.xml");
    skipWithout(state, path);
    for (auto _ : state) {
        PlainBytes bytes = readPlain(path);
        benchmark::DoNotOptimize(bytes.data.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

void BM_Floor_ReadAndPugixmlParse(benchmark::State& state)
{
    const QString path = shippedAsset("WEB.xml");
    skipWithout(state, path);
    for (auto _ : state)
        readAndParseBare(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

void BM_BibleTextLoad(benchmark::State& state)
{
    const QString path = shippedAsset("WEB.xml");
    skipWithout(state, path);
    for (auto _ : state) {
        auto text = BibleText::load(path);
        benchmark::DoNotOptimize(text.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

void BM_CommentaryLoad(benchmark::State& state)
{
    const QString path = shippedAsset("CMTY_osis.xml");
    skipWithout(state, path);
    for (auto _ : state) {
        auto cmty = Commentary::load(path);
        benchmark::DoNotOptimize(cmty.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

// The load beside the bare parse, taken in turns within one run: on a shared machine the
// speed drifts between runs by more than the difference sought, but hardly within a turn.
// The order alternates so that neither always follows the other's freed memory.
void compareLoadWithBareParse(benchmark::State& state)
{
    const QString path = shippedAsset("WEB.xml");
    skipWithout(state, path);
    using Clock = std::chrono::steady_clock;
    auto millisecondsOf = [](auto&& work) {
        const Clock::time_point start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    auto bare = [&] { readAndParseBare(path); };
    auto ours = [&] {
        auto text = BibleText::load(path);
        benchmark::DoNotOptimize(text.get());
    };
    std::vector<double> bareTimes, loadTimes;
    bool bareFirst = true;
    for (auto _ : state) {
        if (bareFirst)
            bareTimes.push_back(millisecondsOf(bare));
        loadTimes.push_back(millisecondsOf(ours));
        if (!bareFirst)
            bareTimes.push_back(millisecondsOf(bare));
        bareFirst = !bareFirst;
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["bare_ms"] = median(bareTimes);
    state.counters["load_ms"] = median(loadTimes);
    state.counters["ratio"] = median(loadTimes) / median(bareTimes);
}

// As at a start: a whole document (the bare parse's) goes into memory the process has never
// touched, where each page faults in. A fixed low threshold makes the allocator map each one
// afresh and give it back. Runs first, before any document's memory lies freed on the heap.
void BM_Ratio_TextLoadOverBareParse_Fresh(benchmark::State& state)
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    compareLoadWithBareParse(state);
}

// In a loop the heap hands each document the memory the one before gave back, already paged
// in: both sides at their best. The benchmarks after it run so too.
void BM_Ratio_TextLoadOverBareParse_Reused(benchmark::State& state)
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    compareLoadWithBareParse(state);
}

// What the three documents of a start and the texts' companions hold in memory, beside their
// files' sizes.
void BM_Memory_ThreeDocuments(benchmark::State& state)
{
    const QString web = shippedAsset("WEB.xml"), kjv = shippedAsset("KJV.xml"), cmtyPath = shippedAsset("CMTY_osis.xml");
    if (web.isEmpty() || kjv.isEmpty() || cmtyPath.isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return;
    }
    size_t held = 0;
    for (auto _ : state) {
        auto a = BibleText::load(web);
        auto b = BibleText::load(kjv);
        auto c = Commentary::load(cmtyPath);
        held = a->memoryBytes() + b->memoryBytes() + c->memoryBytes();
        // The companions come with their texts; a chapter of each is what a first frame reads.
        for (const BibleText* t : {a.get(), b.get()}) {
            if (t->study()) {
                held += t->study()->memoryBytes();
                benchmark::DoNotOptimize(t->study()->chapter(0, 0).get());
            }
        }
    }
    const qint64 studyFiles = QFileInfo(StudyData::companionPath(web)).size() + QFileInfo(StudyData::companionPath(kjv)).size();
    const double files = double(QFileInfo(web).size() + QFileInfo(kjv).size() + QFileInfo(cmtyPath).size() + studyFiles);
    state.counters["study_files_MB"] = double(studyFiles) / 1e6;
    state.counters["held_MB"] = double(held) / 1e6;
    state.counters["files_MB"] = files / 1e6;
    state.counters["ratio"] = double(held) / files;
}

} // namespace

BENCHMARK(BM_Ratio_TextLoadOverBareParse_Fresh)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Ratio_TextLoadOverBareParse_Reused)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Floor_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ReadAndPugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BibleTextLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_ThreeDocuments)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
