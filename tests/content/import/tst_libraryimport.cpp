/*
 * Runs the importer over real scripture files and small hand-written ones, then reads what it
 * published back through the application's own readers: the catalog, the text and its study
 * companion. The eight real texts are published once into one shared library, which the tests only
 * read; a test that publishes makes its own temporary library, so catalog versions there start
 * from 14. Expected values come from sources apart from the importer: the test library's measured
 * counts, a published list of Hebrew and King James differences, and the source file itself. Book
 * numbers in the tests count from 0, chapters and verses from 1.
 */
#include "importer.h"

#include "books.h"

#include "library/bibletext.h"
#include "library/catalog.h"
#include "model/canon.h"
#include "readerfixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <pugixml.hpp>

#include <cstring>

using namespace libraryimport;
using namespace testsupport;

namespace {

// KINDREL_TESTLIB has to be defined by the build as a quoted string, because it is joined to the
// slash as adjacent literals at compile time.
QString testlib(const QString& relative) { return QStringLiteral(KINDREL_TESTLIB "/") + relative; }

// The mapping is read on the first call and kept for the whole run. Without it no import can be
// tested, so a failure to load ends the program instead of failing one test.
const Schemes& schemes()
{
    static const Schemes s = [] {
        QFile f(QStringLiteral(KINDREL_ENGLISH_MAPPING));
        QString error;
        const bool opened = f.open(QIODevice::ReadOnly);
        // A file that did not open is passed on as empty bytes, so one check of the loaded value
        // covers both an unreadable and an unusable mapping.
        std::optional<Schemes> loaded = Schemes::load(opened ? f.readAll() : QByteArray(), &error);
        if (!loaded)
            qFatal("cannot load the Hebrew mapping %s: %s", KINDREL_ENGLISH_MAPPING, qPrintable(error));
        // The return type is not the optional, so without the move the loaded tables would be
        // copied.
        return std::move(*loaded);
    }();
    return s;
}

// A download library with the catalog our library tool starts from: four entries, version 14.
struct Library {
    // The directory is deleted together with this object, so paths taken from a Library are good
    // only while it lives.
    QTemporaryDir dir;
    Library()
    {
        // These four entries take indexes 0 to 3, so the first text published gets index 4 and
        // catalog version 15.
        QList<FixtureEntry> entries = standardEntries(4);
        writeFile(path(u"biblesFlex14.xml"_qs), catalogXml(14, entries));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // With `scheme` left empty the importer picks the numbering itself; a given one is reported
    // back as told. The catalog name is made from the short name, so JPS is listed as "Imported -
    // JPS".
    ImportResult import(const QString& file, const std::string& shortName, bool rtl = false, bool force = false,
        std::optional<Scheme> scheme = {})
    {
        ImportOptions o;
        o.file = file;
        o.libraryDir = dir.path();
        o.shortName = shortName;
        o.name = "Imported - " + shortName;
        o.rtl = rtl;
        o.force = force;
        o.scheme = scheme;
        return runImport(o, schemes());
    }
    // Publishing writes a new numbered catalog beside the earlier ones, so a test can ask for an
    // old version as well as the latest. A version that was not written gives nullopt.
    std::optional<CatalogDocument> catalog(int version) const
    {
        QFile f(path(u"biblesFlex%1.xml"_qs.arg(version)));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return CatalogDocument::parse(f.readAll());
    }
};

// The source's own verse, read with the import's reader, by the file's numbering.
std::string sourceVerse(const Source& source, int position, int chapter, int verse)
{
    // `position` is the book's place in the file, from 0, not its label, and must be in range
    // because the index is unchecked. If a number occurs twice the first verse wins; a verse the
    // file does not have gives an empty string, which the caller has to check for.
    for (const SourceChapter& c : source.books[size_t(position)].chapters)
        if (c.number == chapter)
            for (const SourceVerse& v : c.verses)
                if (v.number == verse)
                    return v.text;
    return {};
}

// Many data rows use the same large file, so each is parsed once. The reference handed out stays
// good when more files are added, since a std::map does not move its elements.
const Source& sourceOf(const QString& relative)
{
    static std::map<QString, Source> cache;
    auto it = cache.find(relative);
    if (it == cache.end()) {
        QString error;
        std::optional<Source> s = readSource(testlib(relative), &error);
        if (!s)
            qFatal("%s: %s", qPrintable(relative), qPrintable(error));
        it = cache.emplace(relative, std::move(*s)).first;
    }
    return it->second;
}

// The counts the test library measured for a file: the line for the file we read.
QJsonObject measured(const QString& folder, bool usfx)
{
    // The file holds one JSON object per line. If it cannot be opened the result is empty, its
    // counts read as 0, and the comparison with the import fails.
    QFile f(testlib(folder + u"/VERSIFICATION.jsonl"_qs));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QJsonObject chosen;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Splitting on newlines leaves an empty piece after a final one, and that parses to an
        // empty object.
        if (o.isEmpty())
            continue;
        // The first object stands for a Zefania text. For USFX a later line whose file name ends
        // in .usfx.xml replaces it, since a folder may have been measured in more than one format.
        if (chosen.isEmpty() || (usfx && o.value(u"file"_qs).toString().endsWith(u".usfx.xml"_qs)))
            chosen = o;
    }
    return chosen;
}

// One row says what to import and what the import must report. `folder` also names the test row,
// and `shortName` is both the key of the stored result and the stem of the published file names.
struct Text {
    const char* folder;
    const char* file;
    const char* shortName;
    bool rtl;
    Format format;
    Scheme scheme;
    int books;
    // Which testaments the text has: this decides which King James verses can be expected, and
    // whether its first title stands at book 0 or at book 39, Matthew.
    bool ot, nt;
    const char* firstTitle; // the catalog's name for the text's first book
    // Rows that leave this out get 0, which means the measured count is used.
    int chapters = 0; // when the measured count is of labels rather than of books
};

// The order matters. Each text published adds one catalog version after 14, so row 0 is in version
// 15 and the eighth in version 22. RST has to stay last, because the reader test takes its version
// as the catalog that lists all of them.
const Text kTexts[] = {
    { "chi-cuv-trad", "cuv-trad.usfx.xml", "CUVT", false, Format::Usfx, Scheme::Kjv, 66, true, true, "創世紀" },
    { "heb-wlc", "wlc.zefania.xml", "WLCZ", true, Format::Zefania, Scheme::Hebrew, 39, true, false, "Genesis" },
    // The measured counts are of book labels; by place and shape the file has all 66 books and
    // the 1,189 chapters its source notes name.
    { "ara-svd", "svd.zefania.xml", "SVD", true, Format::Zefania, Scheme::Kjv, 66, true, true, "Genesis", 1189 },
    { "grc-tr1894", "tr1894.zefania.xml", "TR1894", false, Format::Zefania, Scheme::Kjv, 27, false, true, "Matthew" },
    { "eng-jps1917-ot", "jps1917.zefania.xml", "JPS", false, Format::Zefania, Scheme::Kjv, 39, true, false, "Genesis" },
    { "fra-lsg1910", "lsg1910.zefania.xml", "LSG", false, Format::Zefania, Scheme::Kjv, 66, true, true, "Genèse" },
    { "deu-luther1912", "luther1912.zefania.xml", "LUT", false, Format::Zefania, Scheme::Hebrew, 66, true, true, "1 Mose" },
    { "rus-synodal", "synodal.zefania.xml", "RST", false, Format::Zefania, Scheme::Hebrew, 66, true, true,
        "Первая книга Моисеева. Бытие" },
};

// All eight good texts published once, in table order, into one library.
struct PublishedLibrary {
    Library library;
    // A refused import is kept here too, so that the text's own test row fails with the report
    // that says why.
    std::map<std::string, ImportResult> results;
    PublishedLibrary()
    {
        for (const Text& t : kTexts)
            results[t.shortName] = library.import(testlib(QString::fromLatin1(t.folder) + u'/' + QString::fromLatin1(t.file)),
                t.shortName, t.rtl);
    }
    // Reads the published file anew at each call, and the caller owns the result. When it is
    // dereferenced within a larger expression, the temporary lives to the end of that expression.
    std::unique_ptr<BibleText> text(const char* shortName) const
    {
        return BibleText::load(library.path(QString::fromLatin1(shortName) + u".xml"_qs));
    }
};

// The first test to call this pays for all eight imports. It is handed out const, and import() is
// not a const method, so a test cannot publish into it and shift the versions and indexes other
// tests count on.
const PublishedLibrary& published()
{
    static const PublishedLibrary p;
    return p;
}

// BibleText counts chapters and verses from 0, the tests from 1; the book is from 0 in both.
// Malachi 4:1, written 38, 4, 1, is read as verse(38, 3, 0).
QString kjv(const BibleText& text, int book, int chapter, int verse) { return text.verse(book, chapter - 1, verse - 1); }

// Every study mark of a King James verse (chapter and verse from 1) as words, against the
// verse's text: "heading H", "footnote @TEXT BEFORE|NOTE", "cross @TEXT BEFORE|B.C.V-B.C.V",
// "christ SPAN", "word SPAN NUMBER".
QStringList marksOf(const BibleText& text, int book, int chapter, int verse)
{
    // The order is fixed: headings, notes, words of Christ, tagged words. The tests compare whole
    // lists, so a mark too many fails as well as one too few. A text without a companion gives an
    // empty list.
    QStringList out;
    if (!text.study())
        return out;
    const QString words = kjv(text, book, chapter, verse);
    const StudyVerse v = text.study()->verse(book, chapter - 1, verse - 1);
    // Study places count chapter and verse from 0 and are written from 1, while the book stays
    // from 0: Luke 6:20 comes out as 41.6.20.
    auto place = [](const StudyPlace& p) { return u"%1.%2.%3"_qs.arg(p.book).arg(p.chapter + 1).arg(p.verse + 1); };
    for (const QString& h : v.headings)
        out << u"heading "_qs + h;
    for (const StudyNote& n : v.notes) {
        QStringList places;
        for (const StudyRange& r : n.places)
            places << place(r.first) + u'-' + place(r.last);
        // `at` is an offset into the verse, so the words before it show where the mark stands. A
        // single verse is a range whose ends are equal, such as 22.7.14-22.7.14.
        out << (n.crossReference ? u"cross @"_qs : u"footnote @"_qs) + words.left(n.at) + u'|'
                + (n.crossReference ? places.join(u' ') : n.text);
    }
    // `end` is one past the last character, so the length is the difference of the two. Offsets
    // count QString units, which is why `words` must be the very verse the marks belong to.
    for (const StudySpan& sp : v.christ)
        out << u"christ "_qs + words.mid(sp.begin, sp.end - sp.begin);
    // A phrase tagged with two Strong's numbers is held as two entries over the same span, and
    // gives two lines here.
    for (const StudyWord& w : v.words)
        out << u"word "_qs + words.mid(w.begin, w.end - w.begin) + u' ' + w.strong;
    return out;
}

// The same file without anything the study data is made of: its notes, headings and tags gone,
// the tagged words kept.
QByteArray withoutMarks(QByteArray xml)
{
    QString s = QString::fromUtf8(xml);
    // These go with their content. The self-closing form is tried first, so an XREF that ends in a
    // slash does not run on to some later closing tag. The word boundary keeps "f" from matching
    // <fr> and "x" from matching <xt>. The dot does not match a line break, so a sample's element
    // has to close on the line it opens on.
    for (const char* element : { "NOTE", "XREF", "CAPTION", "f", "x", "s" })
        s.remove(QRegularExpression(u"<%1\\b[^>]*/>|<%1\\b[^>]*>.*?</%1>"_qs.arg(QLatin1StringView(element))));
    // Of these only the tags go, because the words inside belong to the verse.
    for (const char* element : { "STYLE", "gr", "w", "wj" })
        s.remove(QRegularExpression(u"</?%1\\b[^>]*>"_qs.arg(QLatin1StringView(element))));
    return s.toUtf8();
}

// Matthew 5:1-3 marked every way Zefania files mark a text; a letter outside the BMP ahead of
// the marks, so offsets count UTF-16.
const char* const kZefaniaMarked
    = "<XMLBIBLE><BIBLEBOOK bnumber=\"40\" bname=\"Matthew\"><CHAPTER cnumber=\"5\">"
      "<VERS vnumber=\"1\">And seeing the multitudes,<NOTE type=\"x-studynote\">Or, <i>crowds</i></NOTE> he went up.</VERS>"
      "<VERS vnumber=\"2\">And he opened his mouth<XREF mscope=\"23;7;14 19;3;2\"/>, and taught them.</VERS>"
      "<CAPTION>The Beatitudes</CAPTION>"
      "<VERS vnumber=\"3\">\xf0\x9d\x94\x8a  <STYLE css=\"color:#FF0000\"><gr str=\"3107\">Blessed</gr>\n are "
      "<gr str=\"3588 G4434\">the poor</gr> in spirit</STYLE>: for theirs.</VERS>"
      "</CHAPTER></BIBLEBOOK></XMLBIBLE>";

// Psalm 3:1 after its title, which joins the verse, and Matthew 5:3, marked as USFX marks them.
const char* const kUsfxMarked
    = "<usfx><book id=\"PSA\"><h>Psalms</h><c id=\"3\"/><s>Trust in God</s><d>A Psalm of David."
      "<f caller=\"+\"><fr>3:0 </fr><ft>When he fled.</ft></f></d>"
      "<p><v id=\"1\"/><w s=\"H3068\">LORD</w>, how are they increased<x caller=\"-\"><xo>3:1 </xo><xt>Isa 7:14; 9:6</xt></x>"
      " that trouble me!<ve/></p></book>"
      "<book id=\"MAT\"><h>Matthew</h><c id=\"5\"/><p><v id=\"3\"/>\xf0\x9d\x94\x8a <wj>Blessed are the poor</wj>"
      " <wj>in spirit</wj>: for<x caller=\"-\"><xt><ref tgt=\"LUK.6.20-21\">Lk 6:20f</ref></xt></x> theirs.<ve/></p>"
      "</book></usfx>";

// A verse in King James numbering, the book from 0, and the exact lines marksOf() must give for
// it.
struct MarkedVerse {
    int book, chapter, verse;
    QStringList marks;
};

} // namespace

