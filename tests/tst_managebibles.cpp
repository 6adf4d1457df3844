#include "library/bibledownload.h"
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "platform/http.h"
#include "platform/timekeeper.h"
#include "views/commentarysettings.h"
#include "views/managebiblesview.h"
#include "views/reader/notespanel.h"
#include "libraryserver.h"
#include "platform/files.h"
#include "testsupport.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module is left out unless something refers to it. The test with the real
// window needs the screens it contains.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;
using Fault = LibraryServer::Fault;

// Qt Test keeps its table cells in variants, so the types used as columns must be known to the
// meta-type system, both alone and in a list.
Q_DECLARE_METATYPE(QList<LibraryServer::Fault>)
Q_DECLARE_METATYPE(LibraryServer::Fault)

namespace {

// These are the texts on which a download can end, and the tests wait until one of them is shown.
// A new final text has to be added here, or those waits run on to their limit of 20 seconds.
const QStringList kFinalTexts = {u"Download complete"_qs, u"Downloaded file invalid"_qs,
                                 u"Download failed: ioError"_qs, u"Download Failed"_qs};

// Five translations: the two shipped ones, then downloads; the last one's file name
// tries to leave the storage folder.
struct LibraryFixture {
    // The clock is installed before the app exists, so the app starts on it from the beginning.
    // The library address must also be set before the start.
    explicit LibraryFixture(const QString& lastFileName = u"XYZ.xml"_qs)
    {
        Timekeeper::install(&clock);
        f.options.libraryUrl = server.base();
        f.writeShippedAssets();
        QList<FixtureEntry> entries = standardEntries(5);
        entries[3].rtl = u"true"_qs;
        entries[4].fileName = lastFileName;
        // This has to follow the shipped assets, because it overwrites their catalog with one of
        // five entries, and only the first two come with a text.
        writeFile(f.asset(u"assets/biblesFlex12.xml"_qs), catalogXml(13, entries));
    }
    // The body of a destructor runs before the members are destroyed, so the clock is taken out
    // while it still exists.
    ~LibraryFixture() { Timekeeper::install(nullptr); }

    kindrel& start()
    {
        kindrel& app = f.start();
        // Start-up looks for the next catalog; let that finish before counting requests.
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        // The wait ends with the signal or after 5 seconds, and the result is not checked.
        // Clearing the list afterwards lets each test count its own requests from 0.
        checked.wait(5000);
        server.requests.clear();
        return app;
    }

    // A view on the row of a catalog index, recording every file status it shows.
    std::unique_ptr<ManageBiblesView> viewOn(int index)
    {
        // The connection is made before the list is filled, so the first states are recorded too.
        // The view is also its context object, so it ends with the view, but the fixture must
        // outlive the view because the recorder writes into it.
        auto view = std::make_unique<ManageBiblesView>();
        QObject::connect(view.get(), &ManageBiblesView::stateChanged, view.get(), [this, v = view.get()] {
            if (shown.isEmpty() || shown.constLast() != v->fileStatusText())
                shown << v->fileStatusText();
        });
        view->initBiblesList();
        // Tests name a translation by its catalog index, while the view expects a row of the
        // sorted list, so the index is looked up there first.
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(index)));
        return view;
    }
    QString lastShown() const { return shown.isEmpty() ? QString() : shown.constLast(); }

    QStringList dataFiles() const
    {
        // Folders are listed as well as files, and only the database files and the working catalog
        // are left out. A half-written file would therefore show up in the result.
        QStringList names = QDir(f.options.dataDir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& n) { return n.startsWith(u"kindrel.sqlite"_qs) || n == u"bibles.xml"; });
        return names;
    }

    // Members are destroyed in reverse order, so the app goes first, then the server and last the
    // clock. The clock has to stay above the others for that.
    ManualTimekeeper clock;
    LibraryServer server;
    AppFixture f;
    QStringList shown;
};

} // namespace

class ManageBiblesTest : public QObject {
    Q_OBJECT
private slots:

