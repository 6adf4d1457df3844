// Study data from raw module markup (the converter's rules, without libsword), and the companion
// document written by the converter read back by the application's reader, whole and damaged.
#include "cleanup.h"
#include "study.h"

#include "library/studydata.h"
#include "library/studyformat.h"
#include "model/canon.h"

#include <QTest>

using namespace swordexport;

namespace {

using Grid = std::vector<std::vector<std::vector<swordexport::StudyVerse>>>;

// Sizes the book and chapter levels from the canon, so a test can assign g[65][21][20] (the 66th
// book, chapter 22, verse 21, all counted from 0) without growing anything first. The verses stay
// default-constructed.
Grid emptyGrid() {
  Grid g(canon::kBookCount);
  for (int b = 0; b < canon::kBookCount; ++b) {
    g[size_t(b)].resize(size_t(canon::chapterCount(b)));
    for (int c = 0; c < canon::chapterCount(b); ++c) g[size_t(b)][size_t(c)].resize(size_t(canon::verseCount(b, c)));
  }
  return g;
}

// Words of the plain text with their numbers, and the marked spans, as "word:H1" / "[span]".
QStringList described(const std::string& osis) {
  // The spans from studyOf() are offsets into exactly this text, so the same string is handed to
  // it below. t holds it as UTF-16, the unit the offsets count in, which lets mid() and left() cut
  // with them directly.
  const std::string text = verseText(osis);
  const QString t = QString::fromStdString(text);
  const auto resolve = [](std::string_view written) {
    // Stands in for SWORD's parser: "Isaiah 7:14" only.
    std::vector<swordexport::StudyRange> out;
    // Places are book, chapter and verse counted from 0: Isaiah is the 23rd book, so 7:14 is {22,
    // 6, 13}. A single verse is a range whose first and last place are equal.
    if (written == "Isaiah 7:14") out.push_back({{22, 6, 13}, {22, 6, 13}});
    return out;
  };
  int unplaced = 0;
  const swordexport::StudyVerse v = studyOf(osis, text, resolve, &unplaced);
  QStringList out;
  // The result is grouped by kind and not in markup order, so an expected list must name headings,
  // words, red, italic and notes in that order. A note standing between two words is therefore
  // listed after both.
  for (const auto& h : v.headings) out << "heading " + QString::fromStdString(h);
  // One value holds both parts of a Strong's number: the kGreek flag picks the letter, and the
  // mask keeps the low fifteen bits as the number.
  for (const auto& w : v.words)
    out << t.mid(w.begin, w.end - w.begin) + ":" + ((w.strong & studyformat::kGreek) ? "G" : "H") +
               QString::number(w.strong & 0x7FFF);
  for (const auto& s : v.christ) out << "red[" + t.mid(s.begin, s.end - s.begin) + "]";
  for (const auto& s : v.added) out << "italic[" + t.mid(s.begin, s.end - s.begin) + "]";
  // A note has a position and no span, so it is described by all the text before it. A
  // cross-reference without text of its own gives two blanks before the arrow, one from the
  // pattern and one from the literal.
  for (const auto& n : v.notes)
    out << QString("note after \"%1\" %2%3")
               .arg(t.left(n.at), QString::fromStdString(n.text), n.places.empty() ? QString() : " -> Isa 7:14");
  // Added only when not zero, so a row that does not expect it also checks that all its words were
  // placed.
  if (unplaced) out << QString("unplaced %1").arg(unplaced);
  return out;
}

// The fixture for the round trip and the damage cases: Genesis 1:1 with entries of all five kinds,
// and one word in Revelation 22:21. The second chapter lets a test see that damage to the first
// one stays there.
std::string documentWithGenesisOne() {
  Grid g = emptyGrid();
  swordexport::StudyVerse& v = g[0][0][0];
  v.headings = {"The Creation"};
  // Two entries share the span 13 to 16, so a lookup at an offset inside it has to give both
  // numbers.
  v.words = {{3, 12, 7225}, {13, 16, 430}, {13, 16, 3588 | studyformat::kGreek}};
  v.christ = {{0, 2}};
  v.added = {{17, 24}};
  v.notes = {{16, false, "A note.", {}}, {24, true, "", {{{22, 6, 13}, {22, 6, 15}}}}};
  g[65][21][20].words = {{0, 3, 5485 | studyformat::kGreek}};
  return writeStudyDocument(g);
}

// Parses from memory, without a file. A refused document comes back as null with the reason in
// error, which a caller may leave out.
std::unique_ptr<StudyData> read(const std::string& bytes, QString* error = nullptr) {
  return StudyData::parse(DocumentSource::fromBytes(bytes), error);
}

// Overwrites four bytes in place, lowest byte first: 1188 is 0x04A4 and becomes A4 04 00 00. The
// string must already reach to at + 3, as nothing is grown here.
void put32(std::string& s, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// Where the table entry of a chapter lies, and where its block begins.
size_t tableAt(int ordinal) { return studyformat::kHeaderBytes + size_t(ordinal) * studyformat::kTableEntryBytes; }
// Reads the entry's first four bytes from the highest down, shifting the earlier ones up each
// round. The cast matters where char is signed: a byte of 0x80 or more would be sign-extended and
// spoil the upper bits of the offset.
size_t blockOf(const std::string& s, int ordinal) {
  size_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[tableAt(ordinal) + size_t(i)]);
  return v;
}

}  // namespace

