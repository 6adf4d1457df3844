/*
 * Turns the notes, highlights and bookmarks held in Global into one XML text and merges such a
 * text back into them. Export walks the three collections into a byte array and hands it to an
 * atomic file write. Import parses the bytes, checks a marker element, then passes over each list,
 * skipping items that are incomplete or out of range. Merging removes nothing: notes and bookmarks
 * already present are counted as duplicates, while an imported highlight replaces the verse's
 * colour. Writer and reader share conventions that must change together: zero-based positions,
 * colours shifted by one, and a CR between a note's title and body.
 */
#include "model/userdatafile.h"

#include "model/canon.h"
#include "model/global.h"
#include "model/notestext.h"
#include "platform/files.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

namespace userdatafile {

namespace {

// ---- writing ----

void appendEscaped(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Testing byte by byte cannot hit the inside of a character, because every byte of a
    // multi-byte UTF-8 sequence is 0x80 or above. Quotes need no escape since the text goes only
    // into element content, not into attributes.
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch;
        }
    }
}

// The value stands on a line of its own, so 7 under "day" becomes "<day>", "7" and "</day>" on
// three lines; numberOf skips those line ends. The tag is written unescaped and must be a plain
// element name.
void appendValue(QByteArray& out, const char* tag, int value)
{
    out += '<';
    out += tag;
    out += ">\n";
    out += QByteArray::number(value);
    out += "\n</";
    out += tag;
    out += ">\n";
}

void appendNote(QByteArray& out, const NoteDataObject& n)
{
    out += "<note>\n<content>\n";
    appendEscaped(out, n.title);
    // This raw CR is the boundary readNote splits at. It takes the first CR in the content, so a
    // CR inside the title would move the rest of the title into the body.
    out += '\r';
    appendEscaped(out, n.note);
    out += "\n</content>\n";
    appendValue(out, "year", n.year);
    appendValue(out, "month", n.month);
    appendValue(out, "day", n.day);
    appendValue(out, "book", n.book);
    appendValue(out, "chapter", n.chapter);
    appendValue(out, "verse1", n.verse);
    // A note holds one verse, yet readNote rejects a note lacking either element, so the same
    // number is written twice.
    appendValue(out, "verse2", n.verse);
    out += "</note>\n";
}

void appendHighlights(QByteArray& out)
{
    out += "<highlightsList>\n";
    // The cells lie in book, chapter, verse order, so one pointer moves in step with the loops. It
    // advances in the loop header so that the continue for an unmarked verse still moves it;
    // otherwise all later colours would land on wrong verses.
    const std::uint8_t* cell = Global::highlights.cells();
    const auto& counts = canon::verseCounts();
    for (int b = 0; b < int(counts.size()); ++b) {
        for (int c = 0; c < int(counts[b].size()); ++c) {
            for (int v = 0; v < counts[b][c]; ++v, ++cell) {
                if (*cell == 0)
                    continue;
                out += "<highlightitem>\n";
                appendValue(out, "book", b);
                appendValue(out, "chapter", c);
                appendValue(out, "verse", v);
                // A cell of 0 means no highlight, so stored colours start at 1 while the file
                // counts from 0: cell 3 is written as 2, and importHighlights adds the 1 back.
                appendValue(out, "colour", *cell - 1);
                out += "</highlightitem>\n";
            }
        }
    }
    out += "</highlightsList>";
}

// ---- reading ----

QString trimmedText(const pugi::xml_node& node)
{
    // Only space, tab, CR and LF count as surrounding white space.
    const char* s = node.text().get();
    size_t begin = 0;
    size_t end = std::strlen(s);
    auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (begin < end && isSpace(s[begin]))
        ++begin;
    while (end > begin && isSpace(s[end - 1]))
        --end;
    return QString::fromUtf8(s + begin, qsizetype(end - begin));
}

