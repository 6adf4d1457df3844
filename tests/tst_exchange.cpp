/*
 * Checks that a user's notes, highlights and bookmarks survive being written to an XML file and
 * read back. Tests fill the lists held in Global, have userdatafile turn them into bytes, empty or
 * alter the lists, import the bytes and compare both the counts and the lists. Because that state
 * is shared by the whole process, it is emptied before each test, and a test that expects new
 * items must clear the lists between export and import. The later tests take the same path through
 * files on disk, the two screens of a running application, and the real binary started as a
 * separate process.
 */
#include "controls/folderbrowser.h"
#include "model/staterecord.h"
#include "model/userdatafile.h"
#include "model/xmlchars.h"
#include "platform/files.h"
#include "platform/timekeeper.h"
#include "testsupport.h"
#include "views/exchange/exportfileview.h"
#include "views/exchange/importfileview.h"
#include "views/notes/editnoteview.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <sys/stat.h>

// The QML module is linked in statically, so its plugin has to be named here; without this the
// screen tests could not load the module's types.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;
using userdatafile::ImportCounts;

namespace {

// Book, chapter, verse and month count from 0 while the day counts from 1, so the default date is
// 5 March 2024, and note(42, 2, 15, ...) sits on the sixteenth verse of the third chapter.
NoteDataObject note(int book, int chapter, int verse, const QString& title, const QString& body, int year = 2024,
    int month = 2, int day = 5)
{
    NoteDataObject n;
    n.book = book;
    n.chapter = chapter;
    n.verse = verse;
    n.year = year;
    n.month = month;
    n.day = day;
    n.title = title;
    n.note = body;
    return n;
}

// Empties just the three lists an exchange file carries. Tests call it between export and import,
// since items still in Global would be counted as duplicates instead of being added.
void clearUserData()
{
    Global::notes.clear();
    Global::bookmarks.clear();
    Global::highlights.clear();
}

// Wraps the given lists in a document the importer accepts. The check element has to come before
// them, because the importer looks at the root's first child and refuses the file if the text
// there is not the expected one.
QByteArray fileWith(const QByteArray& lists)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n" + lists
        + "</dataList>";
}

// The content is put in exactly as given, without escaping, so that a test can pass character
// references, CDATA or malformed bytes. The tags stand without the line breaks an export puts
// around its values, so these files also cover a tighter layout than the application's own.
QByteArray noteItem(
    const QByteArray& content, int year, int month, int day, int book, int chapter, int verse1, int verse2)
{
    auto v
        = [](const char* tag, int n) { return "<" + QByteArray(tag) + ">" + QByteArray::number(n) + "</" + tag + ">"; };
    return "<note><content>" + content + "</content>" + v("year", year) + v("month", month) + v("day", day)
        + v("book", book) + v("chapter", chapter) + v("verse1", verse1) + v("verse2", verse2) + "</note>";
}