// A slot ending in _data fills the rows for the slot of the same name, which Qt Test runs once per
// row. roundTrip, damaged and outOfCanonValuesAreDropped go through writeStudyDocument() and
// StudyData::parse(), which holds writer and reader to one byte layout.
class TestStudyData : public QObject {
  Q_OBJECT

 private slots:
  void studyOfMarkup_data() {
    QTest::addColumn<QString>("osis");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("words and their numbers, leading zeros dropped")
        << R"(In the <w lemma="strong:H7225">beginning</w> <w lemma="strong:H0430">God</w>.)"
        << QStringList{"beginning:H7225", "God:H430"};
    QTest::newRow("a word of two numbers comes twice")
        << R"(<w lemma="strong:G3588 strong:G2316">God</w> is)" << QStringList{"God:G3588", "God:G2316"};
    // The plain text is "God created", so the note sits at offset 3, behind the word and in front
    // of the blank that takes the note's place.
    QTest::newRow("footnote marker after its word, the note's label left out")
        << R"(<w lemma="strong:H0430">God</w><note placement="foot"><reference type="annotateRef">1:1 </reference>A <hi>name</hi>.</note><w lemma="strong:H1254">created</w>)"
        << QStringList{"God:H430", "created:H1254", "note after \"God\" A name."};
    QTest::newRow("cross-reference resolved to its place")
        << R"(God with us.<note type="crossReference"><reference subType="x-origin" type="annotateRef">1:23 </reference><reference>Isaiah 7:14</reference></note> then)"
        << QStringList{"note after \"God with us.\"  -> Isa 7:14"};
    QTest::newRow("a cross-reference naming no place is left out")
        << R"(us.<note type="crossReference"><reference>Nowhere 1:1</reference></note>)" << QStringList{};
    QTest::newRow("words of Christ around punctuation and added words")
        << R"(<q marker="" who="Jesus"><w lemma="strong:G3107">Blessed</w> <transChange type="added">are</transChange> the poor:</q> he said)"
        << QStringList{"Blessed:G3107", "red[Blessed are the poor:]", "italic[are]"};
    QTest::newRow("words of Christ in milestones")
        << R"(He said, <q sID="q1" who="Jesus"/>Follow me.<q eID="q1"/> And)" << QStringList{"red[Follow me.]"};
    QTest::newRow("a quotation of another speaker is not red")
        << R"(<q who="Peter">Lord</q>, <q marker="" who="Jesus">Come</q>)" << QStringList{"red[Come]"};
    // The note takes no room in the plain text, so the first part covers 0 to 9 and the second
    // starts at 9. The touching spans become 0 to 14, and the note keeps position 9 inside them.
    QTest::newRow("two red parts split by a note read as one")
        << R"(<q who="Jesus">only born</q><note placement="foot">x</note><q who="Jesus"> Son,</q>)"
        << QStringList{"red[only born Son,]", "note after \"only born\" x"};
    QTest::newRow("section heading")
        << R"(<title><foreign>ב BETH.</foreign></title> <lg sID="a"/>Wherewithal)" << QStringList{"heading ב BETH."};
    // The attributes are the same as those of the psalm title in the next row, so they cannot
    // decide alone: here the title leaves the text for the headings, there it stays in the text.
    QTest::newRow("a stanza letter marked as a psalm title heads the verse")
        << R"(<title canonical="true" type="psalm">BETH</title> <w lemma="strong:H4100">How</w>)"
        << QStringList{"heading BETH", "How:H4100"};
    QTest::newRow("a psalm title is verse text, with its words")
        << R"(<title canonical="true" type="psalm">A <w lemma="strong:H4210">Psalm</w>.</title> <w lemma="strong:H3068">LORD</w>)"
        << QStringList{"Psalm:H4210", "LORD:H3068"};
    // The first letter is one code point but two UTF-16 units, so "él" spans 5 to 7. Counting code
    // points would give 4 to 6 and counting UTF-8 bytes 7 to 10, and either would cut out the
    // wrong letters.
    QTest::newRow("entities and non-ASCII letters count as UTF-16")
        << R"(&#x1D400; &amp; <w lemma="strong:H7225">él</w> y <w lemma="strong:H1254">crió</w>)"
        << QStringList{"él:H7225", "crió:H1254"};
    QTest::newRow("speaker dropped, words after it placed")
        << R"(<speaker>Beloved</speaker> Let <w lemma="strong:H5401">him</w>)" << QStringList{"him:H5401"};
    QTest::newRow("an empty word and a number printed as a tag are nothing")
        << R"(<w lemma="strong:H1">a</w> <w lemma="strong:G4571"></w><G4571> b)" << QStringList{"a:H1"};
  }
  void studyOfMarkup() {
    QFETCH(QString, osis);
    QFETCH(QStringList, expected);
    QCOMPARE(described(osis.toStdString()), expected);
  }

