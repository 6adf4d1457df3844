/*
 * Checks Bible search at two levels with Qt Test, and the plain-text form of notes besides. The
 * lower level builds a small in-memory Bible and its index once, then compares hits and
 * highlighted ranges with hand-written answers. The upper level starts the whole app in a window
 * for each test, drives the search screen through its SearchView object and its visual items, and
 * waits on the event loop for answers from the worker. Fixture assets must be written and Global
 * reset before the app is started. Books, chapters and verses count from 0 in code, from 1 in what
 * is shown or typed.
 */
#include "library/bibletext.h"
#include "library/searchindex.h"
#include "model/notestext.h"
#include "platform/recordstore.h"
#include "platform/timekeeper.h"
#include "views/searchview.h"
#include "testsupport.h"

#include <QQmlApplicationEngine>
#include <QPointer>
#include <QQuickWindow>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <map>
#include <tuple>

// A statically linked QML plugin is dropped by the linker unless something refers to it; this
// makes that reference, so the app's QML module can be found at run time.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

using Place = std::tuple<int, int, int>;

// A text with the given verses (0-based places) and every other verse empty.
std::unique_ptr<BibleText> textWith(const std::map<Place, QString>& verses)
{
    QByteArray x = "<bible><check>validcheck</check>";
    // The canon's own counts give the shape, so each book and chapter has its full number of
    // verses and a place in the map is also the verse's position in the XML.
    const auto& counts = canon::verseCounts();
    for (int b = 0; b < int(counts.size()); ++b) {
        x += "<b>";
        for (int c = 0; c < int(counts[b].size()); ++c) {
            x += "<c>";
            for (int v = 0; v < counts[b][c]; ++v) {
                auto it = verses.find({b, c, v});
                // Escaping keeps characters such as & or < in a verse from being read as markup. A
                // verse that is not in the map still gets an empty element, or the ones after it
                // would move up a place.
                x += it == verses.end() ? QByteArray("<v/>") : "<v>" + it->second.toHtmlEscaped().toUtf8() + "</v>";
            }
            x += "</c>";
        }
        x += "</b>";
    }
    x += "</bible>";
    // The view only points into x, which stays alive until the parse has returned.
    return BibleText::parse(DocumentSource::fromBytes(std::string_view(x.constData(), size_t(x.size()))));
}

// The keys count from 0: {42, 2, 15} is John 3:16 and {10, 16, 0} is 1 Kings 17:1. The expected
// hits below are written from this table, so a changed verse can change several rows of
// matching_data.
const std::map<Place, QString> kVerses = {
    {{0, 0, 0}, u"In the beginning God created the heaven and the earth."_qs},
    {{0, 0, 2}, u"And God said, Let there be light: and there was light."_qs},
    {{10, 16, 0}, u"Et Élie, le Thischbite, dit à Achab: L'Éternel est vivant!"_qs},
    {{0, 1, 3}, u"אֵלֶּה תוֹלְדוֹת הַשָּׁמַיִם וְהָאָרֶץ"_qs},
    {{42, 0, 0}, u"太初有道，道與神同在，道就是神。"_qs},
    {{42, 2, 15}, u"For God so loved the world, that he gave his only begotten Son."_qs},
    {{65, 21, 20}, u"The grace of our Lord Jesus Christ be with you all. Amen."_qs},
};

// Joins hits in the order they came, so comparing the string also checks the order. No hits give
// an empty string, which is what the rows expecting nothing hold.
QString places(const std::vector<SearchIndex::Hit>& hits)
{
    QStringList out;
    for (const auto& h : hits)
        out << u"%1:%2:%3"_qs.arg(h.book).arg(h.chapter).arg(h.verse);
    return out.join(u' ');
}

NoteDataObject note(int book, int chapter, int verse, const QString& title, const QString& body)
{
    // The chapter goes before the book here, unlike in this function's parameters. The month
    // counts from 0 and the day from 1: 2 and 5 come out as "5 March 2026" in notesAsText.
    return NoteDataObject{chapter, book, verse, 2026, 2, 5, title, body};
}

} // namespace