// A decimal number cut toward zero; anything that is not a number reads as 0. Values past
// the range of int saturate, so they fail every range test instead of wrapping into one.
int numberOf(const pugi::xml_node& node)
{
    // Plain integers, nearly every value of a file, are read without a detour through text.
    const char* s = node.text().get();
    auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (isSpace(*s))
        ++s;
    // Steps over one minus sign, as the comparison adds 1 or 0; s stays on the sign for the test
    // further down.
    const char* p = s + (*s == '-');
    long long value = 0;
    int digits = 0;
    // Ten digits fit easily in a long long. With an eleventh, p stops on a digit instead of the
    // end of the text, and the number goes to the slower path below.
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits)
        value = value * 10 + (*p - '0');
    while (isSpace(*p))
        ++p;
    // Only text used up completely counts here: "12.5" stops at the point and an empty text has no
    // digits, so both fall through.
    if (digits > 0 && *p == 0) {
        value = *s == '-' ? -value : value;
        return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    // Handles forms such as "12.7", which gives 12, "-3.9", which gives -3, and "1e3", which gives
    // 1000.
    bool ok = false;
    const double real = trimmedText(node).toDouble(&ok);
    if (!ok || std::isnan(real))
        return 0;
    const double cut = std::trunc(real);
    // The limits are tested before the cast because converting a double outside the range of int
    // is undefined behaviour.
    if (cut >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (cut <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(cut);
}

// A view of one list entry; the node is a handle into the parsed document, which must outlive it.
// A missing child reads as 0 or as empty text, so callers ask has() first to tell a missing value
// from a real 0.
struct Item {
    explicit Item(const pugi::xml_node& node) : node_(node) {}
    bool has(const char* name) const { return bool(node_.child(name)); }
    int number(const char* name) const { return numberOf(node_.child(name)); }
    QString text(const char* name) const { return trimmedText(node_.child(name)); }
    pugi::xml_node node_;
};

// All three positions count from 0. The order of the tests matters: book is proven in range before
// it is used to look up chapters, and chapter before it is used to look up verses.
bool isVerse(int book, int chapter, int verse)
{
    return book >= 0 && book < canon::kBookCount && chapter >= 0 && chapter < canon::chapterCount(book) && verse >= 0
        && verse < canon::verseCount(book, chapter);
}

// Serves two kinds of key, kept in separate sets: contentKey joins title and body in first and
// leaves second empty, recordKey keeps them apart. Equality covers all fields, so a new field
// belongs in qHashMulti below as well.
struct NoteKey {
    QString first;
    QString second;
    int year, month, day, book, chapter, verse;
    bool operator==(const NoteKey&) const = default;
};

size_t qHash(const NoteKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.first, k.second, k.year, k.month, k.day, k.book, k.chapter, k.verse);
}

NoteKey contentKey(const NoteDataObject& n)
{
    return {n.title + u'\r' + n.note, {}, n.year, n.month, n.day, n.book, n.chapter, n.verse};
}

NoteKey recordKey(const NoteDataObject& n)
{
    return {n.title, n.note, n.year, n.month, n.day, n.book, n.chapter, n.verse};
}

struct BookmarkKey {
    int book, chapter, verse;
    bool operator==(const BookmarkKey&) const = default;
};

size_t qHash(const BookmarkKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.book, k.chapter, k.verse);
}

// A file saved by an editor that writes CRLF line ends has turned the CR between title and
// body into CRLF as well; read it back as the file it was.
QString asWritten(QString content, bool crlfFile)
{
    if (!crlfFile)
        return content;
    // Only the first CRLF stands for the separator; later ones are line ends of the body. "Title",
    // CRLF, "a", CRLF, "b" becomes "Title", CR, "a", LF, "b". Without this the body would start
    // with a stray LF and the note would not match its existing copy.
    const qsizetype separator = content.indexOf(u"\r\n"_qs);
    if (separator < 0)
        return content;
    QString title = content.left(separator);
    QString body = content.mid(separator + 2);
    body.replace(u"\r\n"_qs, u"\n"_qs);
    return title + u'\r' + body;
}

bool hasCrlfLineEnds(const QByteArray& bytes)
{
    // One line end decides for the whole file. In an exported file the first LF follows the XML
    // declaration, ahead of any note text. The test lf > 0 covers both no LF at all (-1) and an LF
    // at index 0, which has no byte before it.
    const qsizetype lf = bytes.indexOf('\n');
    return lf > 0 && bytes.at(lf - 1) == '\r';
}

struct ReadNote {
    NoteDataObject note;
    QString content; // the content text as the file meant it
};

// A note of the file when it is complete and in range; its title and body split at the first CR.
std::optional<ReadNote> readNote(const Item& item, bool crlfFile)
{
    // Every element is required because an absent one would read as 0, which is a valid month,
    // book, chapter and verse.
    for (const char* name : {"content", "year", "month", "day", "book", "chapter", "verse1", "verse2"}) {
        if (!item.has(name))
            return std::nullopt;
    }
    ReadNote r;
    NoteDataObject& n = r.note;
    n.year = item.number("year");
    n.month = item.number("month");
    n.day = item.number("day");
    n.book = item.number("book");
    n.chapter = item.number("chapter");
    n.verse = item.number("verse1");
    const int verse2 = item.number("verse2");
    // Months run from 0 to 11 but days from 1 to 31, whatever the month; the year is not limited.
    // verse2 is only checked, not kept.
    if (n.month < 0 || n.month > 11 || n.day < 1 || n.day > 31 || !isVerse(n.book, n.chapter, n.verse)
        || !isVerse(n.book, n.chapter, verse2) || verse2 < n.verse)
        return std::nullopt;
    r.content = asWritten(item.text("content"), crlfFile);
    const qsizetype cr = r.content.indexOf(u'\r');
    if (cr >= 0) {
        n.title = r.content.left(cr);
        n.note = r.content.mid(cr + 1);
    } else {
        // Without a separator the first 29 characters serve as title, and the body still keeps the
        // whole text, including those characters.
        n.title = r.content.left(29);
        n.note = r.content;
    }
    return r;
}

