// Whole processes: from exec to the report of the first frame of the home screen and of the reader
// (Genesis 1 side by side, commentary loaded), on a fresh and on a restored state, beside a
// bare Qt Quick window with a list of wrapped texts. Each reports its peak memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <benchmark/benchmark.h>

namespace {

// "... peak N KiB" in what a probe printed, in MiB.
double peakMiB(const QByteArray& printed)
{
    const qsizetype at = printed.indexOf("peak ");
    return at < 0 ? 0 : printed.mid(at + 5).split(' ').value(0).toDouble() / 1024;
}

// "... N page faults" in what a probe printed.
double pageFaults(const QByteArray& printed)
{
    const qsizetype at = printed.indexOf(" page faults");
    if (at < 0)
        return 0;
    const qsizetype from = printed.lastIndexOf(' ', at - 1);
    return printed.mid(from + 1, at - from - 1).toDouble();
}

// Runs `program` once per iteration, timing it from its start to the moment it reports its first
// frame (what the user waits for; the teardown after it is not). The peak memory of the largest
// run is kept.
void measure(benchmark::State& state, const QString& program, const std::function<QStringList()>& arguments)
{
    double peak = 0;
    double faults = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const QStringList args = arguments();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        QByteArray printed;
        qint64 shownAfter = -1;
        while (shownAfter < 0 && p.waitForReadyRead(10000)) {
            printed += p.readAll();
            if (printed.contains("first frame"))
                shownAfter = t.nsecsElapsed();
        }
        p.waitForFinished(10000);
        printed += p.readAll();
        const double seconds = double(shownAfter < 0 ? t.nsecsElapsed() : shownAfter) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
        if (!printed.contains("first frame")) {
            state.SkipWithError("no first frame reported");
            return;
        }
        peak = std::max(peak, peakMiB(printed));
        faults = std::max(faults, pageFaults(printed));
    }
    state.counters["peak_MiB"] = peak;
    state.counters["page_faults"] = faults;
    // The median as well as the mean: on a shared machine one slow start moves the mean.
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["median_ms"] = times[times.size() / 2];
}

void run(benchmark::State& state, const char* screen, bool fresh)
{
    QTemporaryDir keep;
    std::unique_ptr<QTemporaryDir> once;
    measure(state, QStringLiteral(KINDREL_BINARY), [&] {
        once = std::make_unique<QTemporaryDir>();
        const QTemporaryDir& dir = fresh ? *once : keep;
        return QStringList{QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--home-dir"),
                           dir.filePath(QStringLiteral("home")), QStringLiteral("--startup-probe"), QLatin1StringView(screen)};
    });
}

void BM_Floor_BareWindow(benchmark::State& state)
{
    measure(state, QStringLiteral(KINDREL_BARE_WINDOW), [] { return QStringList{}; });
}

// The same list with Qt Quick Controls around it: what the toolkit itself costs.
void BM_Floor_ControlsWindow(benchmark::State& state)
{
    measure(state, QStringLiteral(KINDREL_BARE_WINDOW), [] { return QStringList{QStringLiteral("controls")}; });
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
BENCHMARK(BM_Floor_ControlsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
