// The documents the build generates from the SWORD modules, read with the application's own
// loaders, as a fresh install and the download library would serve them.
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "library/commentarychoice.h"
#include "library/lexicon.h"
#include "library/searchindex.h"
#include "library/strongsearch.h"
#include "library/studydata.h"
#include "model/canon.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <pugixml.hpp>

namespace {

// Both roots come from macros the build must define as string literals, since QStringLiteral
// accepts nothing else. Paths are formed by appending a slash and a file name, so neither root
// needs a trailing slash.
const QString kAssets = QStringLiteral(KINDREL_ASSETS);
const QString kLibrary = QStringLiteral(KINDREL_LIBRARY);

// Book positions count from 0 in canon order, and so do the chapter and verse arguments
// throughout: John 3:16 is (kJohn, 2, 15), or (42, 2, 15). Matthew has no constant and appears
// below as a bare 39.
constexpr int kGenesis = 0, kNumbers = 3, kJob = 17, kPsalms = 18, kJonah = 31, kJohn = 42,
              kLuke = 41, kActs = 43, kRomans = 44, kThirdJohn = 63, kRevelation = 65;

// RV1909 is read from the library folder, where it lies as a download; any other name resolves to
// the bundled assets, so a new downloadable text needs its own case here.
QString textPath(const QString& name) {
  return name == QLatin1String("RV1909") ? kLibrary + "/RV1909.xml" : kAssets + "/" + name + ".xml";
}

// Returns null when loading fails and logs the loader's reason first, because the callers' QVERIFY
// reports only that the pointer was null.
std::unique_ptr<BibleText> loadText(const QString& name) {
  QString error;
  auto text = BibleText::load(textPath(name), &error);
  if (!text) qWarning() << name << error;
  return text;
}

// A file that cannot be opened yields the same empty array as an empty file. Callers that compare
// two results must therefore rule out emptiness first, as libraryCatalogs does, or two missing
// files would count as equal.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when the document does not parse. A missing file takes the same road, since readAll hands
// the parser an empty array, so the logged path is what tells which document was at fault.
std::optional<CatalogDocument> loadCatalog(const QString& path) {
  QString error;
  auto doc = CatalogDocument::parse(readAll(path), &error);
  if (!doc) qWarning() << path << error;
  return doc;
}

}  // namespace

// Checks the generated Bibles, study companions, commentaries, dictionaries and catalogs against
// known facts: totals, first and last words of chosen verses, tags, notes and titles. Each private
// slot is run by Qt Test, and a slot whose name ends in _data supplies the rows for the slot it is
// named after. The slots load what they need themselves and do not depend on one another's order;
// only knownVerses keeps loaded texts between its rows.
class TestContent : public QObject {
  Q_OBJECT

