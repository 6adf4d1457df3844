/*
 * Checks how typed Bible references become a book, chapter and verse, and how they are explained,
 * suggested and found in running text. Qt Test runs each slot ending in _data first to fill a
 * table, then calls the slot of the same name once per row, which fetches the columns by name.
 * Most checks build a parser from the built-in names, and two also give it a translation's own.
 * Books are counted from 0, so 42 is John and 65 the last. The parser counts chapters and verses
 * from 0 too, with -1 as the verse of a whole chapter, while the tables of typed input write them
 * from 1.
 */
#include "library/catalog.h"
#include "study/referencefinder.h"
#include "study/referenceparser.h"
#include "study/referencesuggestions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using Fault = ReferenceParser::Fault;
// Lets a Fault be stored in a test table: addColumn and QFETCH carry values by their meta type.
// The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Fault)

namespace {

// The numbers as a reader counts them: 1-based, verse 0 for a whole chapter.
void good(const char* input, int book, int chapter, int verse = 0, int last = 0)
{
    // The input doubles as the row's name, so a failure shows what was typed. The book is still an
    // index from 0. A last of 0 means the range ends where it starts: 3, 16 stores 16 and 16,
    // while a whole chapter stores 0 and 0.
    QTest::newRow(input) << QString::fromUtf8(input) << Fault::None << book << chapter << verse << (last ? last : verse);
}

// The -1 and zeros only fill the columns: parse() returns for a faulty row before it reads them.
void bad(const char* input, Fault fault)
{
    QTest::newRow(input) << QString::fromUtf8(input) << fault << -1 << 0 << 0 << 0;
}

// Book names as other publishers wrote them into their files: Zefania's bname and bsname,
// USFX's headings; in file order, one per book of the canon the file holds.
QList<QPair<int, QString>> namesInFile(const QString& path, const QString& pattern, int firstBook)
{
    QFile file(path);
    // A file that cannot be opened gives an empty list, which publishedNames() then fails on when
    // it counts the books.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QList<QPair<int, QString>> names;
    const QRegularExpression re(pattern);
    int book = firstBook;
    // The book moves on once per match, not once per name, so the pattern has to match exactly
    // once for each book in canon order. One match too many or too few would shift the number of
    // each book after it.
    for (auto it = re.globalMatch(text); it.hasNext(); ++book) {
        const auto m = it.next();
        // An optional group at the end that took no part is not counted by lastCapturedIndex, so a
        // book without a usable short name adds one pair instead of two, both pairs having the
        // same book number.
        for (int g = 1; g <= m.lastCapturedIndex(); ++g)
            if (!m.captured(g).isEmpty())
                names.append({ book, m.captured(g) });
    }
    return names;
}

} // namespace

