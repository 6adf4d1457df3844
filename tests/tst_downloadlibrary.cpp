// The download library as a new user meets it: the library the build makes, with two texts
// from other publishers imported into it, served by the same static server as ./dev run;
// the catalog updates, two downloads through the screen, the downloaded texts in the reader, and
// a commentary of the library chosen for the notes panel.
#include "library/bibletext.h"
#include "library/commentary.h"
#include "views/commentarysettings.h"
#include "views/reader/chapterrowsmodel.h"
#include "views/managebiblesview.h"
#include "views/reader/readbibleview.h"
#include "testsupport.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Qt registers a statically linked QML module through its plugin class. Nothing else in this
// program names that class, so without this line the linker may drop it and the engine would not
// find the module's types when the window is loaded.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// tools/serve-library on a free port; stopped with the object.
class StaticServer {
public:
    // Blocks for up to ten seconds until the server has printed its port or has ended. In the
    // second case, and on a time-out, port stays 0, so a caller checks port before it uses base().
    StaticServer(const QString& library, const QString& site)
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(KINDREL_SERVE_LIBRARY), {library, site});
        QByteArray output;
        // Waiting this way keeps the event loop running while the output comes in. The condition
        // also turns true when the process has ended, so a server that fails at once does not cost
        // the full ten seconds. The result is unused because port tells the outcome.
        [[maybe_unused]] const bool started = QTest::qWaitFor([&] {
            output += process.readAll();
            const qsizetype at = output.indexOf(" port ");
            if (at < 0)
                return process.state() == QProcess::NotRunning;
            // The searched word with its two spaces is six characters long, so the number starts
            // at at + 6: from "on port 8080 now" the split leaves "8080". If nothing follows yet,
            // toInt gives 0 and the wait goes on with more output appended.
            port = output.mid(at + 6).split(' ').value(0).toInt();
            return port > 0;
        }, 10000);
    }
    ~StaticServer()
    {
        // Asks the server to end and gives it three seconds; one that is still running after that
        // is killed by the destructor of QProcess.
        process.terminate();
        process.waitForFinished(3000);
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/kindrel/").arg(port)); }

    QProcess process;
    int port = 0;
};

// A copy of the built library with the Greek New Testament (catalog 15) and the Chinese
// Bible (16) published into it by the import tool.
bool makeLibrary(const QString& folder)
{
    // QFile::copy neither creates folders nor overwrites a file, so the target folder has to be
    // there first, and a name it already holds makes the whole function fail.
    QDir().mkpath(folder);
    const QDir built(QStringLiteral(KINDREL_LIBRARY));
    for (const QString& name : built.entryList(QDir::Files))
        if (!QFile::copy(built.filePath(name), QDir(folder).filePath(name)))
            return false;
    // The order counts: each import publishes one more catalog version, so the first text becomes
    // 15 and the second 16. The test below relies on this for the version after each start and for
    // the entries' positions 4 and 5.
    const QStringList imports[] = {
        {QStringLiteral(KINDREL_TESTLIB "/grc-tr1894/tr1894.zefania.xml"), u"--short"_qs, u"TR1894"_qs, u"--name"_qs,
         u"Ελληνικά - Textus Receptus 1894"_qs},
        {QStringLiteral(KINDREL_TESTLIB "/chi-cuv-trad/cuv-trad.usfx.xml"), u"--short"_qs, u"CUV"_qs, u"--name"_qs,
         u"中文 - 和合本"_qs},
    };
    for (const QStringList& args : imports) {
        // The imports run one after the other, since the second builds on the catalog the first
        // has written. The exit code is looked at only after waitForFinished has succeeded, as it
        // means nothing before that.
        QProcess import;
        import.start(QStringLiteral(KINDREL_LIBRARYIMPORT),
                     QStringList{u"--library"_qs, folder, u"--mapping"_qs, QStringLiteral(KINDREL_ENGLISH_MAPPING)} + args);
        if (!import.waitForFinished(60000) || import.exitCode() != 0) {
            qWarning() << import.readAll();
            return false;
        }
    }
    return true;
}

// One start of the application without a window, until its catalog check is over.
void startOnce(const AppOptions& options)
{
    // The state in Global belongs to the process, not to the kindrel object, so it is reset to
    // make each call behave like a new start. What carries over from one call to the next is what
    // lies in options.dataDir.
    Global::reset();
    kindrel app(options, ScreenInfo{});
    // The spy is in place before init, so a check that finishes early is still recorded.
    QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
    app.init();
    QVERIFY(checked.wait(10000));
}