 private slots:
  // The emptyVerses column is the number of canon positions whose text is blank. The four for WEB
  // are those omittedVersesAreEmpty names one by one, so the two must change together.
  void canonShape_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("emptyVerses");
    QTest::addColumn<bool>("validcheck");
    QTest::newRow("WEB") << "WEB" << 4 << false;
    QTest::newRow("KJV") << "KJV" << 0 << false;
    QTest::newRow("RV1909") << "RV1909" << 0 << true;
  }
  // Every book, chapter and verse of the canon, no more and no fewer, read by position as the
  // reader does; only the download carries the check element in front.
  void canonShape() {
    // Two passes follow: the raw XML is counted element by element, then the same file goes
    // through BibleText. The first proves the positions exist, the second how many of them hold
    // text.
    QFETCH(QString, name);
    QFETCH(int, emptyVerses);
    QFETCH(bool, validcheck);
    pugi::xml_document doc;
    QVERIFY(doc.load_file(textPath(name).toUtf8().constData()));
    const pugi::xml_node root = doc.document_element();
    // Compared with the flag rather than merely looked for, so a bundled text that gains a check
    // element fails just as a download that lacks one does.
    QCOMPARE(QString(root.first_child().name()) == QLatin1String("check"), validcheck);
    if (validcheck) QCOMPARE(QString(root.first_child().text().get()), QStringLiteral("validcheck"));
    int books = 0, chapters = 0, verses = 0;
    // The counter moves in the loop step, so inside the body it is the index of the current book,
    // as the canon functions expect, and after the loop it is the number of books.
    for (pugi::xml_node b = root.child("b"); b; b = b.next_sibling("b"), ++books) {
      int c = 0;
      for (pugi::xml_node ch = b.child("c"); ch; ch = ch.next_sibling("c"), ++c, ++chapters) {
        int v = 0;
        for (pugi::xml_node vs = ch.child("v"); vs; vs = vs.next_sibling("v")) ++v;
        // Here c is still the 0-based chapter. The message adds 1 to the chapter but leaves the
        // book 0-based: a bad John 3 is reported as book 42 chapter 3.
        QVERIFY2(v == canon::verseCount(books, c),
                 qPrintable(QString("book %1 chapter %2 has %3 verses").arg(books).arg(c + 1).arg(v)));
        verses += v;
      }
      QCOMPARE(c, canon::chapterCount(books));
    }
    QCOMPARE(books, canon::kBookCount);
    QCOMPARE(chapters, canon::kChapterTotal);
    QCOMPARE(verses, canon::kVerseTotal);

    const auto text = loadText(name);
    QVERIFY(text);
    // The element count above includes blank verses, so a gap in the text shows only here. For WEB
    // the expected number is the canon total less 4.
    QCOMPARE(text->nonEmptyVerseCount(), canon::kVerseTotal - emptyVerses);
  }

  // Each row gives a 0-based position and the words that must open and close the verse. As both
  // ends are anchored, a stray heading in front or a leftover note behind fails the row, while the
  // middle goes unchecked.
  void knownVerses_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("begins");
    QTest::addColumn<QString>("ends");
    // Genesis 1:1: footnote removed without gluing the words together.
    QTest::newRow("WEB Genesis 1:1") << "WEB" << kGenesis << 0 << 0 << "In the beginning, God created" << "the earth.";
    QTest::newRow("KJV Genesis 1:1") << "KJV" << kGenesis << 0 << 0 << "In the beginning God created" << "the earth.";
    QTest::newRow("RV1909 Genesis 1:1") << "RV1909" << kGenesis << 0 << 0 << "EN el principio" << "la tierra.";
    QTest::newRow("WEB John 3:16") << "WEB" << kJohn << 2 << 15 << "For God so loved the world" << "eternal life.";
    QTest::newRow("KJV John 3:16") << "KJV" << kJohn << 2 << 15 << "For God so loved the world" << "everlasting life.";
    QTest::newRow("RV1909 John 3:16") << "RV1909" << kJohn << 2 << 15 << "Porque de tal manera amó Dios" << "vida eterna.";
    QTest::newRow("WEB Psalm 119:176") << "WEB" << kPsalms << 118 << 175 << "I have gone astray" << "commandments.";
    QTest::newRow("KJV Psalm 119:176") << "KJV" << kPsalms << 118 << 175 << "I have gone astray" << "commandments.";
    QTest::newRow("RV1909 Psalm 119:176") << "RV1909" << kPsalms << 118 << 175 << "Yo anduve errante" << "mandamientos.";
    QTest::newRow("WEB 3 John 14") << "WEB" << kThirdJohn << 0 << 13 << "but I hope to see you soon" << "by name.";
    QTest::newRow("KJV 3 John 14") << "KJV" << kThirdJohn << 0 << 13 << "But I trust" << "by name.";
    // Psalm titles open verse 1 in every text, so the three stay aligned.
    QTest::newRow("WEB Psalm 3:1") << "WEB" << kPsalms << 2 << 0 << "A Psalm by David" << "against me.";
    QTest::newRow("KJV Psalm 3:1") << "KJV" << kPsalms << 2 << 0 << "A Psalm of David" << "against me.";
    QTest::newRow("RV1909 Psalm 3:1") << "RV1909" << kPsalms << 2 << 0 << "Salmo de David" << "contra mí.";
    // Stanza letters are headings, not verse text.
    QTest::newRow("WEB Psalm 119:1") << "WEB" << kPsalms << 118 << 0 << "Blessed are those" << "law.";
    // Divine names as the text spells them, without the markup's leftovers.
    QTest::newRow("KJV Exodus 6:3") << "KJV" << 1 << 5 << 2 << "And I appeared" << "by my name JEHOVAH was I not known to them.";
    // The doxology at its own three positions, and 14:23 without it.
    QTest::newRow("WEB Romans 14:23") << "WEB" << kRomans << 13 << 22 << "But he who doubts" << "is sin.";
    // Romans 16:25 is chapter index 15, verse index 24. Together with the row for 14:23 this shows
    // that the three verses sit at the end of chapter 16 and not also after chapter 14.
    QTest::newRow("WEB Romans 16:25") << "WEB" << kRomans << 15 << 24 << "Now to him who is able" << "long ages,";
    QTest::newRow("WEB Romans 16:26") << "WEB" << kRomans << 15 << 25 << "but now is revealed" << "all the nations;";
    QTest::newRow("WEB Romans 16:27") << "WEB" << kRomans << 15 << 26 << "to the only wise God" << "Amen.";
    // No glossary after the last verse.
    QTest::newRow("WEB Revelation 22:21") << "WEB" << kRevelation << 21 << 20 << "The grace of the Lord Jesus Christ" << "saints. Amen.";
    // Spanish chapters that start elsewhere than the KJV's, moved to the KJV positions.
    QTest::newRow("RV1909 Jonah 1:17") << "RV1909" << kJonah << 0 << 16 << "MAS Jehová había prevenido un gran pez" << "tres noches.";
    // Verse 2:1 here and 1:17 above are tested as a pair: had the chapter break stayed one verse
    // off, both rows would fail, each showing its neighbour's words.
    QTest::newRow("RV1909 Jonah 2:1") << "RV1909" << kJonah << 1 << 0 << "Y oró Jonás" << "su Dios,";
    QTest::newRow("RV1909 Jonah 2:10") << "RV1909" << kJonah << 1 << 9 << "Y mandó Jehová al pez" << "en tierra.";
    QTest::newRow("RV1909 Numbers 12:16") << "RV1909" << kNumbers << 11 << 15 << "Y DESPUÉS movió el pueblo" << "Parán.";
    QTest::newRow("RV1909 Numbers 13:33") << "RV1909" << kNumbers << 12 << 32 << "También vimos allí gigantes" << "á ellos.";
    QTest::newRow("RV1909 Job 38:39") << "RV1909" << kJob << 37 << 38 << "¿CAZARÁS tú la presa" << "leoncillos,";
    QTest::newRow("RV1909 Job 40:1") << "RV1909" << kJob << 39 << 0 << "A más de eso respondió Jehová" << "y dijo:";
    QTest::newRow("RV1909 Job 40:6") << "RV1909" << kJob << 39 << 5 << "ENTONCES respondió Jehová á Job" << "y dijo:";
    QTest::newRow("RV1909 Acts 19:41") << "RV1909" << kActs << 18 << 40 << "Y habiendo dicho esto" << "la concurrencia.";
  }
  void knownVerses() {
    QFETCH(QString, name);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, begins);
    QFETCH(QString, ends);
    // The slot runs once per row, so the map is static to load each text once for the whole table.
    // A failed load leaves a null entry, which the next row for that name tries again.
    static std::map<QString, std::unique_ptr<BibleText>> texts;
    auto& text = texts[name];
    if (!text) text = loadText(name);
    QVERIFY(text);
    const QString v = text->verse(book, chapter, verse);
    // The whole verse is the failure message, so a mismatch shows the actual text and which end
    // differs.
    QVERIFY2(v.startsWith(begins) && v.endsWith(ends), qPrintable(v));
  }

  // The positions are Luke 17:36 and Acts 8:37, 15:34 and 24:7. They stay in place as blanks so
  // that later verses keep their numbers; the last check, on Acts 8:36, shows that the blank is
  // not one verse early.
  void omittedVersesAreEmpty() {
    const auto web = loadText("WEB");
    QVERIFY(web);
    QVERIFY(web->verse(kLuke, 16, 35).isEmpty());
    QVERIFY(web->verse(kActs, 7, 36).isEmpty());
    QVERIFY(web->verse(kActs, 14, 33).isEmpty());
    QVERIFY(web->verse(kActs, 23, 6).isEmpty());
    QVERIFY(!web->verse(kActs, 7, 35).isEmpty());
  }

  // The companions at places whose study data is known from the modules themselves.
  void studyData() {
    const auto kjv = loadText("KJV"), web = loadText("WEB"), rv = loadText("RV1909");
    QVERIFY(kjv && web && rv);
    QVERIFY(kjv->study() && web->study() && rv->study());
    // Turns tagged words into readable strings by cutting each span out of the verse and adding
    // its number. Spans are half-open, so the length is end minus begin: 7 to 16 in "In the
    // beginning God" gives "beginning".
    auto words = [](const BibleText& t, int b, int c, int v) {
      QStringList out;
      const QString text = t.verse(b, c, v);
      for (const StudyWord& w : t.study()->words(b, c, v)) out << text.mid(w.begin, w.end - w.begin) + " " + w.strong;
      return out;
    };
    QCOMPARE(words(*kjv, kGenesis, 0, 0), QStringList({"beginning H7225", "God H430", "created H1254", "heaven H8064",
                                                       "and H853", "earth H776"}));
    // One tag may cover several words: the Spanish span takes in the article and preposition along
    // with the noun that H7225 belongs to.
    QCOMPARE(words(*rv, kGenesis, 0, 0).first(), QStringLiteral("EN el principio H7225"));
    // A tap on a letter of a word finds its number; a blank between words finds none.
    const int god = kjv->verse(kGenesis, 0, 0).indexOf("God");
    // The offset god + 1 is the letter o, inside the span. The next check uses god + 3, the first
    // offset past the word, which the exclusive end leaves out.
    QCOMPARE(kjv->study()->strongsAt(kGenesis, 0, 0, god + 1), QStringList({"H430"}));
    QVERIFY(kjv->study()->strongsAt(kGenesis, 0, 0, god + 3).isEmpty());

    const QString john316 = web->verse(kJohn, 2, 15);
    const StudyVerse webJohn = web->study()->verse(kJohn, 2, 15);
    QCOMPARE(webJohn.notes.size(), 1);
    QVERIFY(!webJohn.notes[0].crossReference);
    QVERIFY(webJohn.notes[0].text.startsWith(QStringLiteral("The phrase “only born” is from the Greek")));
    // A note's position is an offset into the verse text. Everything to its left must end with the
    // phrase the note explains, so the mark lands right behind it, not a word early or late.
    QVERIFY2(john316.left(webJohn.notes[0].at).endsWith("his only born"), qPrintable(john316.left(webJohn.notes[0].at)));

    const StudyVerse matt123 = web->study()->verse(39, 0, 22);
    QCOMPARE(matt123.notes.size(), 1);
    QVERIFY(matt123.notes[0].crossReference);
    QCOMPARE(matt123.notes[0].places.size(), 1);
    const StudyRange isaiah = matt123.notes[0].places[0];
    // Matthew 1:23 refers to Isaiah 7:14, which is book 22, chapter 6, verse 13 counted from 0. A
    // single verse is a range whose last verse equals its first.
    QCOMPARE(QList<int>({isaiah.first.book, isaiah.first.chapter, isaiah.first.verse, isaiah.last.verse}),
             QList<int>({22, 6, 13, 13}));
    // A reference to two places names both ("Isaiah 57:15; 66:2").
    QCOMPARE(web->study()->verse(39, 4, 2).notes.value(0).places.size(), 2);

    // The words of Christ in red: the whole of Matthew 5:3 in both, from its first word.
    for (const BibleText* t : {kjv.get(), web.get()}) {
      const QString text = t->verse(39, 4, 2);
      const QList<StudySpan> christ = t->study()->verse(39, 4, 2).christ;
      QVERIFY(!christ.isEmpty());
      // The pattern is anchored at the start of the first span and allows an opening curly
      // quotation mark, which may belong to the red words. The next check takes the last span to
      // the very end of the verse.
      QVERIFY2(text.mid(christ.first().begin).contains(QRegularExpression("^“?Blessed")), qPrintable(text));
      QCOMPARE(christ.last().end, text.size());
    }
    // The counter-check: Matthew 1:1 is narration, so a companion that marked whole chapters would
    // fail here.
    QVERIFY(!kjv->study()->verse(39, 0, 0).christ.size());

    // The KJV's added words, for italics.
    const QString gen12 = kjv->verse(kGenesis, 0, 1);
    const StudyVerse kjvGen12 = kjv->study()->verse(kGenesis, 0, 1);
    QCOMPARE(kjvGen12.added.size(), 1);
    QCOMPARE(gen12.mid(kjvGen12.added[0].begin, kjvGen12.added[0].end - kjvGen12.added[0].begin), QStringLiteral("was"));

    // Headings: a book's title above its first verse, Psalm 119's stanzas above theirs.
    QCOMPARE(kjv->study()->verse(kGenesis, 0, 0).headings, QStringList({"The First Book of Moses, called Genesis"}));
    QCOMPARE(web->study()->verse(kGenesis, 0, 0).headings,
             QStringList({"The First Book of Moses, Commonly Called Genesis"}));
    // Psalm 119 has stanzas of eight verses, so index 8, verse 9, opens the second one. The KJV
    // heading includes the Hebrew letter itself, the WEB heading only its name.
    QCOMPARE(kjv->study()->verse(kPsalms, 118, 8).headings, QStringList({"ב BETH."}));
    QCOMPARE(web->study()->verse(kPsalms, 118, 8).headings, QStringList({"BETH"}));
    QVERIFY(kjv->study()->hasAddedWords() && !web->study()->hasAddedWords());
  }

  // Every span of every companion lies inside its verse and covers words, not blanks; every
  // tagged word is a word of its verse.
  void studySpansFitTheirVerses_data() {
    // The minimum is a floor, not an exact count. Without it a companion with no tagged words
    // would pass, since the span checks would have nothing to look at.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimumWords");
    QTest::newRow("WEB") << "WEB" << 600000;
    QTest::newRow("KJV") << "KJV" << 300000;
    QTest::newRow("RV1909") << "RV1909" << 300000;
  }
  void studySpansFitTheirVerses() {
    QFETCH(QString, name);
    QFETCH(int, minimumWords);
    const auto text = loadText(name);
    QVERIFY(text && text->study());
    int words = 0;
    for (int b = 0; b < canon::kBookCount; ++b) {
      for (int c = 0; c < canon::chapterCount(b); ++c) {
        const auto chapter = text->study()->chapter(b, c);
        for (int v = 0; v < int(chapter->verses.size()); ++v) {
          const QString verse = text->verse(b, c, v);
          const StudyVerse& s = chapter->verses[size_t(v)];
          // The range tests come first so that the letters are looked up only after the end is
          // known to lie within the verse. In "In the beginning God", 17 to 20 fits, while 16 to
          // 20 starts on a blank and fails.
          auto fits = [&](int begin, int end) {
            return begin < end && end <= verse.size() && !verse[begin].isSpace() && !verse[end - 1].isSpace();
          };
          const QString where = QString("%1 %2:%3").arg(b).arg(c + 1).arg(v + 1);
          for (const StudyWord& w : s.words) QVERIFY2(fits(w.begin, w.end), qPrintable(where));
          for (const StudySpan& sp : s.christ + s.added) QVERIFY2(fits(sp.begin, sp.end), qPrintable(where));
          // Unlike a span, a note is a single point between letters, so an offset equal to the
          // verse length is allowed: the note then follows the last character.
          for (const StudyNote& n : s.notes) QVERIFY2(n.at >= 0 && n.at <= verse.size(), qPrintable(where));
          words += int(s.words.size());
        }
      }
    }
    QVERIFY2(words >= minimumWords, qPrintable(QString::number(words)));
  }

  void commentary() {
    QString error;
    const auto cmty = Commentary::load(kAssets + "/CMTY_osis.xml", &error);
    QVERIFY2(cmty, qPrintable(error));
    QCOMPARE(cmty->title(), QStringLiteral("Matthew Henry's Concise Commentary on the Whole Bible"));
    int total = 0;
    for (int b = 0; b < canon::kBookCount; ++b)
      for (int c = 0; c < canon::chapterCount(b); ++c) {
        const int n = cmty->entryCount(b, c);
        // Checked per chapter as well as in total, because a surplus in one chapter could hide a
        // gap in another from the exact sum below.
        QVERIFY2(n >= 1, qPrintable(QString("book %1 chapter %2 has no entry").arg(b).arg(c + 1)));
        total += n;
      }
    QCOMPARE(total, 4054);

    // Leviticus 19's only entry sits in the chapter's introduction slot.
    QCOMPARE(cmty->entryCount(2, 18), 1);
    const QString lev19 = cmty->entry(2, 18, 0);
    QVERIFY(lev19.contains(QLatin1String("ten commandments")));
    // References must arrive as readable text such as "ver. 2.", so the marker "#(" may not
    // remain. Only the first 400 characters are shown on failure.
    QVERIFY2(lev19.contains(QLatin1String("ver. 2.")) && !lev19.contains(QLatin1String("#(")), qPrintable(lev19.left(400)));
    // Psalm 117, the shortest chapter, has its entry; paragraphs are separate lines.
    QCOMPARE(cmty->entryCount(kPsalms, 116), 1);
    const QStringList lines = cmty->entry(kPsalms, 116, 0).split('\n');
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.first(), QStringLiteral("Chapter 117"));
    // Blank lines or outer spaces would mean that the paragraph breaks were not cleanly reduced to
    // one newline each.
    for (const QString& line : lines) QVERIFY(!line.trimmed().isEmpty() && line == line.trimmed());
    // Psalm 108 and the one-chapter books are covered by their introduction slots.
    QVERIFY(cmty->entryCount(kPsalms, 107) >= 1);
    // Book 30 is Obadiah, which has one chapter.
    QVERIFY(cmty->entry(30, 0, 0).contains(QLatin1String("Edom")));
    // Linked verses point at their entry instead of repeating it.
    for (int i = 1; i < cmty->entryCount(kGenesis, 0); ++i)
      QVERIFY(cmty->entry(kGenesis, 0, i) != cmty->entry(kGenesis, 0, i - 1));
  }

  // The library's commentaries: listed by every catalog version, built, fit for download and read
  // by the application's loader; the Treasury covers the Psalms alone, its long psalms in pieces.
  void libraryCommentaries() {
    // The same two files must be listed in the same order in both catalogs, the bundled one and
    // the library's version 14.
    for (const QString& file : {kAssets + "/biblesFlex12.xml", kLibrary + "/biblesFlex14.xml"}) {
      const auto catalog = loadCatalog(file);
      QVERIFY(catalog);
      QCOMPARE(catalog->commentaries.size(), 2);
      QCOMPARE(catalog->commentaries[0].fileName, QStringLiteral("TDavid_cmty.xml"));
      QCOMPARE(catalog->commentaries[1].fileName, QStringLiteral("Scofield_cmty.xml"));
    }
    for (const QString& name : {QStringLiteral("TDavid_cmty.xml"), QStringLiteral("Scofield_cmty.xml")})
      QVERIFY2(commentarychoice::isUsableLibraryCommentary(readAll(kLibrary + "/" + name)), qPrintable(name));

    QString error;
    const auto tdavid = Commentary::load(kLibrary + "/TDavid_cmty.xml", &error);
    QVERIFY2(tdavid, qPrintable(error));
    QCOMPARE(tdavid->title(), QStringLiteral("C. H. Spurgeon's Treasury of David"));
    int psalms = 0;
    for (int b = 0; b < canon::kBookCount; ++b)
      for (int c = 0; c < canon::chapterCount(b); ++c) {
        const int n = tdavid->entryCount(b, c);
        // The condition works both ways: at least one entry for each psalm, and none at all in any
        // other book.
        QVERIFY2(b == kPsalms ? n >= 1 : n == 0, qPrintable(QString("book %1 chapter %2: %3").arg(b).arg(c + 1).arg(n)));
        psalms += n;
      }
    QVERIFY(tdavid->entryCount(kPsalms, 118) > 20);
    // The limit of 65536 applies to bytes, so the entry is converted to UTF-8 first; QString's own
    // size counts UTF-16 units and would come out lower for curly quotes or accented letters.
    for (int i = 0; i < tdavid->entryCount(kPsalms, 118); ++i)
      QVERIFY(tdavid->entry(kPsalms, 118, i).toUtf8().size() <= 64 * 1024);
    QVERIFY(tdavid->entry(kPsalms, 22, 0).contains(QLatin1String("shepherd"), Qt::CaseInsensitive));

    const auto scofield = Commentary::load(kLibrary + "/Scofield_cmty.xml", &error);
    QVERIFY2(scofield, qPrintable(error));
    QCOMPARE(scofield->title(), QStringLiteral("Scofield Reference Notes, 1917 Edition"));
    QVERIFY(scofield->entryCount(kGenesis, 0) >= 1);
    QVERIFY(scofield->entryCount(kJohn, 2) >= 1);
  }

  // Strong's dictionaries as the word study reads them, at known words of Genesis 1:1 and John 3:16.
  void lexicon() {
    QString error;
    const auto lexicon = Lexicon::load(kAssets + "/lexicon.xml", &error);
    QVERIFY2(lexicon, qPrintable(error));
    // The count acts as the highest number, not as a tally of filled entries: G2717 below lies
    // within the Greek 5624 and yet has none. The closing loop therefore runs from 1 to the count
    // and skips numbers without an entry.
    QCOMPARE(lexicon->count(Lexicon::Hebrew), 8674);
    QCOMPARE(lexicon->count(Lexicon::Greek), 5624);
    const auto beginning = lexicon->entry(u"H7225");
    QVERIFY(beginning);
    QCOMPARE(beginning->word, QStringLiteral("ראשׁית"));
    QCOMPARE(beginning->transliteration, QStringLiteral("rê'shîyth"));
    QCOMPARE(beginning->pronunciation, QStringLiteral("ray-sheeth'"));
    QVERIFY(beginning->definition.startsWith(QLatin1String("From the same as H7218; the first, in place, time")));
    QCOMPARE(beginning->usage, (QStringList{"beginning", "chief (-est)", "first (-fruits, part, time)", "principal thing"}));
    const auto love = lexicon->entry(u"G26");
    QVERIFY(love);
    QCOMPARE(love->word, QStringLiteral("ἀγάπη"));
    QCOMPARE(love->transliteration, QStringLiteral("agápē"));
    QCOMPARE(love->pronunciation, QStringLiteral("ag-ah'-pay"));
    QVERIFY(love->definition.contains(QLatin1String("love, i.e. affection or benevolence")));
    QCOMPARE(love->usage, (QStringList{"(feast of) charity(-ably)", "dear", "love"}));
    QCOMPARE(lexicon->entry(u"H430")->transliteration, QStringLiteral("'ĕlôhîym"));
    QCOMPARE(lexicon->entry(u"G3056")->word, QStringLiteral("λόγος"));
    QVERIFY(!lexicon->entry(u"G2717"));  // a number the Greek dictionary leaves unused
    // Every word has its definition, and no field carries markup.
    for (const Lexicon::Part part : {Lexicon::Hebrew, Lexicon::Greek})
      for (int n = 1; n <= lexicon->count(part); ++n)
        if (const auto e = lexicon->entry(Lexicon::Key{part, n})) {
          QVERIFY2(!e->definition.isEmpty(), qPrintable(e->number));
          QVERIFY2(!e->definition.contains(u'<') && !e->definition.contains(u'{'), qPrintable(e->number));
        }
  }

  // The search by Strong's number on the KJV's companion: H7225 is in the 48 verses the module's
  // own attribute search finds ("Word//Lemma./H7225/"), each with its tagged word as the match.
  void strongsSearch() {
    QString error;
    const auto kjv = BibleText::load(kAssets + "/KJV.xml", &error);
    QVERIFY2(kjv && kjv->study() && kjv->study()->hasStrongs(), qPrintable(error));
    const Lexicon::Key beginning = *Lexicon::parseKey(u"H7225");
    // The search reads only the study companion, so the hits carry positions and ranges but no
    // text; the verse is fetched separately to see what a range covers.
    const auto hits = strongsearch::find(*kjv->study(), beginning, SearchIndex::Scope::WholeBible, 0);
    QCOMPARE(int(hits.size()), 48);
    QCOMPARE(hits.front().book, kGenesis);
    QCOMPARE(hits.front().verse, 0);
    const QString gen11 = kjv->verse(kGenesis, 0, 0);
    const auto& r = hits.front().ranges;
    QCOMPARE(r.size(), 1);
    // These ranges are a start and a length, unlike the begin and end of the study spans, so they
    // go into mid unchanged.
    QVERIFY2(gen11.mid(r[0].start, r[0].length).contains(u"beginning"), qPrintable(gen11.mid(r[0].start, r[0].length)));
    QCOMPARE(int(strongsearch::find(*kjv->study(), beginning, SearchIndex::Scope::NewTestament, 0).size()), 0);
    // The last argument is the book to search under Book scope; the wider searches above pass 0
    // there. It narrows the 48 verses to the 3 in Genesis.
    QCOMPARE(int(strongsearch::find(*kjv->study(), beginning, SearchIndex::Scope::Book, kGenesis).size()), 3);  // 1:1, 10:10, 49:3
  }

  void shippedCatalog() {
    const auto catalog = loadCatalog(kAssets + "/biblesFlex12.xml");
    QVERIFY(catalog);
    // The version inside the document is 13 although the file name says 12; libraryCatalogs holds
    // the library's biblesFlex13.xml to the same bytes.
    QCOMPARE(catalog->version, 13);
    QCOMPARE(catalog->numBibles, 3);
    QVERIFY(catalog->firstChildIsValidCheck);
    QCOMPARE(catalog->entries.size(), 3);
    const QStringList shortNames{"WEB", "KJV", "RV1909"}, files{"WEB.xml", "KJV.xml", "RV1909.xml"};
    for (int i = 0; i < 3; ++i) {
      const CatalogEntry& e = catalog->entries[i];
      QCOMPARE(e.shortName, shortNames[i]);
      QCOMPARE(e.fileName, files[i]);
      QVERIFY(e.hasOT && e.hasNT && !e.isRTL);
      QCOMPARE(e.bookTitles.size(), canon::kBookCount);
      QCOMPARE(e.shortBookTitles.size(), canon::kBookCount);
      for (int b = 0; b < canon::kBookCount; ++b)
        QVERIFY(!e.bookTitles[b].isEmpty() && !e.shortBookTitles[b].isEmpty());
    }
    QCOMPARE(catalog->entries[0].bookTitles[8], QStringLiteral("1 Samuel"));
    QCOMPARE(catalog->entries[1].bookTitles[65], QStringLiteral("Revelation"));
    QCOMPARE(catalog->entries[2].bookTitles[0], QStringLiteral("Génesis"));
    QCOMPARE(catalog->entries[2].bookTitles[65], QStringLiteral("Apocalipsis"));
    QCOMPARE(catalog->entries[2].shortBookTitles[1], QStringLiteral("Éx"));

    QStringList names;
    QList<int> indexes;
    for (int i = 0; i < catalog->entries.size(); ++i) {
      names << catalog->entries[i].name;
      indexes << i;
    }
    // The two lists are parallel: names are sorted and each index moves with its name, so indexes
    // still point into the unsorted entries. KJV, entry 1, comes first.
    sortCatalogNames(names, indexes);
    QCOMPARE(indexes, (QList<int>{1, 0, 2}));  // "English - K..." < "English - W..." < "Español ..."
  }

  void libraryCatalogs() {
    const QByteArray shipped = readAll(kAssets + "/biblesFlex12.xml");
    QVERIFY(!shipped.isEmpty());
    // A byte comparison, so regenerating one copy without the other fails even if both would parse
    // to the same catalog.
    QCOMPARE(readAll(kLibrary + "/biblesFlex13.xml"), shipped);

    const auto v13 = loadCatalog(kLibrary + "/biblesFlex13.xml");
    const auto v14 = loadCatalog(kLibrary + "/biblesFlex14.xml");
    QVERIFY(v13 && v14);
    QCOMPARE(v14->version, 14);
    QCOMPARE(v14->numBibles, 4);
    QVERIFY(v14->firstChildIsValidCheck);
    // The newer catalog must keep the older entries at the same positions and add its own behind
    // them, which is why the Hebrew text is looked up at index 3.
    for (int i = 0; i < v13->entries.size(); ++i) {
      const CatalogEntry &a = v13->entries[i], &b = v14->entries[i];
      QCOMPARE(b.name, a.name);
      QCOMPARE(b.fileName, a.fileName);
      QCOMPARE(b.bookTitles, a.bookTitles);
      QCOMPARE(b.shortBookTitles, a.shortBookTitles);
    }
    const CatalogEntry& hebrew = v14->entries[3];
    QCOMPARE(hebrew.fileName, QStringLiteral("WLC.xml"));
    // The text has no New Testament, but its title lists must still run to the full canon, as the
    // next checks require, so a book index means the same in each entry.
    QVERIFY(hebrew.hasOT && !hebrew.hasNT && hebrew.isRTL);
    QCOMPARE(hebrew.bookTitles.size(), canon::kBookCount);
    QCOMPARE(hebrew.shortBookTitles.size(), canon::kBookCount);
    QCOMPARE(hebrew.bookTitles[0], QStringLiteral("בראשית"));
    QCOMPARE(hebrew.bookTitles[18], QStringLiteral("תהלים"));
    // The 39 Old Testament books are indexes 0 to 38. Their short names must differ from the
    // English ones and begin with a Hebrew letter, so an untranslated name cannot slip through.
    for (int b = 0; b < 39; ++b) {
      QVERIFY(hebrew.shortBookTitles[b] != canon::englishShortBookNames().value(b));
      QVERIFY(hebrew.shortBookTitles[b].front().script() == QChar::Script_Hebrew);
    }
  }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
