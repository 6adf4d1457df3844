// What checking the store whole costs at start-up, on a store holding 50,000 notes, beside
// a bare read of the same record.
#include "model/global.h"
#include "model/staterecord.h"
#include "platform/recordstore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Compares SQLite's own checks of a large store with a plain read of its record, and with opening
// and reading through RecordStore. storePath() builds the store on first use, and the benchmarks
// after that only read the file. Connection goes to SQLite directly for the first three; the last
// one opens a new RecordStore on every pass.
constexpr int kNotes = 50000;

// One store for every benchmark of this program, written once.
const QString& storePath()
{
    // Static, so the folder lasts until the program ends; declared before the path, whose
    // initialiser needs it.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("kindrel.sqlite"));
        staterecord::seedGlobal();
        for (int i = 0; i < kNotes; ++i)
            Global::notes << NoteDataObject { i % 20, i % 66, 0, 2026, i % 12, 1 + i % 28,
                QStringLiteral("Note %1").arg(i),
                QStringLiteral("A few sentences of a typical note, written while reading. ").repeated(2) };
        // Closed when the initialiser returns, before a Connection opens the file.
        RecordStore store(p);
        store.open();
        store.write(
            QStringLiteral("kindreldata"), staterecord::encodeRecord({ { QStringLiteral("firstLoadComplete"), 1 } }));
        return p;
    }();
    return path;
}

// A plain read-only connection, as the checks use.
class Connection {
public:
    // The name "bench" is fixed, so only one Connection may exist at a time. The local handle is
    // gone when the constructor ends, and later calls fetch the connection again by name.
    Connection()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(storePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
    // Qt wants no handle or query left on a connection when it is removed; the two methods below
    // keep theirs local for that reason.
    ~Connection() { QSqlDatabase::removeDatabase(QStringLiteral("bench")); }
    // Gives the first column of the first row, or a null string without one. For a sound store the
    // checks answer with a single "ok", which comes only once all the checking is done.
    QString first(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("bench")));
        q.exec(sql);
        return q.next() ? q.value(0).toString() : QString();
    }
    // Fetches the whole value and not just its length, since the read itself is what the floor
    // measures.
    qsizetype valueSize()
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("bench")));
        q.exec(QStringLiteral("SELECT value FROM records WHERE name = 'kindreldata'"));
        return q.next() ? q.value(0).toByteArray().size() : 0;
    }
};

void BM_IntegrityCheck(benchmark::State& state)
{
    Connection c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.first(QStringLiteral("PRAGMA integrity_check")));
    // Read after the loop, so it does not add to the time.
    state.counters["record_MB"] = double(c.valueSize()) / (1024 * 1024);
}

void BM_QuickCheck(benchmark::State& state)
{
    Connection c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.first(QStringLiteral("PRAGMA quick_check")));
}

void BM_Floor_ReadRecord(benchmark::State& state)
{
    Connection c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.valueSize());
}

// What start-up pays: open with every check, then the record read with its checksum.
void BM_OpenCheckedAndRead(benchmark::State& state)
{
    // Makes sure the store is built before timing starts; inside the loop the call only returns
    // the path.
    storePath();
    for (auto _ : state) {
        RecordStore store(storePath());
        store.open();
        benchmark::DoNotOptimize(store.read(QStringLiteral("kindreldata")).value.size());
    }
}

} // namespace

BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ReadRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCheckedAndRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, as Qt's SQL drivers are plugins and need an
    // application object to load.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
