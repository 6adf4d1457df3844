// The download library as a new user meets it: the library the build makes, served by the
// same static server as ./dev run, the catalog update, two downloads through the screen,
// and the downloaded texts in the reader.
#include "library/bibletext.h"
#include "views/chapterrowsmodel.h"
#include "views/managebiblesview.h"
#include "views/readbibleview.h"
#include "testsupport.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// tools/serve-library on a free port; stopped with the object.
class StaticServer {
public:
    StaticServer(const QString& library, const QString& site)
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(KINDREL_SERVE_LIBRARY), {library, site});
        QByteArray output;
        [[maybe_unused]] const bool started = QTest::qWaitFor([&] {
            output += process.readAll();
            const qsizetype at = output.indexOf(" port ");
            if (at < 0)
                return process.state() == QProcess::NotRunning;
            port = output.mid(at + 6).split(' ').value(0).toInt();
            return port > 0;
        }, 10000);
    }
    ~StaticServer()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/kindrel/").arg(port)); }

    QProcess process;
    int port = 0;
};

QVariant role(ChapterRowsModel* rows, int row, const char* name)
{
    const int r = rows->roleNames().key(name, -1);
    return rows->data(rows->index(row), r);
}

// A label's text opens with the mark of its direction: right-to-left or left-to-right.
QString shownText(ChapterRowsModel* rows, int row, const char* name, QChar mark)
{
    const QString text = role(rows, row, name).toString();
    return text.startsWith(mark) ? text.mid(1).trimmed() : u"(no direction mark) "_qs + text;
}

} // namespace

class DownloadLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void newUserDownloadsAndReads()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QTemporaryDir root;
        StaticServer server(QStringLiteral(KINDREL_LIBRARY), root.filePath(u"site"_qs));
        QVERIFY2(server.port > 0, "the static server did not start");

        AppOptions options;
        options.dataDir = root.filePath(u"data"_qs);
        options.homeDir = root.filePath(u"home"_qs);
        options.assetsDir = QStringLiteral(KINDREL_APP_DIR);
        options.libraryUrl = server.base();
        QDir().mkpath(options.homeDir);
        Global::reset();
        kindrel app(options, ScreenInfo{});
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));

        // The shipped catalog is version 13; the library's version 14 adds the Hebrew text,
        // which shows in this run, after the Latin names.
        QVERIFY(checked.wait(10000) || checked.count() == 1);
        QCOMPARE(Global::bibleXMLVer, 14);
        const int hebrew = int(Global::bibleFileNames.indexOf(u"WLC.xml"_qs));
        const int spanish = int(Global::bibleFileNames.indexOf(u"RV1909.xml"_qs));
        QVERIFY(hebrew > 1 && spanish > 1);
        QCOMPARE(Global::bibleIndexSorted.constLast(), hebrew);
        QVERIFY(Global::bibleIsRTL[hebrew] && Global::bibleHasOT[hebrew] && !Global::bibleHasNT[hebrew]);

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

        for (int index : {hebrew, spanish}) {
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

        // Hebrew as the primary text, Spanish beside it.
        tapItem(window, rowNamed(window, Global::bibleNames[hebrew]));
        QTRY_COMPARE(view->bibleIndex(), hebrew);
        tapItem(window, item(window, u"primaryButton"_qs));
        tapItem(window, rowNamed(window, Global::bibleNames[spanish]));
        QTRY_COMPARE(view->bibleIndex(), spanish);
        tapItem(window, item(window, u"secondaryButton"_qs));
        QCOMPARE(Global::bible1selected, hebrew);
        QCOMPARE(Global::bible2selected, spanish);
        Global::parallelMode = true;
        Global::sidebysideMode = true;

        struct Case {
            int book;
            bool hebrewHasIt;
        };
        for (const Case c : {Case{0, true}, Case{39, false}}) {
            app.openInReader(c.book, 0);
            QTRY_VERIFY(top(window) && top(window)->objectName() == u"ReadBibleView");
            auto* reader = top(window)->property("view").value<ReadBibleView*>();
            QTRY_VERIFY(reader && reader->rows()->rowCount() > 1);
            ChapterRowsModel* rows = reader->rows();
            QVERIFY(role(rows, 1, "rtl1").toBool());
            QVERIFY(!role(rows, 1, "rtl2").toBool());
            const QChar rtl(0x200F), ltr(0x200E);
            QCOMPARE(shownText(rows, 0, "text1", rtl), Global::bookNames[c.book] + u" 1"_qs);
            const QString first = shownText(rows, 1, "text1", rtl);
            if (c.hebrewHasIt)
                QCOMPARE(first, Global::bible1->verse(0, 0, 0));
            else
                QCOMPARE(first, u"N/A"_qs); // the Hebrew text has no New Testament
            QVERIFY(!first.isEmpty());
            QCOMPARE(shownText(rows, 1, "text2", ltr), Global::bible2->verse(c.book, 0, 0));
            // Drawn so: the Hebrew column flush right, the Spanish one flush left.
            QQuickItem* hebrewLabel = findItem(top(window), u"bible1label1"_qs);
            QQuickItem* spanishLabel = findItem(top(window), u"bible2label1"_qs);
            QTRY_VERIFY(hebrewLabel && spanishLabel);
            QCOMPARE(hebrewLabel->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
            QCOMPARE(spanishLabel->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
            QVERIFY(!Global::bible2->verse(c.book, 0, 0).isEmpty());
            app.popScreen();
        }
    }

private:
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

QTEST_MAIN(DownloadLibraryTest)
#include "tst_downloadlibrary.moc"
