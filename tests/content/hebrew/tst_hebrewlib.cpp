/*
 * Tests the path from Hebrew source files to a Bible document in King James numbering. The small
 * cases feed inline XML or mapping lines to the reader, the mapping parser and the placement step,
 * and check texts, counts or error messages. The later ones hold the finished document against the
 * canon's counts, a list of numbering differences and the source verses, which generated() loads
 * once and shares. A Ref counts books from 0 but chapters and verses from 1, while BibleText and
 * canon count all three from 0, hence the subtractions of one.
 */
#include "books.h"
#include "oshb.h"
#include "versification.h"

#include "library/bibletext.h"
#include "model/canon.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pugixml.hpp>

#include <cstring>
#include <map>
#include <set>

// Lets Ref, and lists of it, serve as test data columns. The macro has to stay at global scope,
// outside any namespace.
Q_DECLARE_METATYPE(hebrewlib::Ref)

using namespace hebrewlib;

namespace {

// Positions in the King James order counted from zero, so Malachi, the thirty-ninth book, is 38.
constexpr int kGenesis = 0;
constexpr int kJoel = 28;
constexpr int kMalachi = 38;
constexpr int kPsalms = 18;

// One book file in the layout of the source, with the verse body given.
QByteArray bookXml(const QByteArray& verseId, const QByteArray& body)
{
    // The book and chapter around the verse are fixed to Genesis 1, so a verseId such as Exod.1.1
    // produces a verse that contradicts its surroundings. The body goes in unescaped, which lets a
    // case supply its own elements.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<osis xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\">\n"
           "  <osisText xml:lang=\"he\">\n    <div type=\"book\" osisID=\"Gen\">\n      <chapter osisID=\"Gen.1\">\n"
           "        <verse osisID=\""
        + verseId + "\">\n          " + body
        + "\n        </verse>\n      </chapter>\n    </div>\n  </osisText>\n</osis>\n";
}

// Goes through a real file because readBook() takes a path. If the file cannot be written the
// result is empty and *error stays untouched, so tests that look for a message still fail.
std::optional<SourceBook> readFixture(const QByteArray& xml, QString* error, ExtractOptions options = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Gen.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return std::nullopt;
    // Flushes the buffered bytes; readBook() opens the file again by name and could otherwise find
    // it empty or cut short. The directory is removed when this function returns, after the
    // reading is done.
    file.close();
    return readBook(path, kGenesis, options, error);
}

std::vector<SourceVerse> sourceVerses(std::initializer_list<std::pair<Ref, const char*>> verses)
{
    std::vector<SourceVerse> out;
    for (const auto& [ref, text] : verses)
        out.push_back({ ref, QString::fromUtf8(text), 1 });
    return out;
}

// Turns "Gen.1.2!b" into Genesis 1:2 with part 'b'; without a "!" the part is 0, meaning the whole
// verse. An id that does not have three pieces between dots gives a default Ref and leaves *part
// as the caller set it.
Ref osisRef(const char* id, char* part = nullptr)
{
    const QList<QByteArray> p = QByteArray(id).split('.');
    if (p.size() != 3)
        return {};
    QByteArray verse = p[2];
    const qsizetype bang = verse.indexOf('!');
    if (part)
        *part = bang >= 0 ? verse.at(bang + 1) : 0;
    // Without this cut, toInt() would fail on "2!b" and return 0 as the verse number.
    if (bang >= 0)
        verse.truncate(bang);
    return { bookFromOsisId(p[0].toStdString()), p[1].toInt(), verse.toInt() };
}

// The finished document beside the verses it was made from. The text is null when the document
// failed to load; the source verses of all books that could be read lie in one flat list, in book
// order.
struct Generated {
    std::unique_ptr<BibleText> text;
    std::vector<SourceVerse> source;
};

const Generated& generated()
{
    // The lambda runs on the first call and later calls reuse its result, so the books are parsed
    // once per test run. Problems are logged here, not raised, because a plain function cannot
    // fail a test.
    static const Generated g = [] {
        Generated out;
        QString error;
        out.text = BibleText::load(QStringLiteral(KINDREL_WLC_XML), &error);
        if (!out.text)
            qWarning("cannot load %s: %s", KINDREL_WLC_XML, qPrintable(error));
        for (int b = 0; b < kOldTestamentBooks; ++b) {
            const QString path = QStringLiteral(KINDREL_MORPHHB_DIR "/%1.xml").arg(QLatin1StringView(osisId(b)));
            std::optional<SourceBook> book = readBook(path, b, {}, &error);
            // A book that cannot be read is skipped with a warning; the exact verse total in
            // loadsWithTheApplicationLoader() then exposes the gap.
            if (!book) {
                qWarning("%s", qPrintable(error));
                continue;
            }
            for (SourceVerse& v : book->verses)
                out.source.push_back(std::move(v));
        }
        return out;
    }();
    return g;
}

QString kjvVerse(const Ref& ref)
{
    // Shifts chapter and verse to zero-based indices: Joel 2:28 is read as verse(28, 1, 27).
    return generated().text->verse(ref.book, ref.chapter - 1, ref.verse - 1);
}

// Searches the flat list from the start by Hebrew number. A verse that is not there gives an empty
// string, which makes the joined text in knownVerses() differ.
QString hebrewVerse(const Ref& ref)
{
    for (const SourceVerse& v : generated().source)
        if (v.ref == ref)
            return v.text;
    return {};
}

} // namespace

class HebrewLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void verseText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("keepAccents");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("readerWords");
        QTest::addColumn<int>("letters");

        // The slash inside a word goes without leaving a gap. The letter count ignores vowel
        // points: six letters and three make 9.
        QTest::newRow("words apart, morpheme dividers and accents gone")
            << QByteArray("<w lemma=\"b/7225\" morph=\"HR/Ncfsa\">בְּ/רֵאשִׁ֖ית</w>\n          <w lemma=\"1254 a\">בָּרָ֣א</w>")
            << false << QStringLiteral("בְּרֵאשִׁית בָּרָא") << 2 << 9;
        QTest::newRow("accents kept on request") << QByteArray("<w>בָּרָ֣א</w>") << true << QStringLiteral("בָּרָ֣א") << 1 << 3;
        // The maqaf joins two words without a space yet separates them for counting, so the single
        // space in the result goes with 3 words. The meteg on the last word survives although
        // accents are dropped.
        QTest::newRow("maqaf and sof pasuq where they stand")
            << QByteArray("<w>עַל</w><seg type=\"x-maqqef\">־</seg><w>פְּנֵי</w>\n          "
                          "<w>הַ/מָּֽיִם</w><seg type=\"x-sof-pasuq\">׃</seg>")
            << false << QStringLiteral("עַל־פְּנֵי הַמָּֽיִם׃") << 3 << 9;
        // The same word stands in the text, in the catchWord and, in another form, in the reading.
        // Just the first may count: four letters plus three make 7.
        QTest::newRow("written text kept, qere left out") << QByteArray(
            "<w>הוצא</w><note type=\"variant\"><catchWord>הוצא</catchWord><rdg type=\"x-qere\"><w>הַיְצֵ֣א</w>"
            "</rdg></note>\n          <w>אִתָּ֑/ךְ</w>") << false
                                                          << QStringLiteral("הוצא אִתָּךְ") << 2 << 7;
        QTest::newRow("qere with no written form left out") << QByteArray(
            "<w>תֹּאמְרִ֥י</w>\n          <note type=\"variant\"><rdg type=\"x-qere\"><w>אֵלַ֖/י</w></rdg></note>\n"
            "          <w>אֶֽעֱשֶֽׂה</w>") << false << QStringLiteral("תֹּאמְרִי אֶֽעֱשֶֽׂה")
                                                            << 2 << 9;
        QTest::newRow("accent variants and remarks left out") << QByteArray(
            "<w>מִ/בֵּ֥ית</w><note type=\"alternative\"><catchWord>מִ/בֵּ֥ית</catchWord><rdg type=\"x-accent\">"
            "מִ/בֵּ֣ית</rdg></note>\n          <note n=\"k\">We read one or more consonants differently.</note>\n"
            "          <w>עֲבָדִֽים</w>") << false << QStringLiteral("מִבֵּית עֲבָדִֽים")
                                                              << 2 << 9;
        // Two w elements with no white space between them run together, while the white space
        // around the note still separates the next word. That gives 2 words from three elements,
        // with 2 + 7 + 2 = 11 letters.
        QTest::newRow("a word divided for exegesis stays one word")
            << QByteArray("<w>לְ/מַ</w><w>בָּ/רִ֥אשׁוֹנָ֖ה</w>\n          <note type=\"exegesis\">A single word in the text has "
                          "been divided.</note>\n          <w>לֹ֣א</w>")
            << false << QStringLiteral("לְמַבָּרִאשׁוֹנָה לֹא") << 2 << 11;
        // The inverted nun and the paseq stay in the text with spaces around them but count
        // neither as words nor as letters: two words of four letters give 2 and 8.
        QTest::newRow("paragraph markers out, paseq and inverted nun in")
            << QByteArray("<seg type=\"x-reversednun\">׆</seg>\n          <w>קוּמָ֣ה</w>\n          "
                          "<seg type=\"x-paseq\">׀</seg>\n          <w>יְהוָ֗ה</w><seg type=\"x-sof-pasuq\">׃</seg>\n"
                          "          <seg type=\"x-pe\">פ</seg>")
            << false << QStringLiteral("׆ קוּמָה ׀ יְהוָה׃") << 2 << 8;
        QTest::newRow("enlarged letter inside a word")
            << QByteArray("<w>שְׁמַ֖<seg type=\"x-large\">ע</seg></w>") << false << QStringLiteral("שְׁמַע") << 1 << 3;
    }
    void verseText()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, keepAccents);
        QFETCH(QString, expected);
        QFETCH(int, readerWords);
        QFETCH(int, letters);
        QString error;
        ExtractOptions options;
        options.keepAccents = keepAccents;
        const std::optional<SourceBook> book = readFixture(bookXml("Gen.1.1", body), &error, options);
        // Stops the test before the empty optional is dereferenced below.
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->verses.size(), size_t(1));
        QCOMPARE(book->verses[0].text, expected);
        // The count made from the finished text and the one the reader kept while parsing must
        // agree; with a single verse the book's totals are that verse's own.
        QCOMPARE(countWords(book->verses[0].text), readerWords);
        QCOMPARE(book->readerWords, qint64(readerWords));
        QCOMPARE(book->letters, qint64(letters));
    }

    void badSource_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::newRow("verse of another book") << bookXml("Exod.1.1", "<w>אֵת</w>") << QStringLiteral("Exod.1.1");
        QTest::newRow("verse without a number") << bookXml("Gen.1", "<w>אֵת</w>") << QStringLiteral("Gen.1");
        QTest::newRow("unknown element") << bookXml("Gen.1.1", "<w>אֵת</w> <foreign>x</foreign>")
                                         << QStringLiteral("<foreign>");
        // A paragraph marker is dropped from the text, so a verse holding nothing else ends up
        // empty and has to be refused.
        QTest::newRow("verse without words")
            << bookXml("Gen.1.1", "<seg type=\"x-pe\">פ</seg>") << QStringLiteral("Genesis 1:1 has no words");
        // Puts a second Genesis 1:1 before the end of the chapter. The repeat is reported as an
        // ordering error because a verse must come after the one before it.
        QByteArray repeated = bookXml("Gen.1.1", "<w>אֵת</w>");
        repeated.replace("</chapter>", "<verse osisID=\"Gen.1.1\"><w>אֵת</w></verse></chapter>");
        QTest::newRow("verse repeated") << repeated << QStringLiteral("Genesis 1:1 is out of order");
        QTest::newRow("not XML") << QByteArray("<osis><verse") << QStringLiteral("Gen.xml");
    }
    void badSource()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        QString error;
        // Refusal alone is not enough: the message must also name the culprit, so that a case
        // cannot pass by failing for another reason.
        QVERIFY(!readFixture(xml, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void mappingErrors_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("message");
        // The first line is valid and the second lacks verse numbers, which shows that lines are
        // counted from 1. The English verse stands left of the equals sign, the Hebrew one right.
        QTest::newRow("malformed") << QByteArray("Genesis 31:55 = Genesis 32:1\nGenesis 31 = Genesis 32\n")
                                   << QStringLiteral("line 2: not");
        QTest::newRow("unknown book") << QByteArray("Genesys 31:55 = Genesis 32:1") << QStringLiteral("unknown book");
        // Malachi has four chapters in the King James numbering and the last has six verses, so
        // 4:7 exceeds the verse limit and 5:1 the chapter limit.
        QTest::newRow("English verse outside the canon")
            << QByteArray("Malachi 4:7 = Malachi 3:25") << QStringLiteral("Malachi 4:7 is outside");
        QTest::newRow("English chapter outside the canon")
            << QByteArray("Malachi 5:1 = Malachi 3:25") << QStringLiteral("Malachi 5:1 is outside");
        // Two English verses may not claim the same Hebrew verse. The lines end in CR LF, which
        // must disturb neither the parsing nor the line count.
        QTest::newRow("Hebrew verse twice") << QByteArray("Joel 2:28 = Joel 3:1\r\nJoel 2:29 = Joel 3:1\r\n")
                                            << QStringLiteral("line 2: Hebrew Joel 3:1 is listed twice");
    }
    void mappingErrors()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!VerseMapping::parse(lines, canon::verseCounts(), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void placement()
    {
        // A title and the verse after it share King James verse 1, the title first; two Hebrew
        // verses joined; an unlisted verse keeps its number; the New Testament entry is unused.
        QString error;
        const std::optional<VerseMapping> mapping
            = VerseMapping::parse("Psalms 3:0 = Psalms 3:1\nPsalms 3:1 = Psalms 3:2\nNumbers 26:1 = Numbers "
                                  "25:19\nNumbers 26:1 = Numbers 26:1\n"
                                  "Acts 19:41 = Acts 19:40\n",
                canon::verseCounts(), &error);
        QVERIFY2(mapping, qPrintable(error));
        // The title is passed in after the verse that follows it, so the expected "title verse"
        // shows that joining does not simply follow the order of the input.
        const std::optional<Placement> placed = placeVerses(sourceVerses({
                                                                { { 3, 25, 19 }, "b" },
                                                                { { 3, 26, 1 }, "c" },
                                                                { { kPsalms, 3, 2 }, "verse" },
                                                                { { kPsalms, 3, 1 }, "title" },
                                                                { { kPsalms, 3, 3 }, "next" },
                                                            }),
            *mapping, canon::verseCounts(), &error);
        QVERIFY2(placed, qPrintable(error));
        QCOMPARE(placed->verses[kPsalms][2][0], QStringLiteral("title verse"));
        // Hebrew 3:2 went to King James 3:1 and nothing was mapped to 3:2, so that place stays
        // empty.
        QCOMPARE(placed->verses[kPsalms][2][1], QString());
        QCOMPARE(placed->verses[kPsalms][2][2], QStringLiteral("next"));
        QCOMPARE(placed->verses[3][25][0], QStringLiteral("b c"));
        // Psalm 3:1 and Numbers 26:1 each join two verses, hence 2. The title (3:1 to 3:0),
        // "verse" (3:2 to 3:1) and "b" (25:19 to 26:1) are listed under another number, hence 3
        // moved; "c" and "next" keep theirs. Acts is the entry left over.
        QCOMPARE(placed->joined, 2);
        QCOMPARE(placed->moved, 3);
        QCOMPARE(placed->unusedEntries, 1);
    }

    void placementErrors_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<Ref>("hebrew");
        QTest::addColumn<QString>("message");
        // Unlisted, 3:20 would keep its number, but King James Malachi 3 ends at verse 18.
        QTest::newRow("unlisted verse beyond the King James chapter")
            << QByteArray("Malachi 4:1 = Malachi 3:19") << Ref { kMalachi, 3, 20 }
            << QStringLiteral("Hebrew Malachi 3:20 has no place in the King James canon");
        // Unlike the unused Acts entry in placement(), which is merely counted, an Old Testament
        // entry without its source verse is an error.
        QTest::newRow("entry for a verse the source lacks")
            << QByteArray("Malachi 4:1 = Malachi 3:19\nMalachi 4:2 = Malachi 3:20") << Ref { kMalachi, 3, 19 }
            << QStringLiteral("lists Hebrew Malachi 3:20, which the source does not have");
    }
    void placementErrors()
    {
        QFETCH(QByteArray, lines);
        QFETCH(Ref, hebrew);
        QFETCH(QString, message);
        QString error;
        const std::optional<VerseMapping> mapping = VerseMapping::parse(lines, canon::verseCounts(), &error);
        // The lines themselves must parse, so that the failure expected next comes from
        // placeVerses().
        QVERIFY2(mapping, qPrintable(error));
        QVERIFY(!placeVerses(sourceVerses({ { hebrew, "x" } }), *mapping, canon::verseCounts(), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void correctionsNoticeAFixedFile()
    {
        // The packaged file with its fault corrected: our correction no longer matches it.
        QString error;
        std::optional<VerseMapping> mapping
            = VerseMapping::parse("1 Samuel 20:42 = 1 Samuel 21:1\n", canon::verseCounts(), &error);
        QVERIFY2(mapping, qPrintable(error));
        // A correction that finds nothing to correct has to fail and name the verse; if it were
        // skipped silently, an outdated correction would go unnoticed.
        QVERIFY(!mapping->apply(englishMappingCorrections(), canon::verseCounts(), &error));
        QVERIFY2(error.contains(QStringLiteral("Hebrew 1 Samuel 20:41")), qPrintable(error));
    }

    // Reads the document with the XML parser alone, without BibleText, so a mistake in the loader
    // cannot hide one in the file.
    void documentShape()
    {
        QFile file(QStringLiteral(KINDREL_WLC_XML));
        QVERIFY2(file.open(QIODevice::ReadOnly), KINDREL_WLC_XML);
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        QVERIFY(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        const pugi::xml_node root = doc.document_element();
        const pugi::xml_node first = root.first_child();
        QCOMPARE(first.name(), "check");
        QCOMPARE(first.text().get(), "validcheck");
        int books = 0;
        int chapters = 0;
        int verses = 0;
        // Books, chapters and verses are identified by position alone. The counters therefore
        // double as canon indices, and a missing or extra element shows up as a wrong count for
        // its parent.
        for (pugi::xml_node b = root.child("b"); b; b = b.next_sibling("b"), ++books) {
            int c = 0;
            for (pugi::xml_node ch = b.child("c"); ch; ch = ch.next_sibling("c"), ++c) {
                int v = 0;
                // A verse is either empty or starts with plain text; an element as its first child
                // fails.
                for (pugi::xml_node verse = ch.child("v"); verse; verse = verse.next_sibling("v"), ++v)
                    QVERIFY(!verse.first_child() || verse.first_child().type() == pugi::node_pcdata);
                QCOMPARE(v, canon::verseCount(books, c));
                verses += v;
            }
            QCOMPARE(c, canon::chapterCount(books));
            chapters += c;
        }
        QCOMPARE(books, canon::kBookCount);
        QCOMPARE(chapters, canon::kChapterTotal);
        QCOMPARE(verses, canon::kVerseTotal);
    }

    void loadsWithTheApplicationLoader()
    {
        const BibleText* text = generated().text.get();
        QVERIFY(text);
        // The total over all source books; it drops when generated() had to skip one.
        QCOMPARE(generated().source.size(), size_t(23213));
        // Every Old Testament verse has text but those whose words sit in a neighbour.
        int oldTestament = 0;
        for (int b = 0; b < canon::kFirstNewTestamentBook; ++b)
            for (int c = 0; c < canon::chapterCount(b); ++c)
                oldTestament += canon::verseCount(b, c);
        // The count covers the whole document, so stray text in the New Testament would upset it
        // as well. Together with the loop below it pins down which Old Testament verses are empty.
        QCOMPARE(text->nonEmptyVerseCount(), oldTestament - int(kjvVersesWithoutHebrew().size()));
        for (const Ref& r : kjvVersesWithoutHebrew())
            QVERIFY2(kjvVerse(r).isEmpty(), qPrintable(refText(r)));
        QVERIFY(text->verse(42, 2, 15).isEmpty()); // John 3:16: the New Testament is empty
        // Book 65, chapter index 21, verse index 20 is Revelation 22:21, the last verse of the
        // canon.
        QVERIFY(text->verse(65, 21, 20).isEmpty());
    }

    void knownVerses_data()
    {
        QTest::addColumn<Ref>("kjv");
        QTest::addColumn<QString>("begins");
        QTest::addColumn<QList<Ref>>("hebrew"); // the Hebrew verses that make it, in order
        QTest::newRow("Genesis 1:1") << Ref { kGenesis, 1, 1 } << QStringLiteral("בְּרֵאשִׁית בָּרָא אֱלֹהִים")
                                     << QList<Ref> { { kGenesis, 1, 1 } };
        QTest::newRow("Malachi 4:1 is Hebrew 3:19")
            << Ref { kMalachi, 4, 1 } << QStringLiteral("כִּֽי־הִנֵּה הַיּוֹם בָּא") << QList<Ref> { { kMalachi, 3, 19 } };
        QTest::newRow("Malachi 4:6 is Hebrew 3:24")
            << Ref { kMalachi, 4, 6 } << QStringLiteral("וְהֵשִׁיב") << QList<Ref> { { kMalachi, 3, 24 } };
        QTest::newRow("Joel 2:28 is Hebrew 3:1")
            << Ref { kJoel, 2, 28 } << QStringLiteral("וְהָיָה אַֽחֲרֵי־כֵן") << QList<Ref> { { kJoel, 3, 1 } };
        QTest::newRow("Psalm 3:1 opens with its title") << Ref { kPsalms, 3, 1 } << QStringLiteral("מִזְמוֹר לְדָוִד")
                                                        << QList<Ref> { { kPsalms, 3, 1 }, { kPsalms, 3, 2 } };
        // In Hebrew the title takes verses 1 and 2 and the psalm proper starts at 3, so three
        // Hebrew verses land in one.
        QTest::newRow("Psalm 51:1 holds a two-verse title") << Ref { kPsalms, 51,
            1 } << QStringLiteral("לַמְנַצֵּחַ") << QList<Ref> { { kPsalms, 51, 1 }, { kPsalms, 51, 2 }, { kPsalms, 51, 3 } };
        // Book index 8 is 1 Samuel. The verse gathers text from two Hebrew chapters, 20:42 and
        // 21:1.
        QTest::newRow("1 Samuel 20:42 joins Hebrew 21:1")
            << Ref { 8, 20, 42 } << QStringLiteral("וַיֹּאמֶר יְהוֹנָתָן") << QList<Ref> { { 8, 20, 42 }, { 8, 21, 1 } };
    }
    void knownVerses()
    {
        QFETCH(Ref, kjv);
        QFETCH(QString, begins);
        QFETCH(QList<Ref>, hebrew);
        // The source orders the marks on a letter its own way (dagesh before the vowel), which
        // we keep; compare the canonical forms.
        const QString text = kjvVerse(kjv);
        QVERIFY2(
            text.normalized(QString::NormalizationForm_C).startsWith(begins.normalized(QString::NormalizationForm_C)),
            qPrintable(text));
        QStringList parts;
        for (const Ref& h : hebrew)
            parts << hebrewVerse(h);
        // Compared without normalising, so the document must keep the source's own order of marks.
        // A single space joins the parts.
        QCOMPARE(text, parts.join(QLatin1Char(' ')));
    }

    void agreesWithThePublishedNumberingDifferences()
    {
        // Each Hebrew verse must sit where the list puts it; one that the list splits between
        // two King James verses may sit at either part. Unlisted verses keep their number. Each
        // King James verse must then be exactly its Hebrew verses in order.
        QFile file(QStringLiteral(KINDREL_TESTLIB "/heb-wlc/wlc-to-kjv.versemap.xml"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        QVERIFY(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        // What the list says about one Hebrew verse: the King James verses it may sit in, and
        // whether some entry names it without a part letter.
        struct Allowed {
            std::set<Ref> kjv;
            bool wholeVerseListed = false;
        };
        std::map<Ref, Allowed> listed;
        int entries = 0;
        for (const pugi::xpath_node& n : doc.select_nodes("//verse")) {
            char wlcPart = 0;
            const Ref wlc = osisRef(n.node().attribute("wlc").value(), &wlcPart);
            const Ref kjv = osisRef(n.node().attribute("kjv").value());
            QVERIFY2(wlc.book >= 0 && kjv.book >= 0, n.node().attribute("wlc").value());
            listed[wlc].kjv.insert(kjv);
            // Once set, the flag stays set, whatever order the entries come in. A verse listed
            // just as "!a" or "!b" leaves it false.
            listed[wlc].wholeVerseListed = listed[wlc].wholeVerseListed || wlcPart == 0;
            ++entries;
        }
        // Fixes the size of the list, so a query that suddenly matched nothing could not let the
        // comparison below pass on too little data.
        QCOMPARE(entries, 1978);

        // Filled in source order, so verses that share a King James verse are joined in Hebrew
        // order.
        std::map<Ref, QStringList> expected;
        for (const SourceVerse& v : generated().source) {
            std::set<Ref> allowed { v.ref };
            if (const auto it = listed.find(v.ref); it != listed.end()) {
                allowed = it->second.kjv;
                if (!it->second.wholeVerseListed)
                    allowed.insert(v.ref); // the unlisted part keeps the number
            }
            // Points into the set declared in this iteration, so it has to be used before the
            // iteration ends.
            const Ref* at = nullptr;
            // Takes the first allowed place whose text contains the verse. The range test comes
            // first, so numbers outside the canon are never looked up. Containment merely finds a
            // candidate; surplus text is caught by the exact comparison at the end.
            for (const Ref& r : allowed)
                if (canon::isValidVerse(r.book, r.chapter - 1, r.verse - 1) && kjvVerse(r).contains(v.text)) {
                    at = &r;
                    break;
                }
            QVERIFY2(at, qPrintable(QStringLiteral("Hebrew %1 is not where the list puts it").arg(refText(v.ref))));
            expected[*at] << v.text;
        }
        // Walks the King James verses instead of the Hebrew ones, so a verse that received no
        // Hebrew text is checked too and must be empty.
        for (int b = 0; b < canon::kFirstNewTestamentBook; ++b)
            for (int c = 0; c < canon::chapterCount(b); ++c)
                for (int v = 0; v < canon::verseCount(b, c); ++v) {
                    const Ref r { b, c + 1, v + 1 };
                    const auto it = expected.find(r);
                    QCOMPARE(kjvVerse(r), it == expected.end() ? QString() : it->second.join(QLatin1Char(' ')));
                }
    }
};

// Nothing here draws or needs fonts, so a core application object is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(HebrewLibraryTest)
#include "tst_hebrewlib.moc"
