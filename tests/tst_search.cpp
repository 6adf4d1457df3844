#include "library/bibletext.h"
#include "library/searchindex.h"
#include "model/notestext.h"
#include "platform/recordstore.h"
#include "platform/timekeeper.h"
#include "views/searchview.h"
#include "testsupport.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <map>
#include <tuple>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

using Place = std::tuple<int, int, int>;

// A text with the given verses (0-based places) and every other verse empty.
std::unique_ptr<BibleText> textWith(const std::map<Place, QString>& verses)
{
    QByteArray x = "<bible><check>validcheck</check>";
    const auto& counts = canon::verseCounts();
    for (int b = 0; b < int(counts.size()); ++b) {
        x += "<b>";
        for (int c = 0; c < int(counts[b].size()); ++c) {
            x += "<c>";
            for (int v = 0; v < counts[b][c]; ++v) {
                auto it = verses.find({b, c, v});
                x += it == verses.end() ? QByteArray("<v/>") : "<v>" + it->second.toHtmlEscaped().toUtf8() + "</v>";
            }
            x += "</c>";
        }
        x += "</b>";
    }
    x += "</bible>";
    return BibleText::parse(DocumentSource::fromBytes(std::string_view(x.constData(), size_t(x.size()))));
}

const std::map<Place, QString> kVerses = {
    {{0, 0, 0}, u"In the beginning God created the heaven and the earth."_qs},
    {{0, 0, 2}, u"And God said, Let there be light: and there was light."_qs},
    {{10, 16, 0}, u"Et Élie, le Thischbite, dit à Achab: L'Éternel est vivant!"_qs},
    {{0, 1, 3}, u"אֵלֶּה תוֹלְדוֹת הַשָּׁמַיִם וְהָאָרֶץ"_qs},
    {{42, 0, 0}, u"太初有道，道與神同在，道就是神。"_qs},
    {{42, 2, 15}, u"For God so loved the world, that he gave his only begotten Son."_qs},
    {{65, 21, 20}, u"The grace of our Lord Jesus Christ be with you all. Amen."_qs},
};

QString places(const std::vector<SearchIndex::Hit>& hits)
{
    QStringList out;
    for (const auto& h : hits)
        out << u"%1:%2:%3"_qs.arg(h.book).arg(h.chapter).arg(h.verse);
    return out.join(u' ');
}

NoteDataObject note(int book, int chapter, int verse, const QString& title, const QString& body)
{
    return NoteDataObject{chapter, book, verse, 2026, 2, 5, title, body};
}

} // namespace

class SearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        text_ = textWith(kVerses);
        QVERIFY(text_);
        index_ = SearchIndex::build(*text_);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("found");
        const int whole = int(SearchIndex::Scope::WholeBible);
        QTest::newRow("a word, any case") << "gOD" << whole << 0 << "0:0:0 0:0:2 42:2:15";
        QTest::newRow("whole words only") << "go" << whole << 0 << "";
        QTest::newRow("every word must match") << "God light" << whole << 0 << "0:0:2";
        QTest::newRow("a phrase") << "\"so loved the world\"" << whole << 0 << "42:2:15";
        QTest::newRow("words of a phrase out of order") << "\"loved so\"" << whole << 0 << "";
        QTest::newRow("accents ignored") << "Elie eternel" << whole << 0 << "10:16:0";
        QTest::newRow("accents in the query too") << "ÉLIE" << whole << 0 << "10:16:0";
        QTest::newRow("a word after an apostrophe") << "L'Éternel" << whole << 0 << "10:16:0";
        QTest::newRow("Hebrew without points") << "תולדות" << whole << 0 << "0:1:3";
        QTest::newRow("Hebrew with points") << "הַשָּׁמַיִם" << whole << 0 << "0:1:3";
        QTest::newRow("Chinese, any substring") << "道就" << whole << 0 << "42:0:0";
        QTest::newRow("Chinese, one character") << "神" << whole << 0 << "42:0:0";
        QTest::newRow("Chinese, not in that order") << "就道是" << whole << 0 << "";
        QTest::newRow("Old Testament") << "God" << int(SearchIndex::Scope::OldTestament) << 0 << "0:0:0 0:0:2";
        QTest::newRow("New Testament") << "God" << int(SearchIndex::Scope::NewTestament) << 0 << "42:2:15";
        QTest::newRow("one book") << "the" << int(SearchIndex::Scope::Book) << 65 << "65:21:20";
        QTest::newRow("a word the text lacks") << "Melchizedek" << whole << 0 << "";
        QTest::newRow("only punctuation") << ".,;" << whole << 0 << "";
        QTest::newRow("a word's beginning") << "beginn*" << whole << 0 << "0:0:0";
        QTest::newRow("a beginning finds the whole word too") << "light*" << whole << 0 << "0:0:2";
        QTest::newRow("a beginning, every word so begun") << "g*" << whole << 0 << "0:0:0 0:0:2 42:2:15 65:21:20";
        QTest::newRow("a beginning in a phrase") << "\"so lov* the\"" << whole << 0 << "42:2:15";
        QTest::newRow("a star only after a word") << "*" << whole << 0 << "";
        QTest::newRow("Hebrew, behind its joined letter") << "שמים" << whole << 0 << "0:1:3";
        QTest::newRow("Hebrew, behind two joined letters") << "ארץ" << whole << 0 << "0:1:3";
        QTest::newRow("Hebrew, no other letter joins") << "לה" << whole << 0 << "";
        QTest::newRow("Hebrew, not inside a word") << "ולדות" << whole << 0 << "";
        QTest::newRow("Hebrew, a beginning behind a joined letter") << "אר*" << whole << 0 << "0:1:3";
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(int, scope);
        QFETCH(int, book);
        QFETCH(QString, found);
        QCOMPARE(places(index_->find(query, SearchIndex::Scope(scope), book)), found);
    }

    // The ranges point at the words as written, for the emphasis.
    void rangesCoverTheWrittenWords()
    {
        const auto hits = index_->find(u"\"let there be\" light"_qs, SearchIndex::Scope::WholeBible);
        QCOMPARE(hits.size(), size_t(1));
        const QString verse = text_->verse(0, 0, 2);
        QStringList words;
        for (const auto& r : hits[0].ranges)
            words << verse.mid(r.start, r.length);
        QCOMPARE(words, (QStringList { u"Let there be"_qs, u"light"_qs, u"light"_qs }));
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
        if (!wlc)
            QSKIP("no Hebrew text in the library (build the target hebrewlib_wlc)");
        const auto index = SearchIndex::of(wlc);
        QCOMPARE(index->find(u"אלהים"_qs, SearchIndex::Scope::WholeBible).size(), size_t(1082));
        QCOMPARE(index->find(u"אֱלֹהִים"_qs, SearchIndex::Scope::WholeBible).size(), size_t(1082));
#else
        QSKIP("built without the library's Hebrew text");
#endif
    }

    // The screen: results by book with counts; a tap opens the reader at the verse.
    void screenOpensTheReaderAtTheVerse()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        QVERIFY(w.open(u"SearchView"_qs));
        auto* view = w.top()->property("view").value<SearchView*>();
        QVERIFY(view);
        QCOMPARE(view->scopes().mid(0, 3), (QStringList{u"Whole Bible"_qs, u"Old Testament"_qs, u"New Testament"_qs}));

        view->search(u"   "_qs); // an empty query does nothing
        QCOMPARE(view->summary(), QString());
        // The fixture's verses read "WEB b:c:v", 1-based.
        int withSixteen = 0;
        int inGenesis = 0;
        for (int b = 0; b < canon::kBookCount; ++b)
            for (int c = 0; c < canon::chapterCount(b); ++c)
                for (int v = 0; v < canon::verseCount(b, c); ++v)
                    if (b == 15 || c == 15 || v == 15) {
                        ++withSixteen;
                        inGenesis += b == 0;
                    }
        view->search(u"16"_qs);
        QCOMPARE(view->summary(), u"%1 verses"_qs.arg(withSixteen));
        const auto& rows = view->results()->rows();
        QCOMPARE(rows.first().reference, u"WEB Book 1 1:16"_qs);
        QCOMPARE(rows.first().bookHeader, u"WEB Book 1 (%1)"_qs.arg(inGenesis));
        QCOMPARE(rows.first().text, u"WEB 1:1:<b>16</b>"_qs);
        view->search(u"nowhere"_qs);
        QCOMPARE(view->summary(), u"No verses found."_qs);

        view->search(u"\"43 3 16\""_qs);
        QCOMPARE(view->summary(), u"1 verse"_qs);
        QTRY_VERIFY(findItem(w.top(), u"resultRow"_qs));
        w.tap(findItem(w.top(), u"resultRow"_qs));
        QTRY_COMPARE(w.top()->objectName(), u"ReadBibleView"_qs);
        QCOMPARE(Global::currentBook, 42);
        QCOMPARE(Global::currentCh, 2);
        QCOMPARE(Global::history.first(), (HistoryEntry{42, 2}));
        QCOMPARE(w.top()->property("screenData").toInt(), 15);
    }

    void notesAsText()
    {
        Global::reset();
        Global::bookNames = canon::englishBookNames();
        Global::bible1 = textWith(kVerses);
        // The title is marked on a line of its own, even when it carries a line break; a note
        // without one has only its body.
        Global::notes = {note(42, 2, 15, u"Love"_qs, u"The whole gospel\nin one verse."_qs),
                         note(0, 0, 0, u"Begin\nnings"_qs, u"First words."_qs),
                         note(42, 2, 15, QString(), u"A second note on it."_qs)};
        Global::notes[1].month = 11;
        Global::notes[1].day = 31;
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
    std::shared_ptr<const SearchIndex> index_;
};

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
