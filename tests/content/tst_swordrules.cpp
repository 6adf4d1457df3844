// The converter's clean-up rules on raw module markup, without libsword.
#include "catalog.h"
#include "cleanup.h"
#include "lexicon.h"
#include "modules.h"

#include <QTest>

#include <set>

using namespace swordexport;

namespace {

// Takes the bytes as UTF-8, so a failed comparison prints Hebrew, Greek and accented letters
// readably.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The slots call the converter's rules directly on strings. Where a rule returns raw markup, as
// the splitting and cutting ones do, the test passes the pieces through verseText() and compares
// the words a reader would get.
class TestSwordRules : public QObject {
  Q_OBJECT

 private slots:
  void verseText_data() {
    QTest::addColumn<QString>("osis");
    QTest::addColumn<QString>("expected");

    // The source has no blank on either side of the note, so dropping the note alone would give
    // "Godcreated". The next two rows set the limits of the inserted blank: none before
    // punctuation, and no second one beside a blank already there.
    QTest::newRow("footnote between words keeps them apart")
        << R"(<w lemma="strong:H0430">God</w><note placement="foot"><reference type="annotateRef">1:1 </reference>A note.</note><w lemma="strong:H1254">created</w> all.)"
        << "God created all.";
    QTest::newRow("footnote before punctuation adds no blank")
        << R"(the earth<note placement="foot">See <rdg type="alternate">land</rdg>.</note>.)"
        << "the earth.";
    QTest::newRow("footnote after a blank adds no second one")
        << R"(light <note placement="foot">x</note>and dark)" << "light and dark";
    QTest::newRow("Strong's markup with two numbers leaves only the words")
        << R"(<w lemma="strong:H3605">De todo</w> <w lemma="strong:H0398 H0398">comerás</w>;)"
        << "De todo comerás;";
    // The number is not a real element but looks like one in the markup. The blank in front of it
    // has to go too, or the comma would be left standing apart from "vida".
    QTest::newRow("Strong's number printed as a tag")
        << R"(en que hay vida <H2416>, toda hierba)" << "en que hay vida, toda hierba";
    // Once the entities are decoded this is the same printed tag as in the row above, so removing
    // tags only before decoding would let it through into the verse.
    QTest::newRow("escaped Strong's number")
        << R"(vida &lt;H2416&gt;, toda)" << "vida, toda";
    QTest::newRow("divine name keeps its letters as written")
        << R"(The <divineName><w lemma="strong:H3068">Lord</w></divineName> is)" << "The Lord is";
    // Opening and closing marker do not match here, so each must be removed on its own and not as
    // a pair. The blank after the opening marker belongs to it, which leaves one blank before
    // LORD.
    QTest::newRow("unbalanced divine-name marker")
        << R"(the throne of the \nd LORD\+nd*, therefore)" << "the throne of the LORD, therefore";
    QTest::newRow("closing divine-name marker")
        << R"(by my name \nd <w lemma="strong:H3068">JEHOVAH</w>\nd* was I)" << "by my name JEHOVAH was I";
    QTest::newRow("pilcrow at the start") << R"( ¶ And David went up)" << "And David went up";
    QTest::newRow("pilcrow inside") << R"(his stead. ¶ <w>Amon</w> was)" << "his stead. Amon was";
    // The pre-verse milestones hold no words and vanish, while the canonical title counts as verse
    // text. The blanks around the several line markers must shrink to the one before LORD.
    QTest::newRow("psalm title stays in front of verse 1")
        << R"(<div type="x-milestone" subType="x-preverse" sID="pv1"/><title canonical="true" type="psalm">A <w lemma="strong:H4210">Psalm</w> of David.</title> <lg sID="g1"/> <l level="1" sID="g2"/><div type="x-milestone" subType="x-preverse" eID="pv1"/><divineName>LORD</divineName>, how<l eID="g2" level="1"/>)"
        << "A Psalm of David. LORD, how";
    // The source has nothing between the title and the verse, so the end of the title itself must
    // yield a blank; otherwise the text would read "leader.Hear".
    QTest::newRow("title without space before the verse")
        << R"(<title type="psalm" canonical="true">For the leader.</title>Hear me)" << "For the leader. Hear me";
    // Type and canonical flag are those of a real psalm title, so the attributes do not settle it.
    // The letter is kept out of the verse here, and studyOf() lists such a title among the
    // headings.
    QTest::newRow("stanza letter is a heading")
        << R"(<title canonical="true" type="psalm">ALEPH</title> <lg sID="a"/>Blessed are)" << "Blessed are";
    QTest::newRow("section heading is dropped")
        << R"(<title level="1" type="main">The Creation</title>In the beginning)" << "In the beginning";
    QTest::newRow("untyped heading is dropped")
        << R"(<title><foreign>ב BETH.</foreign></title> <lg sID="a"/>Wherewithal)" << "Wherewithal";
    QTest::newRow("speaker is dropped")
        << R"(<speaker>Beloved</speaker> <lg sID="a"/> <l level="1" sID="b"/>Let him kiss me)" << "Let him kiss me";
    // A line's end, the next line's start and a line break all separate words, but neighbouring
    // ones together give a single blank: "they" and "that" are parted by two markers and one
    // blank.
    QTest::newRow("poetry lines join with one blank")
        << R"(<l level="1" sID="a"/>Many are they<l eID="a" level="1"/><l level="2" sID="b"/>that rise<lb/>up)"
        << "Many are they that rise up";
    QTest::newRow("added words and quotations keep their words")
        << R"(this <transChange type="added">is</transChange> my <q marker="" who="Jesus">name</q>)" << "this is my name";
    // Decimal 233 and hexadecimal E9 are the same letter, so both numeric forms have to decode to
    // é.
    QTest::newRow("entities") << R"(Tom &amp; Jerry &#233;t&#xE9; &quot;x&quot;)" << R"(Tom & Jerry été "x")";
    QTest::newRow("white space runs and line feeds")
        << "a \t b\n\nc  " << "a b c";
    QTest::newRow("markup only is empty")
        << R"(<chapter eID="Jonah.1"/><div eID="gen923" type="x-p"/>)" << "";
    // A verse that consists of its footnote comes out empty, which is how a verse omitted by the
    // translation shows. emptyVerses() lists the places where this is expected.
    QTest::newRow("footnote only is empty")
        << R"(<note placement="foot"><reference type="annotateRef">17:36 </reference>Some add: text.</note>)" << "";
  }
  void verseText() {
    QFETCH(QString, osis);
    QFETCH(QString, expected);
    QCOMPARE(q(swordexport::verseText(osis.toStdString())), expected);
  }

