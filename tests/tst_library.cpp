/*
 * Exercises the library code through Qt Test with small XML documents built in memory and whole
 * application starts in a fixture directory. Parser tests hand bytes to a parser and read texts
 * back by zero-based position, while start-up tests write assets, call start() and then inspect
 * the Global fields. Those fields are shared state, so a test that selects a translation has to
 * save or load before the result shows. Limits are checked on both sides of the boundary, and the
 * seeded random tests repeat the same sequence on every run.
 */
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "library/lexicon.h"
#include "library/positionalindex.h"
#include "platform/recordstore.h"
#include "testsupport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <numeric>

using namespace testsupport;

namespace {

// Wraps the bytes as a document source and parses them. Several tests pass a temporary array and
// read verses after it is gone, so they rely on the returned text not needing the caller's bytes.
// The result is null on failure, with the reason in error when one is given.
std::unique_ptr<BibleText> textFrom(const QByteArray& xml, QString* error = nullptr)
{
    return BibleText::parse(DocumentSource::fromBytes({xml.constData(), size_t(xml.size())}), error);
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data only fills the
// table for the slot of the same name without that ending, which then runs once for each row and
// fetches its values with QFETCH. The column names and types in both must agree.
class LibraryTest : public QObject {
    Q_OBJECT
private slots:
    // The shipped catalog has version 13 in every row. Version 12 is kept although it is older
    // than that, so being older is not enough for replacement: the limit lies between 11 and 12.
    void workingCatalogCopyRules_data()
    {
        QTest::addColumn<int>("workingVersion"); // 0: no working catalog, -1: unreadable file
        QTest::addColumn<int>("expectedVersion");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("absent: copied") << 0 << 13 << true;
        QTest::newRow("version 11: replaced") << 11 << 13 << true;
        QTest::newRow("version 12: kept") << 12 << 12 << false;
        QTest::newRow("version 14: kept") << 14 << 14 << false;
        QTest::newRow("unreadable: replaced") << -1 << 13 << true;
    }
    // Starts the application over a prepared working catalog and compares the file's bytes before
    // and after, then starts again to show that the outcome is stable.
    void workingCatalogCopyRules()
    {
        QFETCH(int, workingVersion);
        QFETCH(int, expectedVersion);
        QFETCH(bool, replaced);
        AppFixture f;
        f.writeShippedAssets(13, 3);
        const QString working = f.data(QStringLiteral("bibles.xml"));
        QByteArray before;
        // The prepared catalogs hold 4 or 2 entries, never the 3 that are shipped, so a kept file
        // cannot be mistaken for a copied one. For 0 the array stays empty and no file is written;
        // for -1 the XML breaks off inside an open element.
        if (workingVersion > 0)
            before = catalogXml(workingVersion, standardEntries(workingVersion >= 12 ? 4 : 2));
        else if (workingVersion < 0)
            before = "<biblesList><info>";
        if (!before.isEmpty())
            writeFile(working, before);

        f.start();
        QCOMPARE(Global::bibleXMLVer, expectedVersion);
        QFile file(working);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        // In the absent row before is empty, so any copied catalog differs from it and counts as
        // replaced.
        QCOMPARE(after == before, !replaced);
        if (replaced)
            QCOMPARE(Global::numBibles, 3);
        // A second start leaves the working catalog alone.
        file.close();
        // The file had to be closed first, because a QFile that is still open cannot be opened
        // again, and the reopened file reads from its start.
        f.start();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
    }

    // Each expected index names the catalog position whose name ends up at that place. For B, A,
    // B, A the result 1, 3, 0, 2 lists both A entries first and then both B entries, each pair in
    // its original order, which only a stable sort gives.
    void sorting_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("expectedIndexes");
        QTest::newRow("single entry") << QStringList{u"Zulu"_qs} << QList<int>{0};
        QTest::newRow("equal names keep catalog order")
            << QStringList{u"B"_qs, u"A"_qs, u"B"_qs, u"A"_qs} << QList<int>{1, 3, 0, 2};
        // Comparison is by code unit: E is U+0045 and e is U+0065, so the capital comes first.
        QTest::newRow("upper case before lower case") << QStringList{u"english"_qs, u"English"_qs} << QList<int>{1, 0};
        QTest::newRow("Latin before Chinese") << QStringList{u"中文 - 和合本"_qs, u"Zulu"_qs, u"Arabic"_qs}
                                              << QList<int>{2, 1, 0};
        QTest::newRow("proper prefix first") << QStringList{u"English - KJV"_qs, u"English"_qs} << QList<int>{1, 0};
        // The first letters are U+0395, U+00C9 and U+0045, which puts the last name first. A
        // locale-aware comparison would place É next to E and could order these names differently.
        QTest::newRow("code units, not locale") << QStringList{u"Ελληνικά"_qs, u"Éire"_qs, u"Espanol"_qs}
                                                << QList<int>{2, 1, 0};
    }
    void sorting()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, expectedIndexes);
        QList<int> indexes;
        for (int i = 0; i < names.size(); ++i)
            indexes << i;
        QStringList sorted = names;
        // Names and indexes are reordered together. The indexes start as 0, 1, 2 and so on, so
        // afterwards each one leads from a sorted name back to its catalog entry, which the loop
        // below verifies.
        sortCatalogNames(sorted, indexes);
        QCOMPARE(indexes, expectedIndexes);
        for (int i = 0; i < indexes.size(); ++i)
            QCOMPARE(sorted[i], names[indexes[i]]);
    }

    // The sort gives what exchanging neighbours pass after pass gives, on names with repeats.
    void sortingMatchesExchangeOfNeighbours()
    {
        // The fixed seed makes a failure repeatable.
        QRandomGenerator random(5);
        // Seven names with three possible digits after them give at most 21 different strings, so
        // 300 draws must contain many repeats and the order of equal names is really tested.
        const QStringList pool{u"English - KJV"_qs, u"English"_qs, u"english"_qs, u"中文"_qs, u"Éire"_qs, u"Zulu"_qs, u"A"_qs};
        QStringList names;
        for (int i = 0; i < 300; ++i)
            names << pool.at(int(random.bounded(pool.size()))) + QString::number(random.bounded(3));
        QStringList expectedNames = names;
        QList<int> expected(names.size());
        std::iota(expected.begin(), expected.end(), 0);
        // As many passes as there are names are enough to sort any input. The strict comparison
        // leaves equal neighbours where they are, which makes this slow reference sort stable.
        for (int pass = 0; pass < names.size(); ++pass)
            for (int j = 0; j + 1 < names.size(); ++j)
                if (QString::compare(expectedNames[j], expectedNames[j + 1]) > 0) {
                    expectedNames.swapItemsAt(j, j + 1);
                    expected.swapItemsAt(j, j + 1);
                }
        QList<int> indexes(names.size());
        std::iota(indexes.begin(), indexes.end(), 0);
        sortCatalogNames(names, indexes);
        QCOMPARE(indexes, expected);
        QCOMPARE(names, expectedNames);
    }

    // A header count that is no plain number stands for the entries present, so the
    // stored translation choices stay.
    void catalogHeaderCount_data()
    {
        // A readable count below the number of entries is obeyed, so 2 hides the third entry. A
        // count above it is cut down to what is present, so 40 gives 3. All the other forms are
        // treated as if no count had been given.
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("numBibles");
        QTest::newRow("plain") << QByteArray("3") << 3;
        QTest::newRow("fewer than present") << QByteArray("2") << 2;
        QTest::newRow("more than present") << QByteArray("40") << 3;
        QTest::newRow("twenty digits") << QByteArray("99999999999999999999") << 3;
        QTest::newRow("hexadecimal") << QByteArray("0x10") << 3;
        QTest::newRow("exponent") << QByteArray("1e3") << 3;
        QTest::newRow("trailing letters") << QByteArray("12abc") << 3;
        QTest::newRow("negative") << QByteArray("-2") << 3;
        QTest::newRow("empty") << QByteArray("") << 3;
    }
    // Saves a choice of the second translation, starts again and checks that the choice survived.
    // Index 1 is valid even in the row that leaves only two translations.
    void catalogHeaderCount()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, numBibles);
        AppFixture f;
        f.writeShippedAssets();
        QByteArray catalog = catalogXml(13, standardEntries(3));
        // The blanks around the value are deliberate test input: the row with 2 still has to give
        // 2, so surrounding space must not turn a plain number into an unreadable one.
        catalog.replace("<numBibles>3</numBibles>", "<numBibles> " + header + " </numBibles>");
        writeFile(f.asset(u"assets/biblesFlex12.xml"_qs), catalog);
        f.start();
        Global::bible2selected = 1;
        f.app->saveSharedObjectData();
        f.start();
        QCOMPARE(Global::numBibles, numBibles);
        QCOMPARE(Global::bible2selected, 1);
        // No write after the second start means the stored choices were taken over as they were,
        // not corrected and saved again.
        QCOMPARE(f.app->store()->writeCount(), 0);
    }

    // Exactly kMaxCatalogEntries entries are accepted and one more makes the whole catalog
    // unreadable, instead of being cut off at the limit. The message is expected to contain the
    // number itself, so changing the constant means changing the text checked here as well.
    void catalogEntryLimit()
    {
        QList<FixtureEntry> entries;
        for (int i = 0; i < kMaxCatalogEntries; ++i)
            entries << FixtureEntry{u"Name"_qs, u"N"_qs, u"N.xml"_qs, u"true"_qs, u"true"_qs, u"false"_qs, 0};
        QByteArray xml = catalogXml(13, entries);
        QCOMPARE(CatalogDocument::parse(xml)->entries.size(), kMaxCatalogEntries);
        // Putting the extra entry in front of the closing tag keeps the XML well formed, so the
        // limit is what refuses it.
        xml.replace("</biblesList>", "<bible><name>one too many</name></bible></biblesList>");
        QString error;
        QVERIFY(!CatalogDocument::parse(xml, &error));
        QVERIFY(error.contains(u"10000"));
    }

    // Entries carried on into a later catalog take the places after its readable ones, as
    // the entries were, and the header counts them; what the later catalog says stays.
    void carriedEntriesFollowTheUsableOnes_data()
    {
        // The usable column is the place where the first carried entry must land. When the header
        // says 2 but three entries are present, that place is 2, which the third entry held
        // before; appending at the end of the list would leave the carried entries out of reach.
        QTest::addColumn<QByteArray>("catalog");
        QTest::addColumn<int>("usable");
        const QByteArray three = catalogXml(14, standardEntries(3));
        QTest::newRow("plain") << three << 3;
        QTest::newRow("header counts fewer than present")
            << QByteArray(three).replace("<numBibles>3</numBibles>", "<numBibles>2</numBibles>") << 2;
        QTest::newRow("header count no number")
            << QByteArray(three).replace("<numBibles>3</numBibles>", "<numBibles>x</numBibles>") << 3;
        QTest::newRow("no header count") << QByteArray(three).replace("<numBibles>3</numBibles>", "") << 3;
        // The mark stands before the root element, so adding entries has to cope with bytes that
        // are not part of the XML itself.
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + three << 3;
    }
    // Appends the same entry twice, parses the result and compares it with a parse of the catalog
    // as it was. Two identical entries must both arrive, since duplicates are not merged.
    void carriedEntriesFollowTheUsableOnes()
    {
        QFETCH(QByteArray, catalog);
        QFETCH(int, usable);
        CatalogEntry carried;
        // Hebrew letters, an ampersand and angle brackets together show that names are encoded and
        // escaped on writing and come back unchanged.
        carried.name = u"עברית & <Test>"_qs;
        carried.shortName = u"WLC"_qs;
        carried.fileName = u"WLC.xml"_qs;
        carried.hasNT = false;
        carried.isRTL = true;
        // One long and one short title for each of the 66 books. All of them have to survive the
        // round trip in order.
        for (int b = 0; b < 66; ++b) {
            carried.bookTitles << u"Book %1"_qs.arg(b + 1);
            carried.shortBookTitles << u"B%1"_qs.arg(b + 1);
        }
        const std::optional<CatalogDocument> later
            = CatalogDocument::parse(withEntriesAppended(catalog, {carried, carried}));
        QVERIFY(later && later->firstChildIsValidCheck);
        QCOMPARE(later->version, 14);
        // The header count has to be rewritten too. In the row that starts with 2 usable entries
        // the result is 4, although the catalog held three entries before.
        QCOMPARE(later->usableCount(), usable + 2);
        const std::optional<CatalogDocument> before = CatalogDocument::parse(catalog);
        for (int i = 0; i < usable; ++i)
            QCOMPARE(later->entries.at(i).fileName, before->entries.at(i).fileName);
        for (int i = usable; i < usable + 2; ++i) {
            const CatalogEntry& e = later->entries.at(i);
            QCOMPARE(e.name, carried.name);
            QCOMPARE(e.fileName, carried.fileName);
            // hasOT was not set above, so this also relies on a new CatalogEntry having it true.
            QVERIFY(e.hasOT && !e.hasNT && e.isRTL);
            QCOMPARE(e.bookTitles, carried.bookTitles);
            QCOMPARE(e.shortBookTitles, carried.shortBookTitles);
        }
    }

    // One verse or entry of megabytes would freeze the reader that lays it out.
    void overlongTextsAreUnreadable_data()
    {
        QTest::addColumn<bool>("commentary");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("form");
        // Another text after it: its length is then bounded by where that one starts.
        QTest::addColumn<bool>("followed");
        QTest::addColumn<bool>("readable");
        // Every case runs both as the last text of its chapter and with another text behind it,
        // because the two are bounded differently.
        for (const bool followed : {false, true}) {
            const char* after = followed ? ", another after it" : "";
            QTest::addRow("verse at the limit%s", after) << false << 64 * 1024 << "plain" << followed << true;
            QTest::addRow("verse over the limit%s", after) << false << 64 * 1024 + 1 << "plain" << followed << false;
            // The length counts the joined text, not the bytes of markup. For 65537 the halves are
            // 32768 and 32768 letters, and the joining space brings the total to one over the
            // limit of 65536.
            QTest::addRow("verse over the limit in markup%s", after) << false << 64 * 1024 + 1 << "markup" << followed << false;
            QTest::addRow("verse over the limit as CDATA%s", after) << false << 64 * 1024 + 1 << "cdata" << followed << false;
            // Commentary entries have their own limit of 262144, four times that of a verse.
            QTest::addRow("entry at the limit%s", after) << true << 256 * 1024 << "plain" << followed << true;
            QTest::addRow("entry over the limit%s", after) << true << 256 * 1024 + 1 << "plain" << followed << false;
            QTest::addRow("entry over the limit in markup%s", after) << true << 256 * 1024 + 1 << "markup" << followed << false;
        }
    }
    void overlongTextsAreUnreadable()
    {
        QFETCH(bool, commentary);
        QFETCH(int, length);
        QFETCH(QString, form);
        QFETCH(bool, followed);
        QFETCH(bool, readable);
        // In markup the pieces are joined with a space: two halves and one space make `length`.
        const QByteArray body = form == u"markup"
            ? "<i>" + QByteArray(length / 2, 'a') + "</i><i>" + QByteArray(length - length / 2 - 1, 'b') + "</i>"
            : form == u"cdata" ? "<![CDATA[" + QByteArray(length, 'a') + "]]>" : QByteArray(length, 'a');
        QString error;
        if (commentary) {
            const QByteArray next = followed ? "<verse>next</verse>" : "";
            const QByteArray xml = "<c><div><chapter><verse>" + body + "</verse>" + next + "</chapter></div></c>";
            auto cmty = Commentary::parse(DocumentSource::fromBytes({xml.constData(), size_t(xml.size())}), &error);
            QCOMPARE(bool(cmty), readable);
            if (cmty)
                QCOMPARE(cmty->entry(0, 0, 0).size(), length);
        } else {
            const QByteArray next = followed ? "<v>next</v>" : "";
            auto text = textFrom("<bible><b><c><v>" + body + "</v>" + next + "</c></b></bible>", &error);
            QCOMPARE(bool(text), readable);
            if (text)
                QCOMPARE(text->verse(0, 0, 0).size(), length);
        }
        // An error is reported exactly when parsing failed; a text that loads must leave the
        // string empty.
        QCOMPARE(error.isEmpty(), readable);
    }

    // Markup nested far deeper than any text needs costs time, never the call stack.
    void deepMarkupIsCollected()
    {
        // One recursive call for each level would need 100000 stack frames, so collecting the text
        // has to work without recursion.
        const int depth = 100000;
        const QByteArray nested = QByteArray("<i>").repeated(depth) + "deep" + QByteArray("</i>").repeated(depth);
        // The pieces before, inside and after the markup are trimmed and joined with single
        // spaces, which gives "in deep text".
        auto text = textFrom("<bible><b><c><v>in " + nested + " text</v></c></b></bible>");
        QVERIFY(text);
        QCOMPARE(text->verse(0, 0, 0), u"in deep text"_qs);
        const QByteArray xml = "<c><div><chapter><verse>" + nested + "</verse></chapter></div></c>";
        auto cmty = Commentary::parse(DocumentSource::fromBytes({xml.constData(), size_t(xml.size())}));
        QVERIFY(cmty);
        QCOMPARE(cmty->entry(0, 0, 0), u"deep"_qs);
    }

    // Checks what start-up derives from the catalog entries and the files on disk, then changes
    // the first translation, and finally removes its file between two starts.
    void derivedListsAndBookNames()
    {
        AppFixture f;
        QList<FixtureEntry> entries = standardEntries(5);
        entries[2].ot = u"False"_qs; // only the exact word counts as absent
        entries[2].nt = u"false"_qs;
        entries[3].rtl = u"true"_qs;
        entries[4].rtl = u"TRUE"_qs;
        // The file for this name is written below and does exist, so the entry can only count as
        // absent because the name itself is refused.
        entries[3].fileName = u"../WLC.xml"_qs; // a name that would leave private storage
        f.writeShippedAssets();
        writeFile(f.asset(u"assets/biblesFlex12.xml"_qs), catalogXml(13, entries));
        writeFile(f.data(u"RV1909.xml"_qs), textXml("RV", true));
        writeFile(f.root.filePath(u"WLC.xml"_qs), textXml("WLC", true)); // exists, but outside private storage

        f.start();
        QCOMPARE(Global::numBibles, 5);
        // The first two files are shipped, the third lies in the data directory, the fourth name
        // climbs out of it and the fifth has no file at all.
        QCOMPARE(Global::bibleExists, (QList<bool>{true, true, true, false, false}));
        QCOMPARE(Global::bibleHasOT[2], true);
        QCOMPARE(Global::bibleHasNT[2], false);
        // Only the exact word "true" switches right-to-left on, so "TRUE" leaves the fifth entry
        // false, just as "False" left the third one with an Old Testament.
        QCOMPARE(Global::bibleIsRTL, (QList<bool>{false, false, false, true, false}));
        QCOMPARE(Global::bibleShortNames[1], u"KJV"_qs);
        QCOMPARE(Global::bookNames[0], u"WEB Book 1"_qs);
        QCOMPARE(Global::bookNames2[0], u"KJV Book 1"_qs);
        QCOMPARE(Global::shortBookNames[65], u"WEB66"_qs);

        // Changing translations: save, load, rebuild names, in that order.
        Global::bible1selected = 2;
        f.app->saveSharedObjectData();
        f.app->loadBible1();
        f.app->setupBibleBooknames();
        QVERIFY(Global::bible1);
        // The verse carries the label RV from the text file while the book name below carries
        // RV1909 from the catalog, so the two checks show separately that the text was loaded and
        // that the names were rebuilt.
        QCOMPARE(Global::bible1->verse(0, 0, 0), u"RV 1:1:1"_qs);
        QCOMPARE(Global::bookNames[0], u"RV1909 Book 1"_qs);

        // A downloaded file that disappeared counts as absent at the next start.
        QFile::remove(f.data(u"RV1909.xml"_qs));
        // The saved choice still points at index 2, whose file is now gone. Start-up goes on
        // without a first text and names the translation in a notice.
        kindrel& app = f.start();
        QCOMPARE(Global::bibleExists[2], false);
        QVERIFY(!Global::bible1);
        QVERIFY(app.notices().join(u' ').contains(u"RV1909"));
        QVERIFY(Global::bible2); // the other translation is unaffected
    }

    // The header claims 7 translations where 2 exist, and the second one brings only 10 of 66 book
    // titles. Every list must still have its full length, as other code indexes them by
    // translation or by book.
    void brokenCatalogDoesNotCrash()
    {
        AppFixture f;
        f.writeShippedAssets();
        QList<FixtureEntry> entries = standardEntries(2);
        entries[1].titles = 10;
        writeFile(f.asset(u"assets/biblesFlex12.xml"_qs), catalogXml(13, entries, 7));
        // Clears the shared fields so that values from an earlier test cannot satisfy the checks
        // below.
        Global::reset();
        f.start();
        QCOMPARE(Global::numBibles, 2);
        QCOMPARE(Global::bibleNames.size(), 2);
        // Index 9 is the tenth and last title the catalog supplies; index 10 is the first one that
        // has to be filled in.
        QCOMPARE(Global::bookNames2[9], u"KJV Book 10"_qs);
        QCOMPARE(Global::bookNames2[10], u"1 Kings"_qs); // the canon's own name fills the gap
        QCOMPARE(Global::bookNames2.size(), 66);
    }

    // Books, chapters and verses are counted by position among elements of their own kind. The
    // check, info, note and x elements stand between them and must not shift any number, so the
    // verse after the note is still verse 1.
    void textByPosition()
    {
        QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<bible><check>validcheck</check>"
                         "<b><info>x</info><c><v>  In the beginning\n\t</v><note>n</note><v>a &amp; b</v>"
                         "<v>with <i>inner</i> markup</v></c><c><v>second chapter</v></c></b>"
                         "<x/><b><c><v>Exodus 1:1</v></c></b></bible>";
        QString error;
        auto text = textFrom(xml, &error);
        QVERIFY2(text, qPrintable(error));
        QCOMPARE(text->verse(0, 0, 0), u"In the beginning"_qs);
        QCOMPARE(text->verse(0, 0, 1), u"a & b"_qs);
        QCOMPARE(text->verse(0, 0, 2), u"with inner markup"_qs);
        QCOMPARE(text->verse(0, 1, 0), u"second chapter"_qs);
        QCOMPARE(text->verse(1, 0, 0), u"Exodus 1:1"_qs);
        QCOMPARE(text->verse(0, 0, 3), QString()); // a verse the document lacks
        QCOMPARE(text->verse(63, 1, 0), QString()); // outside the canon
        // Three verses in the first chapter, one in the second and one in the second book.
        QCOMPARE(text->nonEmptyVerseCount(), 5);
    }

    // Downloaded texts may wrap verses in CDATA; they read as plain text does.
    void cdataVersesAreTrimmed_data()
    {
        QTest::addColumn<QByteArray>("verse");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << QByteArray("<![CDATA[  x  ]]>") << u"x"_qs;
        QTest::newRow("line breaks") << QByteArray("<![CDATA[\n\tIn the beginning\r\n]]>") << u"In the beginning"_qs;
        QTest::newRow("only space") << QByteArray("<![CDATA[   ]]>") << QString();
        QTest::newRow("markup inside") << QByteArray("<![CDATA[ <i>not markup</i> ]]>") << u"<i>not markup</i>"_qs;
        // CDATA next to other text is one piece among several: each is trimmed and they are joined
        // with single spaces.
        QTest::newRow("beside text") << QByteArray("a <![CDATA[  b  ]]> c") << u"a b c"_qs;
        QTest::newRow("beside an element") << QByteArray("<i>a</i><![CDATA[  b  ]]>") << u"a b"_qs;
    }
    // Runs each form through both the Bible and the commentary parser. The verse after it must
    // stay at index 1 even in the row where the first verse turns out empty.
    void cdataVersesAreTrimmed()
    {
        QFETCH(QByteArray, verse);
        QFETCH(QString, expected);
        auto text = textFrom("<bible><b><c><v>" + verse + "</v><v>next</v></c></b></bible>");
        QVERIFY(text);
        QCOMPARE(text->verse(0, 0, 0), expected);
        QCOMPARE(text->verse(0, 0, 1), u"next"_qs);
        const QByteArray notes = "<c><div><chapter><verse>" + verse + "</verse></chapter></div></c>";
        auto cmty = Commentary::parse(DocumentSource::fromBytes({notes.constData(), size_t(notes.size())}));
        QVERIFY(cmty);
        QCOMPARE(cmty->entry(0, 0, 0), expected);
    }

    // Reads a document that covers the whole canon of 31102 verses plus one verse too many in book
    // 64.
    void wholeTextAndExtraVerses()
    {
        QByteArray xml = textXml("T");
        // A chapter holding more verses than the canon: the surplus is never read.
        xml.replace("<v>T 64:1:14</v>", "<v>T 64:1:14</v><v>surplus</v>");
        auto text = textFrom(xml);
        QVERIFY(text);
        // The surplus verse is not counted, and the check of book 65 below shows that it does not
        // push later books out of place.
        QCOMPARE(text->nonEmptyVerseCount(), 31102);
        // Indexes are one less than the printed numbers: book 19, chapter 119, verse 176 is read
        // as 18, 118, 175.
        QCOMPARE(text->verse(18, 118, 175), u"T 19:119:176"_qs);
        QCOMPARE(text->verse(63, 0, 13), u"T 64:1:14"_qs);
        QCOMPARE(text->verse(64, 0, 0), u"T 65:1:1"_qs);
        // Limits the memory held to 1.6 times the document. Multiplying before dividing keeps the
        // fraction in whole-number arithmetic.
        QVERIFY(text->memoryBytes() < size_t(xml.size()) * 16 / 10);
    }

    void malformedDocuments_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << QByteArray("<bible><b><c><v>text");
        QTest::newRow("not xml") << QByteArray("\x89PNG\r\n", 6);
        QTest::newRow("entity from a DTD") << QByteArray("<!DOCTYPE x [<!ENTITY e \"boom\">]><bible><b><c><v>&e;</v></c></b></bible>");
    }
    // A row may end in two ways: the document loads, and then the entity's value must not appear
    // in the verse, or it is refused and a reason must be given.
    void malformedDocuments()
    {
        QFETCH(QByteArray, xml);
        QString error;
        auto text = textFrom(xml, &error);
        if (text) // a DTD entity is never expanded
            QVERIFY(!text->verse(0, 0, 0).contains(u"boom"));
        else
            QVERIFY(!error.isEmpty());
    }

    // Damaged documents either load or report an error; they never crash or read outside.
    void mutatedDocumentsNeverCrash()
    {
        // A small document that still contains an entity, several chapters and books and a CDATA
        // section, so random damage can hit each kind of syntax.
        const QByteArray base = "<bible><check>validcheck</check><b><c><v>one &amp; two</v><v>x</v></c><c><v>y</v>"
                                "</c></b><b><c><v><![CDATA[z]]></v></c></b></bible>";
        QRandomGenerator random(11);
        for (int round = 0; round < 2000; ++round) {
            QByteArray damaged = base;
            // Overwrites one to four bytes with any value, zero included. Positions may repeat,
            // and the length stays the same.
            for (int i = 0, n = 1 + int(random.bounded(4)); i < n; ++i)
                damaged[int(random.bounded(damaged.size()))] = char(random.bounded(256));
            if (auto text = textFrom(damaged)) {
                // The results are not compared. Asking for the size makes sure each text is really
                // fetched, since a wrong position would only show when it is used. Verse 2 does
                // not exist in the undamaged document.
                for (int v = 0; v < 3; ++v)
                    text->verse(0, 0, v).size();
                text->verse(1, 0, 0).size();
            }
            const std::string_view view(damaged.constData(), size_t(damaged.size()));
            if (auto cmty = Commentary::parse(DocumentSource::fromBytes(view)))
                cmty->entry(0, 0, 0).size();
            CatalogDocument::parse(damaged);
        }
    }

    // The index streams a document through a buffer; where its refills fall, inside a tag,
    // an escape, a CDATA end or a piece that has to be joined, changes nothing found.
    void textsDoNotDependOnWhereTheBufferRefills()
    {
        // The entity value contains "]>" inside quotes, so the document type declaration does not
        // end at the first such pair. The rest adds comments with tags in them, numeric character
        // references, an empty verse, and blanks inside tags.
        const QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE bible [<!ENTITY e \"]>\">]>\n"
                               "<bible title=\"a &amp; b\"><!-- a <b> in a comment --><b><c><v>  plain text  </v>"
                               "<v>one &amp; two &#233; &#x4E2D;</v><v>with <i>inner <b>deep</b></i> markup</v>"
                               "<v><![CDATA[ <not> markup ]]></v><v>a\r\nb</v><v/><v>x<!--c-->y</v></c>"
                               "<c attr='1' ><v >second</v ></c></b><b><c><v>Exodus</v></c></b></bible>";
        const DocumentSource source = DocumentSource::fromBytes({xml.constData(), size_t(xml.size())});
        // Scans the document with the given buffer size and returns every text with its position,
        // followed by the title. On failure it returns the error instead, so that a mismatch shows
        // the reason.
        auto texts = [&](size_t chunk) {
            // Only the last value changes between runs. The limit function allows 10 at every
            // level, more than the document has, so nothing is dropped for lying outside the
            // shape.
            positional::Shape shape{{"b", "c", "v"}, [](int, int, int) { return 10; }, 1000, QString(), "title", chunk};
            std::string arena;
            QStringList found;
            QString title, error;
            const bool read = positional::scan(
                source, shape, arena,
                [&](int b, int c, int v, const TextSlot& slot) {
                    // A slot is turned into a string with both the source and the arena, so both
                    // must still exist when this runs.
                    found << u"%1:%2:%3 %4"_qs.arg(b).arg(c).arg(v).arg(positional::stringOf(slot, source, arena));
                },
                &title, &error);
            return read ? found << title : QStringList{error};
        };
        // A buffer twice as large as the document holds all of it at once and gives the result the
        // others are measured against.
        const QStringList whole = texts(size_t(xml.size()) * 2);
        // The empty verse 5 is reported with an empty text and keeps its number, a comment splits
        // "x" and "y" into two pieces, and the line break \r\n becomes \n.
        QCOMPARE(whole, (QStringList{u"0:0:0 plain text"_qs, u"0:0:1 one & two é 中"_qs, u"0:0:2 with inner deep markup"_qs,
                                     u"0:0:3 <not> markup"_qs, u"0:0:4 a\nb"_qs, u"0:0:5 "_qs, u"0:0:6 x y"_qs,
                                     u"0:1:0 second"_qs, u"1:0:0 Exodus"_qs, u"a & b"_qs}));
        // Growing the buffer one byte at a time from 16 to 79 moves the refill points through the
        // document, so they fall at many different places inside its tags, escapes and CDATA.
        for (size_t chunk = 16; chunk < 80; ++chunk)
            QCOMPARE(texts(chunk), whole);
    }

    // A text is read from its file when shown. A file replaced as downloads replace it still
    // reads as it was indexed; one cut short under the reader reads short, never outside.
    void textsAreReadFromTheirFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"T.xml"_qs);
        const QByteArray xml = textXml("T");
        writeFile(path, xml);
        auto text = BibleText::load(path);
        QVERIFY(text);
        // Less than half the size of the file shows that the verses themselves are not kept in
        // memory.
        QVERIFY(text->memoryBytes() < size_t(xml.size()) / 2);
        QCOMPARE(text->verse(65, 21, 20), u"T 66:22:21"_qs);

        writeFile(dir.filePath(u"new.xml"_qs), textXml("NEW"));
        // The old file is removed and another takes over its path, so the bytes that were indexed
        // are not overwritten. Writing into the same file instead would leave the stored positions
        // pointing at different text.
        QVERIFY(QFile::remove(path) && QFile::rename(dir.filePath(u"new.xml"_qs), path));
        QCOMPARE(text->verse(65, 21, 20), u"T 66:22:21"_qs);

        // Loaded after the exchange, so this one indexes the new file.
        auto cut = BibleText::load(path);
        QVERIFY(cut);
        // This shortens the very file that was indexed. The new document has longer labels than
        // the old one, so half the old size is less than half of it: the first verse remains and
        // the last is gone.
        QVERIFY(QFile::resize(path, xml.size() / 2));
        QCOMPARE(cut->verse(0, 0, 0), u"NEW 1:1:1"_qs);
        QCOMPARE(cut->verse(65, 21, 20), QString());
    }

    // Entries are counted by position as verses are. The p element takes no number, so " three "
    // is entry 2 and comes back trimmed, while the empty div does take one, so the last text
    // belongs to book index 2.
    void commentaryByPosition()
    {
        const QByteArray xml = "<osis title=\" Short Notes \"><div><chapter><verse>one</verse><verse>two</verse>"
                               "<p>skip</p><verse> three </verse></chapter></div><div></div>"
                               "<div><chapter><verse>Lev 1</verse></chapter></div></osis>";
        auto cmty = Commentary::parse(DocumentSource::fromBytes({xml.constData(), size_t(xml.size())}));
        QVERIFY(cmty);
        QCOMPARE(cmty->title(), u"Short Notes"_qs);
        QCOMPARE(cmty->entryCount(0, 0), 3);
        QCOMPARE(cmty->entry(0, 0, 2), u"three"_qs);
        QCOMPARE(cmty->entry(0, 0, 3), QString());
        QCOMPARE(cmty->entryCount(1, 0), 0);
        QCOMPARE(cmty->entry(2, 0, 0), u"Lev 1"_qs);
        // A book index beyond the canon gives a count of 0, just as a chapter without entries
        // does.
        QCOMPARE(cmty->entryCount(70, 0), 0);
    }

    void lexiconKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("part"); // -1: not a key
        QTest::addColumn<int>("number");
        QTest::newRow("Hebrew") << u"H7225"_qs << 0 << 7225;
        QTest::newRow("leading zeros, small letter") << u"h07225"_qs << 0 << 7225;
        QTest::newRow("Greek") << u"G26"_qs << 1 << 26;
        // One letter after the digits is accepted and dropped; two, as in H12ab, make the text no
        // key.
        QTest::newRow("variant letter") << u"H1254a"_qs << 0 << 1254;
        QTest::newRow("blanks around") << u" G3056 "_qs << 1 << 3056;
        QTest::newRow("no number") << u"H"_qs << -1 << 0;
        QTest::newRow("zero") << u"G0"_qs << -1 << 0;
        QTest::newRow("beyond the dictionaries") << u"H99999"_qs << -1 << 0;
        // Read as a number this would be 1, so the number of digits is limited as well as the
        // value.
        QTest::newRow("seven digits") << u"H0000001"_qs << -1 << 0;
        QTest::newRow("another letter") << u"X12"_qs << -1 << 0;
        QTest::newRow("two letters after") << u"H12ab"_qs << -1 << 0;
        QTest::newRow("a morphology code") << u"TH8804"_qs << -1 << 0;
    }
    // The part and number are compared only when a key was found, so the 0 in the refused rows is
    // a placeholder.
    void lexiconKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, part);
        QFETCH(int, number);
        const auto key = Lexicon::parseKey(text);
        QCOMPARE(key.has_value(), part >= 0);
        if (key) {
            QCOMPARE(int(key->part), part);
            QCOMPARE(key->number, number);
        }
    }

    // By position in each part; an entry without its word is no entry; what lies outside the
    // shape is passed over, and a field too long makes the document unreadable.
    void lexiconByPosition()
    {
        // The first entry has six fields, of which the last lies outside the shape. The second has
        // an empty word, a note stands before it, and a third part follows the two that are read.
        const QByteArray xml = "<lexicon><part><entry><field>אב</field><field>'âb</field><field>awb</field>"
                               "<field>father &amp; chief</field><field>chief\nfather</field><field>extra</field></entry>"
                               "<note>skip</note><entry><field/></entry><entry><field>בא</field></entry></part>"
                               "<part><entry><field>Α</field></entry></part><part><entry><field>x</field></entry></part></lexicon>";
        auto lexicon = Lexicon::parse(DocumentSource::fromBytes({xml.constData(), size_t(xml.size())}));
        QVERIFY(lexicon);
        // The entry without a word still counts as a place. That is why the next one is H3 and not
        // H2, and why the numbers stay in line with the document.
        QCOMPARE(lexicon->count(Lexicon::Hebrew), 3);
        QCOMPARE(lexicon->count(Lexicon::Greek), 1);
        const auto father = lexicon->entry(u"H1");
        QVERIFY(father);
        QCOMPARE(father->number, u"H1"_qs);
        QCOMPARE(father->word, u"אב"_qs);
        QCOMPARE(father->definition, u"father & chief"_qs);
        // The fifth field is split at its line breaks into separate usages; an entry that lacks
        // the field gives an empty list.
        QCOMPARE(father->usage, (QStringList{u"chief"_qs, u"father"_qs}));
        QVERIFY(!lexicon->entry(u"H2"));
        QCOMPARE(lexicon->entry(u"H3")->word, u"בא"_qs);
        QCOMPARE(lexicon->entry(u"H3")->usage, QStringList{});
        QVERIFY(!lexicon->entry(u"H4"));
        QCOMPARE(lexicon->entry(u"G1")->word, u"Α"_qs);
        QVERIFY(!lexicon->entry(u"nonsense"));

        const QByteArray overlong = "<lexicon><part><entry><field>" + QByteArray(65 * 1024, 'x') + "</field></entry></part></lexicon>";
        QString error;
        QVERIFY(!Lexicon::parse(DocumentSource::fromBytes({overlong.constData(), size_t(overlong.size())}), &error));
        QVERIFY(error.contains(u"longer"_qs));
        QVERIFY(!Lexicon::parse(DocumentSource::fromBytes("<lexicon><part><entry>")));
    }

    // Both sides first show translation 0, then the first side moves to another one. The second
    // must keep its text, whether or not the two shared a loaded document before.
    void sameTranslationTwice()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::bible2selected = 0;
        f.app->loadBible2();
        QCOMPARE(Global::bible2->verse(42, 2, 15), Global::bible1->verse(42, 2, 15));
        Global::bible1selected = 1;
        f.app->loadBible1();
        QCOMPARE(Global::bible1->verse(0, 0, 0), u"KJV 1:1:1"_qs);
        QCOMPARE(Global::bible2->verse(0, 0, 0), u"WEB 1:1:1"_qs);
    }

    // Takes away the second translation's file and leaves a commentary that breaks off in the
    // middle. Each failure costs only its own document and one notice, and the skin name shows
    // that the rest of start-up still took effect.
    void missingDocumentsDoNotStopStartUp()
    {
        AppFixture f;
        f.writeShippedAssets();
        QFile::remove(f.asset(u"assets/KJV.xml"_qs));
        writeFile(f.asset(u"assets/CMTY_osis.xml"_qs), "<osis><div>");
        kindrel& app = f.start();
        QVERIFY(app.started());
        QVERIFY(Global::bible1);
        QVERIFY(!Global::bible2);
        QVERIFY(!Global::cmty);
        QCOMPARE(app.notices().size(), 2);
        QCOMPARE(app.skinName(), u"ApplicationSkin2"_qs);
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << u"RV1909.xml"_qs << true;
        QTest::newRow("unicode") << u"和合本.xml"_qs << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent") << u".."_qs << false;
        QTest::newRow("climbs") << u"../kindrel.sqlite"_qs << false;
        // This name would stay inside its folder, yet two dots in a row are refused anywhere in a
        // name and not only as a path step.
        QTest::newRow("hidden climb") << u"a..xml"_qs << false;
        QTest::newRow("absolute") << u"/etc/passwd"_qs << false;
        QTest::newRow("subfolder") << u"texts/a.xml"_qs << false;
        QTest::newRow("backslash") << u"..\\a.xml"_qs << false;
        // There is no slash here; the colon alone is enough to refuse the name, because on Windows
        // it separates a drive from a path.
        QTest::newRow("drive") << u"C:a.xml"_qs << false;
        QTest::newRow("control") << u"a\nb.xml"_qs << false;
    }
    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainFileName(name), plain);
    }
};

QTEST_MAIN(LibraryTest)
#include "tst_library.moc"