  // A module whose words no longer match the plain text fails the build instead of shipping
  // misplaced numbers.
  void unplacedWordsAreCounted() {
    // "two" is missing from the plain text, so its number is counted and left out while "one"
    // keeps its entry. "three" has no w element and plays no part.
    int unplaced = 0;
    const auto none = [](std::string_view) { return std::vector<swordexport::StudyRange>(); };
    const auto v = studyOf(R"(<w lemma="strong:H1">one</w> <w lemma="strong:H2">two</w> three)", "one three", none, &unplaced);
    QCOMPARE(unplaced, 1);
    QCOMPARE(v.words.size(), size_t(1));
  }

  void roundTrip() {
    QString error;
    const auto study = read(documentWithGenesisOne(), &error);
    QVERIFY2(study, qPrintable(error));
    QVERIFY(study->hasHeadings() && study->hasNotes() && study->hasStrongs() && study->hasWordsOfChrist());
    // The application's type has the same name as the converter's. With the using directive above,
    // the bare name would be ambiguous, hence the leading colons here and the namespace prefix
    // elsewhere.
    const ::StudyVerse v = study->verse(0, 0, 0);
    QCOMPARE(v.headings, QStringList{"The Creation"});
    QCOMPARE(v.words.size(), 3);
    QCOMPARE(v.words[2].strong, QStringLiteral("G3588"));
    QCOMPARE(study->strongsAt(0, 0, 0, 14), QStringList({"H430", "G3588"}));
    QCOMPARE(v.notes.size(), 2);
    QCOMPARE(v.notes[0].text, QStringLiteral("A note."));
    // value(0) gives a default place if the list came back empty, so a lost reference fails the
    // comparison instead of indexing out of range.
    QCOMPARE(v.notes[1].places.value(0).last.verse, 15);
    QCOMPARE(study->words(65, 21, 20).value(0).strong, QStringLiteral("G5485"));
    QVERIFY(study->verse(0, 0, 1).isEmpty());
    // A chapter with nothing stored still yields an object to ask, only without verses.
    QVERIFY(study->chapter(1, 0)->verses.empty());
    // Each index is the first one outside its range: Genesis has 50 chapters and its first chapter
    // 31 verses, so 50 and 31 are already too far when counted from 0.
    QVERIFY(study->verse(-1, 0, 0).isEmpty() && study->verse(0, 50, 0).isEmpty() && study->verse(0, 0, 31).isEmpty());
  }