// The index tests share text_ and index_ and only read them. The screen tests use neither, but
// make a fixture and an app of their own.
class SearchTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots and runs none of them if it fails, so they may use
    // text_ and index_ without a null check.
    void initTestCase()
    {
        text_ = textWith(kVerses);
        QVERIFY(text_);
        index_ = SearchIndex::build(*text_);
    }

    void matching_data()
    {
        // The book column counts only for the scope Book. The other rows pass 0 and still expect
        // hits in books 10, 42 and 65.
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("found");
        const int whole = int(SearchIndex::Scope::WholeBible);
        QTest::newRow("a word, any case") << "gOD" << whole << 0 << "0:0:0 0:0:2 42:2:15";
        // "God" begins with these letters, but without a star a query word must equal the whole
        // word.
        QTest::newRow("whole words only") << "go" << whole << 0 << "";
        // 0:0:0 and 42:2:15 have "God" but not "light", so only 0:0:2 is left.
        QTest::newRow("every word must match") << "God light" << whole << 0 << "0:0:2";
        QTest::newRow("a phrase") << "\"so loved the world\"" << whole << 0 << "42:2:15";
        QTest::newRow("words of a phrase out of order") << "\"loved so\"" << whole << 0 << "";
        QTest::newRow("accents ignored") << "Elie eternel" << whole << 0 << "10:16:0";
        QTest::newRow("accents in the query too") << "ÉLIE" << whole << 0 << "10:16:0";
        // The apostrophe parts words in the verse and in the query alike, which is also why plain
        // "eternel" finds this verse.
        QTest::newRow("a word after an apostrophe") << "L'Éternel" << whole << 0 << "10:16:0";
        QTest::newRow("Hebrew without points") << "תולדות" << whole << 0 << "0:1:3";
        QTest::newRow("Hebrew with points") << "הַשָּׁמַיִם" << whole << 0 << "0:1:3";
        // Chinese is written without spaces, so there are no words to compare: the characters only
        // have to stand next to each other in this order.
        QTest::newRow("Chinese, any substring") << "道就" << whole << 0 << "42:0:0";
        QTest::newRow("Chinese, one character") << "神" << whole << 0 << "42:0:0";
        QTest::newRow("Chinese, not in that order") << "就道是" << whole << 0 << "";
        QTest::newRow("Old Testament") << "God" << int(SearchIndex::Scope::OldTestament) << 0 << "0:0:0 0:0:2";
        QTest::newRow("New Testament") << "God" << int(SearchIndex::Scope::NewTestament) << 0 << "42:2:15";
        // "the" is also in 0:0:0 and 42:2:15; the book number 65 is what keeps them out.
        QTest::newRow("one book") << "the" << int(SearchIndex::Scope::Book) << 65 << "65:21:20";
        QTest::newRow("a word the text lacks") << "Melchizedek" << whole << 0 << "";
        // A query with no word left in it finds nothing, rather than every verse.
        QTest::newRow("only punctuation") << ".,;" << whole << 0 << "";
        QTest::newRow("a word's beginning") << "beginn*" << whole << 0 << "0:0:0";
        QTest::newRow("a beginning finds the whole word too") << "light*" << whole << 0 << "0:0:2";
        // The first three verses have "God" and the last has "grace". The French verse has no word
        // beginning with g.
        QTest::newRow("a beginning, every word so begun") << "g*" << whole << 0 << "0:0:0 0:0:2 42:2:15 65:21:20";
        QTest::newRow("a beginning in a phrase") << "\"so lov* the\"" << whole << 0 << "42:2:15";
        QTest::newRow("a star only after a word") << "*" << whole << 0 << "";
        QTest::newRow("Hebrew, behind its joined letter") << "שמים" << whole << 0 << "0:1:3";
        // The written word has two letters, vav and he, joined before the one searched for; both
        // are passed over.
        QTest::newRow("Hebrew, behind two joined letters") << "ארץ" << whole << 0 << "0:1:3";
        // These two letters end the first word of 0:1:3, but the alef before them is not a letter
        // that joins, so it may not be skipped.
        QTest::newRow("Hebrew, no other letter joins") << "לה" << whole << 0 << "";
        // What is left of the second word without its first letter, tav, which does not join
        // either.
        QTest::newRow("Hebrew, not inside a word") << "ולדות" << whole << 0 << "";
        QTest::newRow("Hebrew, a beginning behind a joined letter") << "אר*" << whole << 0 << "0:1:3";
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(int, scope);
        QFETCH(int, book);
        QFETCH(QString, found);
        // The scope travels through the table as an int and is turned back into the enum here.
        QCOMPARE(places(index_->find(query, SearchIndex::Scope(scope), book)), found);
    }

    // The ranges point at the words as written, for the emphasis.
    void rangesCoverTheWrittenWords()
    {
        // The phrase and the single word both match in one verse, so this shows how the ranges of
        // the two kinds stand together in one hit.
        const auto hits = index_->find(u"\"let there be\" light"_qs, SearchIndex::Scope::WholeBible);
        // A failed comparison leaves the function, so hits[0] below is reached only when there is
        // a hit.
        QCOMPARE(hits.size(), size_t(1));
        const QString verse = text_->verse(0, 0, 2);
        QStringList words;
        // Start and length are positions in the verse as stored, not in a folded copy. The phrase
        // gives one range over its three words, while "light" gives one for each of its two
        // places.
        for (const auto& r : hits[0].ranges)
            words << verse.mid(r.start, r.length);
        QCOMPARE(words, (QStringList{u"Let there be"_qs, u"light"_qs, u"light"_qs}));
        // The query has five bare letters, but the range must take in the vowel points between
        // them, or the emphasis would stop inside the word.
        const auto hebrew = index_->find(u"השמים"_qs, SearchIndex::Scope::WholeBible);
        QCOMPARE(text_->verse(0, 1, 3).mid(hebrew[0].ranges[0].start, hebrew[0].ranges[0].length), u"הַשָּׁמַיִם"_qs);
        // A beginning and a joined letter: the whole word as written.
        const auto joined = index_->find(u"ארץ אר*"_qs, SearchIndex::Scope::WholeBible);
        QCOMPARE(joined.size(), size_t(1));
        QCOMPARE(text_->verse(0, 1, 3).mid(joined[0].ranges[0].start, joined[0].ranges[0].length), u"וְהָאָרֶץ"_qs);
    }

    // The library's Hebrew Bible: 634 verses hold the word for God standing alone, 1,082
    // with the letters joined before it (counted apart from this code, over the same file).
    void hebrewWordsBehindTheirJoinedLetters()
    {
#ifdef KINDREL_WLC
        const auto wlc = std::shared_ptr<const BibleText>(BibleText::load(QStringLiteral(KINDREL_WLC)));
        // Without the file the test is skipped, not failed, so the suite can run where the Hebrew
        // text was not built.
        if (!wlc)
            QSKIP("no Hebrew text in the library (build the target hebrewlib_wlc)");
        const auto index = SearchIndex::of(wlc);
        // Of these verses 634 would be found without looking behind joined letters; the other 448
        // depend on that rule.
        QCOMPARE(index->find(u"אלהים"_qs, SearchIndex::Scope::WholeBible).size(), size_t(1082));
        QCOMPARE(index->find(u"אֱלֹהִים"_qs, SearchIndex::Scope::WholeBible).size(), size_t(1082));
#else
        QSKIP("built without the library's Hebrew text");
#endif
    }

    // The screen: results by book with counts; a tap opens the reader at the verse. The first
    // search of a translation builds its index on a worker and says so meanwhile; the verses
    // arrive on the screen's own thread.
    void screenOpensTheReaderAtTheVerse()
    {
        AppFixture f;
        f.writeShippedAssets();
        // Global's members are static and outlive each test, so they are reset before a new app
        // reads them.
        Global::reset();
        // Declared after the fixture, the app is destroyed before it.
        WindowedApp w(f.options);
        QVERIFY(w.start());
        QVERIFY(w.open(u"SearchView"_qs));
        auto* view = w.top()->property("view").value<SearchView*>();
        QVERIFY(view);
        QCOMPARE(view->scopes().mid(0, 3), (QStringList{u"Whole Bible"_qs, u"Old Testament"_qs, u"New Testament"_qs}));
        QVERIFY(findItem(w.top(), u"queryField"_qs)->property("placeholderText").toString().contains(u"bless*"_qs));

        view->search(u"   "_qs); // an empty query does nothing
        QCOMPARE(view->summary(), QString());
        QVERIFY(!view->busy());
        QList<QThread*> toldOn;
        connect(view, &SearchView::summaryChanged, this, [&] { toldOn << QThread::currentThread(); });
        // The fixture's verses read "WEB b:c:v", 1-based.
        int withSixteen = 0;
        // Counts what a search for 16 should find: a verse with 16 as its book, chapter or verse
        // number, once even if two of them are 16. Verse 116 does not count, as 16 is not a whole
        // word there.
        int inGenesis = 0;
        for (int b = 0; b < canon::kBookCount; ++b)
            for (int c = 0; c < canon::chapterCount(b); ++c)
                for (int v = 0; v < canon::verseCount(b, c); ++v)
                    if (b == 15 || c == 15 || v == 15) {
                        ++withSixteen;
                        inGenesis += b == 0;
                    }
        view->search(u"16"_qs);
        // Plain comparisons do not run the event loop, so the verses cannot be delivered before
        // these lines have seen the waiting state.
        QCOMPARE(view->summary(), u"Preparing search\u2026"_qs);
        QVERIFY(view->busy());
        QCOMPARE(view->results()->rowCount(), 0);
        // QTRY_COMPARE runs the event loop while it retries, which lets the worker's answer in.
        QTRY_COMPARE(view->summary(), u"%1 verses"_qs.arg(withSixteen));
        QVERIFY(!view->busy());
        QVERIFY(std::all_of(toldOn.cbegin(), toldOn.cend(), [&](QThread* t) { return t == view->thread(); }));
        const auto& rows = view->results()->rows();
        QCOMPARE(rows.first().reference, u"WEB Book 1 1:16"_qs);
        // The header's number is the count for the book, not for the whole search.
        QCOMPARE(rows.first().bookHeader, u"WEB Book 1 (%1)"_qs.arg(inGenesis));
        QCOMPARE(rows.first().text, u"WEB 1:1:<b>16</b>"_qs);
        // The index is built: no preparing the second time.
        view->search(u"nowhere"_qs);
        // Read straight after the call, before the event loop has run: the summary is blank while
        // the search is under way.
        QCOMPARE(view->summary(), QString());
        QTRY_COMPARE(view->summary(), u"No verses found."_qs);

        // The colons in "WEB 43:3:16" part the numbers into words, so the phrase matches them in a
        // row.
        view->search(u"\"43 3 16\""_qs);
        QTRY_COMPARE(view->summary(), u"1 verse"_qs);
        QTRY_VERIFY(findItem(w.top(), u"resultRow"_qs));
        w.tap(findItem(w.top(), u"resultRow"_qs));
        QTRY_COMPARE(w.top()->objectName(), u"ReadBibleView"_qs);
        QCOMPARE(Global::currentBook, 42);
        QCOMPARE(Global::currentCh, 2);
        QCOMPARE(Global::history.first(), (HistoryEntry{42, 2}));
        // The reader is handed the verse counted from 0, so verse 16 arrives as 15.
        QCOMPARE(w.top()->property("screenData").toInt(), 15);
    }

    // Back from a verse it opened, and opened again later in the run, the screen shows the
    // query, translation, scope and verses as they were, the opened verse where it stood.
    void returnKeepsTheSearch()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        QVERIFY(w.open(u"SearchView"_qs));
        auto* view = w.top()->property("view").value<SearchView*>();
        QCOMPARE(view->translations(), (QStringList { u"Translation KJV"_qs, u"Translation WEB"_qs }));
        // This is a position in the list of names above, not the translation's own index: 1 is WEB
        // here and 0 is KJV.
        QCOMPARE(view->translation(), 1); // the primary one
        view->setTranslation(0);
        view->setScope(int(SearchIndex::Scope::NewTestament));
        // The verses carry their book number too, so "3 16" would also match chapter 16 of book 3.
        // New Testament books are numbered from 40, which leaves only chapter 3, verse 16.
        const QString query = u"KJV \"3 16\""_qs;
        findItem(w.top(), u"queryField"_qs)->setProperty("text", query);
        view->setQuery(query);
        view->search(query);
        QTRY_COMPARE(view->summary(), u"21 verses"_qs); // 3:16 of each book from Matthew on that has it
        // Scrolled down the list, a verse in the middle of the screen is opened.
        auto* list = qobject_cast<QQuickItem*>(findItem(w.top(), u"resultsList"_qs));
        // The furthest scroll is the content height less the list's height. Above one and a half
        // heights, the scroll by half a height below stays within bounds.
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height() * 1.5);
        list->setProperty("contentY", list->height() / 2);
        QQuickItem* opened = nullptr;
        // The lambda gives null until a suitable row exists, and the macro then tries again. Row
        // positions are in content coordinates: with a list 600 high, contentY is 300 and a row
        // must lie below 500, which is 200 under the visible top.
        QTRY_VERIFY(opened = [&]() -> QQuickItem* {
            for (QQuickItem* row : findItems(list, u"resultRow"_qs))
                if (row->isVisible() && row->y() > list->property("contentY").toDouble() + list->height() / 3)
                    return row;
            return nullptr;
        }());
        const int openedIndex = opened->property("index").toInt();
        // Measured against the list and not its content, so it holds both the scroll and the row's
        // place, and can be compared with another screen's list.
        const double openedAt = opened->mapToItem(list, QPointF()).y();
        const QString openedReference = view->results()->rows().at(openedIndex).reference;
        w.tap(opened);
        QTRY_COMPARE(w.top()->objectName(), u"ReadBibleView"_qs);
        QCOMPARE(Global::currentBook, view->results()->rows().at(openedIndex).book);

        // Run once for each way back. It expects a new SearchView with the old state, and compares
        // the field and the dropdown as well as the object behind them.
        auto expectKept = [&] {
            QTRY_COMPARE(w.top()->objectName(), u"SearchView"_qs);
            // Waits for the screen change to end and for rows to exist, as positions taken during
            // the change would not be the final ones.
            QTRY_VERIFY(!w.stack->property("busy").toBool() && findItem(w.top(), u"resultRow"_qs));
            auto* back = w.top()->property("view").value<SearchView*>();
            QVERIFY(back && back != view);
            QCOMPARE(findItem(w.top(), u"queryField"_qs)->property("text").toString(), query);
            QCOMPARE(back->translation(), 0);
            QCOMPARE(findItem(w.top(), u"translationDD"_qs)->property("selectedIndex").toInt(), 0);
            QCOMPARE(back->scope(), int(SearchIndex::Scope::NewTestament));
            QCOMPARE(back->summary(), u"21 verses"_qs);
            QCOMPARE(back->results()->rowCount(), 21);
            QCOMPARE(back->results()->rows().at(openedIndex).reference, openedReference);
            QVERIFY(!back->busy());
            auto* backList = qobject_cast<QQuickItem*>(findItem(w.top(), u"resultsList"_qs));
            QQuickItem* again = nullptr;
            for (QQuickItem* row : findItems(backList, u"resultRow"_qs))
                if (row->isVisible() && row->property("index").toInt() == openedIndex)
                    again = row;
            QVERIFY(again);
            // Positions are fractional, so less than one pixel of difference is accepted.
            QVERIFY(qAbs(again->mapToItem(backList, QPointF()).y() - openedAt) < 1);
        };
        w.app.popScreen();
        expectKept();
        // A failed check inside the lambda returns only from the lambda, so the test has to be
        // stopped here.
        if (QTest::currentTestFailed())
            return;
        // The second way back: the stack is emptied down to its first screen, and the search
        // screen is opened afresh instead of being returned to.
        w.app.popToFirst();
        QTRY_COMPARE(w.stack->property("depth").toInt(), 1);
        w.app.pushScreen(u"SearchView"_qs);
        expectKept();
    }

    // Another translation or scope: the verses shown answer what the screen shows.
    void changedChoicesSearchAgain()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        QVERIFY(w.open(u"SearchView"_qs));
        auto* view = w.top()->property("view").value<SearchView*>();
        view->search(u"\"WEB 43 3 16\""_qs);
        QTRY_COMPARE(view->summary(), u"1 verse"_qs);
        // translationIndexes() lists the translations' own indexes in the order shown; indexOf
        // turns index 1 into the position that setTranslation takes.
        view->setTranslation(view->translationIndexes().indexOf(1)); // KJV
        // The old verses must go at once, before the new answer arrives, so that they never stand
        // under the new choice.
        QCOMPARE(view->results()->rowCount(), 0);
        // The query is run again unchanged. The KJV fixture's verse begins with "KJV", so a phrase
        // beginning with "WEB" has no match.
        QTRY_COMPARE(view->summary(), u"No verses found."_qs);
        view->search(u"\"KJV 43 3 16\""_qs);
        QTRY_COMPARE(view->summary(), u"1 verse"_qs);
        view->setScope(int(SearchIndex::Scope::OldTestament));
        QCOMPARE(view->results()->rowCount(), 0);
        QTRY_COMPARE(view->summary(), u"No verses found."_qs);
    }

    // Every translation on the device can be searched; one that is not there is not offered,
    // and one whose file cannot be read says so.
    void everyTextOnTheDevice_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("summary");
        QTest::newRow("downloaded") << textXml("RV1909", true) << u"1 verse"_qs;
        // The text breaks off inside a verse with its elements still open, so it cannot be parsed.
        QTest::newRow("damaged") << QByteArray("<bible><b><c><v>cut") << u"The text of RV1909 could not be read."_qs;
    }
    void everyTextOnTheDevice()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, summary);
        AppFixture f;
        f.writeShippedAssets(13, 4); // WEB, KJV, RV1909 on the device; WLC not
        writeFile(f.data(u"RV1909.xml"_qs), file);
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        QVERIFY(w.open(u"SearchView"_qs));
        auto* view = w.top()->property("view").value<SearchView*>();
        // Ordered by name: KJV is 1, RV1909 is 2 and WEB is 0, while WLC is left out. Position 1,
        // chosen next, is therefore RV1909.
        QCOMPARE(view->translationIndexes(), (QList<int> { 1, 2, 0 }));
        view->setTranslation(1);
        view->search(u"\"RV1909 43 3 16\""_qs);
        QCOMPARE(view->summary(), u"Preparing search\u2026"_qs);
        QTRY_COMPARE(view->summary(), summary);
        QCOMPARE(view->results()->rowCount(), summary == u"1 verse" ? 1 : 0);
        // The damaged file leaves no rows, and first() may not be called on an empty list.
        if (view->results()->rowCount())
            QCOMPARE(view->results()->rows().first().reference, u"RV1909 Book 43 3:16"_qs);
        // The text read for searching is kept with the search: no preparing again.
        view->search(u"RV1909"_qs);
        // Compares two conditions. For the good file both must be false: no preparing. For the
        // damaged one both must be true: a failed read is not kept, and the next search tries the
        // file again.
        QCOMPARE(view->summary() == u"Preparing search\u2026", summary != u"1 verse");
    }

    // A screen left while its index is built is told nothing; the search is looked for again
    // when the screen comes back.
    void leftWhilePreparing()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        QVERIFY(w.open(u"SearchView"_qs));
        // A QPointer turns null when its object is destroyed, which is how the wait below sees
        // that the screen is gone.
        QPointer<SearchView> view = w.top()->property("view").value<SearchView*>();
        view->search(u"\"WEB 1 1 1\""_qs);
        QVERIFY(view->busy());
        w.app.popToFirst();
        QTRY_VERIFY(!view);
        // Building goes on without the screen that asked for it, and the finished index is there
        // for the next one.
        QTRY_VERIFY(SearchIndex::built(Global::bible1));
        QTest::qWait(50); // a delivery to the gone screen, were there one, would come now
        w.app.pushScreen(u"SearchView"_qs);
        QTRY_COMPARE(w.top()->objectName(), u"SearchView"_qs);
        auto* back = w.top()->property("view").value<SearchView*>();
        // No search is called on the new screen: it takes up the kept query by itself.
        QTRY_COMPARE(back->summary(), u"1 verse"_qs);
    }

    void notesAsText()
    {
        Global::reset();
        Global::bookNames = canon::englishBookNames();
        // notestext::build() takes no arguments and reads Global, so the names, verses and notes
        // are set there directly, without an app.
        Global::bible1 = textWith(kVerses);
        // The title is marked on a line of its own, even when it carries a line break; a note
        // without one has only its body.
        Global::notes = {note(42, 2, 15, u"Love"_qs, u"The whole gospel\nin one verse."_qs),
                         note(0, 0, 0, u"Begin\nnings"_qs, u"First words."_qs),
                         note(42, 2, 15, QString(), u"A second note on it."_qs)};
        // Gives the Genesis note the last day of the year: month 11 must come out as December.
        Global::notes[1].month = 11;
        Global::notes[1].day = 31;
        // The Genesis note comes first although it was added second, while the two on John 3:16
        // keep their order. A blank line stands between notes, but not after the last.
        QCOMPARE(QString::fromUtf8(notestext::build()),
                 u"Genesis 1:1\nIn the beginning God created the heaven and the earth.\n31 December 2026\n"
                 "Title: Begin nings\nFirst words.\n\n"
                 "John 3:16\nFor God so loved the world, that he gave his only begotten Son.\n5 March 2026\n"
                 "Title: Love\nThe whole gospel\nin one verse.\n\n"
                 "John 3:16\nFor God so loved the world, that he gave his only begotten Son.\n5 March 2026\n"
                 "A second note on it.\n"_qs);
        Global::bible1.reset();
    }

private:
    std::unique_ptr<BibleText> text_;
    // Built from text_, and its ranges are positions in that text, so the two must be replaced
    // together. Declared second, it is destroyed first.
    std::shared_ptr<const SearchIndex> index_;
};

// Supplies main() and runs the private slots as tests. The include after it brings in the
// meta-object code, needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(SearchTest)
#include "tst_search.moc"