    void kilobytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // A kilobyte is 1000 bytes here, and zeros at the end are dropped: 500 gives 0.5 and 2000
        // gives 2, not 2.000.
        QTest::newRow("none") << qint64(0) << u"0"_qs;
        QTest::newRow("half") << qint64(500) << u"0.5"_qs;
        QTest::newRow("digits") << qint64(1234) << u"1.234"_qs;
        QTest::newRow("whole") << qint64(2000) << u"2"_qs;
        QTest::newRow("one byte") << qint64(1) << u"0.001"_qs;
        QTest::newRow("large") << qint64(5188886) << u"5188.886"_qs;
        // The value is above 2147483648, so it would not fit a 32-bit integer. It also needs nine
        // digits to keep the last 10 bytes as .01.
        QTest::newRow("past 2^31") << qint64(3000000010) << u"3000000.01"_qs;
    }
    void kilobytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ManageBiblesView::kilobytes(bytes), text);
    }

    void textAddresses_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << u"WLC.xml"_qs << u"http://h/kindrel/WLC.xml"_qs;
        // Blanks, question marks and hash signs are encoded so that they stay part of the file
        // name. Left as they are, the last two would start a query and a fragment.
        QTest::newRow("space and query") << u"a b?c#d.xml"_qs << u"http://h/kindrel/a%20b%3Fc%23d.xml"_qs;
        // The percent sign itself is encoded as %25, so the server decodes the name back to
        // "%2e%2e.xml" and not to two dots.
        QTest::newRow("percent") << u"%2e%2e.xml"_qs << u"http://h/kindrel/%252e%252e.xml"_qs;
        // A name that is not plain gives an empty address, and the caller can tell from that that
        // there is nothing to request.
        QTest::newRow("parent") << u"../evil.xml"_qs << QString();
        QTest::newRow("absolute") << u"/etc/passwd"_qs << QString();
        QTest::newRow("other host") << u"//evil.example/x.xml"_qs << QString();
        QTest::newRow("scheme") << u"http:x.xml"_qs << QString();
    }
    void textAddresses()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, url);
        QCOMPARE(BibleDownload::textUrl(QUrl(u"http://h/kindrel/"_qs), fileName).toString(QUrl::FullyEncoded), url);
    }

    // Which failures count as input/output errors.
    void failureKinds_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ioError");
        // Status 0 stands for a failure before any HTTP answer arrived. The last three rows have
        // no status either, so the error code alone must tell them from the first four.
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 0 << true;
        QTest::newRow("host not found") << int(QNetworkReply::HostNotFoundError) << 0 << true;
        QTest::newRow("time-out") << int(QNetworkReply::TimeoutError) << 0 << true;
        QTest::newRow("remote closed") << int(QNetworkReply::RemoteHostClosedError) << 0 << true;
        QTest::newRow("404") << int(QNetworkReply::ContentNotFoundError) << 404 << true;
        QTest::newRow("503") << int(QNetworkReply::ServiceUnavailableError) << 503 << true;
        QTest::newRow("TLS") << int(QNetworkReply::SslHandshakeFailedError) << 0 << false;
        QTest::newRow("protocol") << int(QNetworkReply::ProtocolFailure) << 0 << false;
        QTest::newRow("redirects") << int(QNetworkReply::TooManyRedirectsError) << 0 << false;
    }
    void failureKinds()
    {
        QFETCH(int, error);
        QFETCH(int, status);
        QFETCH(bool, ioError);
        QCOMPARE(http::classify(QNetworkReply::NetworkError(error), status) == http::Failure::IoError, ioError);
    }

    // Nobody listening at the library's address: tried twice, an input/output error.
    void refusedConnection()
    {
        LibraryFixture x;
        // Replaces the fixture's own server address before the app starts and reads it. The
        // fixture's server still runs but is not asked.
        x.f.options.libraryUrl = QUrl(u"http://127.0.0.1:9/kindrel/"_qs);
        x.start();
        auto view = x.viewOn(3);
        view->startDownload();
        QTRY_VERIFY_WITH_TIMEOUT(kFinalTexts.contains(x.lastShown()), 20000);
        QCOMPARE(x.lastShown(), u"Download failed: ioError"_qs);
        // The final text alone would not show that a second attempt was made, so the recorded
        // texts are searched for the retry as well.
        QVERIFY(x.shown.contains(u"Re-trying download..."_qs));
    }

    void openingShowsTheFirstRow()
    {
        LibraryFixture x;
        x.start();
        auto view = x.viewOn(1);
        view->initBiblesList();
        QCOMPARE(view->bibleNames(), Global::bibleListSorted);
        QCOMPARE(view->selectedRow(), 0);
        QCOMPARE(view->bibleIndex(), 1); // "Translation KJV" sorts first
        QCOMPARE(view->statusText(),
                 u"Primary bible set to: Translation WEB\nSecondary bible set to: Translation KJV\n"_qs);
        // A shipped translation: ready, choosable, not deletable.
        QCOMPARE(view->fileStatusText(), u"Bible ready to use"_qs);
        QVERIFY(view->primaryEnabled() && view->secondaryEnabled());
        QVERIFY(!view->downloadEnabled() && !view->delEnabled());
        // Index 3 has no file in this fixture, so the buttons turn around: the text can be
        // downloaded, but neither chosen nor deleted.
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(3)));
        QCOMPARE(view->fileStatusText(), u"Bible available for download"_qs);
        QVERIFY(!view->primaryEnabled() && !view->secondaryEnabled() && !view->delEnabled());
        QVERIFY(view->downloadEnabled());
    }

    void downloads_data()
    {
        QTest::addColumn<QList<Fault>>("faults");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("gets");
        QTest::addColumn<bool>("retried");
        const QByteArray text = textXml("WLC", true);
        const QByteArray unchecked = "<bible><b><c><v>x</v></c></b></bible>";
        QTest::newRow("success") << QList{Fault::Serve} << text << "Download complete" << 1 << false;
        QTest::newRow("404 twice") << QList{Fault::NotFound} << text << "Download failed: ioError" << 2 << true;
        QTest::newRow("reset, then success") << QList{Fault::ResetMidBody, Fault::Serve} << text << "Download complete" << 2 << true;
        QTest::newRow("reset twice") << QList{Fault::ResetMidBody} << text << "Download failed: ioError" << 2 << true;
        QTest::newRow("not XML") << QList{Fault::Serve} << QByteArray("Service unavailable <b>") << "Downloaded file invalid" << 1 << false;
        QTest::newRow("no validcheck") << QList{Fault::Serve} << unchecked << "Downloaded file invalid" << 1 << false;
        QTest::newRow("checked, but no readable text") << QList{Fault::Serve}
            << "<bible><check>validcheck</check><b><c><v>" + QByteArray(65 * 1024, 'x') + "</v></c></b></bible>"
            << "Downloaded file invalid" << 1 << false;
        QTest::newRow("endless body") << QList{Fault::Endless} << QByteArray() << "Downloaded file invalid" << 1 << false;
        QTest::newRow("announced too large") << QList{Fault::AnnounceHuge} << QByteArray() << "Downloaded file invalid" << 1 << false;
    }
    void downloads()
    {
        QFETCH(QList<Fault>, faults);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(int, gets);
        QFETCH(bool, retried);
        LibraryFixture x;
        x.server.put(u"WLC.xml"_qs, body, faults);
        x.start();
        auto view = x.viewOn(3);
        const qsizetype before = x.shown.size();
        view->startDownload();
        QVERIFY(!view->downloadEnabled());
        QCOMPARE(x.shown.value(before), u"Download starting..."_qs);
        QTRY_VERIFY_WITH_TIMEOUT(kFinalTexts.contains(x.lastShown()), 20000);
        QCOMPARE(x.lastShown(), outcome);
        QCOMPARE(x.server.requests.filter(u"WLC.xml"_qs).size(), gets);
        QCOMPARE(x.shown.contains(u"Re-trying download..."_qs), retried);
        QVERIFY(!view->downloadInProgress());

        const bool stored = outcome == u"Download complete";
        QCOMPARE(Global::bibleExists[3], stored);
        QCOMPARE(x.dataFiles(), stored ? QStringList{u"WLC.xml"_qs} : QStringList{});
        if (stored) {
            // Byte for byte, and every report of progress counted what had arrived.
            QCOMPARE(files::readAll(x.f.data(u"WLC.xml"_qs), 1 << 30).value_or(QByteArray()), body);
            QCOMPARE(x.shown.at(x.shown.size() - 3), u"Downloading... "_qs + ManageBiblesView::kilobytes(body.size()) + u" kB"_qs);
            QVERIFY(view->primaryEnabled() && view->delEnabled() && !view->downloadEnabled());
        } else {
            QVERIFY(view->downloadEnabled()); // absent, and no download runs: it can be tried again
        }
        if (QTest::currentDataTag() == QByteArrayLiteral("endless body"))
            QVERIFY2(x.server.endlessBytesSent < 96 * 1024 * 1024, "refused only after the whole body");
    }

    // A text comes with its study data when the library has a companion for it; one that does
    // not read as a companion is not kept, nor is an earlier text's when the library has none.
    // Deleting the text deletes its companion.
    void studyDataComesWithItsText_data()
    {
        QTest::addColumn<QByteArray>("companion"); // empty: the library has none
        QTest::addColumn<bool>("kept");
        // A study document with nothing in any chapter: the header and an empty table.
        QByteArray empty("KDSTUDY1", 8);
        empty += QByteArray::fromHex("a5040000") + QByteArray(4, '\0') + QByteArray(1189 * 8, '\0');
        QTest::newRow("with study data") << empty << true;
        QTest::newRow("none in the library") << QByteArray() << false;
        QTest::newRow("not a study document") << QByteArray("<html>404</html>") << false;
    }
    void studyDataComesWithItsText()
    {
        QFETCH(QByteArray, companion);
        QFETCH(bool, kept);
        LibraryFixture x;
        x.server.put(u"WLC.xml"_qs, textXml("WLC", true));
        if (!companion.isEmpty())
            x.server.put(u"WLC.study"_qs, companion);
        writeFile(x.f.data(u"WLC.study"_qs), "left from an earlier download");
        x.start();
        auto view = x.viewOn(3);
        view->startDownload();
        QTRY_VERIFY_WITH_TIMEOUT(kFinalTexts.contains(x.lastShown()), 20000);
        QCOMPARE(x.lastShown(), u"Download complete"_qs);
        QCOMPARE(x.server.requests, (QStringList{u"GET WLC.xml"_qs, u"GET WLC.study"_qs}));
        QCOMPARE(x.dataFiles(), kept ? (QStringList{u"WLC.study"_qs, u"WLC.xml"_qs}) : QStringList{u"WLC.xml"_qs});
        if (kept)
            QCOMPARE(files::readAll(x.f.data(u"WLC.study"_qs), 1 << 30).value_or(QByteArray()), companion);
        view->delBible();
        QCOMPARE(x.dataFiles(), QStringList{});
    }

    // Refused downloads give their connections back: after more refusals than a host has
    // connections, the next download still reaches the server and lands.
    void refusalsLeaveTheServerReachable()
    {
        LibraryFixture x;
        x.server.put(u"WLC.xml"_qs, textXml("WLC", true), QList<Fault>(6, Fault::AnnounceHuge) << Fault::Serve);
        x.start();
        auto view = x.viewOn(3);
        for (int i = 0; i < 7; ++i) {
            view->startDownload();
            QTRY_VERIFY_WITH_TIMEOUT(kFinalTexts.contains(x.lastShown()), 10000);
            QCOMPARE(x.lastShown(), i < 6 ? u"Downloaded file invalid"_qs : u"Download complete"_qs);
            x.shown.clear();
        }
        QCOMPARE(x.server.requests.filter(u"WLC.xml"_qs).size(), 7);
        QVERIFY(Global::bibleExists[3]);
    }

    // A commentary of the library: listed after the translations, downloaded as they are, chosen
    // in Settings for the notes panel and read again at the next start; one that no longer
    // reads, or is deleted, gives the panel back the shipped one.
    void commentaryDownloadedChosenAndDeleted()
    {
        LibraryFixture x;
        QByteArray catalog = catalogXml(13, standardEntries(5));
        catalog.replace("</biblesList>", "<commentary><name>On the Psalms</name><shortName>PS</shortName>"
                                         "<fileName>PS_cmty.xml</fileName></commentary></biblesList>");
        writeFile(x.f.asset(u"assets/biblesFlex12.xml"_qs), catalog);
        QByteArray psalms = "<commentary title=\"Psalms Notes\"><check>validcheck</check>";
        for (int b = 0; b < 18; ++b)
            psalms += "<div/>";
        psalms += "<div><chapter><verse>Blessed is the man</verse></chapter></div></commentary>";
        x.server.put(u"PS_cmty.xml"_qs, textXml("WLC", true)); // a text where a commentary belongs
        x.start();

        auto view = x.viewOn(0);
        const int row = int(Global::bibleIndexSorted.size());
        QCOMPARE(view->rowNames().value(row), u"On the Psalms"_qs);
        view->bibleSelected(row);
        QCOMPARE(view->commentaryIndex(), 0);
        QCOMPARE(view->fileStatusText(), u"Commentary available for download"_qs);
        QVERIFY(view->downloadEnabled() && !view->primaryEnabled() && !view->secondaryEnabled() && !view->delEnabled());
        view->startDownload();
        QTRY_VERIFY_WITH_TIMEOUT(kFinalTexts.contains(x.lastShown()), 20000);
        QCOMPARE(x.lastShown(), u"Downloaded file invalid"_qs);
        QCOMPARE(x.dataFiles(), QStringList{});
        QCOMPARE(CommentarySettings().names().size(), 1);

        x.server.put(u"PS_cmty.xml"_qs, psalms);
        view->startDownload();
        QTRY_VERIFY_WITH_TIMEOUT(x.lastShown() == u"Download complete"_qs, 20000);
        QCOMPARE(x.dataFiles(), QStringList{u"PS_cmty.xml"_qs});
        QVERIFY(view->delEnabled() && !view->downloadEnabled());
        QCOMPARE(Global::bibleExists[0], true); // no translation's entry was touched

        CommentarySettings settings;
        QCOMPARE(settings.names(), (QStringList{u"Concise Commentary (built in)"_qs, u"On the Psalms"_qs}));
        QCOMPARE(settings.selectedIndex(), 0);
        settings.choose(1);
        QCOMPARE(settings.selectedIndex(), 1);
        QCOMPARE(Global::cmty->title(), u"Psalms Notes"_qs);

        // Kept and read at the next start; a chapter it says nothing on says so.
        x.start();
        QCOMPARE(Global::commentaryFile, u"PS_cmty.xml"_qs);
        QCOMPARE(Global::cmty->title(), u"Psalms Notes"_qs);
        NotesPanel panel;
        Global::noteBoxSelected = 0;
        Global::setReadingPosition(18, 0);
        panel.showCommentary();
        QVERIFY(panel.text().contains(u"Blessed is the man"_qs));
        Global::setReadingPosition(0, 0);
        panel.showCommentary();
        QVERIFY(panel.text().contains(u"nothing on this chapter"_qs));

        writeFile(x.f.data(u"PS_cmty.xml"_qs), "<commentary><div>");
        kindrel& damaged = x.start();
        QCOMPARE(Global::cmty->title(), u"Test Commentary"_qs);
        QVERIFY(damaged.notices().join(u' ').contains(u"chosen commentary could not be read"_qs));
        QCOMPARE(Global::commentaryFile, u"PS_cmty.xml"_qs); // a new download can replace the file

        writeFile(x.f.data(u"PS_cmty.xml"_qs), psalms);
        x.start();
        QCOMPARE(Global::cmty->title(), u"Psalms Notes"_qs);
        auto again = x.viewOn(0);
        again->bibleSelected(row);
        again->delBible();
        QCOMPARE(x.lastShown(), u"Commentary deleted"_qs);
        QCOMPARE(x.dataFiles(), QStringList{});
        QVERIFY(Global::commentaryFile.isEmpty());
        QCOMPARE(Global::cmty->title(), u"Test Commentary"_qs);
        QCOMPARE(CommentarySettings().names().size(), 1);
    }

    // A translation whose file name is not a plain name is never requested nor written.
    void maliciousFileName()
    {
        LibraryFixture x(u"../evil.xml"_qs);
        x.server.put(u"../evil.xml"_qs, textXml("EVIL", true));
        x.start();
        auto view = x.viewOn(4);
        view->startDownload();
        // Checked without waiting: the name is refused inside startDownload, before any request is
        // made.
        QCOMPARE(x.lastShown(), u"Download Failed"_qs);
        // Gives the event loop time to deliver a request, so that the empty list below means
        // something.
        QTest::qWait(50);
        QCOMPARE(x.server.requests, QStringList{});
        // The name climbs one level from the storage folder, so the file would appear in the
        // fixture's root.
        QVERIFY(!QFileInfo::exists(x.f.root.filePath(u"evil.xml"_qs)));
        QVERIFY(!Global::bibleExists[4]);
    }

    // A silent server is cut off by the idle time-out, which the fake clock advances; the
    // retry then times out too. Another absent row keeps its button disabled meanwhile.
    void silenceTimesOut_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("half the body, then silence") << Fault::Stall;
        QTest::newRow("headers, then silence") << Fault::HeadersOnly;
    }
    void silenceTimesOut()
    {
        QFETCH(Fault, fault);
        const bool halfSent = fault == Fault::Stall;
        LibraryFixture x;
        x.server.put(u"WLC.xml"_qs, textXml("WLC", true), {fault});
        x.start();
        auto view = x.viewOn(3);
        view->startDownload();
        if (halfSent) {
            // The first half has to arrive before the clock is moved. The time-out measures
            // silence after the last data, and the progress near 0.5 shows that the server has
            // stopped in the middle.
            QTRY_VERIFY(x.lastShown().startsWith(u"Downloading... "_qs));
            QVERIFY(view->progressFraction() > 0.4 && view->progressFraction() < 0.6);
        } else {
            QTRY_COMPARE(x.server.requests.size(), 1);
            QTest::qWait(50);
            QCOMPARE(x.lastShown(), u"Download starting..."_qs);
        }
        // Entry 4 has no file either and would normally offer its download. It stays disabled
        // because another download is still running.
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(4)));
        QVERIFY(!view->downloadEnabled());
        // Stops one millisecond short of the limit, when the first request must still be the only
        // one. The single step after it reaches the limit exactly and brings on the retry.
        x.clock.advance(http::kIdleTimeoutMs - 1);
        QCOMPARE(x.server.requests.size(), 1);
        x.clock.advance(1);
        QTRY_COMPARE(x.server.requests.size(), 2);
        QVERIFY(x.shown.contains(u"Re-trying download..."_qs));
        // The second attempt must be under way before the clock moves again, or the advance would
        // not count as silence on it. With only headers there is no text to wait for, so a short
        // real pause takes its place.
        if (halfSent)
            QTRY_VERIFY(x.lastShown().startsWith(u"Downloading... "_qs));
        else
            QTest::qWait(50);
        x.clock.advance(http::kIdleTimeoutMs);
        // No waiting is needed: the time-out fires while the clock is being advanced, and this
        // second failure is the last.
        QCOMPARE(x.lastShown(), u"Download failed: ioError"_qs);
        QVERIFY(view->downloadEnabled()); // the selected row is absent, and so is the failed one
        QCOMPARE(x.dataFiles(), QStringList{});
    }

    // A text that cannot be written says so, and leaves nothing half-written.
    void writeFailure()
    {
        LibraryFixture x;
        x.server.put(u"WLC.xml"_qs, textXml("WLC", true));
        x.start();
        // The inner folder makes WLC.xml a folder that is not empty, so it cannot simply be
        // replaced by a file.
        QVERIFY(QDir().mkpath(x.f.data(u"WLC.xml/inside"_qs))); // a folder where the file would go
        auto view = x.viewOn(3);
        view->startDownload();
        QTRY_VERIFY_WITH_TIMEOUT(kFinalTexts.contains(x.lastShown()), 20000);
        QCOMPARE(x.lastShown(), u"Download Failed"_qs);
        QVERIFY(!Global::bibleExists[3]);
        // The folder is still the only entry, so the failed write removed its own temporary file
        // and left alone what was there.
        QCOMPARE(x.dataFiles(), QStringList{u"WLC.xml"_qs});
        QVERIFY(QFileInfo(x.f.data(u"WLC.xml"_qs)).isDir());
    }

    // A catalog update landing while the screen is open: each row still opens the
    // translation it names, and the selection stays where it was.
    void catalogUpdateWhileOpen()
    {
        LibraryFixture x;
        kindrel& app = x.start();
        auto view = x.viewOn(3);
        QCOMPARE(view->bibleNames().value(view->selectedRow()), u"Translation WLC"_qs);
        QList<FixtureEntry> entries = standardEntries(5);
        // The new entry has catalog index 5 but sorts ahead of all the others, so each existing
        // row moves down by one.
        entries << FixtureEntry{u"Afrikaans Test"_qs, u"AFR"_qs, u"AFR.xml"_qs};
        app.adoptCatalog(std::make_shared<const CatalogDocument>(*CatalogDocument::parse(catalogXml(14, entries))));
        QCOMPARE(view->bibleNames(), Global::bibleListSorted);
        QCOMPARE(view->bibleNames().constFirst(), u"Afrikaans Test"_qs);
        // The catalog index stays 3 while its row changes. A view that kept the row number instead
        // would now point at a different translation.
        QCOMPARE(view->bibleIndex(), 3);
        QCOMPARE(view->bibleNames().value(view->selectedRow()), u"Translation WLC"_qs);
        // Row 0 is now the new translation. Getting index 5 back shows that the view uses the new
        // order and not the one it was opened with.
        view->bibleSelected(0);
        QCOMPARE(view->bibleIndex(), 5);
    }

    void primaryAndSecondary()
    {
        LibraryFixture x;
        // Written before the start, because that is when the app finds out which texts exist.
        writeFile(x.f.data(u"WLC.xml"_qs), textXml("WLC", true));
        kindrel& app = x.start();
        auto view = x.viewOn(3);
        QVERIFY(view->primaryEnabled() && view->delEnabled());
        // One call has to change the choice, store it, load the text and rebuild the book names,
        // as the checks below show. The secondary names must stay as they were.
        view->setBible1();
        QCOMPARE(Global::bible1selected, 3);
        QCOMPARE(app.storedRecord().value(u"bible1selected"_qs).toInteger(), 3);
        QCOMPARE(Global::bible1->verse(0, 0, 0), u"WLC 1:1:1"_qs);
        QCOMPARE(Global::bookNames[0], u"WLC Book 1"_qs);
        QCOMPARE(Global::bookNames2[0], u"KJV Book 1"_qs);
        view->setBible2();
        QCOMPARE(Global::bible2selected, 3);
        QCOMPARE(Global::bible2->verse(0, 0, 0), u"WLC 1:1:1"_qs);
        QCOMPARE(view->statusText(),
                 u"Primary bible set to: Translation WLC\nSecondary bible set to: Translation WLC\n"_qs);
    }

    // A downloaded text damaged on the device: once a load finds it unreadable, the screen no
    // longer calls it ready. It offers the download again, which replaces the file, and the
    // choice the user made stays theirs meanwhile.
    void damagedTextIsOfferedForDownloadAgain()
    {
        LibraryFixture x;
        const QByteArray text = textXml("WLC", true);
        // Half a document is enough for the file to exist but not to be read. Start-up looks only
        // for the file of a text that is not chosen, so the row still says it is ready.
        writeFile(x.f.data(u"WLC.xml"_qs), text.left(text.size() / 2));
        x.server.put(u"WLC.xml"_qs, text);
        kindrel& app = x.start();
        auto view = x.viewOn(3);
        QCOMPARE(view->fileStatusText(), u"Bible ready to use"_qs);
        // Choosing the text is the first time it is loaded, and only then does the damage come to
        // light.
        view->setBible1();
        QVERIFY(!Global::bible1);
        QCOMPARE(Global::bible1selected, 3);
        QVERIFY(app.notices().contains(u"The text of WLC could not be read."_qs));
        QCOMPARE(view->fileStatusText(), u"Downloaded file invalid"_qs);
        // An unusual mix: deletion and download are both offered, because a file exists and yet
        // cannot be used.
        QVERIFY(view->downloadEnabled() && view->delEnabled() && !view->primaryEnabled() && !view->secondaryEnabled());
        QVERIFY(Global::bibleExists[3]); // the reader's lists still name the choice
        // Moves to another row and back. The finding must be remembered for the translation, not
        // just for the current display.
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(0)));
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(3)));
        QCOMPARE(view->fileStatusText(), u"Downloaded file invalid"_qs);

        view->startDownload();
        QTRY_COMPARE_WITH_TIMEOUT(x.lastShown(), u"Download complete"_qs, 20000);
        QVERIFY(view->primaryEnabled() && !view->downloadEnabled());
        // Choosing it again loads the new file. A successful load also clears the earlier finding,
        // so the status returns to ready.
        view->setBible1();
        QCOMPARE(Global::bible1->verse(0, 0, 0), u"WLC 1:1:1"_qs);
        QCOMPARE(view->fileStatusText(), u"Bible ready to use"_qs);
    }

    void deletion_data()
    {
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<int>("primaryAfter");
        QTest::addColumn<int>("secondaryAfter");
        // The text deleted is always index 3. A choice that points at it falls back to 0, and any
        // other stays: primary 3 and secondary 1 become 0 and 1.
        QTest::newRow("primary") << 3 << 1 << 0 << 1;
        QTest::newRow("secondary") << 0 << 3 << 0 << 0;
        QTest::newRow("both") << 3 << 3 << 0 << 0;
        QTest::newRow("neither") << 2 << 1 << 2 << 1;
    }
    void deletion()
    {
        QFETCH(int, primary);
        QFETCH(int, secondary);
        QFETCH(int, primaryAfter);
        QFETCH(int, secondaryAfter);
        LibraryFixture x;
        writeFile(x.f.data(u"WLC.xml"_qs), textXml("WLC", true));
        writeFile(x.f.data(u"RV1909.xml"_qs), textXml("RV", true));
        kindrel& app = x.start();
        Global::bible1selected = primary;
        Global::bible2selected = secondary;
        // Brings the loaded texts and the stored record in line with the choices set by hand, so
        // that later differences come from the deletion alone.
        app.loadBible1();
        app.loadBible2();
        app.saveSharedObjectData();
        // Keeps the pointers from before the deletion to tell whether a text was loaded again. In
        // the "secondary" row the primary stays at 0 and must be the same object, while the
        // secondary goes from 3 to 0 and must be another.
        const auto before1 = Global::bible1, before2 = Global::bible2;
        auto view = x.viewOn(3);
        view->delBible();
        QCOMPARE(view->fileStatusText(), u"Bible deleted"_qs);
        QVERIFY(!QFileInfo::exists(x.f.data(u"WLC.xml"_qs)));
        QVERIFY(!Global::bibleExists[3]);
        QVERIFY(view->downloadEnabled() && !view->delEnabled() && !view->primaryEnabled());
        QCOMPARE(Global::bible1selected, primaryAfter);
        QCOMPARE(Global::bible2selected, secondaryAfter);
        QCOMPARE(app.storedRecord().value(u"bible1selected"_qs).toInteger(), primaryAfter);
        QCOMPARE(app.storedRecord().value(u"bible2selected"_qs).toInteger(), secondaryAfter);
        // Only a changed choice is loaded again.
        QCOMPARE(Global::bible1 == before1, primary == primaryAfter);
        QCOMPARE(Global::bible2 == before2, secondary == secondaryAfter);
        // The first word of a verse is the mark of its text. The primary choice ends at 0 or 2, so
        // it is either WEB or RV.
        QCOMPARE(Global::bible1->verse(0, 0, 0).section(u' ', 0, 0), primaryAfter == 0 ? u"WEB"_qs : u"RV"_qs);
        QCOMPARE(view->statusText(), u"Primary bible set to: %1\nSecondary bible set to: %2\n"_qs.arg(
                                         Global::bibleNames[primaryAfter], Global::bibleNames[secondaryAfter]));
        // The shipped ones cannot be deleted.
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(0)));
        QVERIFY(!view->delEnabled());
        // Calls the method although its button is disabled, because the method has to refuse a
        // shipped text by itself.
        view->delBible();
        QVERIFY(Global::bibleExists[0]);
    }

    // The commentaries have a heading of their own under the translations, in the screen's
    // style of heading, read out as one; the translations have none over them.
    void commentariesHaveAHeading()
    {
        LibraryFixture x;
        QByteArray catalog = catalogXml(13, standardEntries(3));
        catalog.replace("</biblesList>", "<commentary><name>On the Psalms</name><shortName>PS</shortName>"
                                         "<fileName>PS_cmty.xml</fileName></commentary><commentary><name>Notes</name>"
                                         "<shortName>NT</shortName><fileName>NT_cmty.xml</fileName></commentary></biblesList>");
        writeFile(x.f.asset(u"assets/biblesFlex12.xml"_qs), catalog);
        Global::reset();
        x.f.app = std::make_unique<kindrel>(x.f.options, ScreenInfo{});
        kindrel& app = *x.f.app;
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 1280);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"ManageBiblesView"_qs);
        QTRY_VERIFY(topIs(window, u"ManageBiblesView"_qs));
        QQuickItem* list = item(window, u"biblesList"_qs);
        QTRY_VERIFY(rowNamed(list, u"Notes"_qs));
        waitForFrame(window);
        QList<QQuickItem*> shown;
        for (QQuickItem* heading : findItems(list, u"commentariesHeading"_qs))
            if (heading->isVisible())
                shown << heading;
        QCOMPARE(shown.size(), 1);
        QQuickItem* heading = shown.first();
        QCOMPARE(heading->property("text").toString(), u"Commentaries"_qs);
        QCOMPARE(QQmlProperty(heading, u"Accessible.role"_qs, qmlContext(heading)).read().toInt(), int(QAccessible::Heading));
        // The screen's heading style: its bold status line's size and colour.
        QQuickItem* status = item(window, u"fileStatusText"_qs);
        QCOMPARE(heading->property("font").value<QFont>(), status->property("font").value<QFont>());
        QCOMPARE(heading->property("color"), status->property("color"));
        // Between the last translation and the first commentary, over the commentary alone.
        const QRectF above = heading->mapRectToScene(QRectF(0, 0, heading->width(), heading->height()));
        QQuickItem* first = rowNamed(list, u"On the Psalms"_qs);
        QCOMPARE(above.bottom(), first->mapToScene(QPointF(0, 0)).y());
        QVERIFY(rowNamed(list, Global::bibleListSorted.last())->mapToScene(QPointF(0, 0)).y() < above.top());
        // A tap on it is not a tap on the row under it.
        tapItem(window, heading);
        QTRY_VERIFY(!rowNamed(list, u"On the Psalms"_qs)->property("highlighted").toBool());
        tapItem(window, first);
        QTRY_VERIFY(first->property("highlighted").toBool());
    }

    // The screen as a user meets it: from Settings, a download, then a deletion asked twice.
    void screenDownloadsAndDeletesAfterConfirmation()
    {
        LibraryFixture x;
        x.server.put(u"WLC.xml"_qs, textXml("WLC", true));
        // The app is built by hand here instead of through the fixture's start, so the shared
        // state has to be cleared first and the start-up comes with the main window.
        Global::reset();
        x.f.app = std::make_unique<kindrel>(x.f.options, ScreenInfo{});
        kindrel& app = *x.f.app;
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        // Screens are created while the event loop runs, so each step waits for its screen before
        // the next tap. A tap sent too early would find no item.
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"SettingsView"_qs);
        QTRY_VERIFY(topIs(window, u"SettingsView"_qs));
        tapItem(window, item(window, u"manageBiblesButton"_qs));
        QTRY_VERIFY(topIs(window, u"ManageBiblesView"_qs));
        QQuickItem* list = item(window, u"biblesList"_qs);
        QTRY_VERIFY(rowNamed(list, u"Translation WLC"_qs));
        tapItem(window, rowNamed(list, u"Translation WLC"_qs));
        QTRY_COMPARE(text(window, u"fileStatusText"_qs), u"Bible available for download"_qs);
        tapItem(window, item(window, u"downloadButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(text(window, u"fileStatusText"_qs), u"Download complete"_qs, 20000);
        QVERIFY(item(window, u"delButton"_qs)->isEnabled());

        // The dialog and its controls live in the window's overlay.
        QObject* dialog = window->findChild<QObject*>(u"confirmDialog"_qs);
        // Overlay items do not belong to the current screen, so the item helper would miss them.
        // They are looked up through the window's object tree instead.
        auto inDialog = [&](const QString& name) { return window->findChild<QQuickItem*>(name); };
        QVERIFY(dialog);
        tapItem(window, item(window, u"delButton"_qs));
        QTRY_VERIFY(dialog->property("opened").toBool());
        waitForFrame(window); // a user sees the dialog laid out before tapping it
        QCOMPARE(inDialog(u"confirmMessage"_qs)->property("text").toString(), u"Confirm delete?"_qs);
        // Modal: the list beneath takes no taps while it is open.
        tapItem(window, rowNamed(list, u"Translation KJV"_qs));
        // If the tap had reached the list, the KJV row would be selected and the text would be the
        // one for a shipped translation.
        QCOMPARE(text(window, u"fileStatusText"_qs), u"Download complete"_qs);
        tapItem(window, inDialog(u"cancelConfirmButton"_qs));
        // Waits for the dialog to be invisible and not just closing, because while it fades out it
        // can still cover the button tapped next.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(QFileInfo::exists(x.f.data(u"WLC.xml"_qs)));
        QCOMPARE(text(window, u"fileStatusText"_qs), u"Download complete"_qs);

        tapItem(window, item(window, u"delButton"_qs));
        QTRY_VERIFY(dialog->property("opened").toBool());
        waitForFrame(window); // a user sees the dialog laid out before tapping it
        tapItem(window, inDialog(u"confirmButton"_qs));

        QTRY_COMPARE(text(window, u"fileStatusText"_qs), u"Bible deleted"_qs);
        QVERIFY(!QFileInfo::exists(x.f.data(u"WLC.xml"_qs)));
    }

    // Leaving the screen does not lose a download the user started, and the screen opened
    // again while it runs takes it up: its row, its progress, then its outcome.
    void reopenedDuringADownloadFollowsIt()
    {
        LibraryFixture x;
        x.server.put(u"WLC.xml"_qs, textXml("WLC", true), {Fault::Stall, Fault::Serve});
        Global::reset();
        WindowedApp w(x.f.options);
        QVERIFY(w.start());
        QVERIFY(w.open(u"ManageBiblesView"_qs));
        QQuickWindow* window = w.window;
        QTRY_VERIFY(rowNamed(item(window, u"biblesList"_qs), u"Translation WLC"_qs));
        w.tap(rowNamed(item(window, u"biblesList"_qs), u"Translation WLC"_qs));
        w.tap(item(window, u"downloadButton"_qs));
        QTRY_VERIFY(text(window, u"fileStatusText"_qs).startsWith(u"Downloading... "_qs));
        const QString shown = text(window, u"fileStatusText"_qs);

        w.tap(item(window, u"backButton"_qs));
        QTRY_VERIFY(topIs(window, u"kindrelHomeView"_qs));
        w.app.pushScreen(u"ManageBiblesView"_qs);
        QTRY_VERIFY(topIs(window, u"ManageBiblesView"_qs));
        // The stalled reply may still deliver a few bytes meanwhile: the progress shown again
        // is the same download's, never behind what was shown before.
        const QString again = text(window, u"fileStatusText"_qs);
        QVERIFY2(again.startsWith(u"Downloading... "_qs), qPrintable(again));
        QVERIFY2(shownBytes(again) >= shownBytes(shown), qPrintable(again + u" after "_qs + shown));
        QVERIFY(item(window, u"downloadProgress"_qs)->isVisible());
        QCOMPARE(item(window, u"downloadProgress"_qs)->property("indeterminate").toBool(), false);
        QQuickItem* list = item(window, u"biblesList"_qs);
        QCOMPARE(Global::bibleListSorted.value(list->property("currentIndex").toInt()), u"Translation WLC"_qs);
        QVERIFY(!item(window, u"downloadButton"_qs)->isEnabled()); // the same text is not fetched twice at once

        x.server.dropStalled(); // the retry gets the whole text
        QTRY_COMPARE_WITH_TIMEOUT(text(window, u"fileStatusText"_qs), u"Download complete"_qs, 20000);
        QVERIFY(!item(window, u"downloadProgress"_qs)->isVisible());
        QVERIFY(item(window, u"primaryButton"_qs)->isEnabled() && item(window, u"delButton"_qs)->isEnabled());
        // The first and its retry, then the text's study data.
        QCOMPARE(x.server.requests, (QStringList{u"GET WLC.xml"_qs, u"GET WLC.xml"_qs, u"GET WLC.study"_qs}));
        QVERIFY(QFileInfo(x.f.data(u"WLC.xml"_qs)).isFile());
    }

private:
    // "Downloading... 262.144 kB" as a number of kilobytes.
    static double shownBytes(const QString& status)
    {
        const QString figure = status.section(u' ', 1, 1);
        bool ok = false;
        const double value = figure.toDouble(&ok);
        return ok ? value : -1;
    }
    static QQuickItem* item(QQuickWindow* window, const QString& name)
    {
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        QQuickItem* top = stack->property("currentItem").value<QQuickItem*>();
        return top ? findItem(top, name) : nullptr;
    }
    static bool topIs(QQuickWindow* window, const QString& name)
    {
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        QQuickItem* top = stack->property("currentItem").value<QQuickItem*>();
        return top && top->objectName() == name && !stack->property("busy").toBool();
    }
    static QString text(QQuickWindow* window, const QString& name)
    {
        QQuickItem* i = item(window, name);
        return i ? i->property("text").toString() : QString();
    }
    static QQuickItem* rowNamed(QQuickItem* list, const QString& name)
    {
        for (QQuickItem* row : findItems(list, u"bibleRow"_qs))
            if (row->property("text").toString() == name)
                return row;
        return nullptr;
    }
    static void waitForFrame(QQuickWindow* window)
    {
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        window->update();
        QVERIFY(frames.wait(2000));
    }
};

// The moc output must come after the class, which is declared in this .cpp file with Q_OBJECT.
QTEST_MAIN(ManageBiblesTest)
#include "tst_managebibles.moc"