  // A hostile or damaged companion: refused whole when its frame is wrong, a chapter at a time
  // when a chapter is, and never read past its bytes.
  void damaged_data() {
    // The number picks the case in damaged(), 0 having none. Where loads is true and
    // genesisOneReads false, parsing must succeed and only that chapter come back empty.
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("genesisOneReads");
    QTest::newRow("intact") << 0 << true << true;
    QTest::newRow("another magic") << 1 << false << false;
    QTest::newRow("cut inside the table") << 2 << false << false;
    QTest::newRow("another chapter count") << 3 << false << false;
    QTest::newRow("a chapter beyond the end") << 4 << false << false;
    QTest::newRow("a chapter inside the table") << 5 << false << false;
    QTest::newRow("a chapter longer than allowed") << 6 << false << false;
    QTest::newRow("another verse count") << 7 << true << false;
    QTest::newRow("more words than bytes") << 8 << true << false;
    QTest::newRow("a chapter cut short") << 9 << true << false;
    QTest::newRow("bytes after the last verse") << 10 << true << false;
    QTest::newRow("a text longer than its chapter") << 11 << true << false;
    QTest::newRow("an XML text for a companion") << 12 << false << false;
  }
  void damaged() {
    QFETCH(int, damage);
    QFETCH(bool, loads);
    QFETCH(bool, genesisOneReads);
    std::string s = documentWithGenesisOne();
    // Taken before the switch, because some cases rewrite the very table entry this reads.
    const size_t gen1 = blockOf(s, 0);
    const size_t lastChapter = size_t(canon::kChapterTotal - 1);
    switch (damage) {
      case 1: s[0] = 'X'; break;
      case 2: s.resize(tableAt(100)); break;
      case 3: put32(s, 8, 1188); break;
      // The offset itself still lies inside the data; only offset plus length runs past the end,
      // so a check of the offset alone would miss it.
      case 4: put32(s, tableAt(0), std::uint32_t(s.size() - 2)); break;
      case 5: put32(s, tableAt(0), 20); break;
      case 6: put32(s, tableAt(0) + 4, std::uint32_t(studyformat::kMaxChapterBytes + 1)); break;
      // Genesis 1 has 31 verses. A count that disagrees with the canon costs the whole chapter,
      // and it is not read as one verse shorter.
      case 7: s[gen1] = 30; break;
      // The first verse's word count (u16 after u8, u8, u16, u16).
      case 8: s[gen1 + 2 + 6] = char(0xFF), s[gen1 + 2 + 7] = char(0x7F); break;
      // The new length ends inside the block although the file goes on, so reading has to stop at
      // the chapter's own end and not at the end of the data.
      case 9: put32(s, tableAt(0) + 4, 40); break;
      case 10: {
        // One byte more at Genesis 1's end, Revelation 22 moved along.
        const std::uint32_t length = std::uint32_t(blockOf(s, int(lastChapter)) - gen1);
        s.insert(gen1 + length, 1, '\0');
        put32(s, tableAt(0) + 4, length + 1);
        // Without this step Revelation 22 would be read one byte early, and the last check below
        // would fail because of the insertion and not because of Genesis 1.
        put32(s, tableAt(int(lastChapter)), std::uint32_t(gen1 + length + 1));
        break;
      }
      // The heading's length (u16 after the verse count and the verse's header).
      case 11: s[gen1 + 2 + 8] = char(0xFF), s[gen1 + 2 + 9] = char(0xFF); break;
      case 12: s = "<bible><b><c><v>In the beginning</v></c></b></bible>"; break;
    }
    QString error;
    const auto study = read(s, &error);
    QCOMPARE(bool(study), loads);
    // An error is set only when the whole document is refused. A damaged chapter loads without one
    // and shows itself just by being empty.
    QCOMPARE(error.isEmpty(), loads);
    if (!study) return;
    QCOMPARE(!study->verse(0, 0, 0).isEmpty(), genesisOneReads);
    // The other chapters are not touched by one chapter's damage.
    QCOMPARE(study->words(65, 21, 20).value(0).strong, QStringLiteral("G5485"));
  }

  // Places outside the canon and empty spans are dropped, what remains of the verse is kept.
  void outOfCanonValuesAreDropped() {
    Grid g = emptyGrid();
    // Book 70 lies beyond the 66 books and is dropped. Genesis 50:26, the last verse of its book,
    // is {0, 49, 25} and stays, which tests the limit from the inside as well.
    g[0][0][0].notes = {{0, true, "", {{{70, 0, 0}, {70, 0, 0}}, {{0, 49, 25}, {0, 49, 25}}}}};
    // The span 5 to 5 covers nothing and 0 is no Strong's number, so only the entry for 7225
    // survives.
    g[0][0][0].words = {{5, 5, 1}, {0, 3, 0}, {0, 2, 7225}};
    g[0][0][0].christ = {{4, 2}};
    const auto study = read(writeStudyDocument(g));
    QVERIFY(study);
    const ::StudyVerse v = study->verse(0, 0, 0);
    QCOMPARE(v.notes.size(), 1);
    QCOMPARE(v.notes[0].places.size(), 1);
    QCOMPARE(v.notes[0].places[0].first.chapter, 49);
    QCOMPARE(v.words.size(), 1);
    QVERIFY(v.christ.isEmpty());
  }

  void companionPath() {
    QCOMPARE(StudyData::companionPath("/data/RV1909.xml"), QStringLiteral("/data/RV1909.study"));
    // Only the last suffix is replaced; an earlier dot belongs to the name.
    QCOMPARE(StudyData::companionPath("/data/my.text.xml"), QStringLiteral("/data/my.text.study"));
    // Filled beforehand to show that load() clears it: a companion that does not exist gives null
    // without an error, unlike a damaged one.
    QString error = "x";
    QVERIFY(!StudyData::load("/nonexistent/WEB.study", &error));
    QVERIFY(error.isEmpty());
  }
};

// Runs with a core application object and no GUI, so no display is needed. The moc include must
// follow because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestStudyData)
#include "tst_studydata.moc"
