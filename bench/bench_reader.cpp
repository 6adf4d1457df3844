// A chapter rebuild, from the rebuild call to the first frame, beside a bare ListView of
// the same texts drawn in the same window; the same for a chapter with its study data shown;
// and a chapter turn by the arrow key on the large state at three sizes.
#include "app/kindrel.h"
#include "appwindow.h"
#include "benchsupport.h"
#include "controls/itemlookup.h"
#include "largestate.h"
#include "library/bibletext.h"
#include "model/canon.h"
#include "model/global.h"
#include "platform/embeddedfonts.h"
#include "views/reader/readbibleview.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

// Times a chapter rebuild in the running app against two yardsticks: a frame with no rebuild, and
// a plain QML list of the same verses. Reader starts the app with the wanted chapter and modes in
// Global, waits until the reading screen has settled, and hands back its view. The timed loops
// reload that view, give the bare list its rows again or do neither, and end each pass with
// grabWindow(), which renders before it returns, so layout and drawing count too. Opening the app
// or building the list stays outside the loops.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

// What a frame of the reader's window costs without a rebuild, to set beside the rebuild.
void grabOnly(benchmark::State& state, int book, int chapter, bool sideBySide, bool parallel)
{
    if (shippedAsset("WEB.xml").isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return;
    }
    ReaderWindow r;
    if (!r.open(book, chapter, sideBySide, parallel)) {
        state.SkipWithError("reader did not open");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(r.window->grabWindow());
}

void rebuild(benchmark::State& state, int book, int chapter, bool sideBySide, bool parallel)
{
    if (shippedAsset("WEB.xml").isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return;
    }
    ReaderWindow r;
    ReadBibleView* view = r.open(book, chapter, sideBySide, parallel);
    if (!view) {
        state.SkipWithError("reader did not open");
        return;
    }
    for (auto _ : state) {
        view->loadBibleText();
        benchmark::DoNotOptimize(r.window->grabWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // as the floor does
    }
}

// Opening at a verse as the lists do: the rebuild, then the scroll to the verse once the
// rows are measured (which saves the position, as the reader does).
void rebuildAtVerse(benchmark::State& state, int book, int chapter, int verse)
{
    if (shippedAsset("WEB.xml").isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return;
    }
    ReaderWindow r;
    ReadBibleView* view = r.open(book, chapter, true, true);
    if (!view) {
        state.SkipWithError("reader did not open");
        return;
    }
    for (auto _ : state) {
        view->loadBibleText();
        view->scrollToVerse(verse);
        benchmark::DoNotOptimize(r.window->grabWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The floor: a ListView of the same rows (number and one or two wrapped texts), rebuilt by
// giving it its model again, in a window of the same size.
struct BareList {
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QObject* list = nullptr;
    QVariantList rows;

    bool make(int book, int chapter, bool sideBySide)
    {
        auto web = BibleText::load(shippedAsset("WEB.xml"));
        auto kjv = BibleText::load(shippedAsset("KJV.xml"));
        if (!web || !kjv)
            return false;
        for (int v = 0; v < canon::verseCount(book, chapter); ++v)
            rows << QVariantMap{{QStringLiteral("n"), v + 1},
                                {QStringLiteral("a"), web->verse(book, chapter, v)},
                                {QStringLiteral("b"), sideBySide ? kjv->verse(book, chapter, v) : QString()}};
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 360; height: 640; visible: true
                property var rows: []
                property string family
                ListView {
                    objectName: "list"
                    anchors.fill: parent
                    model: rows
                    delegate: Item {
                        width: ListView.view.width
                        height: Math.max(a.contentHeight, b.contentHeight) + 13
                        Text { x: 9; y: 13; width: 27; text: modelData.n; font.bold: true; font.pixelSize: 15 }
                        Text { id: a; x: 36; y: 13; width: modelData.b === "" ? 315 : 153; wrapMode: Text.Wrap
                               text: modelData.a + "\n"; font.pixelSize: 17; font.family: family }
                        Text { id: b; x: 198; y: 13; width: 153; wrapMode: Text.Wrap; visible: modelData.b !== ""
                               text: modelData.b + "\n"; font.pixelSize: 17; font.family: family }
                    }
                }
            })", QUrl());
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        // The family the reader's texts are drawn in (the verse numbers take the default, as there).
        if (window)
            window->setProperty("family", embeddedfonts::family(ChapterContent::fontFamily(0)));
        QTest::qWait(50);
        list = root ? root->findChild<QObject*>(QStringLiteral("list")) : nullptr;
        return window && list;
    }
    void rebuild(int atRow = -1)
    {
        window->setProperty("rows", QVariantList{});
        window->setProperty("rows", rows);
        if (atRow >= 0)
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, atRow), Q_ARG(int, 1 /* ListView.Beginning */));
        benchmark::DoNotOptimize(window->grabWindow());
        // The delegates that went away are deleted now, as the event loop would after the
        // frame: left to pile up, each deletion searches a longer queue and the floor rises.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void bareListView(benchmark::State& state, int book, int chapter, bool sideBySide, int atRow = -1)
{
    if (shippedAsset("WEB.xml").isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return;
    }
    BareList bare;
    if (!bare.make(book, chapter, sideBySide)) {
        state.SkipWithError("the list did not open");
        return;
    }
    for (auto _ : state)
        bare.rebuild(atRow);
}

int countItems(QQuickItem* item)
{
    int n = 1;
    for (QQuickItem* child : item->childItems())
        n += countItems(child);
    return n;
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A chapter with the study data shown (Revelation 1 in the WEB: a heading, footnote markers,
// the words of Christ in red) rebuilt in turns, in each iteration, with the same chapter of the
// same text without its study data, and with the bare ListView of the same verses, so the
// ratios of the medians hold on a busy machine.
void BM_Ratio_StudyChapterOverPlainAndListView(benchmark::State& state)
{
    if (shippedAsset("WEB.study").isEmpty()) {
        state.SkipWithError("shipped study data not built");
        return;
    }
    ReaderWindow r;
    ReadBibleView* view = r.open(65, 0, false, false);
    BareList bare;
    if (!view || !bare.make(65, 0, false) || !Global::bible1 || !Global::bible1->study()) {
        state.SkipWithError("reader or list did not open");
        return;
    }
    const std::shared_ptr<const BibleText> studied = Global::bible1;
    std::shared_ptr<BibleText> plain(BibleText::load(shippedAsset("WEB.xml")));
    plain->setStudy(nullptr);
    using Clock = std::chrono::steady_clock;
    // Each side's rows that went away are deleted in its own time, as the event loop deletes
    // them after the frame; left to pile up, every deletion would search a growing queue.
    auto timed = [](auto&& f) {
        const auto start = Clock::now();
        f();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> rebuilds, plains, floors;
    for (auto _ : state) {
        Global::bible1 = studied;
        const double ms = timed([&] {
            view->loadBibleText();
            benchmark::DoNotOptimize(r.window->grabWindow());
        });
        Global::bible1 = plain;
        plains.push_back(timed([&] {
            view->loadBibleText();
            benchmark::DoNotOptimize(r.window->grabWindow());
        }));
        floors.push_back(timed([&] { bare.rebuild(); }));
        rebuilds.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    Global::bible1 = studied;
    view->loadBibleText();
    const auto& rows = view->content().rows;
    state.counters["marked_rows"] = double(std::count_if(rows.begin(), rows.end(), [](const ChapterRow& row) {
        return !row.text1.styled.isEmpty() || row.heading1.present();
    }));
    // Like with like: the rows each makes, and the items in them.
    QQuickItem* group = itemlookup::first(itemlookup::first(r.window->contentItem(), QStringLiteral("scroller1")),
                                          QStringLiteral("scrollerVGroup"));
    int rowsMade = 0, readerItems = 0;
    for (QQuickItem* child : group ? group->childItems() : QList<QQuickItem*>()) {
        if (!child->objectName().startsWith(u"verseRow"))
            continue;
        ++rowsMade;
        readerItems += countItems(child);
    }
    QQuickItem* listContent = qvariant_cast<QQuickItem*>(bare.list->property("contentItem"));
    int listItems = 0;
    for (QQuickItem* child : listContent ? listContent->childItems() : QList<QQuickItem*>())
        listItems += countItems(child);
    state.counters["rows_made"] = rowsMade;
    state.counters["listview_rows_made"] = listContent ? double(listContent->childItems().size()) : 0;
    state.counters["items"] = readerItems;
    state.counters["listview_items"] = listItems;
    state.counters["study_ms"] = medianOf(rebuilds);
    state.counters["plain_ms"] = medianOf(plains);
    state.counters["listview_ms"] = medianOf(floors);
    state.counters["ratio_plain"] = medianOf(rebuilds) / medianOf(plains);
    state.counters["ratio_listview"] = medianOf(rebuilds) / medianOf(floors);
}

void BM_Rebuild_Revelation1_Study_Single(benchmark::State& s) { rebuild(s, 65, 0, false, false); }
void BM_Floor_ListView_Revelation1_Single(benchmark::State& s) { bareListView(s, 65, 0, false); }

// A chapter turn as the user makes it, on the large state of that many notes: from the arrow
// key to the frame of the new chapter, which records the history and saves. It turns forth and
// back between two short chapters, so each turn shows the same text.
void chapterTurn(benchmark::State& state)
{
    if (shippedAsset("WEB.xml").isEmpty()) {
        state.SkipWithError("shipped assets not built");
        return;
    }
    const int notes = int(state.range(0));
    ReaderWindow r;
    if (!largestate::writeFolders(r.dir.path(), notes)) {
        state.SkipWithError("the large state was not saved");
        return;
    }
    if (!r.open(largestate::kReadingBook, largestate::kReadingChapter, true, true) || Global::notes.size() != notes) {
        state.SkipWithError("reader did not open on the large state");
        return;
    }
    bool forth = true;
    for (auto _ : state) {
        const int expected = largestate::kReadingChapter + (forth ? 1 : 0);
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(r.window, forth ? Qt::Key_Right : Qt::Key_Left);
        benchmark::DoNotOptimize(r.window->grabWindow());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (Global::currentCh != expected) {
            state.SkipWithError("the key did not turn the chapter");
            return;
        }
        forth = !forth;
    }
    state.counters["notes"] = notes;
}

void BM_Floor_ListView_Psalm23_SideBySide(benchmark::State& s)
{
    bareListView(s, 18, 22, true);
}

// Books and chapters count from zero: 18 is Psalms and 118 its 119th chapter, as 0, 0 is Genesis
// 1.
void BM_Rebuild_Psalm119_SideBySide(benchmark::State& s) { rebuild(s, 18, 118, true, true); }
void BM_Floor_ListView_Psalm119_SideBySide(benchmark::State& s) { bareListView(s, 18, 118, true); }
void BM_Rebuild_Genesis1_Single(benchmark::State& s) { rebuild(s, 0, 0, false, false); }
void BM_FrameOnly_Psalm119_SideBySide(benchmark::State& s) { grabOnly(s, 18, 118, true, true); }
void BM_FrameOnly_Genesis1_Single(benchmark::State& s) { grabOnly(s, 0, 0, false, false); }
void BM_Floor_ListView_Genesis1_Single(benchmark::State& s) { bareListView(s, 0, 0, false); }
void BM_RebuildAtVerse_Psalm119_100_SideBySide(benchmark::State& s) { rebuildAtVerse(s, 18, 118, 99); }
void BM_Floor_ListViewAtRow_Psalm119_100_SideBySide(benchmark::State& s) { bareListView(s, 18, 118, true, 99); }

} // namespace

BENCHMARK(BM_Rebuild_Psalm119_SideBySide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ListView_Psalm119_SideBySide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild_Genesis1_Single)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ListView_Genesis1_Single)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildAtVerse_Psalm119_100_SideBySide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ListViewAtRow_Psalm119_100_SideBySide)->Unit(benchmark::kMillisecond);
BENCHMARK(chapterTurn)
    ->Name("BM_Scale_ChapterTurn")
    ->ArgName("notes")
    ->Arg(0)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ListView_Psalm23_SideBySide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild_Revelation1_Study_Single)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ListView_Revelation1_Single)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio_StudyChapterOverPlainAndListView)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FrameOnly_Psalm119_SideBySide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOnly_Genesis1_Single)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
