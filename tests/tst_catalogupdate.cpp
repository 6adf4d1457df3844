#include "library/bibledownload.h"
#include "library/bibletext.h"
#include "library/catalog.h"
#include "libraryserver.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/timekeeper.h"
#include "testsupport.h"
#include "views/managebiblesview.h"
#include "views/reader/readbibleview.h"

#include <QScopeGuard>
#include <QSignalSpy>

using namespace testsupport;
using Fault = LibraryServer::Fault;

Q_DECLARE_METATYPE(QList<LibraryServer::Fault>)

namespace {

QByteArray nextCatalog(int versionInside, int entries = 4)
{
    QList<FixtureEntry> list = standardEntries(entries);
    list[3] = FixtureEntry{u"עברית - Test Codex"_qs, u"WLC"_qs, u"WLC.xml"_qs, u"true"_qs, u"false"_qs, u"true"_qs};
    return catalogXml(versionInside, list);
}

// The entries with the Hebrew text at index 3.
QList<FixtureEntry> withHebrew(QList<FixtureEntry> list)
{
    list[3] = FixtureEntry{u"עברית - Test Codex"_qs, u"WLC"_qs, u"WLC.xml"_qs, u"true"_qs, u"false"_qs, u"true"_qs};
    return list;
}

} // namespace

Q_DECLARE_METATYPE(QList<testsupport::FixtureEntry>)