  // Unlike verse text, a commentary keeps line feeds as its paragraph marks, and headings stay in
  // the text on a line of their own. Blanks are still trimmed at both ends of each line.
  void commentaryText_data() {
    QTest::addColumn<QString>("osis");
    QTest::addColumn<QString>("expected");

    QTest::newRow("paragraphs become lines")
        << R"(<div sID="a" type="x-p"/> First part. <div eID="a" type="x-p"/> <div sID="b" type="x-p"/>Second part.<div eID="b" type="x-p"/>)"
        << "First part.\nSecond part.";
    QTest::newRow("headings stay on their own line")
        << R"(<title type="x-s2">Chapter 19</title> <div sID="a" type="introduction"/> <div sID="b" type="x-p"/> laws. <hi type="bold">Verses 1-4</hi> more)"
        << "Chapter 19\nlaws. Verses 1-4 more";
    // A row ends a line and a cell only adds a blank, so the verse range stays beside the sentence
    // it belongs to.
    QTest::newRow("outline rows")
        << R"(<table> <row><cell>God creates.</cell><cell>(1-2)</cell></row> <row><cell>Light.</cell><cell>(3-5)</cell></row> </table>)"
        << "God creates. (1-2)\nLight. (3-5)";
    QTest::newRow("verse leftovers keep their number")
        << R"(a holy God, ver. #(2). The promise, ver. #(18), and #(11-13) here)"
        << "a holy God, ver. 2. The promise, ver. 18, and 11-13 here";
    QTest::newRow("references keep their text")
        << R"(as here, <reference osisRef="Ps.57">Psa 57</reference>; 60, to help)" << "as here, Psa 57; 60, to help";
    QTest::newRow("entity in a commentary") << R"(faith &amp; works)" << "faith & works";
    // The list tags appear only after the entities are decoded, so they have to be dropped at that
    // point. The backslash goes as well, and the blanks left behind shrink to one.
    QTest::newRow("HTML list tags written as entities and a lone backslash")
        << R"(the Lord. &lt;/ol&gt; The end &lt;li&gt;here \ <div eID="x" type="x-p"/>)" << "the Lord. The end here";
    // The bracket is removed with its content, since the letter code is no readable word. The
    // blank and the comma around it stay as they were.
    QTest::newRow("a Hebrew word in a letter code") << R"(Caterpillar. (&gt;lyox), chasil)" << "Caterpillar. , chasil";
    QTest::newRow("book heading without text")
        << R"(<div canonical="true" osisID="Obad" sID="g1" type="book"/> <milestone n="Obadiah" type="x-usfm-toc1"/> <div sID="g2" type="x-p"/> <div eID="g2" type="x-p"/>)"
        << "";
  }
  void commentaryText() {
    QFETCH(QString, osis);
    QFETCH(QString, expected);
    QCOMPARE(q(swordexport::commentaryText(osis.toStdString())), expected);
  }

