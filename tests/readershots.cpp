// Pictures of the reader in its three layouts with a left-to-right pair, a right-to-left
// text and a Chinese text, at phone and tablet sizes:
//   readershots <outdir> [application folder holding assets/ and library/]
#include "app/kindrel.h"
#include "shotsupport.h"
#include "controls/itemlookup.h"
#include "listening/listening.h"
#include "listening/speechmodule.h"
#include "model/global.h"
#include "platform/files.h"
#include "soundserver.h"
#include "testlibtexts.h"
#include "views/reader/readbibleview.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

// Pictures the reader for every mix of text pair, layout and window size, then a chapter with
// footnotes on each theme, a search in each script, and the reader while listening. The texts
// beyond the shipped pair are put into a scratch data folder before the application object is
// built, and what was found there decides which pairs and searches run. Each picture follows the
// same order: pop to the home screen, set Global, load the texts, resize, push the screen, wait,
// settle and grab.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

// The download library's catalog with one more entry: the Chinese text of the test library.
QByteArray catalogWithChinese(const QByteArray& library, const QString& titles)
{
    QByteArray entry = "<bible><name>\xE4\xB8\xAD\xE6\x96\x87 - CUV</name><shortName>CUV</shortName>"
                       "<fileName>CUV.xml</fileName><OT>true</OT><NT>true</NT><RTL>false</RTL><audio>0</audio>"
                       "<singleCharWords>true</singleCharWords><langCode>0</langCode><bookTitles>";
    // Titles come one to a line; skipping empty parts keeps a trailing newline from adding a book
    // without a name.
    const QStringList names = titles.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& n : names)
        entry += "<b>" + n.toUtf8() + "</b>";
    entry += "</bookTitles><shortBookTitles>";
    // The short title is the first two characters of the full one, so both lists have the same
    // length and order.
    for (const QString& n : names)
        entry += "<b>" + n.left(2).toUtf8() + "</b>";
    entry += "</shortBookTitles></bible>";
    QByteArray out = library;
    // Both replacements match the text exactly, so the library's catalog has to declare 4 entries
    // in just this form. The new entry goes in at the end: after entries 0 to 3 it becomes number
    // 4, the number the pair and the search for this text use in main().
    out.replace("<numBibles>4</numBibles>", "<numBibles>5</numBibles>");
    out.replace("</biblesList>", entry + "\n</biblesList>");
    return out;
}


} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const QString outDir = args.value(1, QStringLiteral("shots"));
    const QDir appDir(args.value(2, QStringLiteral(KINDREL_APP_DIR)));
    QDir().mkpath(outDir);

    QTemporaryDir scratch;
    const AppOptions options = shotOptions(scratch, appDir);

    // Right to left from our own download library; Chinese from the shared test library.
    const auto library = files::readAll(appDir.filePath(QStringLiteral("library/biblesFlex14.xml")), 1 << 20);
    // True only with both the catalog and the text; without the catalog the copy is not even
    // tried.
    const bool haveHebrew = library && QFile::copy(appDir.filePath(QStringLiteral("library/WLC.xml")),
                                                   QDir(options.dataDir).filePath(QStringLiteral("WLC.xml")));
    QString titles;
    const QByteArray chinese = testlibtexts::fromUsfx(QStringLiteral(KINDREL_TESTLIB) + u"/chi-cuv-trad/cuv-trad.usfx.xml"_qs,
                                                      &titles);
    // The Chinese text depends on the Hebrew one because its entry is added to the download
    // library's catalog, and its number 4 holds only behind those four entries.
    const bool haveChinese = haveHebrew && !chinese.isEmpty();
    if (haveChinese)
        files::writeAtomically(QDir(options.dataDir).filePath(QStringLiteral("CUV.xml")), chinese);
    // haveHebrew also guards the dereference of library. Without the Chinese text the catalog is
    // written unchanged.
    if (haveHebrew)
        files::writeAtomically(QDir(options.dataDir).filePath(QStringLiteral("bibles.xml")),
                               haveChinese ? catalogWithChinese(*library, titles) : *library);
    if (!haveHebrew)
        std::fprintf(stderr, "readershots: no download library (./dev library); only the shipped pair\n");

    kindrel app(options, ScreenInfo{QSize(540, 960), 240});
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QQuickItem* stack = showHomeScreen(app, engine, window);
    if (!stack)
        return 1;

    // first and second are places in the catalog, book and chapter count from zero: 18, 22 is
    // Psalm 23, 0, 0 is Genesis 1 and 42, 2 is John 3.
    struct Pair {
        const char* name;
        int first;
        int second;
        int book;
        int chapter;
    };
    QList<Pair> pairs{{"web-kjv", 0, 1, 18, 22}};
    if (haveHebrew)
        pairs << Pair{"wlc-web", 3, 0, 0, 0};
    if (haveChinese)
        pairs << Pair{"cuv-web", 4, 0, 42, 2};
    struct Layout {
        const char* name;
        bool parallel;
        bool sideBySide;
    };
    const Layout layouts[] = {{"single", false, false}, {"stacked", true, false}, {"sidebyside", true, true}};
    struct Size {
        const char* name;
        QSize dp;
    };
    // The later sections pick from this array by index, 2 for the tablet and 0 for the upright
    // phone, so its order matters.
    const Size sizes[] = {{"phone-portrait", {360, 640}}, {"phone-landscape", {640, 360}}, {"tablet", {800, 1280}}};

    int written = 0;
    for (const Pair& pair : pairs) {
        for (const Layout& layout : layouts) {
            for (const Size& size : sizes) {
                // The last picture's reader has to go first, or the new one would not bring the
                // depth to the 2 awaited below.
                app.popToFirst();
                Global::bible1selected = pair.first;
                Global::bible2selected = pair.second;
                Global::parallelMode = layout.parallel;
                Global::sidebysideMode = layout.sideBySide;
                Global::currentBook = pair.book;
                Global::currentCh = pair.chapter;
                Global::scroller1pos = 0;
                // The running count chooses the theme, so the pictures take turns. A pair has 3 x
                // 3 = 9 of them: the first pair starts on theme 0, the second on 9 % 4 = 1, the
                // third on 18 % 4 = 2, and the same layout and size gets another theme with each
                // pair.
                Global::theme = written % 4;
                app.setCustomSkin();
                app.loadBible1();
                app.loadBible2();
                app.setupBibleBooknames();
                window->resize(size.dp);
                settle(window, stack);
                app.pushScreen(QStringLiteral("ReadBibleView"));
                // A timeout here is only reported: the picture is still taken and counted, whereas
                // the sections below leave theirs out.
                if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool(); },
                                     5000))
                    std::fprintf(stderr, "readershots: the reader did not open for %s\n", pair.name);
                settle(window, stack);
                const QString file = QDir(outDir).filePath(QStringLiteral("reader-%1-%2-%3.png")
                                                               .arg(QLatin1StringView(pair.name), QLatin1StringView(layout.name),
                                                                    QLatin1StringView(size.name)));
                window->grabWindow().save(file);
                ++written;
            }
        }
    }
    // Study data: Revelation 1 (a heading, footnote markers, red letters), then its footnotes
    // panel on verse 6's cross-references, on every theme.
    for (const int theme : {0, 1, 2, 3}) {
        for (const bool footnotes : {false, true}) {
            app.popToFirst();
            Global::bible1selected = 0;
            Global::bible2selected = 1;
            Global::parallelMode = false;
            Global::currentBook = 65;
            Global::currentCh = 0;
            Global::scroller1pos = 0;
            // Set before the reader is pushed and left on for all of these pictures; it is cleared
            // after the loop so that the later screens start without it.
            Global::notesToggle = true;
            Global::noteBoxSize = 30;
            Global::noteBoxSelected = 0;
            Global::theme = theme;
            app.setCustomSkin();
            app.loadBible1();
            app.setupBibleBooknames();
            window->resize(sizes[2].dp);
            settle(window, stack);
            app.pushScreen(QStringLiteral("ReadBibleView"));
            if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool(); }, 5000))
                continue;
            if (footnotes) {
                auto* view = stack->property("currentItem").value<QQuickItem*>()->property("view").value<ReadBibleView*>();
                // Counted from zero: 5 is verse 6.
                if (view)
                    view->showFootnotesOf(5);
            }
            settle(window, stack);
            const char* themeName = theme == 0 ? "white" : theme == 1 ? "black" : theme == 2 ? "lightwood" : "darkwood";
            window->grabWindow().save(QDir(outDir).filePath(
                QStringLiteral("reader-%1-%2.png").arg(footnotes ? u"cross"_qs : u"footnote-headings-red"_qs, QLatin1StringView(themeName))));
            ++written;
        }
    }
    Global::notesToggle = false;

    // The search screen with results in each script.
    struct Query {
        const char* name;
        int bible;
        const char* text;
    };
    QList<Query> queries{{"web", 0, "\"let there be light\""}};
    if (haveHebrew)
        queries << Query{"wlc", 3, "\u05D0\u05D5\u05E8"}; // light, unpointed
    if (haveChinese)
        queries << Query{"cuv", 4, "\u5149"}; // light
    for (const Query& q : queries) {
        app.popToFirst();
        Global::bible1selected = q.bible;
        Global::search.reset(); // each picture searches its primary translation afresh
        Global::currentBook = 0;
        app.loadBible1();
        app.setupBibleBooknames();
        window->resize(sizes[0].dp);
        app.pushScreen(QStringLiteral("SearchView"));
        if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool(); }, 5000))
            continue;
        auto* top = stack->property("currentItem").value<QQuickItem*>();
        QObject* view = top->property("view").value<QObject*>();
        const QString query = QString::fromUtf8(q.text);
        // Filling the field is for the picture. The search gets its text as an argument and runs
        // even if the field is not found.
        if (QQuickItem* field = itemlookup::first(top, QStringLiteral("queryField")))
            field->setProperty("text", query);
        QMetaObject::invokeMethod(view, "search", Q_ARG(QString, query));
        // The search goes on after the call returns, so a grab made at once could miss the
        // results. After ten seconds the picture is taken with whatever is there.
        if (!QTest::qWaitFor([&] { return !view->property("busy").toBool(); }, 10000)) // indexed on a worker
            std::fprintf(stderr, "readershots: the search for %s did not finish\n", q.name);
        settle(window, stack);
        window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("search-%1.png").arg(QLatin1StringView(q.name))));
        ++written;
    }
    // The reader while listening, in a light and a dark theme: the verse being read underlined
    // and the listening bar over the text; then with the reader taken to another chapter.
    SoundServer sound;
    if (sound.start()) {
        speechmodule::setPath(QStringLiteral(KINDREL_SPEECH_MODULE));
        Listening* listening = Listening::instance();
        listening->setEngines({QStringLiteral("flite")});
        for (int theme : {0, 3}) {
            app.popToFirst();
            Global::bible1selected = 0;
            Global::parallelMode = false;
            // The same chapter that listening starts on below, so the verse being read is on the
            // page and can be underlined.
            Global::setReadingPosition(18, 22);
            Global::theme = theme;
            app.setCustomSkin();
            app.loadBible1();
            app.setupBibleBooknames();
            window->resize(sizes[0].dp);
            settle(window, stack);
            app.pushScreen(QStringLiteral("ReadBibleView"));
            // Leaves the loop, not just this theme: if the reader does not open once, no more
            // listening pictures are tried.
            if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool(); }, 5000))
                break;
            settle(window, stack);
            auto* reader = stack->property("currentItem").value<QQuickItem*>()->property("view").value<ReadBibleView*>();
            listening->start(18, 22, 2);
            // Still, for the picture: the verse stays underlined.
            listening->pause();
            settle(window, stack);
            const char* themeName = theme == 0 ? "white" : "darkwood";
            window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("reader-listening-%1.png").arg(QLatin1StringView(themeName))));
            // Only the reader moves on; listening stays paused in Psalm 23. stop() therefore comes
            // after the second grab, and it also lets the next theme start listening afresh.
            reader->goNext();
            settle(window, stack);
            window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("reader-listening-elsewhere-%1.png").arg(QLatin1StringView(themeName))));
            listening->stop();
            written += 2;
        }
    } else {
        std::fprintf(stderr, "readershots: no sound server (pulseaudio); no pictures of listening\n");
    }
    std::printf("readershots: %d pictures in %s\n", written, qPrintable(QDir(outDir).absolutePath()));
    // Qt 6.4's PulseAudio backend can crash in its exit handlers after speech; the pictures are
    // written by then.
    std::fflush(nullptr);
    // Ends the process without running exit handlers or the destructors of main()'s objects. It
    // need not write out buffered output either, hence the flush just before. The status is 0 even
    // if some pictures were skipped.
    std::_Exit(0);
}