void importNotes(const pugi::xml_node& root, bool crlfFile, ImportCounts& counts)
{
    // Both duplicate tests by hash, so an import stays linear in the file and the notes kept.
    QSet<NoteKey> byContent;
    QSet<NoteKey> byRecord;
    byContent.reserve(Global::notes.size());
    byRecord.reserve(Global::notes.size());
    for (const NoteDataObject& n : std::as_const(Global::notes)) {
        byContent.insert(contentKey(n));
        byRecord.insert(recordKey(n));
    }
    for (pugi::xml_node list : root.children("notesList")) {
        for (pugi::xml_node node : list.children("note")) {
            std::optional<ReadNote> r = readNote(Item(node), crlfFile);
            if (!r)
                continue;
            const NoteDataObject& n = r->note;
            const NoteKey asContent{r->content, {}, n.year, n.month, n.day, n.book, n.chapter, n.verse};
            const NoteKey asRecord = recordKey(n);
            // Each key catches repeats the other misses. Content "Psalm" without a CR is stored
            // with title and body both "Psalm", so its content key is "Psalm", CR, "Psalm" and
            // only the record key matches on a second import. A stored title containing a CR
            // splits differently when read back, and then only the content key matches.
            if (byContent.contains(asContent) || byRecord.contains(asRecord)) {
                ++counts.noteDuplicates;
                continue;
            }
            // Adding the keys here makes a repeat later in the same file count as a duplicate too.
            // It must come before the append, since n refers to the note that is moved from there.
            byContent.insert(contentKey(n));
            byRecord.insert(asRecord);
            Global::notes.append(std::move(r->note));
            ++counts.notes;
        }
    }
}

void importHighlights(const pugi::xml_node& root, ImportCounts& counts)
{
    for (pugi::xml_node list : root.children("highlightsList")) {
        for (pugi::xml_node node : list.children("highlightitem")) {
            const Item item(node);
            if (!item.has("colour") || !item.has("book") || !item.has("chapter") || !item.has("verse"))
                continue;
            const int colour = item.number("colour");
            const int book = item.number("book");
            const int chapter = item.number("chapter");
            const int verse = item.number("verse");
            if (colour < 0 || colour > 5 || !isVerse(book, chapter, verse))
                continue;
            // Sets the cell whatever it held, so when a verse is listed twice the last colour wins
            // and both entries are counted.
            Global::highlights.set(book, chapter, verse, colour + 1);
            ++counts.highlights;
        }
    }
}

void importBookmarks(const pugi::xml_node& root, ImportCounts& counts)
{
    QSet<BookmarkKey> present;
    present.reserve(Global::bookmarks.size());
    for (const BookmarkEntry& b : std::as_const(Global::bookmarks))
        present.insert({b.book, b.chapter, b.verse});
    for (pugi::xml_node list : root.children("bookmarksList")) {
        for (pugi::xml_node node : list.children("bookmarkitem")) {
            const Item item(node);
            if (!item.has("book") || !item.has("chapter") || !item.has("verse"))
                continue;
            const BookmarkKey key{item.number("book"), item.number("chapter"), item.number("verse")};
            if (!isVerse(key.book, key.chapter, key.verse))
                continue;
            if (present.contains(key)) {
                ++counts.bookmarkDuplicates;
                continue;
            }
            // Keeps the set in step with the list, so a bookmark repeated within the file is added
            // once.
            present.insert(key);
            Global::bookmarks.append({key.book, key.chapter, key.verse});
            ++counts.bookmarks;
        }
    }
}

} // namespace

// The numbers are not padded: 5 March 2024 at 09:07 gives "KindrelUserData_202435_97.xml".
// exportNotesTextToFolder relies on the ending being four characters long.
QString fileName(const QDateTime& localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    return u"KindrelUserData_%1%2%3_%4%5.xml"_qs.arg(d.year()).arg(d.month()).arg(d.day()).arg(t.hour()).arg(t.minute());
}