class CatalogUpdateTest : public QObject {
    Q_OBJECT
private slots:
    void cases_data()
    {
        QTest::addColumn<QList<Fault>>("faults");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("stored");
        const QStringList both = {u"HEAD biblesFlex14.xml"_qs, u"GET biblesFlex14.xml"_qs};
        const QStringList headOnly = {u"HEAD biblesFlex14.xml"_qs};
        QTest::newRow("next version") << QList{Fault::Serve} << nextCatalog(14) << both << true;
        QTest::newRow("no next version") << QList{Fault::NotFound} << QByteArray() << headOnly << false;
        QTest::newRow("not XML") << QList{Fault::Serve} << QByteArray("<html>oops") << both << false;
        QTest::newRow("no validcheck") << QList{Fault::Serve} << QByteArray(nextCatalog(14)).replace("<check>validcheck</check>", "")
                                       << both << false;
        QTest::newRow("checked, but not a catalog") << QList{Fault::Serve} << QByteArray("<x><check>validcheck</check></x>")
                                                    << both << false;
        QTest::newRow("reset mid-body") << QList{Fault::ResetMidBody} << nextCatalog(14) << both << false;
        QTest::newRow("too large") << QList{Fault::AnnounceHuge} << QByteArray() << both << false;
        QTest::newRow("endless body") << QList{Fault::Endless} << QByteArray() << both << false;
        // These end only by the idle time-out, on the fake clock.
        QTest::newRow("no answer to HEAD") << QList{Fault::Silent} << nextCatalog(14) << headOnly << false;
        QTest::newRow("headers, then silence") << QList{Fault::HeadersOnly} << nextCatalog(14) << both << false;
        QTest::newRow("half the body, then silence") << QList{Fault::Stall} << nextCatalog(14) << both << false;
    }
    // Start-up asks once for the version after its own; only a checked catalog replaces
    // the working one, in the file and in memory.
    void cases()
    {
        QFETCH(QList<Fault>, faults);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, requests);
        QFETCH(bool, stored);
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 3);
        server.put(u"biblesFlex14.xml"_qs, body, faults);
        const QByteArray before = files::readAll(f.asset(u"assets/biblesFlex12.xml"_qs), 1 << 20).value();

        ManualTimekeeper clock;
        Timekeeper::install(&clock);
        const auto restoreClock = qScopeGuard([] { Timekeeper::install(nullptr); });
        kindrel& app = f.start();
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        const bool stalls = faults.contains(Fault::Silent) || faults.contains(Fault::HeadersOnly) || faults.contains(Fault::Stall);
        if (stalls) {
            QTRY_COMPARE(server.requests, requests);
            QTest::qWait(50); // what the server sent has arrived
            clock.advance(http::kIdleTimeoutMs - 1);
            QVERIFY(checked.isEmpty());
            clock.advance(1);
        }
        QVERIFY(!checked.isEmpty() || checked.wait(10000));
        QCOMPARE(server.requests, requests);
        if (faults.contains(Fault::Endless))
            QVERIFY2(server.endlessBytesSent < 32 * 1024 * 1024, "refused only after the whole body");
        const QByteArray working = files::readAll(f.data(u"bibles.xml"_qs), 1 << 20).value();
        QCOMPARE(working, stored ? body : before);
        QCOMPARE(Global::numBibles, stored ? 4 : 3);
        QCOMPARE(Global::bibleXMLVer, stored ? 14 : 13);
        if (stored) {
            // The new entry shows in this run, sorted after the Latin names.
            QCOMPARE(Global::bibleListSorted.constLast(), u"עברית - Test Codex"_qs);
            QCOMPARE(Global::bibleIndexSorted.constLast(), 3);
            QVERIFY(Global::bibleIsRTL[3] && !Global::bibleHasNT[3] && !Global::bibleExists[3]);
            QCOMPARE(Global::bookNames[0], u"WEB Book 1"_qs); // the choices keep their entries
        }

        // The next start reads what was stored and asks for the version after it.
        server.requests.clear();
        if (stalls)
            server.put(u"biblesFlex14.xml"_qs, body, {Fault::NotFound}); // answers at once this time
        kindrel& again = f.start();
        QSignalSpy checkedAgain(&again, &kindrel::catalogCheckFinished);
        QVERIFY(checkedAgain.wait(10000));
        QCOMPARE(server.requests.value(0), stored ? u"HEAD biblesFlex15.xml"_qs : u"HEAD biblesFlex14.xml"_qs);
    }

    // The address alone says which version is fetched; a catalog that names an older
    // version inside is stored, and the next start asks for the same number again.
    void versionInsideDiffers()
    {
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 3);
        server.put(u"biblesFlex14.xml"_qs, nextCatalog(13));
        kindrel& app = f.start();
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        QVERIFY(checked.wait(10000));
        QCOMPARE(files::readAll(f.data(u"bibles.xml"_qs), 1 << 20).value(), nextCatalog(13));
        QCOMPARE(Global::numBibles, 4);
        server.requests.clear();
        kindrel& again = f.start();
        QSignalSpy checkedAgain(&again, &kindrel::catalogCheckFinished);
        QVERIFY(checkedAgain.wait(10000));
        QCOMPARE(server.requests, (QStringList{u"HEAD biblesFlex14.xml"_qs, u"GET biblesFlex14.xml"_qs}));
    }

    // A catalog without an entry nobody uses takes its place at once, in this run too: what
    // it dropped can no longer be downloaded now only to go unlisted at the next start.
    void droppedEntryLeavesTheListAtOnce()
    {
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 3);
        server.put(u"biblesFlex14.xml"_qs, catalogXml(14, standardEntries(2)));
        kindrel& app = f.start();
        ManageBiblesView view;
        view.initBiblesList();
        QVERIFY(view.bibleNames().contains(u"Translation RV1909"_qs));
        view.bibleSelected(int(Global::bibleIndexSorted.indexOf(2)));
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        QVERIFY(checked.wait(10000));
        QCOMPARE(files::readAll(f.data(u"bibles.xml"_qs), 1 << 20).value(), catalogXml(14, standardEntries(2)));
        QCOMPARE(Global::numBibles, 2);
        QCOMPARE(Global::bibleXMLVer, 14);
        QCOMPARE(view.bibleNames(), (QStringList{u"Translation KJV"_qs, u"Translation WEB"_qs}));
        QCOMPARE(view.bibleIndex(), 1); // the dropped row's selection moved to the first row
        view.startDownload();
        QVERIFY(!app.downloads().running(2));
    }

    // A later catalog that gives an entry the user has (a downloaded text, the primary or
    // secondary choice) another file would move the choice elsewhere at the next start; it
    // is not stored. One that drops such an entry is stored with the entry carried on after
    // its own, up to the last one in use; one that drops only unused entries is stored as sent.
    void shrinkingCatalogs_data()
    {
        QTest::addColumn<QList<FixtureEntry>>("next");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<QString>("outcome");
        const QList<FixtureEntry> four = withHebrew(standardEntries(4));
        QList<FixtureEntry> otherFile = four;
        otherFile[3].fileName = u"WLC2.xml"_qs;
        QList<FixtureEntry> renamed = four;
        renamed[3].name = u"עברית - Renamed"_qs;
        QList<FixtureEntry> otherSecondary = four;
        otherSecondary[2].fileName = u"RV1960.xml"_qs;
        QTest::newRow("a downloaded text gone") << standardEntries(3) << 1 << "carried";
        QTest::newRow("a downloaded text's entry names another file") << otherFile << 1 << "refused";
        QTest::newRow("the secondary choice's entry names another file") << otherSecondary << 2 << "refused";
        QTest::newRow("only the shipped texts left") << standardEntries(2) << 1 << "carried";
        QTest::newRow("a downloaded text renamed, same file") << renamed << 1 << "as sent";
        QTest::newRow("an unused entry gone") << withHebrew(standardEntries(5)).mid(0, 4) << 1 << "as sent";
    }
    void shrinkingCatalogs()
    {
        QFETCH(QList<FixtureEntry>, next);
        QFETCH(int, secondary);
        QFETCH(QString, outcome);
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 3);
        // Version 14 with five entries is in use; the Hebrew text at index 3 is downloaded.
        const QList<FixtureEntry> inUse = withHebrew(standardEntries(5));
        const QByteArray working = catalogXml(14, inUse);
        writeFile(f.data(u"bibles.xml"_qs), working);
        const QByteArray text = textXml("WLC");
        writeFile(f.data(u"WLC.xml"_qs), text);
        server.put(u"biblesFlex15.xml"_qs, catalogXml(15, next));
        kindrel& app = f.start();
        Global::bible1selected = 3;
        Global::bible2selected = secondary;
        app.saveSharedObjectData();
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        QVERIFY(checked.wait(10000));
        QCOMPARE(server.requests.value(1), u"GET biblesFlex15.xml"_qs);
        const QByteArray stored = files::readAll(f.data(u"bibles.xml"_qs), 1 << 20).value();
        if (outcome == u"refused")
            QCOMPARE(stored, working);
        else if (outcome == u"as sent")
            QCOMPARE(stored, catalogXml(15, next));
        if (outcome == u"carried") {
            // The catalog as sent, then ours from where it ends to the Hebrew text.
            const std::optional<CatalogDocument> catalog = CatalogDocument::parse(stored);
            QVERIFY(catalog && catalog->firstChildIsValidCheck);
            QCOMPARE(catalog->version, 15);
            QCOMPARE(catalog->usableCount(), 4);
            for (int i = 0; i < 4; ++i) {
                const FixtureEntry& e = i < next.size() ? next.at(i) : inUse.at(i);
                QCOMPARE(catalog->entries.at(i).name, e.name);
                QCOMPARE(catalog->entries.at(i).fileName, e.fileName);
                QCOMPARE(catalog->entries.at(i).bookTitle(65), e.shortName + u" Book 66"_qs);
                QCOMPARE(catalog->entries.at(i).shortBookTitle(0), e.shortName + u"1"_qs);
            }
            QVERIFY(catalog->entries.at(3).isRTL && catalog->entries.at(3).hasOT && !catalog->entries.at(3).hasNT);
        }
        QCOMPARE(Global::numBibles, outcome == u"refused" ? 5 : 4); // in use in this run already

        // Whatever arrived, the user's text, choices and its entry are there at the next start.
        f.start();
        QCOMPARE(files::readAll(f.data(u"WLC.xml"_qs), 1 << 22).value(), text);
        QCOMPARE(Global::bibleXMLVer, outcome == u"refused" ? 14 : 15);
        QCOMPARE(Global::bibleFileNames.value(3), u"WLC.xml"_qs);
        QVERIFY(Global::bibleExists.value(3));
        QCOMPARE(Global::bible1selected, 3);
        QCOMPARE(Global::bible2selected, secondary);
        QVERIFY(Global::bible1);
    }

    // A download still on its way when a catalog without its entry lands keeps the entry:
    // the text lands, is chosen, and is listed and deletable at the next start. An unused
    // entry past it goes.
    void downloadOnItsWayKeepsItsEntry()
    {
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 5);
        server.put(u"biblesFlex14.xml"_qs, catalogXml(14, standardEntries(2)), {Fault::Held});
        server.put(u"WLC.xml"_qs, textXml("WLC", true), {Fault::Stall, Fault::Serve});
        kindrel& app = f.start();
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        QTRY_VERIFY(server.requests.contains(u"GET biblesFlex14.xml"_qs));
        auto view = std::make_unique<ManageBiblesView>();
        view->initBiblesList();
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(3)));
        view->startDownload();
        QTRY_VERIFY(view->fileStatusText().startsWith(u"Downloading... "_qs));

        server.release();
        QVERIFY(checked.wait(10000));
        QCOMPARE(Global::bibleXMLVer, 14);
        QCOMPARE(Global::numBibles, 4);
        QVERIFY(!view->bibleNames().contains(u"Translation XYZ"_qs));
        QCOMPARE(view->bibleNames().value(view->selectedRow()), u"Translation WLC"_qs);
        server.dropStalled(); // the retry gets the whole text
        QTRY_COMPARE_WITH_TIMEOUT(view->fileStatusText(), u"Download complete"_qs, 20000);
        view->setBible1();
        QCOMPARE(Global::bible1selected, 3);

        f.start();
        QCOMPARE(Global::bibleXMLVer, 14);
        QCOMPARE(Global::bibleNames,
            (QStringList{u"Translation WEB"_qs, u"Translation KJV"_qs, u"Translation RV1909"_qs,
                         u"Translation WLC"_qs}));
        QCOMPARE(Global::bible1selected, 3);
        QCOMPARE(Global::bible1->verse(0, 0, 0), u"WLC 1:1:1"_qs);
        view = std::make_unique<ManageBiblesView>();
        view->initBiblesList();
        view->bibleSelected(int(Global::bibleIndexSorted.indexOf(3)));
        QCOMPARE(view->fileStatusText(), u"Bible ready to use"_qs);
        QVERIFY(view->delEnabled());
    }

    // A damaged working catalog gives way to the shipped one, which lacks the downloaded
    // primary translation: the reader shows another meanwhile, but the choice is written
    // back as stored, so it is there again once the update has brought its entry back.
    void choiceOutlivesAShorterCatalog()
    {
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 3);
        const QByteArray fourteen = catalogXml(14, withHebrew(standardEntries(4)));
        writeFile(f.data(u"bibles.xml"_qs), fourteen);
        writeFile(f.data(u"WLC.xml"_qs), textXml("WLC"));
        f.start();
        Global::bible1selected = 3;
        f.app->saveSharedObjectData();

        writeFile(f.data(u"bibles.xml"_qs), "<biblesList><check>valid"); // cut short
        kindrel& shorter = f.start();
        QCOMPARE(Global::numBibles, 3);
        QCOMPARE(Global::bible1selected, 0);
        QVERIFY(Global::bible1);
        shorter.updateHistory(); // saves while the shorter catalog is in use
        QVERIFY(!shorter.changesNotSaved());

        server.put(u"biblesFlex14.xml"_qs, fourteen);
        kindrel& updating = f.start();
        QSignalSpy checked(&updating, &kindrel::catalogCheckFinished);
        QVERIFY(checked.wait(10000));
        f.start();
        QCOMPARE(Global::numBibles, 4);
        QCOMPARE(Global::bible1selected, 3);
        QVERIFY(Global::bibleExists.value(3));
        QCOMPARE(Global::bible1->verse(0, 0, 0), u"WLC 1:1:1"_qs);
    }

    // A catalog that arrives while the user reads leaves the reader as it was, its list of
    // translations still choosing what it names; the next screen built offers the new entry.
    void arrivesWhileReading()
    {
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 3);
        server.put(u"biblesFlex14.xml"_qs, nextCatalog(14), {Fault::Held});
        ManualTimekeeper clock;
        Timekeeper::install(&clock);
        const auto restoreClock = qScopeGuard([] { Timekeeper::install(nullptr); });
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        QSignalSpy checked(&w.app, &kindrel::catalogCheckFinished);
        QVERIFY(w.open(u"ReadBibleView"_qs));
        auto* reader = w.top()->property("view").value<ReadBibleView*>();
        QVERIFY(reader);
        const QStringList listed = reader->biblesDP();
        QCOMPARE(listed, (QStringList{u"KJV"_qs, u"WEB"_qs}));
        // The check keeps out of the way of the first screens, then asks.
        clock.advance(kindrel::kCatalogCheckDelayMs - 1);
        QTest::qWait(50);
        QVERIFY(server.requests.isEmpty());
        clock.advance(1);
        QTRY_COMPARE(server.requests, (QStringList{u"HEAD biblesFlex14.xml"_qs, u"GET biblesFlex14.xml"_qs}));

        server.release();
        QVERIFY(checked.wait(10000));
        QCOMPARE(Global::numBibles, 4);
        QCOMPARE(w.top()->objectName(), u"ReadBibleView"_qs);
        QCOMPARE(reader->biblesDP(), listed);
        reader->setBible1(int(listed.indexOf(u"KJV"_qs)));
        QCOMPARE(Global::bible1selected, 1);
        QCOMPARE(Global::bible1->verse(0, 0, 0), u"KJV 1:1:1"_qs);
        QCOMPARE(Global::bookNames.value(0), u"KJV Book 1"_qs);

        QVERIFY(w.open(u"ManageBiblesView"_qs));
        auto* manage = w.top()->property("view").value<ManageBiblesView*>();
        QVERIFY(manage);
        QVERIFY(manage->bibleNames().contains(u"עברית - Test Codex"_qs));
    }

    // The verbs that do one job and exit ask the server for nothing.
    void oneJobVerbsAskNothing_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::newRow("--dump-state") << "dump";
        QTest::newRow("--export") << "export";
        QTest::newRow("--import") << "import";
    }
    void oneJobVerbsAskNothing()
    {
        QFETCH(QString, verb);
        LibraryServer server;
        AppFixture f;
        f.options.libraryUrl = server.base();
        f.writeShippedAssets(13, 3);
        server.put(u"biblesFlex14.xml"_qs, nextCatalog(14));
        f.options.dumpState = verb == u"dump";
        if (verb == u"export")
            f.options.exportFolder = f.options.homeDir;
        if (verb == u"import")
            f.options.importFile = f.data(u"nothing.xml"_qs);
        kindrel& app = f.start();
        QSignalSpy checked(&app, &kindrel::catalogCheckFinished);
        QVERIFY(!checked.wait(300));
        QCOMPARE(server.requests, QStringList{});
    }
};

QTEST_MAIN(CatalogUpdateTest)
#include "tst_catalogupdate.moc"