// The slots share no fields, so they can run alone or in any order. A new check has to be a
// private slot to be run, and its table needs the same name with _data added.
class ReferencesTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        // The names and types of these columns have to match the QFETCH lines in parse(), and
        // their order the values streamed by good() and bad().
        QTest::addColumn<QString>("input");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::addColumn<int>("last");

        // The ways one verse is written.
        good("John 3:16", 42, 3, 16);
        good("Jn 3:16", 42, 3, 16);
        good("jn3.16", 42, 3, 16);
        good("Joh 3,16", 42, 3, 16);
        good("JOHN 3:16", 42, 3, 16);
        good("john 3 16", 42, 3, 16);
        good("  John   3 : 16  ", 42, 3, 16);
        good("Jhn 3:16", 42, 3, 16);
        // Full-width punctuation and, in the next row, full-width digits have to count the same as
        // the ASCII ones.
        good("John 3：16", 42, 3, 16);
        good("John ３:１６", 42, 3, 16);
        // An en dash makes a range as a hyphen does. The compiler joins the two literals into one
        // input.
        good("John 3:16\u2013" "18", 42, 3, 16, 18);
        good("John 3:16 - 18", 42, 3, 16, 18);
        good("Jean 3:16", 42, 3, 16);
        good("Juan 3:16", 42, 3, 16);
        good("Johannes 3,16", 42, 3, 16);
        good("От Иоанна 3:16", 42, 3, 16);
        good("Иоанна 3:16", 42, 3, 16);
        good("Ин 3:16", 42, 3, 16);
        good("约翰福音3:16", 42, 3, 16);
        good("約翰福音 3:16", 42, 3, 16);
        good("约3:16", 42, 3, 16);
        // The Chinese words for chapter and verse stand in for the separator, and the one after
        // the verse must not count as trailing text.
        good("約翰福音3章16節", 42, 3, 16);
        good("יוחנן 3:16", 42, 3, 16);
        good("يوحنا 3:16", 42, 3, 16);
        // Arabic-Indic digits are read as numbers, and the vowel marks in the next row are ignored
        // when the name is looked up.
        good("يوحنا ٣:١٦", 42, 3, 16);
        good("يُوحَنَّا 3:16", 42, 3, 16);
        good("Ιωάννης 3:16", 42, 3, 16);
        good("ιωαννης 3:16", 42, 3, 16);
        // Capitals carry no accents and end in Σ, whose plain small form is σ, while the written
        // name ends in ς. All of these have to meet in one spelling.
        good("ΙΩΑΝΝΗΣ 3:16", 42, 3, 16);
        good("Κατά Ιωάννην 3:16", 42, 3, 16);

        // Psalms, by chapter and by verse.
        good("Ps 119", 18, 119);
        good("Psalm 119:105", 18, 119, 105);
        good("Psalms 119:105", 18, 119, 105);
        good("Psa 23", 18, 23);
        good("Sal 119:105", 18, 119, 105);
        good("Salmos 23", 18, 23);
        good("Psaume 23", 18, 23);
        good("Psalmen 23", 18, 23);
        // The psalm number is kept as typed: a Russian name does not shift it to another way of
        // numbering the Psalms.
        good("Пс 22", 18, 22);
        good("Псалтирь 22", 18, 22);
        good("诗篇119:105", 18, 119, 105);
        good("詩篇 23", 18, 23);
        good("תהלים 119", 18, 119);
        good("תהילים 23:1", 18, 23, 1);
        good("المزامير 119", 18, 119);
        good("مزامير 23", 18, 23);
        good("مزمور 23:1", 18, 23, 1);
        good("Ψαλμοί 23", 18, 23);
        good("ψαλμοι 23", 18, 23);
        good("ΨΑΛΜΟΙ 23", 18, 23);
        // This row and the next sit on the last verse of their psalms; the rows for 117:3 and
        // 119:170-177 further down step just past them.
        good("Ps 117:2", 18, 117, 2);
        good("Ps 119:176", 18, 119, 176);
        good("Ps 119:1-176", 18, 119, 1, 176);
        good("Ps 150", 18, 150);

        // Numbered books, however the number is written.
        good("1 Cor 13:4-7", 45, 13, 4, 7);
        good("1Co 13", 45, 13);
        good("1 Co 13", 45, 13);
        good("1Cor 13", 45, 13);
        good("1 cor 13 : 4 - 7", 45, 13, 4, 7);
        // Roman numerals and ordinal words give the same book as a digit does.
        good("I Cor 13", 45, 13);
        good("First Corinthians 13", 45, 13);
        good("1st Corinthians 13", 45, 13);
        good("1 Kor 13", 45, 13);
        good("1. Korinther 13", 45, 13);
        good("1 Corintios 13:4", 45, 13, 4);
        good("1 Corinthiens 13:4", 45, 13, 4);
        good("1 Коринфянам 13:4", 45, 13, 4);
        good("哥林多前书13:4", 45, 13, 4);
        good("林前13:4", 45, 13, 4);
        // A Greek letter can be the book's number, with or without its numeral sign. In Arabic and
        // Hebrew, below, the number follows the name.
        good("Α΄ Κορινθίους 13:4", 45, 13, 4);
        good("Α Κορ 13:4", 45, 13, 4);
        good("1 Κορ 13:4", 45, 13, 4);
        good("كورنثوس الأولى 13:4", 45, 13, 4);
        good("1 كورنثوس 13", 45, 13);
        good("קורינתים א 13", 45, 13);
        good("1 קורינתים 13", 45, 13);
        good("2 Cor 5:17", 46, 5, 17);
        good("2.Kor 5:17", 46, 5, 17);
        good("II Corinthians 5:17", 46, 5, 17);
        good("Second Corinthians 5", 46, 5);
        good("1 Sam 17", 8, 17);
        good("1 Samuel 17:45", 8, 17, 45);
        good("1 S 17", 8, 17);
        good("שמואל א 17", 8, 17);
        good("صموئيل الأول 17", 8, 17);
        good("撒上17", 8, 17);
        good("2 Sam 7", 9, 7);
        good("II Kings 2:11", 11, 2, 11);
        good("2 Kgs 2", 11, 2);
        good("2 Reyes 2", 11, 2);
        good("2 Kön 2", 11, 2);
        good("2 Rois 2", 11, 2);
        // The Russian name runs through four books, so its number is not that of the English one:
        // 4 here is 2 Kings (11) and 3 is 1 Kings (10).
        good("4 Царств 2", 11, 2);
        good("3 Царств 1", 10, 1);
        good("1 Kings 19:12", 10, 19, 12);
        good("王上19", 10, 19);
        good("1 Chr 16", 12, 16);
        good("2 Chronicles 7:14", 13, 7, 14);
        good("代下7:14", 13, 7, 14);
        good("1 Thess 4:16", 51, 4, 16);
        good("1Th 4", 51, 4);
        good("2 Tim 3:16", 54, 3, 16);
        good("1 Pet 5:7", 59, 5, 7);
        good("2 Pt 1", 60, 1);
        good("1 John 4:8", 61, 4, 8);
        good("1 Jn 4:8", 61, 4, 8);
        good("1 Jo 4", 61, 4);
        good("約翰壹書 4:8", 61, 4, 8);
        good("约翰一书4:8", 61, 4, 8);

        // Books of one chapter: a lone number is the verse.
        good("3 John 1:14", 63, 1, 14);
        // The chapter is filled in as 1, so this gives the same place as 3 John 1:14 above.
        good("3 John 14", 63, 1, 14);
        // Even a lone 1 is the verse here, not the whole chapter.
        good("3 Jn 1", 63, 1, 1);
        good("Jude 3", 64, 1, 3);
        good("Jude 1:24-25", 64, 1, 24, 25);
        // A range right after the book is one of verses here; after a book of several chapters, as
        // in Ps 1-3 below, it is a fault.
        good("Jude 24-25", 64, 1, 24, 25);
        good("Obad 21", 30, 1, 21);
        good("Philemon 1:25", 56, 1, 25);
        good("Phlm 25", 56, 1, 25);
        good("2 John 12", 62, 1, 12);

        // The last book and the first.
        good("Rev 22", 65, 22);
        good("Revelation 22:21", 65, 22, 21);
        good("Apocalipsis 22", 65, 22);
        good("Apocalypse 22", 65, 22);
        good("Offb 22", 65, 22);
        good("Откр 22", 65, 22);
        good("启示录22", 65, 22);
        good("Αποκάλυψις 22", 65, 22);
        good("Rev 12:17", 65, 12, 17);
        good("Genesis 1:1", 0, 1, 1);
        good("Gen 1", 0, 1);
        good("Gn 1:1", 0, 1, 1);
        // The 1 belongs to the German name of Genesis, and the chapter is the number after it.
        good("1 Mose 1", 0, 1);
        good("1Mo 1", 0, 1);
        good("Genèse 1", 0, 1);
        good("Бытие 1:1", 0, 1, 1);
        good("创世记1:1", 0, 1, 1);
        good("創1:1", 0, 1, 1);
        good("בראשית 1:1", 0, 1, 1);
        // Hebrew vowel points are ignored, and so is the abbreviation mark in the next row.
        good("בְּרֵאשִׁית 1", 0, 1);
        good("בר׳ 1", 0, 1);
        good("التكوين 1:1", 0, 1, 1);
        good("تكوين 1:1", 0, 1, 1);
        good("Γένεσις 1:1", 0, 1, 1);

        // Accents and case ignored.
        good("génesis 1", 0, 1);
        good("GÉNESIS 1", 0, 1);
        good("Exodo 20", 1, 20);
        good("Éxodo 20:3", 1, 20, 3);
        good("ÉSAÏE 53", 22, 53);
        good("esaie 53:5", 22, 53, 5);
        good("Isaías 53", 22, 53);
        good("Isaias 53", 22, 53);
        good("Ezéchiel 37", 25, 37);
        good("Römer 8:28", 44, 8, 28);
        good("Romer 8:28", 44, 8, 28);
        good("Matthäus 5", 39, 5);
        good("Matthaus 5", 39, 5);
        good("Néhémie 8", 15, 8);

        // Usual abbreviations, and the beginnings of names.
        good("Phil 4:13", 49, 4, 13);
        // The beginning of a name is enough once it fits a single book: Philip can only go on to
        // Philippians, and Philem in the next row to Philemon.
        good("Philip 4:13", 49, 4, 13);
        good("Philem 6", 56, 1, 6);
        good("Phm 6", 56, 1, 6);
        good("Rom 8:28", 44, 8, 28);
        good("Roma 8", 44, 8);
        good("Deuter 6:4", 4, 6, 4);
        good("Revel 1", 65, 1);
        good("Eccles 3:1", 20, 3, 1);
        good("Qo 3", 20, 3);
        good("Zeph 3:17", 35, 3, 17);
        good("Hab 2:4", 34, 2, 4);
        good("Lam 3:22-23", 24, 3, 22, 23);
        good("Song 2:4", 21, 2, 4);
        good("Song of Songs 2:4", 21, 2, 4);
        good("Song of Solomon 2", 21, 2);
        good("Cant 2:4", 21, 2, 4);
        good("Hohelied 2", 21, 2);
        // Ezra begins this way too, yet Ez has to settle on Ezekiel (25); one more letter, Ezr,
        // gives Ezra (14).
        good("Ez 37", 25, 37);
        good("Ezr 7", 14, 7);
        good("Ezra 7:10", 14, 7, 10);
        good("Est 4:14", 16, 4, 14);
        good("Ap 22", 65, 22);
        good("Ac 2", 43, 2);
        good("Hch 2:38", 43, 2, 38);
        good("Apg 2", 43, 2);
        good("Деян 2", 43, 2);
        good("Mc 1", 40, 1);
        good("Mk 1", 40, 1);
        good("Mt 5", 39, 5);
        good("Matt 5:3", 39, 5, 3);
        good("Lk 2", 41, 2);
        good("Lc 2", 41, 2);
        good("Jas 1:5", 58, 1, 5);
        good("Stg 1:5", 58, 1, 5);
        good("Jak 1:5", 58, 1, 5);
        good("Heb 11:1", 57, 11, 1);
        good("He 11:1", 57, 11, 1);
        good("Hebr 11", 57, 11);
        good("Tit 2", 55, 2);
        // Jud begins Judges as well, but is taken as Jude, so its lone 5 is a verse. With one more
        // letter the book is Judges and the 5 a chapter.
        good("Jud 5", 64, 1, 5);
        good("Judg 5", 6, 5);
        good("Richter 5", 6, 5);
        good("Josh 1:9", 5, 1, 9);
        good("Jos 1", 5, 1);
        good("Job 38", 17, 38);
        good("Hiob 38", 17, 38);
        good("Joel 2:28", 28, 2, 28);
        good("Jon 1", 31, 1);
        good("Jonah 1:17", 31, 1, 17);
        good("Mic 6:8", 32, 6, 8);
        good("Mal 4:6", 38, 4, 6);
        good("Joel 3:21", 28, 3, 21);
        good("Ruth 1:16", 7, 1, 16);
        good("Dan 6", 26, 6);
        good("Hos 11", 27, 11);
        good("Amos 5:24", 29, 5, 24);
        good("Nah 1", 33, 1);
        good("Hag 2", 36, 2);
        good("Zech 9:9", 37, 9, 9);
        good("Num 6:24", 3, 6, 24);
        good("Lev 19:18", 2, 19, 18);
        good("Neh 8:10", 15, 8, 10);
        good("Prov 3:5", 19, 3, 5);
        good("Isa 40:31", 22, 40, 31);
        good("Jer 29:11", 23, 29, 11);
        good("Ezek 37", 25, 37);
        good("Gal 5:22", 47, 5, 22);
        good("Eph 2:8", 48, 2, 8);
        good("Col 3", 50, 3);
        // Verse 50 is the chapter's last: Mark 9:51 is refused below. Gen 31:55 and 31:56 make the
        // same kind of pair.
        good("Mark 9:50", 40, 9, 50);
        good("Acts 19:41", 43, 19, 41);
        good("Romans 16:27", 44, 16, 27);
        good("Gen 31:55", 0, 31, 55);
        good("Exod 8:32", 1, 8, 32);

        // What the canon has not.
        bad("Ps 117:3", Fault::NoSuchVerse);
        bad("Ps 151", Fault::NoSuchChapter);
        // The end of a range is checked as well as its start: 170 exists but 177 does not, and the
        // range is refused, not cut short.
        bad("Ps 119:170-177", Fault::NoSuchVerse);
        bad("Mal 5", Fault::NoSuchChapter);
        bad("Joel 4", Fault::NoSuchChapter);
        bad("3 John 1:15", Fault::NoSuchVerse);
        bad("3 John 15", Fault::NoSuchVerse);
        bad("3 John 2:1", Fault::NoSuchChapter);
        bad("Rev 12:18", Fault::NoSuchVerse);
        bad("Rev 23", Fault::NoSuchChapter);
        // A typed 0 is a fault. The verse 0 that stands for a whole chapter belongs to this table
        // alone, so Gen 1:0 must not be read as Gen 1.
        bad("Gen 0", Fault::NoSuchChapter);
        bad("Gen 1:0", Fault::NoSuchVerse);
        bad("Gen 31:56", Fault::NoSuchVerse);
        bad("John 3:37", Fault::NoSuchVerse);
        bad("John 22", Fault::NoSuchChapter);
        // Numbers far beyond the canon get the same fault as those one past the end.
        bad("John 99999999:1", Fault::NoSuchChapter);
        bad("John 3:99999999", Fault::NoSuchVerse);
        // The lone number is a verse in a book of one chapter, so the fault names the verse and
        // not the chapter.
        bad("Jude 26", Fault::NoSuchVerse);
        bad("Jude 0", Fault::NoSuchVerse);
        bad("Mark 9:51", Fault::NoSuchVerse);

        // What is not a reference.
        bad("", Fault::NoBook);
        bad("   ", Fault::NoBook);
        bad("3:16", Fault::NoBook);
        bad("123", Fault::NoBook);
        bad(":", Fault::NoBook);
        bad("John", Fault::NoChapter);
        // The fault is the same as for John, though the words shown to the reader ask for a verse;
        // reasons_data() checks those.
        bad("Jude", Fault::NoChapter);
        bad("1 Cor", Fault::NoChapter);
        bad("John :16", Fault::NoChapter);
        // A comma may part chapter and verse, but not book and chapter.
        bad("John, 3:16", Fault::NoChapter);
        // A chapter alone is a whole reference, but once a separator is typed a verse has to
        // follow. A dash asks for a last verse in the same way.
        bad("John 3:", Fault::NoVerse);
        bad("John 3.", Fault::NoVerse);
        bad("John 3,", Fault::NoVerse);
        bad("John 3:x", Fault::NoVerse);
        bad("John 3:16-", Fault::NoLastVerse);
        bad("John 3:16-x", Fault::NoLastVerse);
        bad("John 3:16-14", Fault::BackwardRange);
        bad("John 3:16-4:2", Fault::CrossRange);
        bad("Ps 1-3", Fault::CrossRange);
        bad("John 3:16abc", Fault::TrailingText);
        bad("John 3:16 17", Fault::TrailingText);
        // The parser takes one place at a time. Lists like this are read by findReferences(),
        // whose rows below include He 2:11, 14.
        bad("John 3:16, 18", Fault::TrailingText);
        bad("John 3 16 17", Fault::TrailingText);
        bad("John 3:16:1", Fault::TrailingText);
        bad("Xyz 3:16", Fault::UnknownBook);
        // Input may be shorter than a name but not longer: Johnny starts with John, yet no name
        // starts with Johnny.
        bad("Johnny 3:16", Fault::UnknownBook);
        bad("Genesisx 1", Fault::UnknownBook);
        bad("Κλμ 3", Fault::UnknownBook);
        // Punctuation alone counts as no book at all, not as an unknown one.
        bad("!!! 3", Fault::NoBook);
        bad("Jo 3:16", Fault::AmbiguousBook);
        // Phi could be Philippians or Philemon. Phil also begins both but is accepted above as
        // Philippians, and Phili in the next row fits only that one.
        bad("Phi 4:13", Fault::AmbiguousBook);
        good("Phili 4:13", 49, 4, 13);
        bad("Ma 5", Fault::AmbiguousBook);
        bad("J 3", Fault::AmbiguousBook);
        bad("约翰 3:16", Fault::AmbiguousBook);
        // The number and two letters settle the book, so what is missing is the chapter. Without
        // its number, Thess in the next row stays open between two books.
        bad("1 Th", Fault::NoChapter);
        bad("Thess 4", Fault::AmbiguousBook);
        bad("Kings 2", Fault::AmbiguousBook);
        good("Philemon 3", 56, 1, 3);
    }
    void parse()
    {
        QFETCH(QString, input);
        QFETCH(Fault, fault);
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(int, verse);
        QFETCH(int, last);
        // Built once, on the first row, and used for all the others.
        static const ReferenceParser parser;
        const auto result = parser.parse(input);
        QCOMPARE(result.fault, fault);
        // A faulty row is done once its reason is seen to be there; the reference is not looked
        // at. The exact words are checked in reasons().
        if (fault != Fault::None) {
            QVERIFY2(!result.reason.isEmpty(), "a fault says what was expected");
            return;
        }
        QVERIFY(result.reason.isEmpty());
        // Turns the table's numbers into the parser's: John 3:16-18 is 42, 3, 16, 18 here and 42,
        // 2, 15, 17 there. For Ps 119 the verse is 0, so both verse fields become -1.
        const BibleReference expected{ book, chapter - 1, verse - 1, verse ? last - 1 : -1 };
        QCOMPARE(result.reference, expected);
    }

    // The words a user reads, by the names of the translation in use.
    void reasons_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("reason");
        QTest::newRow("book alone") << "John" << "Expected a chapter number after John";
        QTest::newRow("book of one chapter") << "Jude" << "Expected a verse number after Jude";
        // The answer repeats what was understood with the full name, so jn comes back as John.
        QTest::newRow("separator") << "jn 3:" << "Expected a verse number after John 3:";
        QTest::newRow("dash") << "1 Cor 13:4-" << "Expected the last verse after 1 Corinthians 13:4-";
        QTest::newRow("unknown") << "Xyz 3" << "Expected a book name instead of “Xyz”";
        QTest::newRow("nothing") << "" << "Expected a book name, such as John 3:16";
        QTest::newRow("numbers") << "3:16" << "Expected a book name before 3:16";
        QTest::newRow("chapters") << "John 22" << "John has chapters 1 to 21";
        QTest::newRow("one chapter") << "Jude 2:1" << "Jude has one chapter";
        QTest::newRow("verses") << "Ps 117:3" << "Psalms 117 has verses 1 to 2";
        QTest::newRow("backward") << "John 3:16-14" << "Expected the range to end at verse 16 or later";
        QTest::newRow("over chapters") << "John 3:16-4:2"
                                       << "Expected a range of verses within one chapter, such as John 3:1-3";
        QTest::newRow("after") << "John 3:16!" << "Expected nothing after John 3:16";
        // Five books fit Jo, as booksStartingWith() shows. The first four are named, and John
        // falls under the ellipsis.
        QTest::newRow("several") << "Jo 3" << "Expected more of the book's name: “Jo” could be Joshua, Job, Joel, Jonah, …";
    }
    void reasons()
    {
        QFETCH(QString, input);
        QFETCH(QString, reason);
        // No names are passed in, so the expected words use the built-in English ones.
        QCOMPARE(ReferenceParser().parse(input).reason, reason);
    }

    // A translation's own names are read first and name the answers: where a name of its own
    // is another book's name elsewhere, its own counts.
    void ownNames()
    {
        QStringList names, shortNames;
        // A list holds one name per book, found by its index. An empty one means the translation
        // gives none, and the built-in name serves: Gen 1 is still written Genesis 1 below.
        for (int b = 0; b < 66; ++b) {
            names << QString();
            shortNames << QString();
        }
        names[42] = QStringLiteral("Juan");
        names[21] = QStringLiteral("Cantar");
        shortNames[21] = QStringLiteral("So");
        const ReferenceParser own(names, shortNames);
        QCOMPARE(own.parse(QStringLiteral("So 2")).reference.book, 21);
        QCOMPARE(ReferenceParser().parse(QStringLiteral("So 2")).reference.book, 35);
        // Here jn is read through the built-in names, but the answer is written with the
        // translation's own.
        QCOMPARE(own.format(own.parse(QStringLiteral("jn 3:16-18")).reference), QStringLiteral("Juan 3:16-18"));
        QCOMPARE(own.parse(QStringLiteral("Juan")).reason, QStringLiteral("Expected a chapter number after Juan"));
        QCOMPARE(own.format(own.parse(QStringLiteral("Gen 1")).reference), QStringLiteral("Genesis 1"));

        // Names with numbers in them are read whole, the longest first.
        names[0] = QStringLiteral("Book 1");
        names[9] = QStringLiteral("Book 10");
        const ReferenceParser numbered(names, shortNames);
        // Were Book 1 tried first, it would leave 0 3:4 behind. The right reading is book 9,
        // chapter 3, verse 4.
        QCOMPARE(numbered.parse(QStringLiteral("book 10 3:4")).reference, (BibleReference{ 9, 2, 3, 3 }));
        QCOMPARE(numbered.parse(QStringLiteral("Book 1 3")).reference, (BibleReference{ 0, 2, -1, -1 }));
        // The 10 is used up by the name, so no chapter is left.
        QCOMPARE(numbered.parse(QStringLiteral("Book 10")).fault, Fault::NoChapter);
    }

    // Every name of the library's own translations, full and short, as the catalog the build
    // makes gives them: read with the translation in use, and by the built-in table alone for
    // the Spanish one.
    void libraryCatalogNames()
    {
#ifndef KINDREL_LIBRARY
        // KINDREL_LIBRARY is the library's directory, set by the build. Without it there is no
        // catalog to read, and the test is skipped, not failed.
        QSKIP("the download library is not built");
#else
        QDir dir(QStringLiteral(KINDREL_LIBRARY));
        const QStringList catalogs = dir.entryList({ QStringLiteral("biblesFlex*.xml") }, QDir::Files, QDir::Name);
        QVERIFY(!catalogs.isEmpty());
        // The list is sorted by name, so this is the catalog whose name sorts last.
        QFile file(dir.filePath(catalogs.last()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto catalog = CatalogDocument::parse(file.readAll());
        QVERIFY(catalog);
        int checked = 0;
        for (const CatalogEntry& entry : catalog->entries) {
            // The loop below takes a title for each of the 66 books by index, so an entry with any
            // other count is passed over.
            if (entry.bookTitles.size() != 66)
                continue;
            const ReferenceParser own(entry.bookTitles, entry.shortBookTitles);
            const ReferenceParser builtIn;
            const bool spanish = entry.name.startsWith(QStringLiteral("Español"));
            for (int b = 0; b < 66; ++b) {
                // at() relies on the size checked above; the short names have no such check, so
                // value() is used, which gives an empty string past the end.
                for (const QString& name : { entry.bookTitles.at(b), entry.shortBookTitles.value(b) }) {
                    // A name alone would be a fault for want of a chapter. In a book of one
                    // chapter the 1 is a verse, which does no harm as only the book is compared.
                    const QString typed = name + QStringLiteral(" 1");
                    QCOMPARE(own.parse(typed).reference.book, b);
                    if (spanish)
                        QVERIFY2(builtIn.parse(typed).reference.book == b, qPrintable(typed));
                    ++checked;
                }
            }
        }
        // Each entry adds 66 full and 66 short names, 132 in all, so 264 asks for at least two
        // entries and keeps the test from passing with none read.
        QVERIFY(checked >= 4 * 66);
#endif
    }

    // Names other publishers wrote, none of them ours: German, French, English and Chinese.
    void publishedNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("firstBook");
        QTest::addColumn<int>("books");
        // The book number may stand before or after the name. The second group takes a short name
        // only if it does not start with a digit; being optional, it lets the book match without
        // one, which keeps the count in namesInFile() right.
        const QString zefania = QStringLiteral("<BIBLEBOOK (?:bnumber=\"\\d+\" )?bname=\"([^\"]*)\"(?: bnumber=\"\\d+\")? bsname=\"([^\"\\d][^\"]*)?");
        QTest::newRow("German") << "deu-luther1912/luther1912.zefania.xml" << zefania << 0 << 66;
        QTest::newRow("French") << "fra-lsg1910/lsg1910.zefania.xml" << zefania << 0 << 66;
        // This file holds the New Testament alone, so counting starts at Matthew (39) and runs for
        // 27 books.
        QTest::newRow("English") << "grc-tr1894/tr1894.zefania.xml" << zefania << 39 << 27;
        QTest::newRow("Chinese") << "chi-cuv-trad/cuv-trad.usfx.xml" << QStringLiteral("<h>([^<]+)</h>") << 0 << 66;
    }
    void publishedNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, pattern);
        QFETCH(int, firstBook);
        QFETCH(int, books);
        // The macro has to be a string literal, since it is joined to the slash when compiled.
        const QString path = QStringLiteral(KINDREL_TESTLIB "/") + file;
        if (!QFile::exists(path))
            QSKIP("the shared test texts are not here");
        const auto names = namesInFile(path, pattern, firstBook);
        QSet<int> seen;
        const ReferenceParser parser;
        for (const auto& [book, name] : names) {
            // Verse 1:1 exists in each book, those of one chapter too, so a failure here points to
            // the name.
            const auto result = parser.parse(name + QStringLiteral(" 1:1"));
            QVERIFY2(result.ok() && result.reference.book == book,
                     qPrintable(name + QStringLiteral(": ") + result.reason + QStringLiteral(" book ") + QString::number(result.reference.book)));
            seen.insert(book);
        }
        // A set counts a book once even if it has two names. A file that gave no names, or a book
        // left without one, shows up here as too few.
        QCOMPARE(int(seen.size()), books);
    }

    // What the field offers as a reference is typed: the books a name begins, then the
    // place for each book it may stand for, or as far as it is read.
    void suggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        // Also names the row after the typed text, so a failure shows the input.
        auto row = [](const char* typed, QStringList rows) { QTest::newRow(typed) << QString::fromUtf8(typed) << rows; };
        row("", {});
        row("Phil", { u"Philippians"_qs, u"Philemon"_qs });
        row("jo", { u"Joshua"_qs, u"Job"_qs, u"Joel"_qs, u"Jonah"_qs, u"John"_qs });
        row("2 T", { u"2 Thessalonians"_qs, u"2 Timothy"_qs });
        // The Chinese names of John's letters begin with the same characters as the gospel's, so
        // all four are offered.
        row("约翰", { u"John"_qs, u"1 John"_qs, u"2 John"_qs, u"3 John"_qs });
        row("Jo 3", { u"Joshua 3"_qs, u"Job 3"_qs, u"Joel 3"_qs, u"Jonah 3"_qs, u"John 3"_qs });
        row("Jo 3:16", { u"Joshua 3:16"_qs, u"Job 3:16"_qs, u"Joel 3:16"_qs, u"John 3:16"_qs }); // Jonah 3 has 10
        row("jn3.16", { u"John 3:16"_qs });
        row("Jude 5", { u"Jude 1:5"_qs });
        row("1 cor 13:4-7", { u"1 Corinthians 13:4-7"_qs });
        // An unfinished reference offers the place as far as it can be read, and so do the two
        // rows after it, with an open dash and with stray letters.
        row("John 3:", { u"John 3"_qs });
        row("1 Cor 13:4-", { u"1 Corinthians 13:4"_qs });
        row("John 3:16abc", { u"John 3:16"_qs });
        // A chapter or verse the book does not have gives no rows at all; the number is not cut
        // down to the nearest place.
        row("John 22", {});
        row("John 3:40", {});
        row("xyz", {});
        row("xyz 3", {});
    }
    void suggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        static const ReferenceParser parser;
        QStringList labels;
        for (const auto& s : suggestReferences(parser, typed))
            labels << s.label;
        // The order counts too: the books come in canon order.
        QCOMPARE(labels, rows);
    }

    // The suggestions' source: books by the beginning of any of their names, one named
    // whole first.
    void booksStartingWith()
    {
        const ReferenceParser parser;
        QCOMPARE(parser.booksStartingWith(QStringLiteral("Phil")), (QList<int>{ 49, 56 }));
        QCOMPARE(parser.booksStartingWith(QStringLiteral("1 J")), (QList<int>{ 61 }));
        // The letters of John are missing because their names begin with a number; with 1 J,
        // above, only the first is found.
        QCOMPARE(parser.booksStartingWith(QStringLiteral("Jo")), (QList<int>{ 5, 17, 28, 31, 42 }));
        QCOMPARE(parser.booksStartingWith(QStringLiteral("约翰")), (QList<int>{ 42, 61, 62, 63 }));
        QCOMPARE(parser.booksStartingWith(QStringLiteral("Psa")), (QList<int>{ 18 }));
        // Blank input names no book, where an empty beginning might have fitted them all.
        QVERIFY(parser.booksStartingWith(QStringLiteral("  ")).isEmpty());
        QVERIFY(parser.booksStartingWith(QStringLiteral("Qwerty")).isEmpty());
    }

    // References in a commentary's or a footnote's running text, as the commentary writes
    // them; each found one as "text=book.chapter.verse[-last]" (1-based), about Genesis 1.
    void findsReferencesInText_data()
    {
        QTest::addColumn<QString>("text");
        // Each entry counts the book from 1 as well, so 1 John is 62 here and 61 in the rows of
        // parse_data().
        QTest::addColumn<QStringList>("found");
        QTest::newRow("abbreviated, numbered book") << "understanding, 1Jo 5:20. The" << QStringList{ "1Jo 5:20=62.5.20" };
        QTest::newRow("full name and a range") << "See John 3:16-18 too" << QStringList{ "John 3:16-18=43.3.16-18" };
        QTest::newRow("another chapter after a semicolon")
            << "Tree of life, Re 2:7; 22:2; and" << QStringList{ "Re 2:7=66.2.7", "22:2=66.22.2" };
        QTest::newRow("another verse after a comma")
            << "bone of our bone, He 2:11, 14. 2. He" << QStringList{ "He 2:11=58.2.11", "14=58.2.14" };
        QTest::newRow("two books") << "See Ro 7:11; He 3:13." << QStringList{ "Ro 7:11=45.7.11", "He 3:13=58.3.13" };
        QTest::newRow("the chapter's verse lists")
            << "God creates heaven and earth. (1-2)\nVerses 3-5\nThe light" << QStringList{ "1-2=1.1.1-2", "Verses 3-5=1.1.3-5" };
        QTest::newRow("a verse outside the chapter is no link") << "Food appointed. (32)" << QStringList{};
        QTest::newRow("a verse beyond its chapter is no link") << "see John 3:99" << QStringList{};
        QTest::newRow("a word that is no book") << "Chapter 1:2 and Version 3:4" << QStringList{};
        // Numbers with no book before them are left alone, even though Genesis 10 does have a
        // verse 30.
        QTest::newRow("a time of day") << "at 10:30 in the morning" << QStringList{};
        QTest::newRow("a footnote's own reference") << "The Hebrew, as in Isaiah 7:14." << QStringList{ "Isaiah 7:14=23.7.14" };
    }
    void findsReferencesInText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const ReferenceParser parser;
        QStringList got;
        // The two zeros are Genesis and its first chapter, counted from 0. Verse lists without a
        // book, such as (1-2), are read against them.
        for (const FoundReference& f : findReferences(text, parser, 0, 0)) {
            const BibleReference& r = f.place;
            QString where = u"%1.%2.%3"_qs.arg(r.book + 1).arg(r.chapter + 1).arg(r.verse + 1);
            if (r.lastVerse != r.verse)
                where += u"-%1"_qs.arg(r.lastVerse + 1);
            // The start and length point into the text as given, so the cut shows exactly which
            // characters would become the link.
            got << text.mid(f.start, f.length) + u'=' + where;
        }
        QCOMPARE(got, found);
        // The links carry the places, the rest of the text stays as it was, escaped.
        const QString linked = linkReferences(u"a < b, John 3:16"_qs, parser);
        // A link counts from 0 throughout: John 3:16 is 42.2.15. The < outside the link has to
        // come out escaped, as the result is HTML.
        QCOMPARE(linked, u"a &lt; b, <a href=\"ref:42.2.15\">John 3:16</a>"_qs);
        QCOMPARE(placeOfLink(u"ref:42.2.15"_qs)->chapter, 2);
        // A link is checked when read back: verse index 99 lies beyond John 3, the second has
        // another scheme, and the third has no numbers.
        QVERIFY(!placeOfLink(u"ref:42.2.99"_qs) && !placeOfLink(u"http://x/"_qs) && !placeOfLink(u"ref:a.b.c"_qs));
    }
};

// Makes a main() without a GUI application, which nothing here needs. The include after it brings
// in the moc code for the class, needed because Q_OBJECT is used in a source file and not a
// header.
QTEST_GUILESS_MAIN(ReferencesTest)
#include "tst_references.moc"