// Looks a role up by the name that QML uses for it. The hash runs from number to name, hence the
// reverse search with key, which gives -1 for a name the model does not have.
QVariant role(ChapterRowsModel* rows, int row, const char* name)
{
    const int r = rows->roleNames().key(name, -1);
    return rows->data(rows->index(row), r);
}

// A label's text opens with the mark of its direction: right-to-left or left-to-right.
QString shownText(ChapterRowsModel* rows, int row, const char* name, QChar mark)
{
    // Takes the expected mark off so that the rest can be compared with plain text. When the mark
    // is missing or the other one is there, the prefix makes the comparison fail and shows the
    // reason in its message.
    const QString text = role(rows, row, name).toString();
    return text.startsWith(mark) ? text.mid(1).trimmed() : u"(no direction mark) "_qs + text;
}

} // namespace

class DownloadLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void newUserDownloadsAndReads()
    {
        QTemporaryDir root;
        QVERIFY(makeLibrary(root.filePath(u"library"_qs)));
        StaticServer server(root.filePath(u"library"_qs), root.filePath(u"site"_qs));
        QVERIFY2(server.port > 0, "the static server did not start");

        AppOptions options;
        options.dataDir = root.filePath(u"data"_qs);
        options.homeDir = root.filePath(u"home"_qs);
        options.assetsDir = QStringLiteral(KINDREL_APP_DIR);
        options.libraryUrl = server.base();
        QDir().mkpath(options.homeDir);
        // Catalog versions come one a start: 14 (Hebrew), 15 (Greek), then 16 (Chinese) below.
        startOnce(options);
        QCOMPARE(Global::bibleXMLVer, 14);
        startOnce(options);
        QCOMPARE(Global::bibleXMLVer, 15);
        Global::reset();
        kindrel app(options, ScreenInfo{});
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));

        // Version 16 adds the Chinese text, which shows in this run, after every other name.
        QVERIFY(checked.wait(10000) || checked.count() == 1);
        QCOMPARE(Global::bibleXMLVer, 16);
        const int hebrew = int(Global::bibleFileNames.indexOf(u"WLC.xml"_qs));
        const int greek = int(Global::bibleFileNames.indexOf(u"TR1894.xml"_qs));
        const int chinese = int(Global::bibleFileNames.indexOf(u"CUV.xml"_qs));
        QCOMPARE((QList<int>{hebrew, greek, chinese}), (QList<int>{3, 4, 5})); // appended, one a version
        QCOMPARE(Global::bibleIndexSorted.constLast(), chinese);
        for (int row = 0; row < 3; ++row) // the Latin names come first
            QVERIFY(Global::bibleListSorted[row].at(0).unicode() < 0x80);
        QVERIFY(Global::bibleIsRTL[hebrew] && Global::bibleHasOT[hebrew] && !Global::bibleHasNT[hebrew]);
        QVERIFY(!Global::bibleIsRTL[greek] && !Global::bibleHasOT[greek] && Global::bibleHasNT[greek]);

        app.pushScreen(u"SettingsView"_qs);
        QTRY_VERIFY(top(window) && top(window)->objectName() == u"SettingsView");
        tapItem(window, item(window, u"manageBiblesButton"_qs));
        QTRY_VERIFY(top(window) && top(window)->objectName() == u"ManageBiblesView");
        auto* view = top(window)->property("view").value<ManageBiblesView*>();
        QTRY_VERIFY(view);
        QStringList shown;
        bool sawFraction = false;
        connect(view, &ManageBiblesView::stateChanged, this, [&] {
            if (shown.isEmpty() || shown.constLast() != view->fileStatusText())
                shown << view->fileStatusText();
            sawFraction = sawFraction || view->progressFraction() > 0;
        });

        for (int index : {hebrew, greek}) {
            QQuickItem* row = rowNamed(window, Global::bibleNames[index]);
            QVERIFY(row);
            tapItem(window, row);
            QTRY_COMPARE(view->bibleIndex(), index);
            tapItem(window, item(window, u"downloadButton"_qs));
            QTRY_COMPARE_WITH_TIMEOUT(view->fileStatusText(), u"Download complete"_qs, 30000);
            QVERIFY(Global::bibleExists[index]);
        }
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const QString& s) { return s.startsWith(u"Downloading... "_qs); }));
        QVERIFY(sawFraction);

        // The Treasury of David, listed after the translations, downloaded the same way and
        // chosen for the notes panel.
        const int treasury = int(Global::bibleIndexSorted.size());
        QCOMPARE(view->rowNames().value(treasury), u"English - Treasury of David (Psalms)"_qs);
        view->bibleSelected(treasury);
        tapItem(window, item(window, u"downloadButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(view->fileStatusText(), u"Download complete"_qs, 30000);
        CommentarySettings commentaries;
        QCOMPARE(commentaries.names().value(1), u"English - Treasury of David (Psalms)"_qs);
        commentaries.choose(1);
        QCOMPARE(Global::cmty->title(), u"C. H. Spurgeon's Treasury of David"_qs);
        QVERIFY(Global::cmty->entry(18, 22, 0).contains(u"shepherd"_qs, Qt::CaseInsensitive));
        commentaries.choose(0);
        QCOMPARE(Global::cmty->title(), u"Matthew Henry's Concise Commentary on the Whole Bible"_qs);

        // Hebrew as the primary text, Greek beside it: each has one testament only.
        tapItem(window, rowNamed(window, Global::bibleNames[hebrew]));
        QTRY_COMPARE(view->bibleIndex(), hebrew);
        tapItem(window, item(window, u"primaryButton"_qs));
        tapItem(window, rowNamed(window, Global::bibleNames[greek]));
        QTRY_COMPARE(view->bibleIndex(), greek);
        tapItem(window, item(window, u"secondaryButton"_qs));
        QCOMPARE(Global::bible1selected, hebrew);
        QCOMPARE(Global::bible2selected, greek);
        Global::parallelMode = true;
        Global::sidebysideMode = true;

        // Genesis 1 has no Greek, Matthew 1 no Hebrew: each column shows its text or "N/A".
        for (const int book : {0, 39}) {
            const bool oldTestament = book < 39;
            app.openInReader(book, 0);
            QTRY_VERIFY(top(window) && top(window)->objectName() == u"ReadBibleView");
            auto* reader = top(window)->property("view").value<ReadBibleView*>();
            QTRY_VERIFY(reader && reader->rows()->rowCount() > 1);
            ChapterRowsModel* rows = reader->rows();
            QVERIFY(role(rows, 1, "rtl1").toBool());
            QVERIFY(!role(rows, 1, "rtl2").toBool());
            const QChar rtl(0x200F), ltr(0x200E);
            QCOMPARE(shownText(rows, 0, "text1", rtl), Global::bookNames[book] + u" 1"_qs);
            const QString hebrewText = shownText(rows, 1, "text1", rtl);
            const QString greekText = shownText(rows, 1, "text2", ltr);
            QCOMPARE(hebrewText, oldTestament ? Global::bible1->verse(0, 0, 0) : u"N/A"_qs);
            QCOMPARE(greekText, oldTestament ? u"N/A"_qs : Global::bible2->verse(39, 0, 0));
            QVERIFY(!hebrewText.isEmpty() && !greekText.isEmpty() && hebrewText != greekText);
            // Drawn so: the Hebrew column flush right, the Greek one flush left.
            QQuickItem* hebrewLabel = findItem(top(window), u"bible1label1"_qs);
            QQuickItem* greekLabel = findItem(top(window), u"bible2label1"_qs);
            QTRY_VERIFY(hebrewLabel && greekLabel);
            QCOMPARE(hebrewLabel->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
            QCOMPARE(greekLabel->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
            app.popScreen();
        }
    }

private:
    // Gives null while the stack is moving from one screen to another, so a caller that retries
    // goes on only when the new screen has settled and can be tapped.
    static QQuickItem* top(QQuickWindow* window)
    {
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        if (!stack || stack->property("busy").toBool())
            return nullptr;
        return stack->property("currentItem").value<QQuickItem*>();
    }
    static QQuickItem* item(QQuickWindow* window, const QString& name)
    {
        QQuickItem* t = top(window);
        return t ? findItem(t, name) : nullptr;
    }
    // Compares the whole text of a row and takes the first that matches; null means no such row or
    // a screen change still under way.
    static QQuickItem* rowNamed(QQuickWindow* window, const QString& name)
    {
        QQuickItem* t = top(window);
        if (!t)
            return nullptr;
        for (QQuickItem* row : findItems(t, u"bibleRow"_qs))
            if (row->property("text").toString() == name)
                return row;
        return nullptr;
    }
};

// This macro creates a GUI application object before the tests run, which the window and the QML
// engine need.
QTEST_MAIN(DownloadLibraryTest)
#include "tst_downloadlibrary.moc"
