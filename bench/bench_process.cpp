// Whole processes: from exec to the first frame of the home screen and of the reader
// (Genesis 1 side by side, commentary loaded), on a fresh and on a restored state, beside a
// bare Qt Quick window with a list of wrapped texts. Each reports its peak memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// "... peak N KiB" in what a probe printed, in MiB.
double peakMiB(const QByteArray& printed)
{
    const qsizetype at = printed.indexOf("peak ");
    return at < 0 ? 0 : printed.mid(at + 5).split(' ').value(0).toDouble() / 1024;
}

void run(benchmark::State& state, const char* screen, bool fresh)
{
    double peak = 0;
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
        const QByteArray printed = p.readAll();
        if (!printed.contains("first frame")) {
            state.SkipWithError("no first frame reported");
            return;
        }
        peak = std::max(peak, peakMiB(printed));
    }
    state.counters["peak_MiB"] = peak;
}

void BM_Floor_BareWindow(benchmark::State& state)
{
    double peak = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(KINDREL_BARE_WINDOW), {});
        p.waitForFinished(10000);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        const QByteArray printed = p.readAll();
        if (!printed.contains("first frame")) {
            state.SkipWithError("no first frame reported");
            return;
        }
        peak = std::max(peak, peakMiB(printed));
    }
    state.counters["peak_MiB"] = peak;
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
BENCHMARK(BM_Floor_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
