/*
 * Exercises how the application's state is seeded, saved, restored, migrated and mended, by
 * comparing the Global statics and the stored record before and after a start. Most tests take the
 * map from seededRecord(), change it, put it on disk with writeRecord() and then call
 * AppFixture::start(), which reads it; the order matters, because a record written after the start
 * would not be seen by it. Other tests work on encoded bytes and call the staterecord functions
 * without starting anything. Global is shared by the whole process, so the helpers reset it before
 * seeding, and a second start() in one test stands for the next run on the same data.
 */
#include "library/bibletext.h"
#include "model/staterecord.h"
#include "model/statestore.h"
#include "platform/recordstore.h"
#include "testsupport.h"

#include <QCborArray>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

using namespace testsupport;

namespace {

// Encodes the seeded state and parses it back, so that a test edits a map with the keys and value
// types a real record has. It also leaves Global freshly seeded; the tests that read highlights
// and bookmarks from bytes call it for that effect alone and ignore the map.
QCborMap seededRecord()
{
    Global::reset();
    staterecord::seedGlobal();
    // This key is not one of persistedKeys(), so the encoder has to be handed it. A record without
    // it is set aside at start, as the last row of
    // theTextsFollowTheChoicesTheStartSettlesOn_data() expects.
    QCborMap extras{{QStringLiteral("firstLoadComplete"), 1}};
    return QCborValue::fromCbor(staterecord::encodeRecord(extras)).toMap();
}

// Returns nothing because a failing QVERIFY leaves its function with a plain return. The store
// object is local, so it is gone before the caller starts the application on the same path.
void writeRecord(const QString& storePath, const QCborMap& record)
{
    RecordStore store(storePath);
    QVERIFY(store.open().ok);
    QVERIFY(StateStore::writeRecord(store, record));
}

// A stored record as this build writes it, with `extra` writing one more key and value
// after all of its own.
QByteArray recordWhere(const std::function<void(QCborStreamWriter&)>& extra)
{
    // The _data functions call this too, between other tests, so the state is seeded afresh here
    // rather than taken from whatever ran last.
    Global::reset();
    staterecord::seedGlobal();
    QByteArray bytes = staterecord::encodeRecord(QCborMap{{QStringLiteral("firstLoadComplete"), 1}});
    // The record's map header counts its keys: one more, and the pair after the rest.
    const QCborMap decoded = QCborValue::fromCbor(bytes).toMap();
    // The pair goes to a buffer of its own with no map opened around it, so the tail holds just
    // the bytes of one key and one value, ready to be appended.
    QByteArray tail;
    QCborStreamWriter w(&tail);
    extra(w);
    // The header's length depends on the count: up to 23 keys fit in one byte, 24 to 255 take two.
    // Writing the old header again tells how many bytes to cut off, which stays right even where
    // the extra key makes the new header a byte longer. It relies on the encoder stating the count
    // up front in its shortest form.
    QByteArray head;
    QCborStreamWriter(&head).startMap(quint64(decoded.size() + 1));
    QByteArray oldHead;
    QCborStreamWriter(&oldHead).startMap(quint64(decoded.size()));
    return head + bytes.mid(oldHead.size()) + tail;
}

// The key has to be one the record already holds, or nothing is repeated. The repetition is made
// in bytes because QCborMap::insert() replaces the value of an existing key.
QByteArray recordWithKeyTwice(const QString& key, const QCborValue& second)
{
    return recordWhere([&](QCborStreamWriter& w) {
        w.append(key);
        second.toCbor(w);
    });
}

// The third element is a double on purpose: QCborValue compares types as well as values, so an
// integer 0 would not equal the stored 0.0.
QCborArray triple(int a, int b, double c)
{
    return QCborArray{a, b, c};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another with _data added
// supplies its rows: the test function then runs once per row and picks up the columns with
// QFETCH. The tests that start the application each build their own AppFixture, so no stored data
// passes from one to the next; what they do share is Global. Bytes or records are prepared first,
// then read by a start or by a staterecord function, then compared.
class StateTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartSeedsTheRecord()
    {
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        const QCborMap r = app.storedRecord();

        // The order of the keys is checked as well as their presence: firstLoadComplete leads and
        // the persisted keys follow in their listed order. Peeking at the translation choices
        // counts on them standing near the front.
        QCOMPARE(r.keys().constFirst().toString(), QStringLiteral("firstLoadComplete"));
        QCOMPARE(r.value(QStringLiteral("firstLoadComplete")).toInteger(), 1);
        // The one beyond the persisted keys is firstLoadComplete.
        QCOMPARE(r.size(), qsizetype(staterecord::persistedKeys().size() + 1));
        for (int i = 0; i < staterecord::persistedKeys().size(); ++i)
            QCOMPARE(r.keys().at(i + 1).toString(), staterecord::persistedKeys().at(i));

        const QCborArray notes = r.value(QStringLiteral("notes")).toArray();
        QCOMPARE(notes.size(), 1);
        const QCborMap note = notes.at(0).toMap();
        QCOMPARE(note.value(QStringLiteral("title")).toString(), QStringLiteral("How to Use Notes"));
        QCOMPARE(note.value(QStringLiteral("year")).toInteger(), 2010);
        // Months count from 0, so month 0 with day 1 is the first of January.
        QCOMPARE(note.value(QStringLiteral("month")).toInteger(), 0);
        QCOMPARE(note.value(QStringLiteral("day")).toInteger(), 1);
        // Three zero-based indexes checked in one sum: book 0, chapter 0, verse 0 is Genesis 1:1.
        QCOMPARE(note.value(QStringLiteral("book")).toInteger() + note.value(QStringLiteral("chapter")).toInteger()
                     + note.value(QStringLiteral("verse")).toInteger(),
                 0);
        // Two line breaks, so the seeded note has three lines.
        QCOMPARE(note.value(QStringLiteral("note")).toString().count(u'\n'), 2);

        const QCborArray tabs = r.value(QStringLiteral("tabVerse")).toArray();
        QCOMPARE(tabs.size(), 5);
        // Each tab starts at Genesis 1, scrolled to the top. The comparison also fixes the types:
        // two integers and a real.
        for (const QCborValue& t : tabs)
            QCOMPARE(t.toArray(), triple(0, 0, 0.0));
        QCOMPARE(r.value(QStringLiteral("theme")).toInteger(), 1);
        QCOMPARE(r.value(QStringLiteral("bible1selected")).toInteger(), 0);
        QCOMPARE(r.value(QStringLiteral("bible2selected")).toInteger(), 1);
        QVERIFY(r.value(QStringLiteral("parallelMode")).isTrue());
        QVERIFY(r.value(QStringLiteral("sidebysideMode")).isTrue());
        QVERIFY(r.value(QStringLiteral("notesToggle")).isTrue());
        QCOMPARE(r.value(QStringLiteral("fontSize")).toDouble(), 25.0);
        QCOMPARE(r.value(QStringLiteral("noteFontSize")).toDouble(), 20.0);
        QCOMPARE(r.value(QStringLiteral("noteBoxSize")).toDouble(), 25.0);

        // Walks the nested arrays to prove the stored grid is complete: one array per book, in it
        // one per chapter, in that one cell per verse. A chapter left out because it has no
        // highlights would lower the counts.
        int books = 0, chapters = 0, cells = 0;
        for (const QCborValue& b : r.value(QStringLiteral("highlights")).toArray()) {
            ++books;
            for (const QCborValue& c : b.toArray()) {
                ++chapters;
                cells += int(c.toArray().size());
            }
        }
        QCOMPARE(books, 66);
        QCOMPARE(chapters, 1189);
        QCOMPARE(cells, 31102);
        QCOMPARE(app.store()->writeCount(), 1); // the seed's own save, no migration after it
    }

    // Changes the state, saves, starts again on the same data and compares. Where the seed's value
    // is known from the test above, the value set here differs (theme 3 against 1, font size 31.5
    // against 25), so a field that falls back to its default fails.
    void restoreGivesBackWhatWasSaved()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::currentBook = 18;
        Global::currentCh = 22;
        Global::scroller1pos = 340.5;
        Global::theme = 3;
        Global::fontSize = 31.5;
        Global::parallelMode = false;
        Global::bible2selected = 2;
        // Appended to the seeded note, hence two notes and index 1 below. The text mixes scripts
        // and holds a line break, and 11 is December.
        Global::notes << NoteDataObject{4, 42, 2, 2026, 11, 24, QStringLiteral("Ελπίς 希望"), QStringLiteral("line\nline")};
        Global::highlights.set(65, 21, 20, 6);
        Global::bookmarks << BookmarkEntry{42, 2, 15};
        Global::myPlans = QCborArray{0, 3};
        Global::plansStatus = QCborArray{QCborArray{true, false}};
        Global::audioFilesPath = QStringLiteral("/music");
        Global::superSized = true;
        Global::audioRate = -0.4;
        Global::audioVoice = QStringLiteral("kal16");
        Global::audioBothTranslations = true;
        Global::commentaryFile = QStringLiteral("TDavid_cmty.xml");
        // This is also the save: updateHistory() puts the current chapter at the end of the
        // history and writes the state, so no separate saveSharedObjectData() is needed before the
        // next start.
        f.app->updateHistory();

        kindrel& again = f.start();
        QCOMPARE(again.store()->writeCount(), 0); // nothing to migrate: restore writes nothing
        QCOMPARE(Global::currentBook, 18);
        QCOMPARE(Global::currentCh, 22);
        QCOMPARE(Global::scroller1pos, 340.5);
        // The test did not set this entry itself. Saving copies the current book, chapter and
        // scroll position into the active tab, here the first.
        QCOMPARE(Global::tabVerse[0], (TabEntry{18, 22, 340.5}));
        QCOMPARE(Global::theme, 3);
        QCOMPARE(Global::fontSize, 31.5);
        QCOMPARE(Global::parallelMode, false);
        QCOMPARE(Global::bible2selected, 2);
        QCOMPARE(Global::notes.size(), 2);
        QCOMPARE(Global::notes[1].title, QStringLiteral("Ελπίς 希望"));
        QCOMPARE(Global::notes[1].month, 11);
        QCOMPARE(Global::highlights.at(65, 21, 20), 6);
        QCOMPARE(Global::highlights.highlightedCount(), 1);
        QCOMPARE(Global::bookmarks, (QList<BookmarkEntry>{{42, 2, 15}}));
        QCOMPARE(Global::history, (QList<HistoryEntry>{{18, 22}}));
        QCOMPARE(Global::myPlans, (QCborArray{0, 3}));
        QCOMPARE(Global::plansStatus.at(0).toArray().at(0).isTrue(), true);
        QCOMPARE(Global::audioFilesPath, QStringLiteral("/music"));
        QVERIFY(Global::superSized);
        QCOMPARE(Global::audioRate, -0.4);
        QCOMPARE(Global::audioVoice, QStringLiteral("kal16"));
        QVERIFY(Global::audioBothTranslations);
        QCOMPARE(Global::commentaryFile, QStringLiteral("TDavid_cmty.xml"));
        // Types survive: integers stay integers, reals stay reals.
        const QCborMap r = again.storedRecord();
        QVERIFY(r.value(QStringLiteral("theme")).isInteger());
        QVERIFY(r.value(QStringLiteral("fontSize")).isDouble());
        QVERIFY(r.value(QStringLiteral("parallelMode")).isBool());
    }

