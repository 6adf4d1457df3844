// Whole processes: from exec to the first frame of the home screen and of the reader
// (Genesis 1 side by side, commentary loaded), on a fresh and on a restored state.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void run(benchmark::State& state, const char* screen, bool fresh)
{
    QTemporaryDir keep;
    for (auto _ : state) {
        QTemporaryDir once;
        const QString data = (fresh ? once : keep).filePath(QStringLiteral("data"));
        const QString home = (fresh ? once : keep).filePath(QStringLiteral("home"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(KINDREL_BINARY),
                {QStringLiteral("--data-dir"), data, QStringLiteral("--home-dir"), home, QStringLiteral("--startup-probe"),
                 QLatin1StringView(screen)});
        p.waitForFinished(10000);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!p.readAll().contains("first frame")) {
            state.SkipWithError("no first frame reported");
            return;
        }
    }
}

void BM_Process_Home_Fresh(benchmark::State& s) { run(s, "kindrelHomeView", true); }
void BM_Process_Home_Restored(benchmark::State& s) { run(s, "kindrelHomeView", false); }
void BM_Process_Reader_Fresh(benchmark::State& s) { run(s, "ReadBibleView", true); }
void BM_Process_Reader_Restored(benchmark::State& s) { run(s, "ReadBibleView", false); }

} // namespace

BENCHMARK(BM_Process_Home_Fresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Process_Home_Restored)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Process_Reader_Fresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Process_Reader_Restored)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