QByteArray exportBytes()
{
    QByteArray out;
    qsizetype noteBytes = 0;
    for (const NoteDataObject& n : std::as_const(Global::notes))
        noteBytes += (n.title.size() + n.note.size()) * 3 + 160;
    // An estimate to spare repeated regrowth: a UTF-16 unit takes at most three bytes in UTF-8,
    // and the constants allow for tags. Text with many escaped characters may exceed it, and the
    // array then simply grows.
    out.reserve(noteBytes + Global::highlights.highlightedCount() * 120 + Global::bookmarks.size() * 90 + 200);
    // The check element has to stay the first child of the root, because importBytes looks for the
    // marker there and nowhere else.
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n";
    if (!Global::notes.isEmpty()) {
        out += "<notesList>\n";
        for (const NoteDataObject& n : std::as_const(Global::notes))
            appendNote(out, n);
        out += "</notesList>";
    }
    appendHighlights(out);
    if (!Global::bookmarks.isEmpty()) {
        out += "<bookmarksList>\n";
        for (const BookmarkEntry& b : std::as_const(Global::bookmarks)) {
            out += "<bookmarkitem>\n";
            appendValue(out, "book", b.book);
            appendValue(out, "chapter", b.chapter);
            appendValue(out, "verse", b.verse);
            out += "</bookmarkitem>\n";
        }
        out += "</bookmarksList>";
    }
    out += "</dataList>";
    return out;
}

std::optional<ImportCounts> importBytes(const QByteArray& bytes)
{
    pugi::xml_document doc;
    // Without end-of-line handling a raw CR stays a CR: it is what separates title and body.
    const unsigned options = pugi::parse_default & ~pugi::parse_eol;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    // The parser's default options drop text nodes made only of white space, so first_child is the
    // check element and not the line break before it. Only its text is compared, not its name.
    if (!root || trimmedText(root.first_child()) != u"kindreluserdata")
        return std::nullopt;
    // Nothing in Global has been touched up to here, so a file that fails to parse or lacks the
    // marker leaves the user's data as it was.
    ImportCounts counts;
    importNotes(root, hasCrlfLineEnds(bytes), counts);
    importHighlights(root, counts);
    importBookmarks(root, counts);
    return counts;
}

QString exportCompleteMessage(const QString& folderPath, const QString& name)
{
    return u"\nExport complete.\nUser data saved in "_qs + folderPath + u" with filename: "_qs + name + u"\n "_qs;
}

QString importCompleteMessage(const ImportCounts& c)
{
    return u"\nImported %1 prayer items, %2 notes, %3 highlights, and %4 bookmarks.\n%5 duplicate items skipped.\n "_qs
        .arg(c.prayerItems)
        .arg(c.notes)
        .arg(c.highlights)
        .arg(c.bookmarks)
        .arg(c.noteDuplicates + c.bookmarkDuplicates);
}

QString importFailedMessage()
{
    return u"\nImport failed.\nFile selected for import is invalid.\n "_qs;
}

namespace {

// The file name is filled in even on failure; ok stays the sign of success, and error receives its
// text from here or from the write.
ExportOutcome writeInto(const QString& folder, const QString& name, const QByteArray& bytes)
{
    ExportOutcome outcome;
    outcome.fileName = name;
    if (!QFileInfo(folder).isDir()) {
        outcome.error = u"the folder does not exist"_qs;
        return outcome;
    }
    outcome.ok = files::writeAtomically(QDir(folder).filePath(name), bytes, &outcome.error);
    return outcome;
}

} // namespace

ExportOutcome exportToFolder(const QString& folder, const QDateTime& localTime)
{
    return writeInto(folder, fileName(localTime), exportBytes());
}

ExportOutcome exportNotesTextToFolder(const QString& folder, const QDateTime& localTime)
{
    QString name = fileName(localTime);
    name.replace(name.size() - 4, 4, u".txt"_qs);
    return writeInto(folder, name, notestext::build());
}

QString notesTextCompleteMessage(const QString& folderPath, const QString& name)
{
    return u"\nExport complete.\nNotes saved in "_qs + folderPath + u" with filename: "_qs + name + u"\n "_qs;
}

std::optional<ImportCounts> importFile(const QString& path)
{
    // A file that cannot be read within kMaxImportBytes and one with invalid content both end as
    // an empty result, so the caller cannot tell them apart.
    const std::optional<QByteArray> bytes = files::readAll(path, kMaxImportBytes);
    if (!bytes)
        return std::nullopt;
    return importBytes(*bytes);
}

} // namespace userdatafile