    // A text that starts with U+FEFF (a zero-width no-break space pasted with a note) comes
    // back whole, though Qt's reader takes a leading one for a byte-order mark.
    void leadingZeroWidthSpaceSurvives()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Three placements are tried: a title that is nothing but the mark, a note that starts
        // with two of them, and a note that ends with one. Two in a row show whether exactly one
        // was lost, and the one at the end shows that text needing no special care is left as it
        // is.
        const QString mark(QChar(0xFEFF));
        Global::notes = {NoteDataObject{0, 0, 0, 2026, 0, 1, mark, mark + mark + u"body"_qs},
                         NoteDataObject{0, 0, 1, 2026, 0, 1, u"plain"_qs, u"a"_qs + mark}};
        f.app->saveSharedObjectData();
        f.start();
        QCOMPARE(Global::notes.size(), 2);
        QCOMPARE(Global::notes[0].title, mark);
        QCOMPARE(Global::notes[0].note, mark + mark + u"body"_qs);
        QCOMPARE(Global::notes[1].note, u"a"_qs + mark);
    }

    // Each row says which keys are missing from the stored record, which values are put in first,
    // how many writes the start may make, and whether the plans or the audio settings fall back to
    // their defaults.
    void migrations_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QCborMap>("changed");
        QTest::addColumn<int>("expectedWrites");
        QTest::addColumn<bool>("plansReset");
        QTest::addColumn<bool>("audioReset");

        // Values that a reset would visibly undo: a reset empties plansDay and turns the two
        // switches off.
        const QCborMap planned{{QStringLiteral("myPlans"), QCborArray{}},
                               {QStringLiteral("plansDay"), QCborArray{0, 5}},
                               {QStringLiteral("keepAwake"), true},
                               {QStringLiteral("audioAutoScroll"), true}};
        QTest::newRow("complete record") << QStringList{} << planned << 0 << false << false;
        // A missing myPlans resets the plans as a group: plansDay is still in the record as [0,
        // 5], yet it comes out empty.
        QTest::newRow("no myPlans") << QStringList{QStringLiteral("myPlans")} << planned << 1 << true << false;
        // In the same way a missing audioFilesPath turns off keepAwake and audioAutoScroll,
        // although both are stored as true. The plans keep their values.
        QTest::newRow("no audioFilesPath")
            << QStringList{QStringLiteral("audioFilesPath")} << planned << 1 << false << true;
        QTest::newRow("no superSized") << QStringList{QStringLiteral("superSized")} << planned << 1 << false << false;
        // A damaged plan list is mended alone; the imported plans beside it stay.
        QCborMap brokenPlans = planned;
        brokenPlans.insert(QStringLiteral("myPlans"), QStringLiteral("not a list"));
        brokenPlans.insert(QStringLiteral("userPlans"), QCborArray{QCborArray{QStringLiteral("My plan"), 30}});
        // Nothing is missing here, so the start writes nothing: the wrong type is mended in memory
        // and reaches the disk with the next save.
        QTest::newRow("myPlans of the wrong type") << QStringList{} << brokenPlans << 0 << false << false;
        QTest::newRow("oldest layout: all three")
            << QStringList{QStringLiteral("myPlans"), QStringLiteral("plansDay"), QStringLiteral("plansStatus"),
                           QStringLiteral("userPlans"), QStringLiteral("audioFilesPath"), QStringLiteral("keepAwake"),
                           QStringLiteral("superSized"), QStringLiteral("commentaryFile")}
            << planned << 1 << true << true; // the first save writes all three; the others find nothing new
    }
    void migrations()
    {
        QFETCH(QStringList, removed);
        QFETCH(QCborMap, changed);
        QFETCH(int, expectedWrites);
        QFETCH(bool, plansReset);
        QFETCH(bool, audioReset);

        AppFixture f;
        f.writeShippedAssets();
        QCborMap record = seededRecord();
        for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
            record.insert(it.key(), it.value());
        // Set to true so that the row without the key can be told apart: there it has to come back
        // as false.
        record.insert(QStringLiteral("superSized"), true);
        // Removing comes after inserting, because a key can be in both lists. The oldest layout
        // drops plansDay and keepAwake, which the planned values have just put in.
        for (const QString& key : removed)
            record.remove(key);
        writeRecord(f.data(QStringLiteral("kindrel.sqlite")), record);

        kindrel& app = f.start();
        QCOMPARE(app.store()->writeCount(), expectedWrites);
        QCOMPARE(Global::plansDay.isEmpty(), plansReset);
        // Two ways lead to false: the audio settings were reset as a group, or the key itself was
        // missing.
        QCOMPARE(Global::keepAwake, !audioReset && !removed.contains(QStringLiteral("keepAwake")));
        QCOMPARE(Global::audioAutoScroll, !audioReset);
        QCOMPARE(Global::superSized, !removed.contains(QStringLiteral("superSized")));
        QVERIFY(Global::commentaryFile.isEmpty()); // the shipped commentary, for a store older than the choice
        // In rows that put in no userPlans, value() yields an undefined value and toArray() turns
        // that into an empty array, so one comparison serves every row.
        QCOMPARE(Global::userPlans, plansReset ? QCborArray{} : changed.value(QStringLiteral("userPlans")).toArray());
        // What was migrated is on disk: the next start finds a complete record.
        const QCborMap stored = app.storedRecord();
        for (const QString& key : staterecord::persistedKeys())
            QVERIFY2(stored.contains(key), qPrintable(key));
    }

    // Old data counted a December as month 12: a start mends it to 11 and writes that at once,
    // as it writes a migration, rather than leaving it to whatever saves next.
    void monthTwelveIsMendedAndWrittenAtOnce()
    {
        AppFixture f;
        f.writeShippedAssets();
        QCborMap record = seededRecord();
        // The seeded note stays as it is, with month 0, and a copy with month 12 goes behind it.
        // The first shows that a valid month is left alone.
        QCborArray notes = record.value(u"notes"_qs).toArray();
        QCborMap december = notes.at(0).toMap();
        december.insert(u"month"_qs, 12);
        notes.append(december);
        // toArray() and toMap() hand out copies, so each changed level has to be put back: the
        // note into the list, and the list into the record.
        record.insert(u"notes"_qs, notes);
        writeRecord(f.data(u"kindrel.sqlite"_qs), record);

        kindrel& app = f.start();
        // Exactly one write: the mended month is saved by the start itself, and nothing else in
        // this record asks for a save.
        QCOMPARE(app.store()->writeCount(), 1);
        const QCborArray stored = app.storedRecord().value(u"notes"_qs).toArray();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).toMap().value(u"month"_qs).toInteger(), 0);
        QCOMPARE(stored.at(1).toMap().value(u"month"_qs).toInteger(), 11);
    }

    // Books, chapters and tabs are zero-based: book 18 with chapter 22 is Psalm 23, and tab 2 is
    // the third.
    void saveWritesTheActiveTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<double>("scroll");
        QTest::newRow("Psalm 23 in the third tab") << 2 << 18 << 22 << 340.0;
        QTest::newRow("Revelation 22 in the last tab") << 4 << 65 << 21 << 0.0;
        QTest::newRow("first tab, fractional offset") << 0 << 0 << 0 << 12.75;
    }
    void saveWritesTheActiveTab()
    {
        QFETCH(int, tab);
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(double, scroll);
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        // Just the current position is set, not the entry in tabVerse. Saving has to carry the
        // position into the entry that currentTab points at.
        Global::currentTab = tab;
        Global::currentBook = book;
        Global::currentCh = chapter;
        Global::scroller1pos = scroll;
        app.saveSharedObjectData();
        const QCborArray tabs = app.storedRecord().value(QStringLiteral("tabVerse")).toArray();
        // The other four tabs must still hold the seeded position; a save that wrote to the wrong
        // index would show up twice, once in each of the two tabs.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tabs.at(i).toArray(), i == tab ? triple(book, chapter, scroll) : triple(0, 0, 0.0));
    }

    // The rows pin down the rule for the history: it holds at most 20 chapters with the newest
    // last, and a chapter visited again moves to the end instead of being listed twice.
    void history_data()
    {
        QTest::addColumn<QList<int>>("chapters"); // Genesis chapter indexes, oldest first
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("expected");
        QList<int> twenty;
        for (int i = 0; i < 20; ++i)
            twenty << i;
        // A full list 0 to 19 given chapter 30 loses its oldest entry, 0, and becomes 1 to 19
        // followed by 30.
        QList<int> shifted = twenty.mid(1);
        shifted << 30;
        // With chapter 7 already inside, it leaves its place and is appended. The length stays at
        // 20, so chapter 0 is not pushed out.
        QList<int> moved = twenty;
        moved.removeAt(7);
        moved << 7;
        QTest::newRow("empty") << QList<int>{} << 4 << QList<int>{4};
        QTest::newRow("full, new chapter: oldest goes") << twenty << 30 << shifted;
        QTest::newRow("full, chapter inside: moves to the end") << twenty << 7 << moved;
        // Being the oldest makes no difference: 5, 6, 7 with 5 visited again becomes 6, 7, 5.
        QTest::newRow("three, current is oldest") << QList<int>{5, 6, 7} << 5 << QList<int>{6, 7, 5};
        QTest::newRow("already newest") << QList<int>{5, 6} << 6 << QList<int>{5, 6};
    }
    void history()
    {
        QFETCH(QList<int>, chapters);
        QFETCH(int, current);
        QFETCH(QList<int>, expected);
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        // Emptied first, so that the row's chapters are the whole history when updateHistory()
        // runs.
        Global::history.clear();
        for (int c : chapters)
            Global::history << HistoryEntry{0, c};
        Global::currentBook = 0;
        Global::currentCh = current;
        app.updateHistory();
        QList<int> got;
        for (const HistoryEntry& h : Global::history)
            got << h.chapter;
        QCOMPARE(got, expected);
        // The stored history must have the new length too, which shows that updateHistory() saves
        // and does not merely change Global.
        QCOMPARE(app.storedRecord().value(QStringLiteral("history")).toArray().size(), expected.size());
    }

    // The expected numbers follow one rule. The shorter side in pixels, times 240 and divided by
    // the density, is divided by 405, the width of five buttons of 81, and the result is held
    // between 1 and 2. Large buttons are 81 by 65 times that multiplier.
    void buttonMetrics_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("density");
        QTest::addColumn<bool>("superSized");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // 720 × 240 / 320 is 540, and 540 / 405 is 4/3, so a button is 108 wide.
        QTest::newRow("720x1280 @320 large") << QSize(720, 1280) << 320 << true << 4.0 / 3 << 108.0 << 65 * 4.0 / 3;
        // 1080 / 405 is about 2.67, which is cut to 2: 162 by 130.
        QTest::newRow("1080x1920 @240 large") << QSize(1080, 1920) << 240 << true << 2.0 << 162.0 << 130.0;
        QTest::newRow("480x800 @160 large") << QSize(480, 800) << 160 << true << 720 / 405.0 << 81 * 720 / 405.0
                                            << 65 * 720 / 405.0;
        // Same numbers as the first row with the sides swapped, so the shorter side decides,
        // whichever way the device is held.
        QTest::newRow("landscape uses height") << QSize(1280, 720) << 320 << true << 4.0 / 3 << 108.0 << 65 * 4.0 / 3;
        QTest::newRow("tablet 1600x2560 @320") << QSize(1600, 2560) << 320 << true << 2.0 << 162.0 << 130.0;
        // One short of 810, where the multiplier reaches 2, so the quotient is used as it is.
        QTest::newRow("809 wide is not capped") << QSize(809, 2000) << 240 << true << 809 / 405.0 << 81 * 809 / 405.0
                                                << 65 * 809 / 405.0;
        // A screen narrower than five buttons (a small phone, or one whose system scale is 1.5):
        // large buttons are never smaller than the standard ones.
        QTest::newRow("narrow screen keeps 1") << QSize(720, 1280) << 480 << true << 1.0 << 81.0 << 65.0;
        // The multiplier is still worked out and returned as 2, but the size stays 81 by 65 as
        // long as superSized is off.
        QTest::newRow("normal buttons on any screen") << QSize(1080, 1920) << 240 << false << 2.0 << 81.0 << 65.0;
    }
    void buttonMetrics()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, density);
        QFETCH(bool, superSized);
        QFETCH(double, multiplier);
        QFETCH(double, width);
        QFETCH(double, height);
        const auto m = staterecord::buttonMetrics(pixels, density, superSized);
        // Thirds and quotients by 405 have no exact binary form, so the results are compared with
        // a relative tolerance.
        QVERIFY(qFuzzyCompare(m.multiplier, multiplier));
        QVERIFY(qFuzzyCompare(m.width, width));
        QVERIFY(qFuzzyCompare(m.height, height));
    }

    void restoreAppliesButtonMetrics()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::superSized = true;
        f.app->saveSharedObjectData();
        // The second start gets the screen of the first buttonMetrics row. With superSized
        // restored from the record, the same 4/3 and a width of 108 must end up in Global.
        f.start(ScreenInfo{QSize(720, 1280), 320});
        QVERIFY(qFuzzyCompare(Global::superSizeMult, 4.0 / 3));
        QVERIFY(qFuzzyCompare(Global::buttonWidth(), 108.0));
    }

    // Values that would crash a screen later are mended on restore; valid data stays.
    void damagedValuesAreMended_data()
    {
        // Each row replaces some values of a sound record, and the check column names the branch
        // of the test that holds the expectations. A position row carries its expected book and
        // chapter in the text itself.
        QTest::addColumn<QCborMap>("changes");
        QTest::addColumn<QString>("check");
        // The book is brought back to the last one, 65, and the chapter is then limited by that
        // book: Revelation has 22 chapters, so 40 becomes index 21.
        QTest::newRow("book beyond the canon") << QCborMap{{QStringLiteral("currentBook"), 70},
                                                           {QStringLiteral("currentCh"), 40}}
                                               << "position 65 21";
        // Book 63 exists but has a single chapter, so chapter index 3 becomes 0 and the book
        // stays.
        QTest::newRow("chapter beyond the book") << QCborMap{{QStringLiteral("currentBook"), 63},
                                                             {QStringLiteral("currentCh"), 3}}
                                                 << "position 63 0";
        QTest::newRow("negative position") << QCborMap{{QStringLiteral("currentBook"), -3},
                                                       {QStringLiteral("currentCh"), -1}}
                                           << "position 0 0";
        // These are not moved to the nearest valid number: each side returns to its own seeded
        // choice, 0 for the first and 1 for the second.
        QTest::newRow("translation beyond the catalog") << QCborMap{{QStringLiteral("bible1selected"), 99},
                                                                    {QStringLiteral("bible2selected"), -1}}
                                                        << "translations 0 1";
        // One sound entry, one that is no list, one too short, and one whose book is too high,
        // with the fifth missing. The first is kept, the book 70 becomes 65 with its scroll
        // position raised to 0, and the others become empty entries. The active tab 9 becomes 4.
        QTest::newRow("tab list of the wrong shape")
            << QCborMap{{QStringLiteral("tabVerse"),
                         QCborArray{triple(18, 22, 40), QStringLiteral("x"), QCborArray{1, 2}, triple(70, 0, -5)}},
                        {QStringLiteral("currentTab"), 9}}
            << "tabs";
        // One book with one chapter of three cells. The 4 is kept, the 9 is no valid colour and is
        // cleared, and the rest of the grid is filled up, so one highlight remains.
        QTest::newRow("short highlights grid") << QCborMap{{QStringLiteral("highlights"),
                                                            QCborArray{QCborArray{QCborArray{0, 4, 9}}}}}
                                               << "highlights";
        // Notes are mended where possible, since they hold the reader's own words: book 80 becomes
        // 65 and the text stays, while the bare 7 is no note and goes. Bookmarks and history
        // entries that point nowhere are dropped: Genesis 1 has 31 verses, so verse index 31 is
        // out and 30 stays, and book 66 is out.
        QTest::newRow("notes and bookmarks outside the canon")
            << QCborMap{{QStringLiteral("notes"),
                         QCborArray{QCborMap{{QStringLiteral("book"), 80}, {QStringLiteral("chapter"), 0},
                                             {QStringLiteral("verse"), 0}, {QStringLiteral("year"), 2020},
                                             {QStringLiteral("month"), 3}, {QStringLiteral("day"), 9},
                                             {QStringLiteral("title"), QStringLiteral("kept")},
                                             {QStringLiteral("note"), QStringLiteral("words")}},
                                    7}},
                        {QStringLiteral("bookmarks"), QCborArray{QCborArray{0, 0, 31}, QCborArray{0, 0, 30}}},
                        {QStringLiteral("history"), QCborArray{QCborArray{66, 0}, QCborArray{1, 2}}}}
            << "lists";
        // A value of the wrong type falls back to its default, as the text given for the font size
        // does, and the number 0 given for a switch. A number out of range is limited instead:
        // theme 12 becomes 3.
        QTest::newRow("values of the wrong type") << QCborMap{{QStringLiteral("fontSize"), QStringLiteral("big")},
                                                              {QStringLiteral("theme"), 12},
                                                              {QStringLiteral("parallelMode"), 0}}
                                                  << "types";
        // A name that leads out of its folder is replaced by an empty one, which means the shipped
        // commentary.
        QTest::newRow("commentary that is a path") << QCborMap{{QStringLiteral("commentaryFile"), QStringLiteral("../kindrel.sqlite")}}
                                                   << "commentary";
    }
    void damagedValuesAreMended()
    {
        QFETCH(QCborMap, changes);
        QFETCH(QString, check);
        AppFixture f;
        f.writeShippedAssets();
        QCborMap record = seededRecord();
        for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
            record.insert(it.key(), it.value());
        writeRecord(f.data(QStringLiteral("kindrel.sqlite")), record);
        f.start();
        if (check.startsWith(u"position")) {
            const QStringList p = check.split(u' ');
            QCOMPARE(Global::currentBook, p[1].toInt());
            QCOMPARE(Global::currentCh, p[2].toInt());
        } else if (check == u"translations") {
            QCOMPARE(Global::bible1selected, 0);
            QCOMPARE(Global::bible2selected, 1);
        } else if (check == u"tabs") {
            QCOMPARE(Global::tabVerse.size(), 5);
            QCOMPARE(Global::tabVerse[0], (TabEntry{18, 22, 40}));
            QCOMPARE(Global::tabVerse[1], TabEntry{});
            QCOMPARE(Global::tabVerse[2], TabEntry{});
            QCOMPARE(Global::tabVerse[3], (TabEntry{65, 0, 0}));
            QCOMPARE(Global::tabVerse[4], TabEntry{});
            QCOMPARE(Global::currentTab, 4);
        } else if (check == u"highlights") {
            QCOMPARE(Global::highlights.at(0, 0, 1), 4);
            QCOMPARE(Global::highlights.highlightedCount(), 1);
        } else if (check == u"lists") {
            QCOMPARE(Global::notes.size(), 1);
            QCOMPARE(Global::notes[0].title, QStringLiteral("kept"));
            QCOMPARE(Global::notes[0].note, QStringLiteral("words"));
            QCOMPARE(Global::notes[0].book, 65);
            QCOMPARE(Global::bookmarks, (QList<BookmarkEntry>{{0, 0, 30}}));
            QCOMPARE(Global::history, (QList<HistoryEntry>{{1, 2}}));
        } else if (check == u"types") {
            QCOMPARE(Global::fontSize, 25.0);
            QCOMPARE(Global::theme, 3);
            QCOMPARE(Global::parallelMode, true);
        } else if (check == u"commentary") {
            QVERIFY(Global::commentaryFile.isEmpty());
        }
        // The mended state saves and restores like any other.
        f.app->saveSharedObjectData();
        // Kept in a local because the next start overwrites Global.
        const int book = Global::currentBook;
        f.start();
        QCOMPARE(Global::currentBook, book);
    }

    // A start reads a grid laid out as written straight from the bytes; any other shape goes
    // through the general reading and its mending. Both give the same state.
    void highlightsReadStraightOrMendedAlike_data()
    {
        // Each row swaps one stretch of the encoded record for another. The straight column says
        // whether the direct reading accepts the result, and mended whether the general reading
        // reports a repair. Lengths are given with the literals because they contain zero bytes.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("straight");
        QTest::addColumn<bool>("mended");
        // The grid's bytes as written: Genesis 1 is the first chapter, 31 verses (0x98 0x1f),
        // its second cell marked 4.
        QTest::newRow("as written") << QByteArray() << QByteArray() << true << false;
        QTest::newRow("a cell beyond the colours") << QByteArray("\x98\x1f\x00\x04", 4) << QByteArray("\x98\x1f\x00\x09", 4) << false << true;
        // The bytes 0x18 0x04 are still the number 4, just spelled longer. The direct reading
        // declines the grid, yet the general one finds nothing to repair.
        QTest::newRow("a cell in a longer form")
            << QByteArray("\x98\x1f\x00\x04", 4) << QByteArray("\x98\x1f\x00\x18\x04", 5) << false << false;
        // In CBOR 0x20 is -1.
        QTest::newRow("a negative cell") << QByteArray("\x98\x1f\x00\x04", 4) << QByteArray("\x98\x1f\x00\x20", 4) << false << true;
        // The count drops from 31 to 30 and one cell goes with it, so the record still parses; it
        // is just the chapter that is too short.
        QTest::newRow("a chapter a verse short")
            << QByteArray("\x98\x1f\x00\x04\x00", 5) << QByteArray("\x98\x1e\x00\x04", 4) << false << true;
    }
    void highlightsReadStraightOrMendedAlike()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, straight);
        QFETCH(bool, mended);
        // Called to seed Global; the returned map is not needed.
        seededRecord();
        // Puts the byte pattern the rows look for, a 31-cell chapter starting 0, 4, into the
        // encoded grid.
        Global::highlights.set(0, 0, 1, 4);
        // The last verse of the last book. If a changed cell near the front threw the reading out
        // of step, this one would not come back as 6.
        Global::highlights.set(65, 21, 20, 6);
        QByteArray bytes = staterecord::encodeRecord(QCborMap{{QStringLiteral("firstLoadComplete"), 1}});
        if (!from.isEmpty()) {
            const qsizetype at = bytes.indexOf(from);
            // The pattern cannot sit at 0, where the map header is, and -1 would mean it was not
            // found and the row tested nothing.
            QVERIFY(at > 0);
            bytes.replace(at, from.size(), to);
        }
        QVERIFY(staterecord::decodeRecord(bytes));
        // Decodes the same bytes one way or the other and restores them into a clean Global,
        // returning the highlights, the repairs made, and whether a grid was read directly. On the
        // general path the grid stays empty, so readGlobal() has to take the highlights from the
        // map.
        auto restored = [&](bool direct) {
            std::optional<HighlightGrid> grid;
            const std::optional<QCborMap> record =
                direct ? staterecord::decodeRecordForRestore(bytes, grid) : staterecord::decodeRecord(bytes);
            // Without this the second run could show highlights left behind by the first.
            Global::reset();
            const auto outcome = staterecord::readGlobal(staterecord::splitRecord(*record).known, 3, grid);
            return std::tuple{Global::highlights, outcome.repairs, grid.has_value()};
        };
        const auto [general, generalRepairs, none] = restored(false);
        const auto [direct, directRepairs, wasStraight] = restored(true);
        QCOMPARE(wasStraight, straight);
        QVERIFY(direct == general);
        QCOMPARE(directRepairs, generalRepairs);
        QCOMPARE(general.at(65, 21, 20), 6);
        QCOMPARE(!generalRepairs.isEmpty(), mended);
    }

    // The bookmarks read straight from the bytes come out as the general reading's, with the
    // same repairs; anything but the written shape is left to the general reading.
    void bookmarksReadStraightOrMendedAlike_data()
    {
        // The bytes put in place of the first bookmark; 0x83 opens a list of three. Unlike a
        // highlight cell, a number in its longer form is accepted by the direct reading here.
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("straight");
        QTest::addColumn<bool>("mended");
        // The first bookmark, Genesis 1:4, as written: [0, 0, 3].
        QTest::newRow("as written") << QByteArray("\x83\x00\x00\x03", 4) << true << false;
        QTest::newRow("a number in a longer form") << QByteArray("\x83\x00\x00\x18\x03", 5) << true << false;
        // 0x18 0xc8 is 200, far beyond the 31 verses of Genesis 1.
        QTest::newRow("a verse beyond its chapter") << QByteArray("\x83\x00\x00\x18\xc8", 5) << false << true;
        QTest::newRow("a negative verse") << QByteArray("\x83\x00\x00\x20", 4) << false << true;
        QTest::newRow("two numbers") << QByteArray("\x82\x00\x00", 3) << false << true;
        // 0xf9 0x42 0x00 is 3.0 as a half-precision real. The general reading takes it as verse
        // index 3 without a repair; the direct one leaves any real to it.
        QTest::newRow("a whole real") << QByteArray("\x83\x00\x00\xf9\x42\x00", 6) << false << false;
    }
    void bookmarksReadStraightOrMendedAlike()
    {
        QFETCH(QByteArray, to);
        QFETCH(bool, straight);
        QFETCH(bool, mended);
        seededRecord();
        // The first bookmark is the one the rows change. The other two are the last verses of
        // Psalm 119 and of Revelation, and they show that the reading goes on correctly after it.
        Global::bookmarks = {BookmarkEntry{0, 0, 3}, BookmarkEntry{18, 118, 175}, BookmarkEntry{65, 21, 20}};
        Global::highlights.set(65, 21, 20, 6);
        QByteArray bytes = staterecord::encodeRecord(QCborMap{{QStringLiteral("firstLoadComplete"), 1}});
        const QByteArray from("\x83\x00\x00\x03", 4);
        // The search starts at the key's name because the same four bytes could occur earlier in
        // the record.
        const qsizetype at = bytes.indexOf(from, bytes.indexOf("bookmarks"));
        QVERIFY(at > 0);
        bytes.replace(at, from.size(), to);
        QVERIFY(staterecord::decodeRecord(bytes));
        // Works like its counterpart in the highlights test, with the bookmarks as a second value
        // that can be read directly. The grid is returned too, so that an odd bookmark cannot
        // disturb the highlights unnoticed.
        auto restored = [&](bool direct) {
            std::optional<HighlightGrid> grid;
            std::optional<QList<BookmarkEntry>> marks;
            const std::optional<QCborMap> record =
                direct ? staterecord::decodeRecordForRestore(bytes, grid, marks) : staterecord::decodeRecord(bytes);
            Global::reset();
            const auto outcome = staterecord::readGlobal(staterecord::splitRecord(*record).known, 3, grid, marks);
            return std::tuple{Global::bookmarks, Global::highlights, outcome.repairs, marks.has_value()};
        };
        const auto [general, generalGrid, generalRepairs, none] = restored(false);
        const auto [direct, directGrid, directRepairs, wasStraight] = restored(true);
        QCOMPARE(wasStraight, straight);
        QCOMPARE(direct, general);
        QVERIFY(directGrid == generalGrid);
        QCOMPARE(directRepairs, generalRepairs);
        // A bookmark that cannot be used is dropped, not moved to another verse, so two of the
        // three remain.
        QCOMPARE(general.size(), mended ? 2 : 3);
        QCOMPARE(general.last(), (BookmarkEntry{65, 21, 20}));
        QCOMPARE(generalGrid.at(65, 21, 20), 6);
        QCOMPARE(!generalRepairs.isEmpty(), mended);
        // userDataOf() is a third way to the bookmarks and has to agree with the general reading
        // on every row, the damaged ones included.
        const std::optional<UserDataSet> data = staterecord::userDataOf(bytes);
        QVERIFY(data);
        QCOMPARE(data->bookmarks, general);
    }

    // A map that holds a key twice is not valid CBOR, and the readers of a record disagree on
    // which value counts (the grid read straight takes the first, the split the last): the
    // record is refused by every path, so it is set aside as damage.
    void aKeyStoredTwiceIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("the grid, then false") << recordWithKeyTwice(u"highlights"_qs, QCborValue(false));
        QTest::newRow("the theme, then another") << recordWithKeyTwice(u"theme"_qs, QCborValue(2));
        QTest::newRow("firstLoadComplete twice") << recordWithKeyTwice(u"firstLoadComplete"_qs, QCborValue(1));
        QTest::newRow("the notes, then none") << recordWithKeyTwice(u"notes"_qs, QCborValue(QCborArray {}));
        QTest::newRow("the bookmarks, then none") << recordWithKeyTwice(u"bookmarks"_qs, QCborValue(QCborArray {}));
        // A repeated key one level down, inside a note, so refusing a record takes more than a
        // look at its outermost keys. It is written by hand, as a QCborMap could not hold both
        // titles.
        QByteArray noteTitledTwice;
        QCborStreamWriter w(&noteTitledTwice);
        w.startMap(2);
        w.append(u"firstLoadComplete"_qs);
        w.append(1);
        w.append(u"notes"_qs);
        w.startArray(1);
        w.startMap(3);
        w.append(u"book"_qs);
        w.append(1);
        w.append(u"title"_qs);
        w.append(u"first"_qs);
        w.append(u"title"_qs);
        w.append(u"second"_qs);
        w.endMap();
        w.endArray();
        w.endMap();
        QTest::newRow("in a note") << noteTitledTwice;
        // The repeated key is a number, and it lies in a value that no reader of this build uses.
        // The record is refused all the same.
        QTest::newRow("an integer key twice in a key this build does not know")
            << recordWhere([](QCborStreamWriter& w) {
                   w.append(u"later"_qs);
                   w.startMap(2);
                   w.append(7);
                   w.append(u"a"_qs);
                   w.append(7);
                   w.append(u"b"_qs);
                   w.endMap();
               });
    }
    void aKeyStoredTwiceIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!staterecord::decodeRecord(bytes));
        // The outputs are checked as well as the result: a refused record must not leave a grid or
        // bookmarks behind that a caller could still apply.
        std::optional<HighlightGrid> grid;
        QVERIFY(!staterecord::decodeRecordForRestore(bytes, grid));
        QVERIFY(!grid);
        std::optional<QList<BookmarkEntry>> marks;
        QVERIFY(!staterecord::decodeRecordForRestore(bytes, grid, marks));
        QVERIFY(!grid && !marks);
        QVERIFY(!staterecord::userDataOf(bytes));
    }

    // Whatever a damaged record holds, restoring it leaves a state every screen can use.
    void mutatedRecordsRestoreToASafeState()
    {
        QCborMap base = seededRecord();
        // Puts entries into both lists, so that the loops over bookmarks and history have
        // something to check.
        base.insert(QStringLiteral("bookmarks"), QCborArray{QCborArray{0, 0, 3}, QCborArray{18, 118, 175}});
        base.insert(QStringLiteral("history"), QCborArray{QCborArray{65, 21}});
        const QByteArray bytes = QCborValue(base).toCbor();
        // A fixed seed gives the same damage on each run, so a failing round can be repeated.
        QRandomGenerator random(7);
        int decoded = 0;
        for (int round = 0; round < 800; ++round) {
            QByteArray damaged = bytes;
            // One to three bytes are overwritten: bounded(3) yields 0, 1 or 2.
            const int flips = 1 + int(random.bounded(3));
            for (int i = 0; i < flips; ++i)
                damaged[int(random.bounded(damaged.size()))] = char(random.bounded(256));
            // As start-up does: a record the parser reports as broken is set aside, not read.
            const std::optional<QCborMap> record = staterecord::decodeRecord(damaged);
            if (!record)
                continue;
            ++decoded;
            staterecord::readGlobal(*record, 3);
            QVERIFY(canon::isValidChapter(Global::currentBook, Global::currentCh));
            QVERIFY(Global::currentTab >= 0 && Global::currentTab < 5);
            QCOMPARE(Global::tabVerse.size(), 5);
            for (const TabEntry& t : std::as_const(Global::tabVerse))
                QVERIFY(canon::isValidChapter(t.book, t.chapter));
            for (const NoteDataObject& n : std::as_const(Global::notes))
                QVERIFY(canon::isValidVerse(n.book, n.chapter, n.verse));
            for (const BookmarkEntry& m : std::as_const(Global::bookmarks))
                QVERIFY(canon::isValidVerse(m.book, m.chapter, m.verse));
            for (const HistoryEntry& h : std::as_const(Global::history))
                QVERIFY(canon::isValidChapter(h.book, h.chapter));
            QVERIFY(Global::bible1selected >= 0 && Global::bible1selected < 3);
            QVERIFY(Global::theme >= 0 && Global::theme <= 3);
        }
        // Rounds whose bytes no longer decode are skipped, so this makes sure that enough of the
        // 800 got as far as the checks above.
        QVERIFY2(decoded > 50, qPrintable(QString::number(decoded)));
    }

    // A store a later version wrote is sound: it stays where it is, untouched, for when
    // that version runs again; this run neither reads nor writes it.
    void newerStoreIsLeftAlone_data()
    {
        QTest::addColumn<bool>("fileFormat");
        QTest::newRow("a newer layout") << false;
        // SQLite opens such a file for reading, then refuses every save.
        QTest::newRow("a file format only a newer SQLite writes") << true;
    }
    void newerStoreIsLeftAlone()
    {
        QFETCH(bool, fileFormat);
        AppFixture f;
        f.writeShippedAssets();
        const QString path = f.data(QStringLiteral("kindrel.sqlite"));
        writeRecord(path, seededRecord());
        if (fileFormat) {
            // Pages waiting in a -wal file would take precedence over those in the main file, and
            // the header byte changed below could go unnoticed.
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
            QFile header(path);
            // Byte 18 of an SQLite file is its write version. A value above 2 there, with the read
            // version next to it unchanged, lets the file be opened for reading but not written.
            QVERIFY(header.open(QIODevice::ReadWrite) && header.seek(18));
            header.write("\x03", 1);
        } else {
            // A connection under its own name, so that it does not replace one the application
            // opens.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version=7"));
            db.close();
        }
        // Done after the block, when the QSqlDatabase handle is gone, because Qt warns about
        // removing a connection still in use. In the other row there is no such connection and the
        // call does nothing.
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Taken before the start, to be compared byte for byte with the file afterwards.
        const QByteArray before = file.readAll();
        file.close();

        kindrel& app = f.start();
        QCOMPARE(app.notices().size(), 1);
        QVERIFY(app.notices().constFirst().startsWith(u"Your saved data was written by a newer version"));
        QVERIFY(app.changesNotSaved());
        // Asks for a save outright, since a start that merely has nothing to write would also
        // leave the count at 0.
        app.saveSharedObjectData();
        QCOMPARE(app.store()->writeCount(), 0);
        // A file that is not readable gets renamed out of the way; one from a newer version must
        // not be.
        QVERIFY(QDir(f.options.dataDir).entryList({QStringLiteral("kindrel.sqlite.unreadable-*")}).isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void translationChoicesArePeekedFromTheRecordsFirstKeys_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("first"); // -1: nothing peeked
        QTest::addColumn<int>("second");
        QCborMap record = seededRecord();
        // The seed chooses 0 and 1, so 2 and 0 can come from the bytes but not from a default.
        record.insert(QStringLiteral("bible1selected"), 2);
        record.insert(QStringLiteral("bible2selected"), 0);
        const QByteArray whole = QCborValue(record).toCbor();
        QTest::newRow("a stored record") << whole << 2 << 0;
        // Ends three characters into the name of the second choice. The peek gives both choices or
        // none, so the first one is not returned alone.
        QTest::newRow("cut after its first keys") << whole.left(whole.indexOf("bible2selected") + 3) << -1 << -1;
        QCborMap asReals = record;
        // The value is the same, but a choice counts only when it is stored as an integer.
        asReals.insert(QStringLiteral("bible1selected"), 2.0);
        QTest::newRow("a choice written as a real") << QCborValue(asReals).toCbor() << -1 << -1;
        QCborMap oneMissing = record;
        oneMissing.remove(QStringLiteral("bible2selected"));
        QTest::newRow("a choice missing") << QCborValue(oneMissing).toCbor() << -1 << -1;
        QTest::newRow("not a map") << QCborValue(QCborArray{0, 1}).toCbor() << -1 << -1;
        QTest::newRow("garbage") << QByteArray("\xff\x00\x13", 3) << -1 << -1;
    }

    void translationChoicesArePeekedFromTheRecordsFirstKeys()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, first);
        QFETCH(int, second);
        const auto peeked = staterecord::peekTranslationChoices(bytes);
        // A first choice of -1 in the row stands for no result at all.
        QCOMPARE(peeked.has_value(), first >= 0);
        if (peeked) {
            QCOMPARE(peeked->first, first);
            QCOMPARE(peeked->second, second);
        }
    }

    // The texts start loading on the record's first keys, before the rest is decoded; what
    // the start settles on is what is shown, also when that differs from those keys.
    void theTextsFollowTheChoicesTheStartSettlesOn_data()
    {
        QTest::addColumn<bool>("seeded"); // the record carries firstLoadComplete
        QTest::addColumn<int>("storedFirst");
        QTest::addColumn<int>("storedSecond");
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QString>("shownSecond");
        // Choice 0 is the WEB and 1 the KJV, so this record asks for the reverse of the seeded
        // order.
        QTest::newRow("the record's choices") << true << 1 << 0 << "KJV" << "WEB";
        QTest::newRow("one translation on both sides") << true << 1 << 1 << "KJV" << "KJV";
        // The record asks for 1 and 0, but without firstLoadComplete it is not used. A text
        // already loading for those choices must give way to the seeded 0 and 1.
        QTest::newRow("a record set aside: the first-run choices") << false << 1 << 0 << "WEB" << "KJV";
    }

    void theTextsFollowTheChoicesTheStartSettlesOn()
    {
        QFETCH(bool, seeded);
        QFETCH(int, storedFirst);
        QFETCH(int, storedSecond);
        QFETCH(QString, shownFirst);
        QFETCH(QString, shownSecond);
        AppFixture f;
        f.writeShippedAssets();
        QCborMap record = seededRecord();
        if (!seeded)
            record.remove(QStringLiteral("firstLoadComplete"));
        record.insert(QStringLiteral("bible1selected"), storedFirst);
        record.insert(QStringLiteral("bible2selected"), storedSecond);
        writeRecord(f.data(QStringLiteral("kindrel.sqlite")), record);

        f.start();
        QVERIFY(Global::bible1 && Global::bible2);
        // In the fixture's texts a verse reads as its translation followed by book, chapter and
        // verse counted from 1, so the text shows which translation was loaded.
        QCOMPARE(Global::bible1->verse(0, 0, 0), shownFirst + QStringLiteral(" 1:1:1"));
        QCOMPARE(Global::bible2->verse(0, 0, 0), shownSecond + QStringLiteral(" 1:1:1"));
        // Read once and shown twice.
        QCOMPARE(Global::bible1 == Global::bible2, shownFirst == shownSecond);
    }

    void unreadableStoreIsKeptAside_data()
    {
        // The name of the damage selects the branch below; names starting with "row" damage a
        // state stored in rows, and the others replace the whole file or the single record.
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "garbage file";
        QTest::newRow("record not decodable") << "garbage record";
        QTest::newRow("record not a map") << "list record";
        QTest::newRow("bytes after the record") << "trailing bytes";
        QTest::newRow("a key stored twice") << "repeated key";
        // The same, of a state in rows: a row is judged as strictly as the one record was.
        QTest::newRow("a row missing beside the others") << "row missing";
        QTest::newRow("a row that is not a map") << "row list";
        QTest::newRow("bytes after a row's map") << "row trailing bytes";
        QTest::newRow("a row's count of keys too high") << "row count";
        QTest::newRow("a row's checksum wrong") << "row checksum";
        QTest::newRow("a key in two rows") << "row repeated key";
        QTest::newRow("a book's highlights row missing") << "row of a book missing";
        // Pages of notes are decoded beside the start, and judged as strictly.
        QTest::newRow("a page of notes holding a key twice") << "row note key twice";
        QTest::newRow("a page of notes whose checksum is wrong") << "row note page checksum";
    }
    void unreadableStoreIsKeptAside()
    {
        QFETCH(QString, damage);
        AppFixture f;
        f.writeShippedAssets();
        const QString path = f.data(QStringLiteral("kindrel.sqlite"));
        if (damage == u"garbage file") {
            // 8192 bytes without the header SQLite looks for.
            writeFile(path, QByteArray(8192, '\x5a'));
        } else if (damage.startsWith(u"row")) {
            // Starts from a sound state, which the store keeps in rows named state.something, and
            // then damages one of them.
            writeRecord(path, seededRecord());
            RecordStore store(path);
            QVERIFY(store.open().ok);
            const QString history = u"state.history"_qs;
            // The history row is a map with one key. Besides being deleted, it is replaced by a
            // list, given a stray byte at the end, or has its first byte changed to 0xa2, which
            // announces two pairs where one follows. The repeated key instead goes into
            // state.extras, which then holds highlights beside the rows that already do.
            QByteArray row = store.read(history).value;
            if (damage == u"row missing")
                QVERIFY(store.write({RecordStore::Change{history, std::nullopt}}));
            else if (damage == u"row of a book missing")
                QVERIFY(store.write({ RecordStore::Change { u"state.highlights.65"_qs, std::nullopt } }));
            else if (damage == u"row list")
                QVERIFY(store.write(history, QCborValue(QCborArray{1, 2}).toCbor()));
            else if (damage == u"row trailing bytes")
                QVERIFY(store.write(history, row + QByteArray(1, '\0')));
            else if (damage == u"row repeated key")
                QVERIFY(store.write(u"state.extras"_qs,
                                    QCborValue(QCborMap{{u"firstLoadComplete"_qs, 1}, {u"highlights"_qs, false}}).toCbor()));
            else if (damage == u"row count")
                QVERIFY(store.write(history, row.replace(0, 1, QByteArray(1, char(0xa2)))));
            else if (damage == u"row note key twice")
                QVERIFY(store.write(u"state.notes.0"_qs, QByteArray("\x81\xa2\x65title\x61x\x65title\x61y", 18)));
            else {
                // Closed first, so that the second connection has the file to itself. Plain SQL
                // changes the checksum alone and leaves the row's bytes as they were.
                store.close();
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sum"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                const QString row = damage == u"row note page checksum" ? u"state.notes.0"_qs : u"state.notes"_qs;
                QVERIFY(QSqlQuery(db).exec(u"UPDATE records SET checksum = checksum + 1 WHERE name = '%1'"_qs.arg(row)));
                db.close();
                // Drops the handle, which is still in scope here, before the connection it refers
                // to is removed.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("sum"));
            }
        } else {
            RecordStore store(path);
            QVERIFY(store.open().ok);
            QByteArray value = damage == u"list record" ? QCborValue(QCborArray{1, 2}).toCbor() : QByteArray("\xff\x00\x13", 3);
            // A whole record followed by more bytes: the map alone would decode.
            if (damage == u"trailing bytes")
                value = QCborValue(seededRecord()).toCbor() + QByteArray(16, '\0');
            if (damage == u"repeated key")
                value = recordWithKeyTwice(u"highlights"_qs, QCborValue(false));
            // Written under one name as a single value, the form of a state that is not split into
            // rows.
            store.write(QStringLiteral("kindreldata"), value);
        }
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Read once the damage is done and before the start, as the copy kept aside has to match
        // exactly this.
        const QByteArray before = original.readAll();
        original.close();

        kindrel& app = f.start();
        QCOMPARE(app.notices().size(), 1);
        QVERIFY(app.notices().constFirst().startsWith(u"Your saved data could not be read; it was kept in "));
        const QStringList aside = QDir(f.options.dataDir).entryList({QStringLiteral("kindrel.sqlite.unreadable-*")});
        // The wildcard above can also match companion files with a longer ending. The expression
        // accepts digits and dashes up to the end of the name, which leaves the copy of the
        // database itself.
        QVERIFY(!aside.filter(QRegularExpression(QStringLiteral("unreadable-[0-9-]+$"))).isEmpty());
        QFile kept(f.data(aside.filter(QRegularExpression(QStringLiteral("unreadable-[0-9-]+$"))).constFirst()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        // The application runs on a new, seeded store.
        QCOMPARE(Global::notes.size(), 1);
        QCOMPARE(app.storedRecord().value(QStringLiteral("firstLoadComplete")).toInteger(), 1);
    }
};

QTEST_MAIN(StateTest)
#include "tst_state.moc"
