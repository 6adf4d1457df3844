// Whole processes: from exec to the report of the first frame of the home screen and of the reader
// (Genesis 1 side by side, commentary loaded), on a fresh and on a restored state, beside a
// bare Qt Quick window with a list of wrapped texts. Each reports its peak memory; the ratio to
// the bare window is taken from starts in turns. The same on the large state at three sizes.
#include "largestate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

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

struct Start {
    double ms = 0; // from exec to the report of the first frame
    double peakMiB = 0;
    double faults = 0;
    bool shown = false;
};

// Runs `program` once, timing it from its start to the moment it reports its first frame (what
// the user waits for; the teardown after it is not).
Start startOnce(const QString& program, const QStringList& args)
{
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
    Start start;
    start.ms = double(shownAfter < 0 ? t.nsecsElapsed() : shownAfter) / 1e6;
    start.shown = printed.contains("first frame");
    start.peakMiB = peakMiB(printed);
    start.faults = pageFaults(printed);
    return start;
}

using Program = std::pair<QString, QStringList>;

// Every program once a round, each round starting one further along so none always runs
// first; the iteration's time is program `timed`'s. Empty when a start reported no frame.
std::vector<std::vector<Start>> startInTurns(benchmark::State& state, const std::vector<Program>& programs, size_t timed)
{
    std::vector<std::vector<Start>> starts(programs.size());
    size_t round = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t which = (round + k) % programs.size();
            const Start start = startOnce(programs[which].first, programs[which].second);
            if (!start.shown) {
                state.SkipWithError("no first frame reported");
                return {};
            }
            starts[which].push_back(start);
            if (which == timed)
                state.SetIterationTime(start.ms / 1e3);
        }
        ++round;
    }
    return starts;
}

std::vector<double> field(const std::vector<Start>& starts, double Start::*member)
{
    std::vector<double> values;
    for (const Start& s : starts)
        values.push_back(s.*member);
    return values;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs `program` once per iteration. The peak memory of the largest run is kept.
void measure(benchmark::State& state, const QString& program, const std::function<QStringList()>& arguments)
{
    double peak = 0;
    double faults = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const Start start = startOnce(program, arguments());
        state.SetIterationTime(start.ms / 1e3);
        times.push_back(start.ms);
        if (!start.shown) {
            state.SkipWithError("no first frame reported");
            return;
        }
        peak = std::max(peak, start.peakMiB);
        faults = std::max(faults, start.faults);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["page_faults"] = faults;
    // The median as well as the mean: on a shared machine one slow start moves the mean.
    state.counters["median_ms"] = median(times);
}

QStringList probeArguments(const QTemporaryDir& dir, const char* screen)
{
    return {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--home-dir"),
            dir.filePath(QStringLiteral("home")), QStringLiteral("--startup-probe"), QLatin1StringView(screen)};
}

void run(benchmark::State& state, const char* screen, bool fresh)
{
    QTemporaryDir keep;
    std::unique_ptr<QTemporaryDir> once;
    measure(state, QStringLiteral(KINDREL_BINARY), [&] {
        once = std::make_unique<QTemporaryDir>();
        return probeArguments(fresh ? *once : keep, screen);
    });
}

// The reader (restored) and both bare windows started in turns, one of each per iteration,
// the order rotating: the machine's speed drifts between runs, and the programs measured one
// after another carried that drift into their ratio. The ratios are of the medians.
void BM_Ratio_ReaderOverFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList reader = probeArguments(dir, "ReadBibleView");
    if (!startOnce(QStringLiteral(KINDREL_BINARY), reader).shown) { // seeds the state the others restore
        state.SkipWithError("no first frame reported");
        return;
    }
    const std::vector<Program> programs = {
        {QStringLiteral(KINDREL_BINARY), reader},
        {QStringLiteral(KINDREL_BARE_WINDOW), {}},
        {QStringLiteral(KINDREL_BARE_WINDOW), {QStringLiteral("controls")}},
    };
    const std::vector<std::vector<Start>> starts = startInTurns(state, programs, 0);
    if (starts.empty())
        return;
    std::vector<double> times[3];
    for (size_t i = 0; i < 3; ++i)
        times[i] = field(starts[i], &Start::ms);
    const double readerMs = median(times[0]);
    state.counters["reader_ms"] = readerMs;
    state.counters["bare_ms"] = median(times[1]);
    state.counters["controls_ms"] = median(times[2]);
    state.counters["ratio"] = readerMs / median(times[1]);
    state.counters["ratio_controls"] = readerMs / median(times[2]);
}

// The reader's first frame on the large state at 0, 10,000 and 50,000 notes and the bare
// window, started in turns as above, with each one's peak memory at its first frame and the
// notes' own bytes beside it.
void BM_Scale_ReaderOverFloor(benchmark::State& state)
{
    constexpr std::array<int, 3> kNotes = { 0, 10000, 50000 };
    std::array<std::unique_ptr<QTemporaryDir>, 3> roots;
    std::array<double, 3> notesMiB {};
    std::vector<Program> programs;
    for (size_t i = 0; i < kNotes.size(); ++i) {
        roots[i] = std::make_unique<QTemporaryDir>();
        if (!largestate::writeFolders(roots[i]->path(), kNotes[i])) {
            state.SkipWithError("the large state was not saved");
            return;
        }
        notesMiB[i] = double(largestate::notesBytes()) / (1 << 20);
        programs.emplace_back(QStringLiteral(KINDREL_BINARY), probeArguments(*roots[i], "ReadBibleView"));
    }
    programs.emplace_back(QStringLiteral(KINDREL_BARE_WINDOW), QStringList {});
    const std::vector<std::vector<Start>> starts = startInTurns(state, programs, 2);
    if (starts.empty())
        return;
    std::vector<double> times[4], peaks[4];
    for (size_t i = 0; i < 4; ++i) {
        times[i] = field(starts[i], &Start::ms);
        peaks[i] = field(starts[i], &Start::peakMiB);
    }
    const double bare = median(times[3]);
    state.counters["bare_ms"] = bare;
    state.counters["bare_MiB"] = median(peaks[3]);
    const char* names[] = { "0", "10k", "50k" };
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const std::string n = names[i];
        state.counters["ms_" + n] = median(times[i]);
        state.counters["MiB_" + n] = median(peaks[i]);
        state.counters["notesMiB_" + n] = notesMiB[i];
    }
    state.counters["ratio_0_bare"] = median(times[0]) / bare;
    state.counters["ratio_50k_0"] = median(times[2]) / median(times[0]);
    // The most a start at 50,000 notes should hold: the empty state's peak and twice the notes.
    state.counters["MiB_50k_allowed"] = median(peaks[0]) + 2 * notesMiB[2];
}

void BM_Floor_BareWindow(benchmark::State& state)
{
    measure(state, QStringLiteral(KINDREL_BARE_WINDOW), [] { return QStringList{}; });
}

// The same list with Qt Quick Controls around it: what that module would cost a start.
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
BENCHMARK(BM_Ratio_ReaderOverFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Scale_ReaderOverFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