  // A whole psalm in one entry comes out in pieces that each open a section; a short one stays.
  void longEntriesAreSplitAtSections() {
    // Below the limit the entry stays in one piece even though it contains a line that could open
    // a section.
    QCOMPARE(swordexport::splitLongEntry("short\nVerse 1. x", 64 * 1024).size(), size_t(1));
    std::string text = "Psalm 119\nEXPOSITION";
    // Each section adds about 3010 bytes, so the whole is some 120 KB against a limit of 65536
    // bytes.
    for (int v = 1; v <= 40; ++v) text += "\nVerse " + std::to_string(v) + ". " + std::string(3000, 'a');
    const auto pieces = swordexport::splitLongEntry(text, 64 * 1024);
    // Two pieces would be enough for the limit. Asking for at least 20 shows that an entry which
    // is too long is divided by its sections and not merely filled up to the limit.
    QVERIFY(pieces.size() >= 20);
    std::string joined;
    for (const std::string& p : pieces) {
      QVERIFY(p.size() <= 64 * 1024);
      // The first piece is told apart by its address. It opens with the psalm's heading lines, so
      // only the later ones must begin at a verse.
      if (&p != &pieces.front()) QVERIFY(p.starts_with("Verse "));
      // The line feed at a cut belongs to neither piece, so it is put back here before the
      // comparison with the whole text.
      joined += (joined.empty() ? "" : "\n") + p;
    }
    QCOMPARE(joined, text);  // nothing lost or repeated
  }

