// A publisher's import of a whole Bible, beside pugixml parsing the same file.
#include "benchsupport.h"
#include "importer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

using namespace libraryimport;

namespace {

// A benchmark's argument is an index into the table of these; the path is relative to
// KINDREL_TESTLIB.
struct Text {
    const char* relative;
    const char* shortName;
};
// A clean King James text, Hebrew numbering, Synodal chapters among Hebrew ones, and USFX.
const Text kTexts[] = { { "fra-lsg1910/lsg1910.zefania.xml", "LSG" },
    { "deu-luther1912/luther1912.zefania.xml", "LUT" }, { "rus-synodal/synodal.zefania.xml", "RST" },
    { "chi-cuv-trad/cuv-trad.usfx.xml", "CUVT" } };

QString testlibPath(int i) { return QStringLiteral(KINDREL_TESTLIB "/") + QLatin1StringView(kTexts[i].relative); }

// Loaded once, on the first call; a failed load is remembered as well and gives null each time.
// The pointer refers to the static object, so it stays valid and must not be deleted.
const Schemes* schemes()
{
    static const std::optional<Schemes> s = [] {
        QString error;
        return Schemes::load(readBytes(QStringLiteral(KINDREL_ENGLISH_MAPPING)), &error);
    }();
    return s ? &*s : nullptr;
}

void BM_Floor_PugixmlParse(benchmark::State& state)
{
    const QString path = testlibPath(int(state.range(0)));
    state.SetLabel(kTexts[state.range(0)].shortName);
    for (auto _ : state) {
        // Parsing in place overwrites the buffer, so the file is read again each time and the
        // reading is part of this floor. The document points into the bytes and is therefore
        // declared after them, to be destroyed first.
        QByteArray bytes = readBytes(path);
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer_inplace(bytes.data(), size_t(bytes.size())));
    }
}

void BM_ImportWholeBible(benchmark::State& state)
{
    // This first call also loads the mapping before the loop, so the import times leave it out.
    if (!schemes()) {
        state.SkipWithError("no Hebrew mapping (bibledit-data)");
        return;
    }
    QTemporaryDir library;
    // The import starts from a library whose catalogue counts no Bibles.
    const QByteArray catalog = "<biblesList><check>validcheck</check><info><version>14</version><numBibles>0"
                               "</numBibles></info></biblesList>";
    QFile f(library.filePath(QStringLiteral("biblesFlex14.xml")));
    if (!f.open(QIODevice::WriteOnly) || f.write(catalog) != catalog.size()) {
        state.SkipWithError("cannot write the library");
        return;
    }
    // QFile buffers its writes; closing it puts the catalogue on disk before the import runs.
    f.close();
    ImportOptions options;
    options.file = testlibPath(int(state.range(0)));
    options.libraryDir = library.path();
    options.shortName = kTexts[state.range(0)].shortName;
    options.name = options.shortName;
    state.SetLabel(kTexts[state.range(0)].shortName);
    for (auto _ : state) {
        // The library is not reset between iterations, so later ones import the same short name
        // into a library that has already taken it.
        const ImportResult r = runImport(options, *schemes());
        if (!r.published)
            state.SkipWithError("not published");
    }
}

void BM_SchemesLoad(benchmark::State& state)
{
    // The mapping is read outside the loop, and Schemes::load is called directly because schemes()
    // would do the work only once.
    const QByteArray mapping = readBytes(QStringLiteral(KINDREL_ENGLISH_MAPPING));
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(Schemes::load(mapping, &error));
    }
}

} // namespace

// The ranges must match the rows of kTexts: 0 to 3 for its four entries.
BENCHMARK(BM_Floor_PugixmlParse)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWholeBible)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemesLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