// Folds a whole import result into one string, so that a single comparison checks all five counts
// and a mismatch prints them together. A refused file gives "failed", which differs from an
// accepted file that added nothing.
QString counts(const std::optional<ImportCounts>& c)
{
    if (!c)
        return u"failed"_qs;
    return u"%1 notes, %2 note duplicates, %3 highlights, %4 bookmarks, %5 bookmark duplicates"_qs.arg(c->notes)
        .arg(c->noteDuplicates)
        .arg(c->highlights)
        .arg(c->bookmarks)
        .arg(c->bookmarkDuplicates);
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row.
class ExchangeTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and before each data row. Without it a note imported by one row would
    // still be there for the next, and its import would be counted as a duplicate.
    void init()
    {
        Global::reset();
        clearUserData();
    }

    void fileNameHasNoLeadingZeros_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        // The parts are joined unpadded: 2010, 3 and 5 make 201035, and hour 9 with minute 7 makes
        // 97.
        QTest::newRow("5 March 2010, 09:07")
            << QDateTime(QDate(2010, 3, 5), QTime(9, 7)) << "KindrelUserData_201035_97.xml";
        // Midnight still gives one digit for the hour and one for the minute, hence 00 and not an
        // empty part.
        QTest::newRow("January, midnight")
            << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << "KindrelUserData_202611_00.xml";
        QTest::newRow("December") << QDateTime(QDate(2026, 12, 31), QTime(23, 59))
                                  << "KindrelUserData_20261231_2359.xml";
    }
    void fileNameHasNoLeadingZeros()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        QCOMPARE(userdatafile::fileName(when), name);
    }

    // The layout byte for byte: which lists are written, where the line breaks fall, the
    // entities, the CR between title and body, highlights in canon order, no final break.
    void layoutIsByteExact()
    {
        const QByteArray head
            = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n";
        // With no data at all the highlights list is still written, empty, while the notes and
        // bookmarks lists are left out entirely.
        QCOMPARE(userdatafile::exportBytes(), head + "<highlightsList>\n</highlightsList></dataList>");

        Global::notes = { note(42, 2, 15, u"Love & <life>"_qs, u"For God\nso loved"_qs, 2010, 11, 31) };
        // The note has one verse, which is written as both verse1 and verse2. Its month goes out
        // as held, so 11 stands for December, and the LF inside the body stays an LF while the
        // title ends in a CR.
        QCOMPARE(userdatafile::exportBytes(),
            head
                + "<notesList>\n<note>\n<content>\nLove &amp; &lt;life&gt;\rFor God\nso loved\n</content>\n"
                  "<year>\n2010\n</year>\n<month>\n11\n</month>\n<day>\n31\n</day>\n<book>\n42\n</book>\n"
                  "<chapter>\n2\n</chapter>\n<verse1>\n15\n</verse1>\n<verse2>\n15\n</verse2>\n</note>\n"
                  "</notesList><highlightsList>\n</highlightsList></dataList>");

        Global::notes.clear();
        Global::highlights.set(65, 21, 20, 6); // made first, written last
        Global::highlights.set(0, 0, 9, 1);
        Global::highlights.set(0, 0, 2, 3);
        Global::bookmarks = { { 18, 22, 0 } };
        // Builds one expected item from the colour as the file has it, which is one less than the
        // code held in Global::highlights.
        auto item = [](int b, int c, int v, int colour) {
            return "<highlightitem>\n<book>\n" + QByteArray::number(b) + "\n</book>\n<chapter>\n"
                + QByteArray::number(c) + "\n</chapter>\n<verse>\n" + QByteArray::number(v) + "\n</verse>\n<colour>\n"
                + QByteArray::number(colour) + "\n</colour>\n</highlightitem>\n";
        };
        // Codes 3, 1 and 6 in memory become colours 2, 0 and 5 in the file. The order is that of
        // book, chapter and verse, so the highlight set first, in book 65, comes out last.
        QCOMPARE(userdatafile::exportBytes(),
            head + "<highlightsList>\n" + item(0, 0, 2, 2) + item(0, 0, 9, 0) + item(65, 21, 20, 5)
                + "</highlightsList><bookmarksList>\n<bookmarkitem>\n<book>\n18\n</book>\n<chapter>\n22\n"
                  "</chapter>\n<verse>\n0\n</verse>\n</bookmarkitem>\n</bookmarksList></dataList>");
    }

    // Export, then import into an empty state and into the state it came from.
    void roundTrip()
    {
        // The second note's body holds a CR of its own. The import may split at the first CR only,
        // and must not turn the later one into a line break, or the comparison below fails.
        Global::notes = { note(0, 0, 0, u"In the beginning"_qs, u"Light & dark"_qs),
            note(42, 2, 15, u"Ünïcödé 愛"_qs, u"two\nlines\rand a CR"_qs, 1999, 0, 1) };
        Global::highlights.set(0, 0, 0, 1);
        Global::highlights.set(65, 21, 20, 6);
        Global::bookmarks = { { 0, 0, 0 }, { 18, 118, 175 } };
        // These are copies, taken before the lists are emptied, to compare the imported state
        // with.
        const auto notes = Global::notes;
        const auto highlights = Global::highlights;
        const auto bookmarks = Global::bookmarks;
        const QByteArray file = userdatafile::exportBytes();

        clearUserData();
        QCOMPARE(counts(userdatafile::importBytes(file)),
            u"2 notes, 0 note duplicates, 2 highlights, 2 bookmarks, 0 bookmark duplicates"_qs);
        QCOMPARE(Global::notes, notes);
        QCOMPARE(Global::highlights, highlights);
        QCOMPARE(Global::bookmarks, bookmarks);

        // Into the same state: only the highlights count again.
        QCOMPARE(counts(userdatafile::importBytes(file)),
            u"0 notes, 2 note duplicates, 2 highlights, 0 bookmarks, 2 bookmark duplicates"_qs);
        QCOMPARE(Global::notes, notes);
        QCOMPARE(Global::bookmarks, bookmarks);
        // The 4 skipped items are the 2 notes and 2 bookmarks; highlights are counted as imported
        // again and add nothing to that number. The line breaks and the space around the message
        // are for the screen's label; the command line prints the same words without them.
        QCOMPARE(userdatafile::importCompleteMessage(*userdatafile::importBytes(file)),
            u"\nImported 0 prayer items, 0 notes, 2 highlights, and 0 bookmarks.\n4 duplicate items skipped.\n "_qs);
    }

    // How the content text becomes title and body, and whether a second import adds it again.
    void titleAndBodySplit_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("importedTitle");
        QTest::addColumn<QString>("importedBody");
        // 40 characters, longer than the 29 a title made from the content may have.
        const QString forty = u"abcdefghijklmnopqrstuvwxyz0123456789ABCD"_qs;
        QTest::newRow("title and body") << "Title"
                                        << "Body\rwith a CR"
                                        << "Title"
                                        << "Body\rwith a CR";
        // With no title in front, the first 29 units of the body become the title and the body
        // keeps its whole text, so nothing is lost by the cut.
        QTest::newRow("empty title") << "" << forty << forty.left(29) << forty;
        // A title without a body is treated like a text without a title: its 40 characters become
        // the body, and the first 29 of them the title.
        QTest::newRow("empty body") << forty << "" << forty.left(29) << forty;
        // 29 UTF-16 code units, each emoji two: the cut keeps whole characters only.
        const QString wide = u"😀"_qs.repeated(20);
        // 20 emoji are 40 units. A cut at 29 would fall inside the fifteenth emoji, so the title
        // stops after fourteen, at 28 units.
        QTest::newRow("29 code units") << "" << wide << wide.left(28) << wide;
        const QString narrowThenWide = u"a"_qs + wide;
        // The single letter in front shifts the pairs by one: 1 + 14 × 2 is exactly 29, so here
        // the cut falls between two emoji and the full 29 units are kept.
        QTest::newRow("29 code units, the last a whole emoji")
            << "" << narrowThenWide << narrowThenWide.left(29) << narrowThenWide;
        // Whitespace goes from the two ends of the whole content, not from each part, so the space
        // after "Title" and the one before "Body" stay.
        QTest::newRow("surrounding space") << "  Title "
                                           << " Body  "
                                           << "Title "
                                           << " Body";
    }
    void titleAndBodySplit()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, importedTitle);
        QFETCH(QString, importedBody);
        // The note is exported as Global holds it and then removed, so that the import has to
        // rebuild title and body from the file's content alone.
        Global::notes = { note(0, 0, 0, title, body) };
        const QByteArray file = userdatafile::exportBytes();
        Global::notes.clear();
        QCOMPARE(userdatafile::importBytes(file)->notes, 1);
        QCOMPARE(Global::notes.at(0).title, importedTitle);
        QCOMPARE(Global::notes.at(0).note, importedBody);
        // Whatever the split made of it, the same file never adds the same note twice, also
        // once the note has been through the store and back, as at the next start.
        const std::optional<QCborMap> stored = staterecord::decodeRecord(staterecord::encodeRecord({}));
        QVERIFY(stored);
        staterecord::readGlobal(*stored, 3);
        QCOMPARE(Global::notes.at(0).title, importedTitle);
        // In the empty-title row the stored note now has a 29-unit title and a 40-unit body, while
        // the file holds just the 40 units. The duplicate check has to see these as the same note
        // even though exporting it now would give a different content.
        QCOMPARE(counts(userdatafile::importBytes(file)),
            u"0 notes, 1 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs);
        QCOMPARE(Global::notes.size(), 1);
    }

    void contentWithoutCrKeepsTheWholeText()
    {
        const QByteArray file = fileWith("<notesList>"
            + noteItem("abcdefghijklmnopqrstuvwxyz0123456789ABCD", 2020, 0, 1, 0, 0, 0, 0) + "</notesList>");
        QCOMPARE(userdatafile::importBytes(file)->notes, 1);
        // 26 letters and the digits 0, 1 and 2 make the 29 units of the title.
        QCOMPARE(Global::notes.at(0).title, u"abcdefghijklmnopqrstuvwxyz012"_qs);
        QCOMPARE(Global::notes.at(0).note, u"abcdefghijklmnopqrstuvwxyz0123456789ABCD"_qs);
        QCOMPARE(userdatafile::importBytes(file)->notes, 0);
    }

    // A copy saved with CRLF line ends: some tools turn every LF into CRLF and leave the lone
    // CR between title and body alone, others turn that CR into CRLF as well. Either copy
    // reads back as the notes it came from, and adds nothing to the data it came from.
    void crlfCopyReadsAsWritten_data()
    {
        QTest::addColumn<bool>("crToo");
        QTest::newRow("LF to CRLF") << false;
        QTest::newRow("LF and CR to CRLF") << true;
    }
    void crlfCopyReadsAsWritten()
    {
        QFETCH(bool, crToo);
        // Covers the ways a line break can meet the split: a body with several lines and an empty
        // one, a body with none, an empty title before a body of two lines, and a title with an
        // empty body.
        Global::notes = { note(5, 1, 2, u"Joshua"_qs, u"Be strong\nand of good courage\n\n1:9"_qs),
            note(18, 22, 0, u"One line"_qs, u"no break"_qs), note(0, 0, 0, {}, u"no title\nbut two lines"_qs),
            note(0, 0, 1, u"no body"_qs, {}) };
        Global::bookmarks = { { 5, 1, 2 } };
        QByteArray file = userdatafile::exportBytes();
        // The CR has to become an LF before the next replacement, which then makes CRLF of both.
        // In the other order the CRs newly put in would be replaced as well, leaving two LFs for
        // each line break.
        if (crToo)
            file.replace("\r", "\n");
        file.replace("\n", "\r\n");
        // The originals are still in Global with plain LF line ends, so the comparison has to
        // disregard the file's changed ones to find all four.
        QCOMPARE(counts(userdatafile::importBytes(file)),
            u"0 notes, 4 note duplicates, 0 highlights, 0 bookmarks, 1 bookmark duplicates"_qs);

        const auto notes = Global::notes;
        clearUserData();
        QCOMPARE(userdatafile::importBytes(file)->notes, 4);
        // The first two alone can be compared field by field. The other two had an empty title or
        // body, which the import fills from the text, as titleAndBodySplit shows.
        QCOMPARE(Global::notes.mid(0, 2), notes.mid(0, 2));
        // The bookmark came in with the import just above, so here it is a duplicate like the four
        // notes.
        QCOMPARE(counts(userdatafile::importBytes(file)),
            u"0 notes, 4 note duplicates, 0 highlights, 0 bookmarks, 1 bookmark duplicates"_qs);
    }

    // A reference to U+0000 cut the rest of the note; it and every character XML 1.0 cannot
    // carry, written as a reference or raw, are dropped and the rest of the text stays.
    void importDropsWhatXmlCannotCarry_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("reference to U+0000") << QByteArray("ab&#0;cd\rthe rest") << "abcd"
                                             << "the rest";
        // A reference in XML takes a small x, so "&#X2;" is no reference and stays as text.
        // "&#00011;" is decimal 11, the control character U+000B, and goes despite its leading
        // zeros.
        QTest::newRow("hex references, zeros before")
            << QByteArray("&#x0000;T&#x1;&#X2;\rB&#00011;&#x0C;&#xFFFE;&#xffff;.") << "T&#X2;"
            << "B.";
        // 57343 is U+DFFF, the last surrogate, written in decimal. The twenty-digit number does
        // not fit in 64 bits; it must be dropped as out of range and not wrap round to some valid
        // character.
        QTest::newRow("references to surrogates and past U+10FFFF")
            << QByteArray("T&#xD800;&#57343;&#x110000;&#99999999999999999999;\rB") << "T"
            << "B";
        // U+007F is a control character too, but XML 1.0 allows it, so it stays in the body.
        QTest::newRow("raw control characters") << QByteArray("T\x01\x08\x0B\x0C\x0E\x1F\rB\x7F") << "T"
                                                << "B\x7F";
        QTest::newRow("raw U+FFFE and U+FFFF") << QByteArray("T\xEF\xBF\xBE\rB\xEF\xBF\xBF") << "T"
                                               << "B";
        // "&amp;#0;" decodes to the text "&#0;", which must not be decoded a second time. An
        // entity the reader does not know and a lone ampersand are kept as they stand instead of
        // failing the file.
        QTest::newRow("what XML carries stays")
            << QByteArray("a&#9;b&#x1F600;&#xE000;&#xFFFD;\r&amp;#0; &lt;&gt;&quot;&apos; &unknown; & x")
            << QString(u"a\tb😀\uE000\uFFFD"_qs) << "&#0; <>\"' &unknown; & x";
        // Inside CDATA "&#0;" is plain text and is kept, but a CR there still separates title from
        // body.
        QTest::newRow("a CDATA section holds no references") << QByteArray("<![CDATA[a&#0;b\rc]]>") << "a&#0;b"
                                                             << "c";
    }
    void importDropsWhatXmlCannotCarry()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QCOMPARE(userdatafile::importBytes(
                     fileWith("<notesList>" + noteItem(content, 2020, 0, 1, 0, 0, 0, 0) + "</notesList>"))
                     ->notes,
            1);
        QCOMPARE(Global::notes.at(0).title, title);
        QCOMPARE(Global::notes.at(0).note, body);
    }

    // Raw text reads as Qt's decoding of UTF-8 and then the leaving out of what XML cannot
    // carry read it, whatever its bytes and wherever they fall among the plain ones around them.
    void rawTextReadsAsDecodedThenCarried_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two, three and four bytes") << QByteArray("\xC3\xA9 \xCE\xBB\xCF\x8C \xE6\x81\xA9 \xF0\x9F\x98\x80");
        // Three overlong encodings of "/", which UTF-8 forbids: a decoder has to treat their bytes
        // as errors and not as the slash.
        QTest::newRow("too long a form") << QByteArray("\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF");
        QTest::newRow("continuation alone") << QByteArray("\x80\xBF");
        // Each sequence lacks its last byte. What follows is a space or, for the final one, the
        // plain text the test adds, and that must not be swallowed as part of the broken
        // character.
        QTest::newRow("cut short") << QByteArray("\xE2\x82 \xF0\x9F\x98 \xC3");
        // The bytes spell U+D800 and U+DFFF, the two ends of the surrogate range, which valid
        // UTF-8 does not encode.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80\xED\xBF\xBF");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5\x80\x80\x80\xFF");
        // All four are noncharacters, but XML 1.0 rules out only U+FFFE and U+FFFF; U+FDD0 and
        // U+1FFFE must come through.
        QTest::newRow("U+FFFE, U+FFFF, U+FDD0, U+1FFFE") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90\xF0\x9F\xBF\xBE");
        QTest::newRow("byte-order mark inside") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("controls") << QByteArray("\x01\x1F\x7F\t\n");
    }
    void rawTextReadsAsDecodedThenCarried()
    {
        QFETCH(QByteArray, bytes);
        // Moves the bytes through 18 starting offsets, so that they also fall across the edges of
        // a reader that takes text in blocks. The plain run behind them shows that reading picks
        // up again after an error.
        for (int before = 0; before <= 17; ++before) {
            const QByteArray body = QByteArray(before, 'a') + bytes + QByteArray(20, 'b');
            clearUserData();
            QCOMPARE(userdatafile::importBytes(
                         fileWith("<notesList>" + noteItem("T\r" + body, 2020, 0, 1, 0, 0, 0, 0) + "</notesList>"))
                         ->notes,
                1);
            // The expected text is decoded together with "T\r" and then loses those two
            // characters. Decoding the body alone would differ at offset 0, because fromUtf8 drops
            // a byte-order mark at the start of its input but keeps one further in.
            QCOMPARE(Global::notes.at(0).note, xmlchars::carriable(QString::fromUtf8("T\r" + body)).mid(2));
        }
        // At the very start, a byte-order mark too.
        clearUserData();
        // In the byte-order mark row this puts two of them at the start: the first is dropped as a
        // mark and the second kept as a character.
        const QByteArray start = "\xEF\xBB\xBF" + bytes + "\rB";
        QCOMPARE(userdatafile::importBytes(fileWith("<notesList>" + noteItem(start, 2020, 0, 1, 0, 0, 0, 0) + "</notesList>"))
                     ->notes,
            1);
        const QString decoded = xmlchars::carriable(QString::fromUtf8(start));
        QCOMPARE(Global::notes.at(0).title + u'\r' + Global::notes.at(0).note, decoded);
    }

    // What XML cannot carry never reaches a file: the editor stores a note without it, and
    // a note that holds it anyway (kept from an older version) is written without it. A
    // second XML parser reads the export, and importing it again adds nothing.
    void exportIsWellFormedWhateverANoteHolds()
    {
        // U+D83D and U+DE00 are the two halves of 😀 with U+0000 between them. Leaving out the
        // U+0000 first and judging the halves afterwards would join them into an emoji nobody
        // typed; each half has to be judged by its neighbours in the original text.
        const QString unwanted = QString(QChar(0x1)) + QChar(0xB) + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD83D)
            + QChar(0x0) + QChar(0xDE00) + QChar(0x1F);
        // The first note is put straight into Global, past the editor's filter, so that the export
        // has to do the leaving out itself. The second is empty and is filled through the editor.
        Global::notes = { note(0, 0, 0, u"kept"_qs + unwanted, u"from before"_qs + unwanted + u" & after"_qs),
            note(42, 2, 15, {}, {}) };
        EditNoteView editor;
        editor.initNote(EditNoteView::dataFor(Global::notes.at(1)));
        // The whole emoji inside the pasted text has to survive although loose halves of the same
        // character stand around it.
        editor.saveNote(u"typed"_qs + unwanted, unwanted + u"pasted 😀"_qs + unwanted);
        QCOMPARE(Global::notes.at(1).title, u"typed"_qs);
        QCOMPARE(Global::notes.at(1).note, u"pasted 😀"_qs);
        QCOMPARE(editor.noteContent(), u"pasted 😀"_qs);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"export.xml"_qs);
        writeFile(path, userdatafile::exportBytes());
        // A parser from outside the project is asked, because a mistake shared by the exporter and
        // the importer would go unseen if the importer alone read the file.
        QProcess parser;
        if (!QStandardPaths::findExecutable(u"xmllint"_qs).isEmpty())
            parser.start(u"xmllint"_qs, { u"--noout"_qs, path });
        else if (!QStandardPaths::findExecutable(u"python3"_qs).isEmpty())
            parser.start(
                u"python3"_qs, { u"-c"_qs, u"import sys, xml.etree.ElementTree as e; e.parse(sys.argv[1])"_qs, path });
        else
            QSKIP("neither xmllint nor python3 is installed to read the file with");
        QVERIFY(parser.waitForFinished(30000));
        QVERIFY2(parser.exitStatus() == QProcess::NormalExit && parser.exitCode() == 0,
            parser.readAllStandardError().constData());

        // The first note in Global still holds the unwanted characters and the file does not. It
        // counts as a duplicate only if the comparison leaves them out on the stored side as well.
        QCOMPARE(counts(userdatafile::importBytes(files::readAll(path, 1 << 20).value())),
            u"0 notes, 2 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs);
    }

    // Text is escaped 16 units at a time where a block is plain: whatever sits anywhere in a
    // block of mixed scripts, the bytes are those of the text carried and escaped one
    // character at a time.
    void escapingByBlocksMatchesOneCharacterAtATime()
    {
        const QString base = u"grace λόγος and 恩典 peace חֶסֶד of the vine, faith"_qs;
        // Besides the characters that need escaping there are the two surrogate halves alone, to
        // be dropped, the whole pair, to be kept, and U+FFFD, the last character XML allows before
        // the forbidden U+FFFE.
        const QString inserts[] = { u"&"_qs, u"<"_qs, u">"_qs, QString(QChar(0x1)), QString(QChar(0xFFFE)),
            QString(QChar(0xD83D)), QString(QChar(0xDE00)), u"😀"_qs, u"é"_qs, u"\t"_qs, QString(QChar(0xFFFD)) };
        auto expected = [](const QString& text) {
            // The ampersand has to be replaced first; done later, it would also hit the one in
            // "&lt;" and give "&amp;lt;".
            QString escaped = xmlchars::carriable(text);
            escaped.replace(u'&', u"&amp;"_qs).replace(u'<', u"&lt;"_qs).replace(u'>', u"&gt;"_qs);
            return escaped.toUtf8();
        };
        for (const QString& insert : inserts) {
            // Offsets 0 to 34 put the insert at each place of the first two blocks of 16 and at
            // the start of the third. A lone half or a pair at offset 15 or 31 thus lies right at
            // a block's edge.
            for (qsizetype at = 0; at <= 34; ++at) {
                const QString text = base.left(at) + insert + base.mid(at);
                // putEscaped writes into memory the caller provides, so the buffer is made for the
                // worst case, the most bytes one UTF-16 unit can need times the length. It returns
                // the end of what it wrote, and the buffer is cut back to that.
                QByteArray out(text.size() * xmlchars::kMostEscapedBytesPerUnit, '\0');
                out.truncate(xmlchars::putEscaped(out.data(), text) - out.constData());
                QVERIFY2(out == expected(text), qPrintable(u"%1 at %2"_qs.arg(insert).arg(at)));
            }
        }
    }

    void sameNoteTwiceInOneFile()
    {
        // The second copy matches a note added moments before from the same file, so duplicates
        // must be looked for among the new notes as well as the stored ones.
        const QByteArray item = noteItem("T\rB", 2020, 0, 1, 0, 0, 0, 0);
        QCOMPARE(counts(userdatafile::importBytes(fileWith("<notesList>" + item + item + "</notesList>"))),
            u"1 notes, 1 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs);
    }

    // Every bound of the validation: inside it is imported, outside it is skipped uncounted.
    void validation_data()
    {
        QTest::addColumn<QByteArray>("lists");
        QTest::addColumn<QString>("result");
        const QString one = u"1 notes, 0 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs;
        const QString none = u"0 notes, 0 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs;
        auto notes = [](const QByteArray& n) { return "<notesList>" + n + "</notesList>"; };
        // Every number is at its upper limit: month 11 is December, and book 65, chapter 21, verse
        // 20 is Revelation 22:21, the last verse of the Bible.
        QTest::newRow("note, last day of December") << notes(noteItem("a\rb", 1, 11, 31, 65, 21, 20, 20)) << one;
        QTest::newRow("note, month 12") << notes(noteItem("a\rb", 1, 12, 1, 0, 0, 0, 0)) << none;
        QTest::newRow("note, month -1") << notes(noteItem("a\rb", 1, -1, 1, 0, 0, 0, 0)) << none;
        QTest::newRow("note, day 0") << notes(noteItem("a\rb", 1, 0, 0, 0, 0, 0, 0)) << none;
        QTest::newRow("note, day 32") << notes(noteItem("a\rb", 1, 0, 32, 0, 0, 0, 0)) << none;
        QTest::newRow("note, book 66") << notes(noteItem("a\rb", 1, 0, 1, 66, 0, 0, 0)) << none;
        // Genesis has 50 chapters, numbered 0 to 49 here, so 50 is the first one out of range. In
        // the same way its first chapter has verses 0 to 30, which makes 31 wrong in the next row
        // and 30 right as the end of a range.
        QTest::newRow("note, chapter 50 of Genesis") << notes(noteItem("a\rb", 1, 0, 1, 0, 50, 0, 0)) << none;
        QTest::newRow("note, verse 31 of Genesis 1") << notes(noteItem("a\rb", 1, 0, 1, 0, 0, 31, 31)) << none;
        QTest::newRow("note, verse2 before verse1") << notes(noteItem("a\rb", 1, 0, 1, 0, 0, 5, 4)) << none;
        QTest::newRow("note, verse range") << notes(noteItem("a\rb", 1, 0, 1, 0, 0, 4, 30)) << one;
        // An element that is missing is not read as 0: the note is skipped, unlike one whose
        // element is there but holds a word.
        QTest::newRow("note without verse2")
            << notes("<note><content>a</content><year>1</year><month>0</month><day>1</day><book>0</book>"
                     "<chapter>0</chapter><verse1>0</verse1></note>")
            << none;
        // Text that is no number counts as 0, and fractions are cut towards zero: book -0.5
        // becomes 0, where rounding down would give -1 and refuse the note.
        QTest::newRow("note, words for numbers read as 0")
            << notes("<note><content>a</content><year>x</year><month>abc</month><day>1.9</day><book>-0.5</book>"
                     "<chapter> 0 </chapter><verse1>0</verse1><verse2>0</verse2></note>")
            << one;
        // 1e300 is a valid number but has no int value, and C++ leaves such a conversion
        // undefined, so it has to be refused before it is converted.
        QTest::newRow("note, a number past int")
            << notes("<note><content>a</content><year>1</year><month>0</month><day>1</day><book>1e300</book>"
                     "<chapter>0</chapter><verse1>0</verse1><verse2>0</verse2></note>")
            << none;
        auto highlight = [](const QByteArray& colour, int b, int c, int v) {
            return "<highlightsList><highlightitem><book>" + QByteArray::number(b) + "</book><chapter>"
                + QByteArray::number(c) + "</chapter><verse>" + QByteArray::number(v) + "</verse><colour>" + colour
                + "</colour></highlightitem></highlightsList>";
        };
        const QString lit = u"0 notes, 0 note duplicates, 1 highlights, 0 bookmarks, 0 bookmark duplicates"_qs;
        // The file's colours run from 0 to 5, so these two rows are the ends of the range and the
        // two after them lie just outside it.
        QTest::newRow("highlight, colour 0") << highlight("0", 0, 0, 0) << lit;
        QTest::newRow("highlight, colour 5") << highlight("5", 65, 21, 20) << lit;
        QTest::newRow("highlight, colour 6") << highlight("6", 0, 0, 0) << none;
        QTest::newRow("highlight, colour -1") << highlight("-1", 0, 0, 0) << none;
        // Psalm 117 has two verses, 0 and 1, so verse 2 is past its end.
        QTest::newRow("highlight, verse past the chapter") << highlight("1", 18, 116, 2) << none;
        QTest::newRow("highlight without colour") << QByteArray(
            "<highlightsList><highlightitem><book>0</book><chapter>0</chapter><verse>0</verse>"
            "</highlightitem></highlightsList>") << none;
        auto bookmark = [](int b, int c, int v) {
            return "<bookmarkitem><book>" + QByteArray::number(b) + "</book><chapter>" + QByteArray::number(c)
                + "</chapter><verse>" + QByteArray::number(v) + "</verse></bookmarkitem>";
        };
        // The place given twice is the last verse of Psalm 119, so it is valid and its repeat
        // counts as a duplicate. Psalm index 150 is one past the last and enters neither count.
        QTest::newRow("bookmarks, one twice, one out of range")
            << "<bookmarksList>" + bookmark(18, 118, 175) + bookmark(18, 118, 175) + bookmark(18, 150, 0)
                + "</bookmarksList>"
            << u"0 notes, 0 note duplicates, 0 highlights, 1 bookmarks, 1 bookmark duplicates"_qs;
        // The result is zeros and not "failed": the check was passed, and a list nested deeper
        // than directly under the root is simply not looked at.
        QTest::newRow("lists that are not children of the root")
            << QByteArray("<other><notesList>") + noteItem("a\rb", 1, 0, 1, 0, 0, 0, 0) + "</notesList></other>"
            << none;
    }
    void validation()
    {
        QFETCH(QByteArray, lists);
        QFETCH(QString, result);
        QCOMPARE(counts(userdatafile::importBytes(fileWith(lists))), result);
    }

    void highlightCodesFollowTheColour()
    {
        const QByteArray file = fileWith(
            "<highlightsList><highlightitem><book>0</book><chapter>0</chapter><verse>0</verse><colour>0</colour>"
            "</highlightitem><highlightitem><book>0</book><chapter>0</chapter><verse>1</verse><colour>2</colour>"
            "</highlightitem><highlightitem><book>0</book><chapter>0</chapter><verse>1</verse><colour>5</colour>"
            "</highlightitem></highlightsList>");
        // A highlight already on the verse is replaced by the imported one: the file's colour 0
        // becomes code 1 in place of the 4.
        Global::highlights.set(0, 0, 0, 4);
        // Items are counted, not verses: two of the three are for the same verse.
        QCOMPARE(userdatafile::importBytes(file)->highlights, 3);
        QCOMPARE(Global::highlights.at(0, 0, 0), 1);
        QCOMPARE(Global::highlights.at(0, 0, 1), 6); // the later item wins
    }

    // A file the import cannot take changes nothing.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The check text is right but the elements are never closed, so the file has to be known
        // as well-formed before any of it is accepted.
        QTest::newRow("not XML") << QByteArray("<dataList><check>kindreluserdata</check><notesList>");
        QTest::newRow("empty") << QByteArray();
        // The file carries a valid bookmark, so the empty bookmark list in the test shows that the
        // check stopped the import, not a lack of data.
        QTest::newRow("check text in the wrong case")
            << QByteArray("<dataList><check>KindrelUserData</check><bookmarksList><bookmarkitem><book>0</book>"
                          "<chapter>0</chapter><verse>0</verse></bookmarkitem></bookmarksList></dataList>");
        QTest::newRow("check not first") << QByteArray(
            "<dataList><bookmarksList/><check>kindreluserdata</check></dataList>");
        QTest::newRow("text before the check")
            << QByteArray("<dataList>text<check>kindreluserdata</check><bookmarksList><bookmarkitem><book>0</book>"
                          "<chapter>0</chapter><verse>0</verse></bookmarkitem></bookmarksList></dataList>");
        QTest::newRow("a reading plan file")
            << QByteArray("<?xml version=\"1.0\"?><plan><check>kindrelplan</check><name>Plan</name><day><p>1;1</p>"
                          "</day></plan>");
    }
    void failures()
    {
        QFETCH(QByteArray, bytes);
        Global::notes = { note(0, 0, 0, u"kept"_qs, u"kept"_qs) };
        // Tests for a refused file, not for one that added nothing; the two sizes below then show
        // that the stored note stayed and no bookmark slipped in.
        QVERIFY(!userdatafile::importBytes(bytes));
        QCOMPARE(Global::notes.size(), 1);
        QCOMPARE(Global::bookmarks.size(), 0);
    }

    void byteOrderMarkAndRootNameAreAccepted()
    {
        // The mark before the first tag must not upset the parser. The root may have any name,
        // since it is the check text that identifies the file.
        const QByteArray file
            = "\xEF\xBB\xBF<anything><check>kindreluserdata</check><bookmarksList><bookmarkitem>"
              "<book>1</book><chapter>2</chapter><verse>3</verse></bookmarkitem></bookmarksList></anything>";
        QCOMPARE(userdatafile::importBytes(file)->bookmarks, 1);
        // The first child of the root is what is checked, also when it is text, not an element.
        QCOMPARE(counts(userdatafile::importBytes("<dataList> kindreluserdata <bookmarksList><bookmarkitem><book>1"
                                                  "</book><chapter>2</chapter><verse>4</verse></bookmarkitem>"
                                                  "</bookmarksList></dataList>")),
            u"0 notes, 0 note duplicates, 0 highlights, 1 bookmarks, 0 bookmark duplicates"_qs);
    }

    // Notes of one date and verse are told apart by their whole text, not by where they
    // begin and end: these differ only in the middle.
    void notesOfOnePlaceDifferingInTheMiddle()
    {
        const QString begin = u"The same long beginning of two notes, "_qs;
        const QString end = u", and the same long end of the two."_qs;
        Global::notes = { note(0, 0, 0, u"Title"_qs, begin + u"one"_qs + end),
            note(0, 0, 0, u"Title"_qs, begin + u"two"_qs + end) };
        const QByteArray file = userdatafile::exportBytes();
        clearUserData();
        QCOMPARE(counts(userdatafile::importBytes(file)),
            u"2 notes, 0 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs);
        QCOMPARE(counts(userdatafile::importBytes(file)),
            u"0 notes, 2 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs);
    }

    // The file written to a folder is made in pieces, its notes in parts side by side: it is
    // the same file, also where a long note is cut between pieces inside a character of two
    // UTF-16 units, and across parts and rounds of parts.
    void exportToAFolderWritesTheWholeFile()
    {
        // The single letter puts each emoji at an odd offset, so a cut after an even number of
        // units falls between the two halves of one.
        const QString wide = u"a"_qs + u"😀"_qs.repeated(40000);
        Global::notes = { note(0, 0, 0, wide, u"body & more"_qs) };
        for (int i = 0; i < 9000; ++i)
            Global::notes.append(note(i % 66, 0, 0, u"title %1"_qs.arg(i), u"λόγος <%1>"_qs.arg(i)));
        Global::notes.append(note(65, 21, 20, u"last"_qs, wide));
        // The places repeat after 330 bookmarks, so an import would skip most of the 3000 as
        // duplicates; that is why only the notes are compared after reading the file back.
        for (int i = 0; i < 3000; ++i)
            Global::bookmarks.append({ i % 66, 0, i % 10 });
        QTemporaryDir dir;
        const auto outcome = userdatafile::exportToFolder(dir.path(), QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
        QVERIFY(outcome.ok);
        const QByteArray bytes = userdatafile::exportBytes();
        // 40,000 emoji in the first note's title and as many in the last note's body. A pair cut
        // in two and encoded by halves would lower this count.
        QCOMPARE(bytes.count("\xF0\x9F\x98\x80"), 80000);
        QCOMPARE(files::readAll(dir.filePath(outcome.fileName), 16 << 20).value(), bytes);
        const auto notes = Global::notes;
        clearUserData();
        // The long note, the 9000 short ones and the last make 9002; the comparison after it shows
        // that they also kept their order.
        QCOMPARE(userdatafile::importBytes(bytes)->notes, 9002);
        QCOMPARE(Global::notes, notes);
    }

    // A sink that refuses a piece ends the export: false, and nothing more is handed to it.
    void exportStopsAtARefusedPiece()
    {
        Global::notes.clear();
        for (int i = 0; i < 4000; ++i)
            Global::notes.append(note(i % 66, 0, 0, u"title %1"_qs.arg(i), u"a body of a few words"_qs.repeated(20)));
        // More than 1 MiB, so that there is still data left to hand over after the refused piece
        // and a writer that went on would be noticed.
        QVERIFY(userdatafile::exportBytes().size() > 4 * (256 << 10));
        int pieces = 0;
        // The sink takes the first piece and refuses the second, so a final count of 2 means that
        // no third call was made.
        QVERIFY(!userdatafile::exportTo([&](QByteArrayView) { return ++pieces < 2; }));
        QCOMPARE(pieces, 2);
    }

    // A large file's notes are read in parts side by side: they still come in in the file's
    // order, and a duplicate is found in another part of the file and among the stored notes.
    void aLargeFileKeepsItsOrderAndItsDuplicates()
    {
        QList<NoteDataObject> file;
        // The number in title and body makes each of the 3000 notes different, though they share a
        // date and only a few hundred places, so the duplicates are just those made on purpose.
        for (int i = 0; i < 3000; ++i)
            file.append(note(i % 66, 0, i % 5, u"title %1"_qs.arg(i), u"body %1 & more"_qs.arg(i)));
        // The last quarter repeats the first, and Global holds every fifth note already.
        for (int i = 0; i < 1000; ++i)
            file.append(file.at(i));
        Global::notes = file;
        const QByteArray withRepeats = userdatafile::exportBytes();
        QList<NoteDataObject> stored;
        for (int i = 0; i < 3000; i += 5)
            stored.append(file.at(i));
        Global::notes = stored;
        // Of the 3000 different notes 600 are stored already, which leaves 2400 to add. The 1600
        // duplicates are those 600 and the 1000 repeats at the end.
        QCOMPARE(counts(userdatafile::importBytes(withRepeats)),
            u"2400 notes, 1600 note duplicates, 0 highlights, 0 bookmarks, 0 bookmark duplicates"_qs);
        // Stored notes keep their place at the front, and the new ones follow in the order in
        // which the file first has them.
        QList<NoteDataObject> expected = stored;
        for (int i = 0; i < 3000; ++i) {
            if (i % 5 != 0)
                expected.append(file.at(i));
        }
        QCOMPARE(Global::notes.list(), expected);
    }

    void unreadableFilesFail()
    {
        QTemporaryDir dir;
        QVERIFY(!userdatafile::importFile(dir.filePath(u"missing.xml"_qs)));
        // A folder is refused like a missing file.
        QVERIFY(!userdatafile::importFile(dir.path()));
        // Above the limit it is refused before anything is read.
        QFile big(dir.filePath(u"big.xml"_qs));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.write(fileWith({})));
        // Extends the file to one byte past the limit without the test having to write that much
        // data.
        QVERIFY(big.resize(userdatafile::kMaxImportBytes + 1));
        big.close();
        QVERIFY(!userdatafile::importFile(big.fileName()));
    }

    // Only a regular file is read, and never past the cap, whatever size it reports: a
    // device was read without end, and a pipe waited for a writer forever.
    void onlyRegularFilesAreRead()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(u"pipe.xml"_qs);
        // Opening a pipe for reading normally waits until something opens it for writing. Nothing
        // does here, so an import that simply opened the path would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A link of ordinary name that leads to a device: what counts is the target's kind, not
        // that of the link or its name.
        const QString toDevice = dir.filePath(u"zero.xml"_qs);
        QVERIFY(QFile::link(u"/dev/zero"_qs, toDevice));
        for (const QString& path : { u"/dev/zero"_qs, toDevice, fifo })
            QVERIFY2(!userdatafile::importFile(path), qPrintable(path));

        // A file of the proc file system reports a size of 0 and holds more.
        const QString status = u"/proc/self/status"_qs;
        QCOMPARE(QFileInfo(status).size(), 0);
        QVERIFY(files::readAll(status, 64 * 1024).value_or(QByteArray()).size() > 64);
        QString error;
        // The reported size of 0 is below the cap of 64, so only a limit on the bytes actually
        // read can refuse this file.
        QVERIFY(!files::readAll(status, 64, &error));
        QCOMPARE(error, u"file too large"_qs);

        const QString link = dir.filePath(u"link.xml"_qs);
        writeFile(dir.filePath(u"data.xml"_qs), fileWith({}));
        QVERIFY(QFile::link(dir.filePath(u"data.xml"_qs), link));
        // A link to a regular file is accepted, and a file with no lists is a successful import of
        // nothing.
        QVERIFY(userdatafile::importFile(link));
    }

    void folderBrowserRows()
    {
        QTemporaryDir dir;
        const QString music = dir.filePath(u"Music"_qs);
        QVERIFY(QDir().mkpath(music + u"/Hymns"_qs));
        QVERIFY(QDir().mkpath(music + u"/Psalms"_qs));
        for (const char* name : { "a.xml", "B.XML", "c.txt", "d.xml" })
            writeFile(music + u'/' + QLatin1StringView(name), "x");

        FolderBrowser browser;
        browser.open(music);
        // The first row leads up, but it shows the name of the folder being viewed; the path at
        // the same index of foldersAvailable is its parent.
        QCOMPARE(browser.folderRows().first(), u"../Music"_qs);
        QCOMPARE(browser.foldersAvailable().first(), QDir(dir.path()).absolutePath());
        // Leaves out the row that leads up. The names are sorted because their order in the
        // browser is not what is checked here.
        QStringList subfolders = browser.folderRows().mid(1);
        subfolders.sort();
        QCOMPARE(subfolders, (QStringList { u"  Hymns"_qs, u"  Psalms"_qs })); // files are not listed
        QVERIFY(browser.fileRows().isEmpty());

        browser.setListFiles(true);
        QStringList files = browser.fileRows();
        files.sort();
        QCOMPARE(files, (QStringList { u"a.xml"_qs, u"d.xml"_qs })); // ".XML" is not offered

        // Rows are chosen by their index in folderRows, which counts the row leading up, so the
        // index is looked up by the row's text, indent included.
        const int hymns = int(browser.folderRows().indexOf(u"  Hymns"_qs));
        browser.chooseFolder(hymns);
        QCOMPARE(browser.currentFolder(), music + u"/Hymns"_qs);
        QCOMPARE(browser.folderRows(), QStringList { u"../Hymns"_qs });
        browser.chooseFolder(5); // below the last row
        QCOMPARE(browser.currentFolder(), music + u"/Hymns"_qs);

        // A folder right under the root has no parent row: the root is never offered.
        browser.open(u"/tmp"_qs);
        QVERIFY(!browser.folderRows().contains(u"../tmp"_qs));
        QVERIFY(!browser.foldersAvailable().contains(u"/"_qs));

        // Opening a folder that does not exist is no error for the caller; it shows in readable().
        browser.open(dir.filePath(u"gone"_qs));
        QVERIFY(!browser.readable());
    }

    // Both screens as a user meets them, through the real application.
    void screens()
    {
        AppFixture f;
        f.writeShippedAssets();
        QVERIFY(QDir().mkpath(f.options.homeDir + u"/Backups"_qs));
        Global::reset();
        auto clock = std::make_unique<ManualTimekeeper>(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
        // Installed before the application starts, so that the export's file name gets this
        // clock's date and the message's three seconds pass by advance() without real waiting.
        Timekeeper::install(clock.get());
        // Put back before the clock goes, after the screens and the application are gone.
        struct Uninstall {
            ~Uninstall() { Timekeeper::install(nullptr); }
        } uninstall;
        WindowedApp w(f.options);
        QVERIFY(w.start());
        // Set after the start, because a new data folder begins with a seeded instruction note,
        // which this replaces.
        Global::notes = { note(0, 0, 0, u"Export me"_qs, u"body"_qs) };
        Global::bookmarks = { { 1, 1, 1 } };

        // Export: into the folder the user walked to.
        QVERIFY(w.open(u"ExportFileView"_qs));
        QCOMPARE(
            findItem(w.top(), u"actionBarTitle"_qs)->property("text").toString(), u"Select Folder to Save File"_qs);
        auto* exporter = w.top()->property("view").value<ExportFileView*>();
        QCOMPARE(exporter->folders()->currentFolder(), f.options.homeDir);
        tapRow(w, findItem(w.top(), u"foldersList"_qs), u"  Backups"_qs);
        QTRY_COMPARE(exporter->folders()->currentFolder(), f.options.homeDir + u"/Backups"_qs);
        QQuickItem* status = findItem(w.top(), u"statusLabel"_qs);
        // At rest the status label is parked at x 3000; to show a message it comes to a tenth of
        // the list's width, and afterwards goes back.
        QCOMPARE(status->x(), 3000.0);
        w.tap(findItem(w.top(), u"exportButton"_qs));
        const QString exported = f.options.homeDir + u"/Backups/KindrelUserData_202635_97.xml"_qs;
        QVERIFY(QFile::exists(exported));
        QCOMPARE(status->property("text").toString(),
            u"\nExport complete.\nUser data saved in "_qs + f.options.homeDir
                + u"/Backups with filename: KindrelUserData_202635_97.xml\n "_qs);
        QCOMPARE(status->x(), findItem(w.top(), u"foldersList"_qs)->width() * 0.1);
        // The message stays for 3000 ms: after 2999 it is still in place, and one more millisecond
        // parks the label and empties its text.
        clock->advance(2999);
        QVERIFY(status->x() < 3000);
        clock->advance(1);
        QCOMPARE(status->x(), 3000.0);
        QCOMPARE(status->property("text").toString(), QString());

        // A folder removed while it is shown: the failure is told, nothing is claimed.
        QVERIFY(QDir(f.options.homeDir + u"/Backups"_qs).removeRecursively());
        w.tap(findItem(w.top(), u"exportButton"_qs));
        QVERIFY(status->property("text").toString().startsWith(u"\nExport failed: "_qs));

        // Import: on the other side, into an empty state.
        writeFile(f.options.homeDir + u"/data.xml"_qs, [&] {
            // Adds a highlight before the export bytes are made, while the note and the bookmark
            // are still in Global, so that the file holds one item of each kind.
            Global::highlights.set(0, 0, 0, 2);
            return userdatafile::exportBytes();
        }());
        clearUserData();
        QVERIFY(w.open(u"ImportFileView"_qs));
        QCOMPARE(findItem(w.top(), u"actionBarTitle"_qs)->property("text").toString(), u"Select File to Import"_qs);
        auto* importer = w.top()->property("view").value<ImportFileView*>();
        QCOMPARE(importer->folders()->fileRows(), QStringList { u"data.xml"_qs });
        // The first file is selected without a tap, so the import button works at once.
        QCOMPARE(importer->selectedFile(), 0);
        w.tap(findItem(w.top(), u"importButton"_qs));
        status = findItem(w.top(), u"statusLabel"_qs);
        QCOMPARE(status->property("text").toString(),
            u"\nImported 0 prayer items, 1 notes, 1 highlights, and 1 bookmarks.\n0 duplicate items skipped.\n "_qs);
        QCOMPARE(status->x(), findItem(w.top(), u"listsGroup"_qs)->width() * 0.1);
        QCOMPARE(Global::notes.at(0).title, u"Export me"_qs);
        // Saved: a new start over the same store finds what was imported.
        QCOMPARE(w.app.storedRecord().value(u"notes"_qs).toArray().size(), 1);

        // The file is overwritten under the same name, so the row still selected on the screen now
        // leads to unusable data.
        writeFile(f.options.homeDir + u"/data.xml"_qs, "not a user data file");
        w.tap(findItem(w.top(), u"importButton"_qs));
        QCOMPARE(status->property("text").toString(), userdatafile::importFailedMessage());
        QCOMPARE(Global::notes.size(), 1);
    }

    // A home folder that is gone: both screens say so, offer the way up, and export nothing.
    void unreadableHomeFolderIsTold()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        // Removed after the start, so the application runs normally and only the browsers meet the
        // missing folder.
        QVERIFY(QDir(f.options.homeDir).removeRecursively());
        for (const QString& screen : { u"ExportFileView"_qs, u"ImportFileView"_qs }) {
            QVERIFY(w.open(screen));
            QQuickItem* status = findItem(w.top(), u"statusLabel"_qs);
            QCOMPARE(status->property("text").toString(), FolderBrowser::unreadableMessage());
            // Reading the view as a plain QObject and asking for its "folders" property lets one
            // line serve both screens, whose view classes differ.
            auto* folders = w.top()->property("view").value<QObject*>()->property("folders").value<FolderBrowser*>();
            QCOMPARE(folders->folderRows(), QStringList { u"../home"_qs });
        }
        // The import screen is the one opened last by the loop, so it is the one on top here.
        w.tap(findItem(w.top(), u"importButton"_qs)); // no file: nothing happens
        QCOMPARE(findItem(w.top(), u"statusLabel"_qs)->property("text").toString(), FolderBrowser::unreadableMessage());
    }

    // The same two jobs from the command line, against the real binary.
    void commandLine()
    {
        AppFixture f;
        f.writeShippedAssets();
        const QString out = f.root.filePath(u"out"_qs);
        QDir().mkpath(out);
        // Runs the binary once to its end and returns its exit code, or -1 after a minute without
        // one, in which case the printed text is left as it was. The channels are merged so that
        // failure messages, which go to standard error, are caught as well.
        auto run = [&](const QStringList& args, QString* printed) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral(KINDREL_BINARY),
                QStringList { u"--data-dir"_qs, f.options.dataDir, u"--assets-dir"_qs, f.options.assetsDir } + args);
            if (!p.waitForFinished(60000))
                return -1;
            *printed = QString::fromLocal8Bit(p.readAll());
            return p.exitCode();
        };
        QString printed;
        QCOMPARE(run({ u"--export"_qs, out }, &printed), 0);
        // The file name holds the real time of the run, so it is read from the folder instead of
        // being foretold.
        const QStringList written = QDir(out).entryList({ u"*.xml"_qs }, QDir::Files);
        QCOMPARE(written.size(), 1);
        QCOMPARE(printed,
            u"Export complete.\nUser data saved in "_qs + out + u" with filename: "_qs + written.first() + u'\n');

        // The seeded instruction note is already there: the import finds it a duplicate.
        const QString file = out + u'/' + written.first();
        QCOMPARE(run({ u"--import"_qs, file }, &printed), 0);
        QCOMPARE(printed,
            u"Imported 0 prayer items, 0 notes, 0 highlights, and 0 bookmarks.\n1 duplicate items skipped.\n"_qs);

        writeFile(file,
            fileWith("<bookmarksList><bookmarkitem><book>1</book><chapter>2</chapter><verse>3</verse>"
                     "</bookmarkitem></bookmarksList>"));
        QCOMPARE(run({ u"--import"_qs, file }, &printed), 0);
        QVERIFY(printed.contains(u"1 bookmarks"_qs));
        // Each run is a process of its own, so the bookmark can be in this output only if the
        // import before it saved its result.
        QCOMPARE(run({ u"--dump-state"_qs }, &printed), 0);
        QVERIFY(printed.contains(u"[1, 2, 3]"_qs));

        QCOMPARE(run({ u"--import"_qs, f.root.filePath(u"missing.xml"_qs) }, &printed), 1);
        QCOMPARE(printed, u"Import failed.\nFile selected for import is invalid.\n"_qs);
        QCOMPARE(run({ u"--export"_qs, f.root.filePath(u"no-such-folder"_qs) }, &printed), 1);
        QVERIFY(printed.startsWith(u"Export failed: "_qs));
    }

private:
    // Finds the row by its text, since its position depends on the folder's contents. QVERIFY and
    // QFAIL leave just this helper: the failure is recorded and the calling test goes on with its
    // next line.
    static void tapRow(WindowedApp& w, QQuickItem* list, const QString& text)
    {
        QVERIFY(list);
        for (QQuickItem* row : findItems(list, u"folderRow"_qs)) {
            if (row->property("text").toString() == text) {
                // The tap opens another folder and may replace the rows, so the loop must end here
                // and not touch the remaining ones.
                w.tap(row);
                return;
            }
        }
        QFAIL(qPrintable(u"no row "_qs + text));
    }
};

QTEST_MAIN(ExchangeTest)
#include "tst_exchange.moc"
