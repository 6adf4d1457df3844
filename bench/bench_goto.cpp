// Go to a reference answers each keystroke within one frame (16.7 ms at 60 Hz): the parse
// and the suggestions for every prefix of what a user types, and the same keystrokes through
// the field on a shown window, from the new text until its rows are laid out, beside a bare
// Repeater of as many Text rows with the same labels.
#include "appwindow.h"
#include "benchsupport.h"
#include "model/canon.h"
#include "study/referencesuggestions.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

constexpr double kFrameMs = 1000.0 / 60;

// The first keystroke of a run also folds the built-in names into their index; timed once,
// before any benchmark has used them.
double firstKeystrokeUs = 0;

// Typed a character at a time; each prefix is one keystroke's answer.
const char* const kTyped[] = {
    "1 Cor 13:4-7", "jn3.16", "Psalm 119:105", "Jo 3", "Offenbarung 22", "约翰福音3:16", "كورنثوس الأولى 13:4",
};

QStringList keystrokes()
{
    QStringList prefixes;
    for (const char* typed : kTyped) {
        const QString text = QString::fromUtf8(typed);
        for (int n = 1; n <= text.size(); ++n)
            prefixes << text.left(n);
    }
    return prefixes;
}

void frameCounters(benchmark::State& state, qsizetype perIteration)
{
    const auto n = double(state.iterations()) * double(perIteration);
    state.counters["us_per_key"] = benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                      benchmark::Counter::OneK::kIs1000);
    state.counters["frame_us"] = kFrameMs * 1000;
}

// The names of the translation in use are read when the field is made, once a screen.
void BM_ParserForTheTranslation(benchmark::State& state)
{
    const QStringList names = canon::englishBookNames(), shortNames = canon::englishShortBookNames();
    for (auto _ : state) {
        ReferenceParser parser(names, shortNames, names);
        benchmark::DoNotOptimize(parser.bookName(0));
    }
}

void BM_SuggestPerKeystroke(benchmark::State& state)
{
    const ReferenceParser parser(canon::englishBookNames(), canon::englishShortBookNames());
    const QStringList prefixes = keystrokes();
    // The slowest single keystroke, beside the mean.
    double slowest = 0;
    for (auto _ : state) {
        for (const QString& typed : prefixes) {
            QElapsedTimer t;
            t.start();
            auto rows = suggestReferences(parser, typed);
            benchmark::DoNotOptimize(rows);
            slowest = std::max(slowest, t.nsecsElapsed() / 1000.0);
        }
    }
    frameCounters(state, prefixes.size());
    state.counters["slowest_key_us"] = slowest;
    state.counters["first_key_of_run_us"] = firstKeystrokeUs;
}

// Lays out what changed, as the frame would before drawing.
void polishTree(QQuickItem* item)
{
    item->ensurePolished();
    for (QQuickItem* child : item->childItems())
        polishTree(child);
}

// Through the field on a shown window, or through the bare rows (`floor`).
void keystrokesOnWindow(benchmark::State& state, bool floor)
{
    AppWindow shell;
    if (!shell.open()) {
        state.SkipWithError("window did not open");
        return;
    }
    const QByteArray qml = floor
        ? "import QtQuick\nimport Kindrel\nItem { width: 360; height: 640\n property var labels: []\n"
          " Column { Repeater { model: labels\n Text { text: modelData; font.pixelSize: 28; padding: 12 } } } }"
        : "import QtQuick\nimport Kindrel\nGoToField { width: 360 }";
    QQmlComponent component(shell.engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/bench/GoTo.qml")));
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    std::unique_ptr<QObject> made(component.create());
    auto* item = qobject_cast<QQuickItem*>(made.get());
    item->setParentItem(shell.window->contentItem());
    const QStringList prefixes = keystrokes();
    // The floor shows the labels the field would show for the same text.
    const ReferenceParser parser;
    QList<QStringList> labels;
    for (const QString& typed : prefixes) {
        QStringList row;
        for (const auto& s : suggestReferences(parser, typed))
            row << s.label;
        labels << row;
    }
    // One pass first, untimed: the rows' types are loaded once a run (the books screen's
    // lists have loaded them before a user types).
    for (int k = 0; k < prefixes.size(); ++k) {
        item->setProperty(floor ? "labels" : "text", floor ? QVariant(labels.at(k)) : QVariant(prefixes.at(k)));
        QCoreApplication::sendPostedEvents();
    }
    double slowest = 0;
    for (auto _ : state) {
        for (int k = 0; k < prefixes.size(); ++k) {
            QElapsedTimer t;
            t.start();
            if (floor)
                item->setProperty("labels", labels.at(k));
            else
                item->setProperty("text", prefixes.at(k));
            QCoreApplication::sendPostedEvents();
            // Rows let go, as the event loop deletes them between frames.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            polishTree(item);
            const double us = t.nsecsElapsed() / 1000.0;
            slowest = std::max(slowest, us);
        }
    }
    frameCounters(state, prefixes.size());
    state.counters["slowest_key_us"] = slowest;
}

void BM_GoToField_Keystroke(benchmark::State& state)
{
    keystrokesOnWindow(state, false);
}

void BM_Floor_RepeaterOfTexts(benchmark::State& state)
{
    keystrokesOnWindow(state, true);
}

} // namespace

BENCHMARK(BM_ParserForTheTranslation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuggestPerKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToField_Keystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_RepeaterOfTexts)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    {
        const ReferenceParser parser;
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(suggestReferences(parser, QStringLiteral("J")));
        firstKeystrokeUs = t.nsecsElapsed() / 1000.0;
    }
    return runOffscreenBenchmarks(argc, argv);
}