  // Strong's entries as the two dictionaries write them: the fields, the Hebrew dictionary's
  // braces standing for lost commas, the usage list apart from the meaning.
  void lexiconEntries() {
    // A word in braces gets a comma behind it: "{place} {time} order" becomes "place, time,
    // order". When the word closes a bracket, the comma moves outside, so "chief ({-est}) first"
    // is read as "chief (-est)" and then "first". The colon and dash separate the meaning from the
    // usage list.
    const auto h = swordexport::lexiconFields(
        R"(<entryFree n="7225"> <orth>ראשׁית</orth><lb/> <orth rend="bold" type="trans">rê'shîyth</orth> <pron rend="italic">ray-sheeth'</pron><lb/> <def>From the same as <ref target="StrongsHebrew:7218">H7218</ref>; the <hi rend="italic">{first}</hi> in {place} {time} order or rank (specifically a <hi rend="italic">firstfruit</hi>): - {beginning} chief ({-est}) first ({-fruits} {part} {time}) principal thing.</def> </entryFree>)");
    QVERIFY(h);
    QCOMPARE(h->number, 7225);
    QCOMPARE(q(h->word), QStringLiteral("ראשׁית"));
    QCOMPARE(q(h->transliteration), QStringLiteral("rê'shîyth"));
    QCOMPARE(q(h->pronunciation), QStringLiteral("ray-sheeth'"));
    QCOMPARE(q(h->definition),
             QStringLiteral("From the same as H7218; the first, in place, time, order or rank (specifically a firstfruit)"));
    // Commas inside brackets do not divide the list: "first (-fruits, part, time)" stays one item.
    // The full stop at the end of the list is dropped.
    QCOMPARE(h->usage, (std::vector<std::string>{"beginning", "chief (-est)", "first (-fruits, part, time)", "principal thing"}));

    // The Greek one: a Beta code spelling to leave out, the meaning outside the def element.
    const auto g = swordexport::lexiconFields(
        R"(<entryFree n="02402"> <orth>ἱδρώς</orth> <orth type="writing">I(DRW/S</orth> <orth rend="bold" type="trans">hidrṓs</orth> <pron rend="italic">hid-roce'</pron><lb/> <lb/> a strengthened form of a primary <orth>ἴδος</orth> <orth type="writing">I)/DOS</orth> <orth rend="bold" type="trans">ídos</orth> (sweat): perspiration<lb/> <def>:--sweat. </def> </entryFree>)");
    QVERIFY(g);
    // The leading zero of 02402 is ignored and the number is read as decimal.
    QCOMPARE(g->number, 2402);
    QCOMPARE(q(g->word), QStringLiteral("ἱδρώς"));
    // Only the first spelling is the entry's word; later ones are part of the meaning and stay in
    // it, apart from those marked as writing. The colon after "(sweat)" does not end the meaning,
    // because the usage list begins at the colon with dashes.
    QCOMPARE(q(g->definition), QStringLiteral("a strengthened form of a primary ἴδος ídos (sweat): perspiration."));
    QCOMPARE(g->usage, std::vector<std::string>{"sweat"});

    // Without a number there is nothing to file the entry under, so no fields are returned at all.
    QVERIFY(!swordexport::lexiconFields("<entryFree><def>no number</def></entryFree>"));
    QCOMPARE(swordexport::splitUsage("X (very) great, judges, (feast of) charity(-ably), dear."),
             (std::vector<std::string>{"X (very) great", "judges", "(feast of) charity(-ably)", "dear"}));
  }

  // The glossary follows the last verse of Revelation inside the same entry. verseText() would
  // drop its title but keep "Abba: Father." as part of the verse, so the cut must come first. An
  // entry without a glossary passes through unchanged.
  void glossaryIsCut() {
    const std::string raw =
        R"(the saints. Amen.  <chapter eID="Rev.22"/> <div canonical="true" eID="g1" osisID="Rev" type="book"/> )"
        R"(<div sID="g2" type="glossary"/> <title level="1" type="main">Glossary</title> Abba: Father.)";
    QCOMPARE(q(swordexport::verseText(cutGlossary(raw))), QStringLiteral("the saints. Amen."));
    QCOMPARE(std::string(cutGlossary("no glossary here")), std::string("no glossary here"));
  }

  // One entry holds the end of a verse and then a passage that belongs elsewhere, with the
  // pre-verse milestone between them. The cut is made there only if words come before it, since
  // the same milestone also introduces an ordinary verse.
  void displacedPassage() {
    const std::string raw =
        R"(<w lemma="strong:G0266">sin</w>. <div eID="p1" type="x-p"/> <div type="x-milestone" subType="x-preverse" sID="pv1"/>)"
        R"(<div sID="p2" type="x-p"/><div type="x-milestone" subType="x-preverse" eID="pv1"/>Now to him.)";
    const auto parts = splitAtPreverse(raw);
    QVERIFY(parts);
    QCOMPARE(q(swordexport::verseText(parts->first)), QStringLiteral("sin."));
    QCOMPARE(q(swordexport::verseText(parts->second)), QStringLiteral("Now to him."));

    // A milestone in front of the verse's own words is no displaced passage.
    QVERIFY(!splitAtPreverse(R"(<div type="x-milestone" subType="x-preverse" sID="pv2"/><title type="psalm">T</title>)"
                             R"(<div type="x-milestone" subType="x-preverse" eID="pv2"/>Words.)"));
    QVERIFY(!splitAtPreverse("Plain words."));
  }