// Test data columns go through Qt's meta-type system, which these declarations make the types
// known to. They specialise a Qt template, so they stand outside any namespace and before the
// first use.
Q_DECLARE_METATYPE(libraryimport::Format)
Q_DECLARE_METATYPE(MarkedVerse)
Q_DECLARE_METATYPE(libraryimport::Scheme)

class LibraryImportTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a function ending in _data with the test of the same name and runs the test
    // once per row. The column holds only the index into kTexts, so Text need not be a type Qt
    // knows.
    void everyTestLibraryText_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < std::size(kTexts); ++i)
            QTest::newRow(kTexts[i].folder) << int(i);
    }
    void everyTestLibraryText()
    {
        QFETCH(int, row);
        const Text& t = kTexts[row];
        const ImportResult& r = published().results.at(t.shortName);
        QVERIFY2(r.published, formatReport(r, {}).c_str());
        QCOMPARE(r.format, t.format);
        QCOMPARE(r.placement.choice.scheme, t.scheme);
        // No scheme was passed for these texts, so the right one above must have been worked out
        // from the file.
        QVERIFY(!r.placement.choice.told);
        const QJsonObject m = measured(QString::fromLatin1(t.folder), t.format == Format::Usfx);
        QCOMPARE(r.placement.books, t.books);
        QCOMPARE(r.placement.chapters, t.chapters ? t.chapters : m.value(u"chapters"_qs).toInt());
        QCOMPARE(r.placement.sourceVerses, m.value(u"verses"_qs).toInt());

        // The catalog entry, through the application's loader.
        const std::optional<CatalogDocument> catalog = published().library.catalog(r.where->version);
        QVERIFY(catalog);
        QVERIFY(catalog->firstChildIsValidCheck);
        // The count the catalog states is held against the entries it really contains.
        QCOMPARE(catalog->numBibles, int(catalog->entries.size()));
        const CatalogEntry& e = catalog->entries.at(r.where->index);
        QCOMPARE(e.shortName, QString::fromLatin1(t.shortName));
        QCOMPARE(e.fileName, QString::fromLatin1(t.shortName) + u".xml"_qs);
        QCOMPARE(e.isRTL, t.rtl);
        QCOMPARE(e.hasOT, t.ot);
        QCOMPARE(e.hasNT, t.nt);
        // Titles are listed for all 66 books even when the text has fewer, so a book's number can
        // be used as the index whatever the text holds.
        QCOMPARE(e.bookTitles.size(), canon::kBookCount);
        // Zefania's German labels on a text in another language are not its names.
        QCOMPARE(e.bookTitles.at(t.ot ? 0 : 39), QString::fromUtf8(t.firstTitle));
        QCOMPARE(e.shortBookTitles.size(), canon::kBookCount);

        // The text: validcheck first, every verse the source has lands somewhere, the missing
        // ones are those the report names.
        QFile file(published().library.path(e.fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw XML is parsed here as well, because the order of elements cannot be seen through
        // BibleText: the <check> element has to be the first child of the root.
        pugi::xml_document doc;
        const QByteArray bytes = file.readAll();
        QVERIFY(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        QCOMPARE(QByteArray(doc.document_element().first_child().name()), QByteArray("check"));
        QCOMPARE(QByteArray(doc.document_element().first_child().text().get()), QByteArray("validcheck"));
        const std::unique_ptr<BibleText> text = published().text(t.shortName);
        QVERIFY(text);
        // Adds up the King James verses of the testaments this text has. From that sum come off
        // the verses reported as missing, and one for each span: Luther's Acts 19:40 holds
        // 19:40-41, so 19:41 stays empty without being reported as missing.
        int inTestaments = 0;
        for (int b = 0; b < canon::kBookCount; ++b)
            if (canon::isOldTestament(b) ? t.ot : t.nt)
                for (int c = 0; c < canon::chapterCount(b); ++c)
                    inTestaments += canon::verseCount(b, c);
        const int spanned = int(r.placement.spanLines.size()); // each covers one more King James verse here
        QCOMPARE(text->nonEmptyVerseCount(), inTestaments - r.placement.missing - spanned);
    }

    void realTextsGetACompanionOnlyWhenTheyMarkSomething()
    {
        // Luther's study notes become footnotes where they stand, the Synodal's book titles head
        // each book's first verse; the other texts mark nothing.
        for (const Text& t : kTexts) {
            // The names are char pointers, so the characters have to be compared and not the
            // addresses. The check works both ways: a companion beside any other text fails too.
            const bool marks = std::strcmp(t.shortName, "LUT") == 0 || std::strcmp(t.shortName, "RST") == 0;
            QCOMPARE(QFile::exists(published().library.path(QString::fromLatin1(t.shortName) + u".study"_qs)), marks);
        }
        const std::unique_ptr<BibleText> luther = published().text("LUT");
        // Leviticus 11:22. Its four notes have the same words, so only their positions tell them
        // apart; the first must stand directly after "Arbe", which the bar that ends the preceding
        // text shows.
        const QStringList locusts = marksOf(*luther, 2, 11, 22);
        QCOMPARE(locusts.size(), 4);
        for (const QString& note : locusts)
            QVERIFY2(note.startsWith(u"footnote @"_qs) && note.endsWith(u"|Vier verschiedene Arten von Heuschrecken"_qs),
                qPrintable(note));
        QVERIFY2(locusts.first().contains(u"Arbe|"_qs), qPrintable(locusts.first()));
        // Comparing the whole list also shows that Genesis 1:1 has the one heading and nothing
        // else.
        QCOMPARE(marksOf(*published().text("RST"), 0, 1, 1), QStringList { u"heading Первая книга Моисеева. Бытие"_qs });
    }

    void hebrewNumberingAgreesWithThePublishedDifferences()
    {
        // Every listed Leningrad verse must reach its King James verse; a verse the list splits
        // may reach either part. A title (verse 0 here) joins King James verse 1.
        QFile file(testlib(u"heb-wlc/wlc-to-kjv.versemap.xml"_qs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        QVERIFY(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        // Reads a reference of the form book.chapter.verse, with an optional part after an
        // exclamation mark: one ending in 22.43!b gives chapter 22, verse 43. The part is dropped
        // because toKjv() is asked for whole verses. A piece that is absent reads as 0.
        auto ref = [](const char* osis) {
            QList<QByteArray> p = QByteArray(osis).split('.');
            const int bang = int(p.value(2).indexOf('!'));
            return KjvPlace { hebrewlib::bookFromOsisId(p.value(0).toStdString()), p.value(1).toInt(),
                (bang >= 0 ? p.value(2).left(bang) : p.value(2)).toInt() };
        };
        // Maps a Hebrew verse to each King James place that counts as right for it. Rows for the
        // same verse collect under one key.
        std::map<std::tuple<int, int, int>, std::vector<KjvPlace>> listed;
        for (const pugi::xpath_node& n : doc.select_nodes("//verse")) {
            const KjvPlace wlc = ref(n.node().attribute("wlc").value());
            auto& targets = listed[{ wlc.book, wlc.chapter, wlc.verse }];
            targets.push_back(ref(n.node().attribute("kjv").value()));
            // Only one part of a divided verse is listed; the other keeps the verse's number.
            if (std::strchr(n.node().attribute("wlc").value(), '!'))
                targets.push_back(wlc);
        }
        // Pins the number of distinct Hebrew verses listed, so that a list read only in part
        // cannot pass for having less to compare.
        QCOMPARE(listed.size(), size_t(1977));
        int checked = 0;
        for (const auto& [wlc, targets] : listed) {
            const auto [b, c, v] = wlc;
            const std::optional<Mapped> m = schemes().toKjv(Scheme::Hebrew, b, c, v);
            QVERIFY2(m, qPrintable(u"%1 %2:%3"_qs.arg(b).arg(c).arg(v)));
            KjvPlace got = m->first;
            // A psalm title may be mapped to verse 0, but the list names verse 1 for it, so the
            // two are made equal before comparing.
            got.verse = std::max(got.verse, 1);
            const bool agrees = std::any_of(targets.begin(), targets.end(), [&](const KjvPlace& k) { return k == got; });
            QVERIFY2(agrees,
                qPrintable(u"Hebrew %1 %2:%3 went to %4:%5"_qs.arg(b).arg(c).arg(v).arg(got.chapter).arg(got.verse)));
        }
        // Unlisted verses of the source keep their numbers.
        const Source& wlcSource = sourceOf(u"heb-wlc/wlc.zefania.xml"_qs);
        // The position in the file serves as the canon book number, which holds because this
        // source has the 39 Old Testament books in canon order.
        for (size_t pos = 0; pos < wlcSource.books.size(); ++pos)
            for (const SourceChapter& c : wlcSource.books[pos].chapters)
                for (const SourceVerse& v : c.verses) {
                    // Counted before listed verses are skipped, so the total at the end is that of
                    // the whole source, and a reader that loses verses is noticed.
                    ++checked;
                    if (listed.count({ int(pos), c.number, v.number }))
                        continue;
                    const std::optional<Mapped> m = schemes().toKjv(Scheme::Hebrew, int(pos), c.number, v.number);
                    QVERIFY(m);
                    QCOMPARE(m->first.chapter, c.number);
                    QCOMPARE(std::max(m->first.verse, 1), v.number);
                }
        QCOMPARE(checked, 23213);
    }

    void leningradTextMatchesTheHebrewLibrary()
    {
        // The same text and correspondence as the library's own Hebrew text: the same King James
        // verses stay empty.
        std::vector<std::string> expected;
        // Builds each line in the form the report uses, such as "Nehemiah 7:68". The lists are
        // compared as vectors, so the order has to agree as well.
        for (const hebrewlib::Ref& r : hebrewlib::kjvVersesWithoutHebrew())
            expected.push_back(hebrewlib::englishName(r.book) + (" " + std::to_string(r.chapter)) + ":"
                + std::to_string(r.verse));
        QCOMPARE(published().results.at("WLCZ").placement.missingLines, expected);
    }

    void versesBeyondASchemeHaveNoPlace_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QList<int>>("verse"); // book, chapter, verse
        QTest::newRow("Synodal chapter past Daniel") << Scheme::Synodal << QList<int> { 26, 15, 1 };
        QTest::newRow("NRSV verse past 3 John") << Scheme::Nrsv << QList<int> { 63, 1, 16 };
        QTest::newRow("Vulgate chapter past Malachi") << Scheme::Vulgate << QList<int> { 38, 5, 1 };
        // King James Psalm 3 ends at verse 8, so 9 is one past the end. The answer must be no
        // place at all, not the nearest verse.
        QTest::newRow("King James verse past Psalm 3") << Scheme::Kjv << QList<int> { 18, 3, 9 };
        // Unlike chapter 15 in the first row, chapter 13 does exist in the Synodal Daniel. It has
        // no place because the King James book ends at chapter 12.
        QTest::newRow("Synodal additions to Daniel") << Scheme::Synodal << QList<int> { 26, 13, 1 };
    }
    void versesBeyondASchemeHaveNoPlace()
    {
        QFETCH(Scheme, scheme);
        QFETCH(QList<int>, verse);
        QVERIFY(!schemes().toKjv(scheme, verse[0], verse[1], verse[2]));
    }

    void movedVersesCarryTheirWords_data()
    {
        // `from` follows the source file's numbering and `to` the King James. The same words are
        // looked up on both sides, so a verse put one place off fails even when the counts agree.
        QTest::addColumn<QString>("source"); // testlib file
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QList<int>>("from"); // source book position, chapter, verse
        QTest::addColumn<QList<int>>("to"); // King James book, chapter, verse
        QTest::addColumn<bool>("opens"); // the source verse opens the King James one (else it is inside)
        // Hebrew numbering, through the correspondence.
        QTest::newRow("WLC Malachi 3:19 is 4:1") << u"heb-wlc/wlc.zefania.xml"_qs << u"WLCZ"_qs << QList<int> { 38, 3, 19 }
                                                 << QList<int> { 38, 4, 1 } << true;
        QTest::newRow("WLC Joel 3:1 is 2:28") << u"heb-wlc/wlc.zefania.xml"_qs << u"WLCZ"_qs << QList<int> { 28, 3, 1 }
                                              << QList<int> { 28, 2, 28 } << true;
        QTest::newRow("Luther's title opens Psalm 3:1") << u"deu-luther1912/luther1912.zefania.xml"_qs << u"LUT"_qs
                                                        << QList<int> { 18, 3, 1 } << QList<int> { 18, 3, 1 } << true;
        // Goes with the row before: the title and the verse after it both land in 3:1, the title
        // first, so this verse is contained but does not open it.
        QTest::newRow("Luther Psalm 3:2 follows in 3:1") << u"deu-luther1912/luther1912.zefania.xml"_qs << u"LUT"_qs
                                                         << QList<int> { 18, 3, 2 } << QList<int> { 18, 3, 1 } << false;
        QTest::newRow("Luther 1 Kings 5:1 is 4:21") << u"deu-luther1912/luther1912.zefania.xml"_qs << u"LUT"_qs
                                                    << QList<int> { 10, 5, 1 } << QList<int> { 10, 4, 21 } << true;
        QTest::newRow("Luther Psalm 13:7 is 13:6") << u"deu-luther1912/luther1912.zefania.xml"_qs << u"LUT"_qs
                                                   << QList<int> { 18, 13, 7 } << QList<int> { 18, 13, 6 } << true;
        // NRSV's numbering for one chapter of Luther's Revelation, through libsword.
        QTest::newRow("Luther Revelation 12:18 opens 13:1") << u"deu-luther1912/luther1912.zefania.xml"_qs << u"LUT"_qs
                                                            << QList<int> { 65, 12, 18 } << QList<int> { 65, 13, 1 } << true;
        // Synodal numbering for Daniel's longer chapter 3.
        QTest::newRow("Synodal Daniel 3:91 is 3:24") << u"rus-synodal/synodal.zefania.xml"_qs << u"RST"_qs
                                                     << QList<int> { 26, 3, 91 } << QList<int> { 26, 3, 24 } << true;
        // The Synodal chapter has 67 more verses after 3:23, so 3:91 is 3:24 and 3:97 is 3:30. The
        // King James chapter ends there, and 3:98 becomes 4:1 instead of a verse 31.
        QTest::newRow("Synodal Daniel 3:98 is 4:1") << u"rus-synodal/synodal.zefania.xml"_qs << u"RST"_qs
                                                    << QList<int> { 26, 3, 98 } << QList<int> { 26, 4, 1 } << true;
        QTest::newRow("the Song of the Three joins 3:23") << u"rus-synodal/synodal.zefania.xml"_qs << u"RST"_qs
                                                          << QList<int> { 26, 3, 24 } << QList<int> { 26, 3, 23 } << false;
        // The psalm's number must not shift. Only the verse moves, because the title is counted as
        // verse 1 here, so verse 2 follows it inside King James verse 1.
        QTest::newRow("Synodal Psalm 13:2 stays in Psalm 13") << u"rus-synodal/synodal.zefania.xml"_qs << u"RST"_qs
                                                              << QList<int> { 18, 13, 2 } << QList<int> { 18, 13, 1 } << false;
        // A chapter boundary the source draws one verse late.
        QTest::newRow("CUV 1 Chronicles 21:31 is 22:1") << u"chi-cuv-trad/cuv-trad.usfx.xml"_qs << u"CUVT"_qs
                                                        << QList<int> { 12, 21, 31 } << QList<int> { 12, 22, 1 } << true;
        // With its first verse left in chapter 21, the source's chapter 22 runs one behind to its
        // end: verse 18 is King James 19.
        QTest::newRow("CUV 1 Chronicles 22:18 is 22:19") << u"chi-cuv-trad/cuv-trad.usfx.xml"_qs << u"CUVT"_qs
                                                         << QList<int> { 12, 22, 18 } << QList<int> { 12, 22, 19 } << true;
        // Books by place: the Arabic file labels 1 Chronicles as book 14.
        QTest::newRow("SVD's 13th book is 1 Chronicles") << u"ara-svd/svd.zefania.xml"_qs << u"SVD"_qs
                                                         << QList<int> { 12, 1, 1 } << QList<int> { 12, 1, 1 } << true;
        // The last verse of Ezra, which shows that the books after the doubtful label are in place
        // too.
        QTest::newRow("SVD's 15th book is Ezra") << u"ara-svd/svd.zefania.xml"_qs << u"SVD"_qs << QList<int> { 14, 10, 44 }
                                                 << QList<int> { 14, 10, 44 } << true;
    }
    void movedVersesCarryTheirWords()
    {
        QFETCH(QString, source);
        QFETCH(QString, shortName);
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, to);
        QFETCH(bool, opens);
        const std::string words = sourceVerse(sourceOf(source), from[0], from[1], from[2]);
        // Every string starts with and contains the empty one, so a source verse that was not
        // found would let the check below pass.
        QVERIFY(!words.empty());
        const std::unique_ptr<BibleText> text = published().text(shortName.toLatin1().constData());
        QVERIFY(text);
        const QString placed = kjv(*text, to[0], to[1], to[2]);
        const QString expected = QString::fromStdString(words);
        // A verse that joins another must be inside the King James verse but not at its start;
        // this catches words joined in the wrong order. The message is cut to 200 characters
        // because a joined verse can be long.
        QVERIFY2(opens ? placed.startsWith(expected) : placed.contains(expected) && !placed.startsWith(expected),
            qPrintable(placed.left(200)));
    }

    void toldVulgateNumberingMovesPsalms()
    {
        // The Vulgate counts Psalms 9 and 10 as one psalm of 39 verses, with the title as verse 1.
        QByteArray xml = "<XMLBIBLE><BIBLEBOOK bnumber=\"19\" bname=\"Psalmi\"><CHAPTER cnumber=\"9\">";
        // Each verse's text is its own source number, so the comparisons below show directly where
        // it went.
        for (int v = 1; v <= 39; ++v)
            xml += "<VERS vnumber=\"" + QByteArray::number(v) + "\">v" + QByteArray::number(v) + "</VERS>";
        xml += "</CHAPTER></BIBLEBOOK></XMLBIBLE>";
        Library library;
        writeFile(library.path(u"vulgate.xml"_qs), xml);
        const ImportResult r = library.import(library.path(u"vulgate.xml"_qs), "VG", false, false, Scheme::Vulgate);
        QVERIFY2(r.published, formatReport(r, {}).c_str());
        QVERIFY(r.placement.choice.told);
        const std::unique_ptr<BibleText> text = BibleText::load(library.path(u"VG.xml"_qs));
        QVERIFY(text);
        // The 39 verses are the title, 20 of Psalm 9 and 18 of Psalm 10. The title v1 joins v2 in
        // 9:1, so v21 is 9:20, the last of that psalm; v22 starts 10:1 and v39 is 10:18.
        QCOMPARE(kjv(*text, 18, 9, 1), u"v1 v2"_qs);
        QCOMPARE(kjv(*text, 18, 9, 20), u"v21"_qs);
        QCOMPARE(kjv(*text, 18, 10, 1), u"v22"_qs);
        QCOMPARE(kjv(*text, 18, 10, 18), u"v39"_qs);
    }

    void aVerseHoldingTwoIsNotMissing()
    {
        // Luther's Acts 19:40 holds King James 19:40-41; the next chapter is untouched.
        const ImportResult& r = published().results.at("LUT");
        QVERIFY(std::find(r.placement.spanLines.begin(), r.placement.spanLines.end(),
                    "Acts 19:40 holds King James Acts 19:40-41")
            != r.placement.spanLines.end());
        // Acts 19:41 stays empty in the published text, but its words are in 19:40, so it must not
        // be reported. A shift in the chapter after it would show up here too.
        for (const std::string& line : r.placement.missingLines)
            QVERIFY2(line.find("Acts") == std::string::npos, line.c_str());
    }

    void companionReadsBackThroughTheReader_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QList<MarkedVerse>>("verses");
        // Zefania counts books from 1, so mscope 23;7;14 becomes book 22. The caption belongs to
        // the verse after it, and red text is read as words of Christ. The line break inside that
        // text folds into one space, and a bare Strong's number takes G in the New Testament.
        QTest::newRow("Zefania") << QByteArray(kZefaniaMarked)
                                 << QList<MarkedVerse> {
                                        { 39, 5, 1, { u"footnote @And seeing the multitudes,|Or, crowds"_qs } },
                                        { 39, 5, 2, { u"cross @And he opened his mouth|22.7.14-22.7.14 18.3.2-18.3.2"_qs } },
                                        { 39, 5, 3,
                                            { u"heading The Beatitudes"_qs, u"christ Blessed are the poor in spirit"_qs,
                                                u"word Blessed G3107"_qs, u"word the poor G3588"_qs, u"word the poor G4434"_qs } },
                                    };
        // The title's footnote keeps its place when the title joins verse 1. "9:6" names no book
        // and takes Isaiah from the reference before it. Two <wj> elements with only a space
        // between them make one span, and the target LUK.6.20-21 stays a single range.
        QTest::newRow("USFX") << QByteArray(kUsfxMarked)
                              << QList<MarkedVerse> {
                                     { 18, 3, 1,
                                         { u"heading Trust in God"_qs, u"footnote @A Psalm of David.|When he fled."_qs,
                                             u"cross @A Psalm of David. LORD, how are they increased|22.7.14-22.7.14 22.9.6-22.9.6"_qs,
                                             u"word LORD H3068"_qs } },
                                     { 39, 5, 3,
                                         { u"cross @\U0001D50A Blessed are the poor in spirit: for|41.6.20-41.6.21"_qs,
                                             u"christ Blessed are the poor in spirit"_qs } },
                                 };
    }
    void companionReadsBackThroughTheReader()
    {
        QFETCH(QByteArray, source);
        QFETCH(QList<MarkedVerse>, verses);
        Library library;
        writeFile(library.path(u"marked.xml"_qs), source);
        writeFile(library.path(u"plain.xml"_qs), withoutMarks(source));
        const ImportResult marked = library.import(library.path(u"marked.xml"_qs), "MARKED");
        QVERIFY2(marked.published, formatReport(marked, {}).c_str());
        const std::string report = formatReport(marked, {});
        // A mark that was dropped would be named in the report; every mark in these samples can be
        // read, so there must be none.
        QVERIFY2(report.find("left out of the study data") == std::string::npos, report.c_str());
        // The reader works out the companion's path from the text's path, so the importer has to
        // write it at exactly that place.
        QCOMPARE(marked.where->studyPath, StudyData::companionPath(marked.where->textPath));
        const std::unique_ptr<BibleText> text = BibleText::load(marked.where->textPath);
        QVERIFY(text && text->study());
        QVERIFY(text->study()->hasNotes() && text->study()->hasHeadings() && text->study()->hasStrongs()
            && text->study()->hasWordsOfChrist());
        for (const MarkedVerse& v : verses)
            QCOMPARE(marksOf(*text, v.book, v.chapter, v.verse), v.marks);

        // The text document is the one the same file without its marks gives, which has no companion.
        const ImportResult plain = library.import(library.path(u"plain.xml"_qs), "PLAIN");
        QVERIFY(plain.published);
        QVERIFY(plain.where->studyPath.isEmpty());
        QVERIFY(!QFile::exists(library.path(u"PLAIN.study"_qs)));
        QVERIFY2(formatReport(plain, {}).find("study data: none") != std::string::npos, formatReport(plain, {}).c_str());
        QFile a(marked.where->textPath), b(plain.where->textPath);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Byte for byte the same: marks go only into the companion and must not alter the text
        // document, not even its spacing.
        QCOMPARE(a.readAll(), b.readAll());
        const std::unique_ptr<BibleText> plainText = BibleText::load(plain.where->textPath);
        QVERIFY(plainText && !plainText->study());

        // Published again without marks under the same name, the earlier companion goes with it.
        const ImportResult again = library.import(library.path(u"plain.xml"_qs), "MARKED");
        // The old companion has to be removed when the new text has none, or the reader would find
        // it at the same path and attach its marks to the new text.
        QVERIFY(again.published && again.where->replaced);
        QVERIFY(!QFile::exists(marked.where->studyPath));
    }

    void badStudyMarksAreLeftOutAndNamed_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QStringList>("marks"); // of Genesis 1:1
        // %1 is filled in with QByteArray::replace, which changes the array in place, so each row
        // works on a copy.
        const QByteArray zefania = "<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">%1</VERS>"
                                   "</CHAPTER></BIBLEBOOK></XMLBIBLE>";
        const QByteArray usfx = "<usfx><book id=\"GEN\"><c id=\"1\"/><v id=\"1\"/>%1<ve/></book></usfx>";
        // There is no book 70. "1;51;1" can be read, but Genesis has 50 chapters, so it is
        // reported as a place outside the canon, unlike "1;2;x", which cannot be read. Only the
        // note is left, and its position shows that the dropped marks did not disturb the verse.
        QTest::newRow("Zefania: places outside the canon, an empty Strong's number")
            << QByteArray(zefania).replace("%1",
                   "In the<XREF mscope=\"70;1;1\"/> beginning<XREF mscope=\"1;51;1 1;2;x\"/> <gr str=\"\">God</gr> "
                   "<gr str=\"H99999\">created</gr><NOTE>a note</NOTE>.")
            << QStringList { u"a cross-reference to \"70;1;1\", a book outside the canon"_qs,
                   u"a cross-reference to \"1;2;x\", which cannot be read"_qs,
                   u"Genesis 1:1: 1 place(s) of a cross-reference outside the canon"_qs,
                   u"Strong's number \"\" cannot be read"_qs, u"Strong's number \"H99999\" cannot be read"_qs }
            << QStringList { u"footnote @In the beginning God created|a note"_qs };
        // Both "Nowhere 3:4" and "Gen 60:1" count as unreadable, hence the 2. The letter after a
        // Strong's number is dropped, so H1254a is kept as H1254.
        QTest::newRow("USFX: an unknown book, a place that is not written as one, an empty Strong's number")
            << QByteArray(usfx).replace("%1",
                   "In the<x><xt><ref tgt=\"XYZ.1.1\">Xyz 1:1</ref></xt></x> beginning<x><xt>Nowhere 3:4; Gen 60:1</xt></x>"
                   " <w s=\"\">God</w> <w s=\"H1254a\">created</w>.")
            << QStringList { u"a cross-reference to \"XYZ.1.1\", a book outside the canon"_qs,
                   u"names 2 place(s) that cannot be read"_qs, u"Strong's number \"\" cannot be read"_qs }
            << QStringList { u"word created H1254"_qs };
        QTest::newRow("nothing readable: no companion")
            << QByteArray(usfx).replace("%1", "In the beginning<x><xt>Nowhere 3:4</xt></x> <w s=\"\">God</w> created.")
            << QStringList { u"Strong's number \"\" cannot be read"_qs } << QStringList {};
    }
    void badStudyMarksAreLeftOutAndNamed()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, reported);
        QFETCH(QStringList, marks);
        Library library;
        writeFile(library.path(u"in.xml"_qs), source);
        const ImportResult r = library.import(library.path(u"in.xml"_qs), "BAD");
        const QString report = QString::fromStdString(formatReport(r, {}));
        // Bad marks are reported but do not stop the text from being published, unlike the faults
        // in defectiveFileRefusedUnlessForced().
        QVERIFY2(r.published, qPrintable(report));
        for (const QString& line : reported)
            QVERIFY2(report.contains(line), qPrintable(report));
        const std::unique_ptr<BibleText> text = BibleText::load(r.where->textPath);
        QVERIFY(text);
        // All rows are written to give this same sentence, so a mark that took words or a space
        // with it shows here.
        QCOMPARE(kjv(*text, 0, 1, 1), u"In the beginning God created."_qs);
        // A companion exists exactly when at least one mark could be read.
        QCOMPARE(bool(text->study()), !marks.isEmpty());
        QCOMPARE(marksOf(*text, 0, 1, 1), marks);
    }

    void defectiveFileRefusedUnlessForced()
    {
        Library library;
        const QString bbe = testlib(u"eng-bbe/bbe-defective.zefania.xml"_qs);
        const ImportResult refused = library.import(bbe, "BBE");
        QVERIFY(!refused.published);
        const std::string faults = formatReport(refused, {});
        QVERIFY2(faults.find("1381 verses in all carry leftover markers") != std::string::npos, faults.c_str());
        QVERIFY2(faults.find("Isaiah 67: no numbering has this chapter") != std::string::npos, faults.c_str());
        QVERIFY2(faults.find("leftover marker in \"\\43:1\\") != std::string::npos, faults.c_str());
        // A refusal must leave the library as it was: no text, and no catalog version 15.
        QVERIFY(!QFile::exists(library.path(u"BBE.xml"_qs)));
        QVERIFY(!QFile::exists(library.path(u"biblesFlex15.xml"_qs)));

        // Forced into the same library, the file still gets version 15, so the refused attempt did
        // not use up a number.
        const ImportResult forced = library.import(bbe, "BBE", false, true);
        QVERIFY(forced.published);
        QCOMPARE(forced.where->version, 15);
        QVERIFY(BibleText::load(library.path(u"BBE.xml"_qs)));
    }

    void exitStatusAndReport()
    {
        Library library;
        // Runs the built command-line program as its own process, since exit statuses cannot be
        // seen through runImport(). Output and errors are merged, so a test can search one string,
        // and the program has a minute to finish.
        auto run = [&](const QStringList& extra) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral(KINDREL_LIBRARYIMPORT),
                QStringList { u"--library"_qs, library.dir.path(), u"--mapping"_qs, QStringLiteral(KINDREL_ENGLISH_MAPPING) }
                    + extra);
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAll()));
        };
        const auto [refused, why] = run({ testlib(u"eng-bbe/bbe-defective.zefania.xml"_qs), u"--short"_qs, u"BBE"_qs,
            u"--name"_qs, u"English - BBE"_qs });
        // Three statuses are told apart: 1 for a file that was refused, 0 for one that was
        // published, and 2 for arguments that name no source file.
        QCOMPARE(refused, 1);
        QVERIFY2(why.contains(u"refused: the file is defective"_qs), qPrintable(why));
        const auto [ok, report] = run({ testlib(u"heb-wlc/wlc.zefania.xml"_qs), u"--short"_qs, u"WLCZ"_qs, u"--name"_qs,
            u"Hebrew"_qs, u"--rtl"_qs, u"--versification"_qs, u"Leningrad"_qs });
        // "Leningrad" is another name for the Hebrew scheme, and the report gives the scheme's own
        // name.
        QCOMPARE(ok, 0);
        QVERIFY2(report.contains(u"scheme: Hebrew, as told"_qs), qPrintable(report));
        QVERIFY2(report.contains(u"Malachi 3:19-24 -> 4:1-6"_qs), qPrintable(report));
        // The two spaces and the line end make this match a whole line of the list of missing
        // verses, not a mention within a longer one.
        QVERIFY2(report.contains(u"  Nehemiah 7:68\n"_qs), qPrintable(report));
        QCOMPARE(run({ u"--short"_qs, u"X"_qs }).first, 2);
    }

    void catalogVersionsKeepEarlierIndexes()
    {
        Library library;
        QVERIFY(library.import(testlib(u"grc-tr1894/tr1894.zefania.xml"_qs), "TR1894").published);
        QVERIFY(library.import(testlib(u"eng-jps1917-ot/jps1917.zefania.xml"_qs), "JPS").published);
        const auto v14 = library.catalog(14), v15 = library.catalog(15), v16 = library.catalog(16);
        QVERIFY(v14 && v15 && v16);
        QCOMPARE(v16->version, 16);
        QCOMPARE(v16->numBibles, 6);
        // The application remembers a chosen translation by its catalog index, so entries must
        // keep their places in a newer catalog or the reader would open another text.
        for (int i = 0; i < int(v14->entries.size()); ++i) {
            QCOMPARE(v16->entries[i].name, v14->entries[i].name);
            QCOMPARE(v16->entries[i].fileName, v14->entries[i].fileName);
            QCOMPARE(v16->entries[i].bookTitles, v14->entries[i].bookTitles);
        }
        QCOMPARE(v16->entries[4].shortName, u"TR1894"_qs);
        QCOMPARE(v16->entries[5].shortName, u"JPS"_qs);
        // The earlier catalog still lists 4 + 1 texts: the second import wrote version 16 and left
        // 15 alone.
        QCOMPARE(v15->numBibles, 5);
        // Publishing the same short name again keeps its index.
        const ImportResult again = library.import(testlib(u"grc-tr1894/tr1894.zefania.xml"_qs), "TR1894");
        QVERIFY(again.published && again.where->replaced);
        // Replacing still writes a new version, 17, but the text keeps index 4 and the count stays
        // at 6.
        QCOMPARE(again.where->index, 4);
        QCOMPARE(library.catalog(17)->numBibles, 6);
    }

    void safeReading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("size"); // a file grown to this size, when above 0
        QTest::addColumn<QString>("message");
        // The content would be recognised as Zefania, so the size has to be what stops it, and the
        // message is checked to be sure of that.
        QTest::newRow("larger than 64 MiB") << QByteArray("<XMLBIBLE/>") << qint64(65) * 1024 * 1024
                                            << u"larger than 64 MiB"_qs;
        QTest::newRow("neither format") << QByteArray("<osis/>") << qint64(0) << u"neither Zefania XML nor USFX"_qs;
        // Here the root element is a known one but is not closed, so the parser fails before the
        // format matters.
        QTest::newRow("not XML") << QByteArray("<XMLBIBLE><BIBLEBOOK>") << qint64(0) << u"not XML"_qs;
    }
    void safeReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile f(dir.filePath(u"in.xml"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // resize() grows the file without 65 MiB being written from memory. The condition matters:
        // at size 0 it would cut the content away.
        if (size > 0)
            QVERIFY(f.resize(size));
        // Closing writes out the buffered bytes, so that readSource(), which opens the file by
        // name, sees them.
        f.close();
        QString error;
        QVERIFY(!readSource(f.fileName(), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void entitiesAreNotExpandedAndFormatIsToldByContent()
    {
        // A USFX file in a file named like Zefania; a document type that defines an entity.
        const std::string usfx = "<?xml version=\"1.0\"?>\n<!DOCTYPE usfx [<!ENTITY big \"EXPANDED\">]>\n"
                                 "<usfx><book id=\"JUD\"><h>Jude</h><c id=\"1\"/><d>A title</d>"
                                 "<p><v id=\"1\"/>Jude, &amp; &big; a servant<f>note</f>.<ve/><v id=\"2-3\"/>Two.<ve/></p>"
                                 "</book></usfx>";
        QString error;
        const std::optional<Source> s = parseSource(usfx, &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(s->format, Format::Usfx);
        const auto& verses = s->books.at(0).chapters.at(0).verses;
        // The title counts as a verse of its own ahead of verse 1, and "2-3" is one verse that
        // covers two numbers, which makes three.
        QCOMPARE(verses.size(), size_t(3));
        QCOMPARE(verses[0].text, std::string("A title"));
        // The predefined &amp; is decoded, but the entity the document defines stays as written
        // and never becomes "EXPANDED". The note leaves no gap before the full stop.
        QCOMPARE(verses[1].text, std::string("Jude, & &big; a servant."));
        QCOMPARE(verses[2].lastNumber, 3);
        ImportOptions bad;
        // The short name becomes part of file names in the library, such as JPS.xml, so one with a
        // path in it must end in an error.
        bad.shortName = "../evil";
        bad.name = "x";
        QVERIFY(!runImport(bad, schemes()).error.isEmpty());
    }

    void everyPublishedTextShowsInTheReader()
    {
        // The published library as a device would have it after downloading every text.
        AppFixture f;
        f.writeShippedAssets();
        // RST is the last row published, so its catalog lists all eight texts and keeps the
        // indexes of the ones before it.
        const int last = published().results.at("RST").where->version;
        QFile catalog(published().library.path(u"biblesFlex%1.xml"_qs.arg(last)));
        QVERIFY(catalog.open(QIODevice::ReadOnly));
        writeFile(f.data(u"bibles.xml"_qs), catalog.readAll());
        for (const Text& t : kTexts)
            QVERIFY(QFile::copy(published().library.path(QString::fromLatin1(t.shortName) + u".xml"_qs),
                f.data(QString::fromLatin1(t.shortName) + u".xml"_qs)));
        for (const Text& t : kTexts) {
            const ImportResult& r = published().results.at(t.shortName);
            // A text without an Old Testament is opened at Matthew, since its first 39 books are
            // empty.
            const int book = t.ot ? 0 : 39;
            f.start();
            Global::bible1selected = r.where->index;
            Global::currentBook = book;
            Global::currentCh = 0;
            // The selection is saved before the window is made, so that the reader opens on this
            // translation, book and chapter.
            f.app->saveSharedObjectData();
            ReaderWindow w(f, QSize(360, 640));
            QVERIFY2(w.ready(), t.shortName);
            QQuickItem* label = w.item(u"bible1label1"_qs);
            QVERIFY2(label, t.shortName);
            const std::unique_ptr<BibleText> text = published().text(t.shortName);
            // The label has to hold the first verse as BibleText gives it, which ties what is on
            // screen to the published file. It may hold more, so this is not a test for equality.
            QVERIFY2(label->property("text").toString().contains(text->verse(book, 0, 0)), t.shortName);
        }
    }
};

// A test class defined in a .cpp file needs its generated .moc included at the end, after the
// class it describes.
QTEST_MAIN(LibraryImportTest)
#include "tst_libraryimport.moc"