  // The first cut falls after the comma before "but", the second after the semicolon, and the
  // punctuation stays with the part it ends. A text that does not give exactly three parts is
  // refused, so nothing is cut by guesswork.
  void romansDoxology() {
    const auto parts = splitRomansDoxology("One two three, but four five; six seven.");
    QVERIFY(parts);
    QCOMPARE(q((*parts)[0]), QStringLiteral("One two three,"));
    QCOMPARE(q((*parts)[1]), QStringLiteral("but four five;"));
    QCOMPARE(q((*parts)[2]), QStringLiteral("six seven."));
    QVERIFY(!splitRomansDoxology("One two; three four."));           // no second clause
    QVERIFY(!splitRomansDoxology("One, but two; three; four."));     // not one sentence of three
    QVERIFY(!splitRomansDoxology(""));
  }

  void splitBeforeWord_data() {
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("lemma");
    QTest::addColumn<bool>("splits");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Words are counted from 0 by w elements and not by blanks: "Y mandó" is one element with
    // index 2. The lemma must agree with the element found there, which guards against cutting
    // when the module's text has shifted.
    QTest::newRow("at a word") << 2 << "H0559" << true << "uno dos." << "Y mandó tres? ¿cuatro";
    // The opening question mark stands outside the element, between words 3 and 4. Cutting right
    // at the element would leave it at the end of the first verse.
    QTest::newRow("opening mark goes with its verse") << 4 << "H0004" << true << "uno dos. Y mandó tres?" << "¿cuatro";
    QTest::newRow("other Strong's number") << 2 << "H9999" << false << "" << "";
    QTest::newRow("no such word") << 9 << "H0559" << false << "" << "";
  }
  void splitBeforeWord() {
    QFETCH(int, word);
    QFETCH(QString, lemma);
    QFETCH(bool, splits);
    const std::string raw =
        R"(<w lemma="strong:H0001">uno</w> <w lemma="strong:H0002">dos</w>. <w lemma="strong:H0559">Y mandó</w> )"
        R"(<w lemma="strong:H0003 H0003">tres</w>? ¿<w lemma="strong:H0004">cuatro</w>)";
    const auto parts = swordexport::splitBeforeWord(raw, word, lemma.toStdString());
    QCOMPARE(bool(parts), splits);
    // A refused split has no parts to look at, so the two text columns are left empty in those
    // rows and are not fetched.
    if (!parts) return;
    QFETCH(QString, first);
    QFETCH(QString, second);
    QCOMPARE(q(swordexport::verseText(parts->first)), first);
    QCOMPARE(q(swordexport::verseText(parts->second)), second);
  }

  // The check on finished text: leftover() returns a description of the first trace of markup it
  // finds, or nothing. The flag says whether line feeds are allowed, which they are for
  // commentaries and not for verses.
  void leftover_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lineFeeds");
    QTest::addColumn<bool>("clean");
    QTest::newRow("plain verse") << "In the beginning God created 1 Samuel 23:29." << false << true;
    // H and G count as a Strong's number only with digits directly behind them, so initials, a
    // plain number and the letters GH must all pass.
    QTest::newRow("numbers and capitals") << "H. G. Wells and 144000 GH" << false << true;
    QTest::newRow("markup") << "a <w>b" << false << false;
    QTest::newRow("closing bracket") << "a > b" << false << false;
    QTest::newRow("named entity") << "faith &amp; works" << false << false;
    QTest::newRow("numeric entity") << "faith &#38; works" << false << false;
    QTest::newRow("Strong's number") << "vida H2416, toda" << false << false;
    QTest::newRow("Greek Strong's number at the end") << "te G4571" << false << false;
    QTest::newRow("pilcrow") << "¶ And" << false << false;
    QTest::newRow("USFM marker") << "the \\nd LORD" << false << false;
    QTest::newRow("verse reference leftover") << "ver. #(18)." << true << false;
    QTest::newRow("line feed in a verse") << "a\nb" << false << false;
    QTest::newRow("line feed in a commentary") << "a\nb" << true << true;
    // The flag admits line feeds alone; a tab is refused even in a commentary.
    QTest::newRow("tab") << "a\tb" << true << false;
    QTest::newRow("leading blank") << " a" << false << false;
    // An empty text has no leftovers. Whether a verse may be empty is a separate question,
    // answered by emptyVerses().
    QTest::newRow("empty") << "" << false << true;
  }
  void leftover() {
    QFETCH(QString, text);
    QFETCH(bool, lineFeeds);
    QFETCH(bool, clean);
    const auto problem = swordexport::leftover(text.toStdString(), lineFeeds);
    QVERIFY2(bool(problem) != clean, problem ? problem->c_str() : "no problem found");
  }

  // A later chapter that starts one verse early, its last slot holding two verses.
  void renumberChapterBoundary() {
    std::vector<std::vector<std::string>> book{
        {"a1", "a2", ""},
        {"a3", "b1", R"(<w lemma="strong:H0001">b2</w>. <w lemma="strong:H0002">b3</w>)"}};
    // Chapter 2, verse 3, counted from 1, is cut before word 1, counted from 0. That makes six
    // texts (a1, a2, a3, b1, b2, b3) for two chapters of three positions, so a3 moves back into
    // the empty slot of chapter 1 and the rest follow.
    static const WordSplit splits[] = {{2, 3, 1, "H0002"}};
    const auto problem = applyRenumbering({"Gen", 1, 2, splits}, book);
    QVERIFY2(!problem, problem ? problem->c_str() : "");
    QCOMPARE(book[0], (std::vector<std::string>{"a1", "a2", "a3"}));
    QCOMPARE(book[1][0], std::string("b1"));
    QCOMPARE(q(swordexport::verseText(book[1][1])), QStringLiteral("b2."));
    QCOMPARE(q(swordexport::verseText(book[1][2])), QStringLiteral("b3"));
  }

  // A verse divided in two slots early in the chapter, two verses merged at its end.
  void renumberJoinAndSplit() {
    std::vector<std::vector<std::string>> book{
        {"v1", "v2a", "v2b", "v3", R"(<w lemma="strong:G0001">v4</w> <w lemma="strong:G0002">v5</w>)"}};
    // Splits and joins name the slots as the source has them: the merged verses are in slot 5,
    // although the join at slot 3 moves them forward. One join and one split cancel out, so five
    // slots are filled again.
    static const WordSplit splits[] = {{1, 5, 1, "G0002"}};
    static const VerseSlot joins[] = {{1, 3}};
    const auto problem = applyRenumbering({"Acts", 1, 1, splits, joins}, book);
    QVERIFY2(!problem, problem ? problem->c_str() : "");
    // A joined slot is appended to the one before it with a blank, and the verses behind it move
    // up by one.
    QCOMPARE(book[0][1], std::string("v2a v2b"));
    QCOMPARE(book[0][2], std::string("v3"));
    QCOMPARE(q(swordexport::verseText(book[0][4])), QStringLiteral("v5"));
  }

  void renumberRefusesWhatDoesNotFit() {
    std::vector<std::vector<std::string>> book{{"a", "b", ""}};
    const auto before = book;
    QVERIFY(applyRenumbering({"Gen", 1, 1, {}}, book));  // two verses for three positions
    // A refusal has to leave the book as it was, because verses moved halfway would stand under
    // wrong numbers. The following calls also rely on the unchanged book.
    QCOMPARE(book, before);                              // nothing moved
    // With this split the count would fit, two texts and one cut for three positions, so the
    // refusal can only come from the word that is not there.
    static const WordSplit wrong[] = {{1, 2, 0, "H1234"}};
    QVERIFY(applyRenumbering({"Gen", 1, 1, wrong}, book));  // no such word to split at
    QVERIFY(applyRenumbering({"Gen", 1, 2, {}}, book));     // chapter outside the book
  }

  // The real table: every cut lies inside its own passage, and passages do not overlap.
  void spanishTableIsConsistent() {
    const auto table = renumberings("spaRV1909eb");
    QVERIFY(!table.empty());
    QVERIFY(table.size() < 20);
    std::set<std::pair<std::string, int>> chapters;
    for (const Renumbering& r : table) {
      // insert() reports false for a chapter already in the set, so two passages that claim the
      // same chapter of a book fail here. Overlapping ones would move the same verses twice.
      for (int c = r.firstChapter; c <= r.lastChapter; ++c)
        QVERIFY2(chapters.insert({std::string(r.book), c}).second, std::string(r.book).c_str());
      QVERIFY(!r.splits.empty());
      for (const WordSplit& s : r.splits) {
        QVERIFY(s.chapter >= r.firstChapter && s.chapter <= r.lastChapter);
        // A letter and four digits, the form the lemma attribute uses in the markup. A shorter
        // spelling such as H1 would not match the word it is meant for.
        QVERIFY(s.lemma.size() == 5 && (s.lemma[0] == 'H' || s.lemma[0] == 'G'));
      }
      for (const VerseSlot& j : r.joins) QVERIFY(j.chapter >= r.firstChapter && j.chapter <= r.lastChapter);
    }
    QVERIFY(renumberings("engKJV2006eb").empty());
  }

  void emptyVersesAreTheKnownOmissions() {
    const auto web = emptyVerses("engWEB2015eb");
    // Compared as sets, so the order of the list does not matter but a missing or an additional
    // verse does.
    QCOMPARE(std::set<std::string_view>(web.begin(), web.end()),
             (std::set<std::string_view>{"Luke.17.36", "Acts.8.37", "Acts.15.34", "Acts.24.7"}));
    QVERIFY(emptyVerses("engKJV2006eb").empty());
    QVERIFY(emptyVerses("spaRV1909eb").empty());
  }

  void laterCatalogsKeepEarlierEntries() {
    const auto v13 = catalogEntries(13);
    const auto v14 = catalogEntries(14);
    QCOMPARE(v13.size(), size_t(3));
    QCOMPARE(v14.size(), size_t(4));
    // Entries are compared by position, so a later catalog may only add at its end. The size
    // checks above stop the test first if either list is too short to index.
    for (size_t i = 0; i < v13.size(); ++i) {
      QCOMPARE(v14[i].shortName, v13[i].shortName);
      QCOMPARE(v14[i].fileName, v13[i].fileName);
    }
    QCOMPARE(v14[3].fileName, std::string_view("WLC.xml"));
    // The entry added in version 14 covers the Old Testament only and is written from right to
    // left.
    QVERIFY(v14[3].hasOT && !v14[3].hasNT && v14[3].isRTL);
    QVERIFY(catalogEntries(12).empty());
  }

  void bookNames() {
    QCOMPARE(q(tidyBookName("I Samuel")), QStringLiteral("1 Samuel"));
    QCOMPARE(q(tidyBookName("II Kings")), QStringLiteral("2 Kings"));
    QCOMPARE(q(tidyBookName("III John")), QStringLiteral("3 John"));
    QCOMPARE(q(tidyBookName("Isaiah")), QStringLiteral("Isaiah"));  // no numeral, although it starts with "I"
    // The addition "of John" is removed here, while in "III John" the name is the book's own and
    // stays.
    QCOMPARE(q(tidyBookName("Revelation of John")), QStringLiteral("Revelation"));
    const OwnBookNames hebrew = ownBookNames("he");
    // The Hebrew full names cover just the 39 books of the Old Testament, whereas the short names
    // cover all 66. A language without names of its own, such as "es", gives an empty list.
    QCOMPARE(hebrew.full.size(), size_t(39));
    QCOMPARE(hebrew.shortNames.size(), size_t(66));
    QVERIFY(ownBookNames("es").full.empty());
  }
};

// Runs without any application object, which is enough because the tests need no event loop. The
// moc include below is required for a Q_OBJECT class declared in a source file.
QTEST_APPLESS_MAIN(TestSwordRules)
#include "tst_swordrules.moc"
