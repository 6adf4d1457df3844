#include "model/userdatafile.h"

#include "model/canon.h"
#include "model/global.h"
#include "model/notestext.h"
#include "model/xmlchars.h"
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

// Characters XML cannot carry are left out, so the file is well-formed whatever a note holds.
void appendEscaped(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = xmlchars::carriable(text).toUtf8();
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch;
        }
    }
}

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
    out += '\r';
    appendEscaped(out, n.note);
    out += "\n</content>\n";
    appendValue(out, "year", n.year);
    appendValue(out, "month", n.month);
    appendValue(out, "day", n.day);
    appendValue(out, "book", n.book);
    appendValue(out, "chapter", n.chapter);
    appendValue(out, "verse1", n.verse);
    appendValue(out, "verse2", n.verse);
    out += "</note>\n";
}

void appendHighlights(QByteArray& out, const HighlightGrid& highlights)
{
    out += "<highlightsList>\n";
    const std::uint8_t* cell = highlights.cells();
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
                appendValue(out, "colour", *cell - 1);
                out += "</highlightitem>\n";
            }
        }
    }
    out += "</highlightsList>";
}

// ---- reading ----

// The reference at `s` (just past its '&') as the character it stands for; `length` becomes
// the bytes it spans after the '&'. Nothing when it is no reference the parser would decode.
std::optional<char32_t> referenceAt(const char* s, size_t& length)
{
    static constexpr struct {
        const char* name;
        char32_t ch;
    } kNamed[] = {{"amp;", U'&'}, {"lt;", U'<'}, {"gt;", U'>'}, {"quot;", U'"'}, {"apos;", U'\''}};
    for (const auto& named : kNamed) {
        const size_t n = std::strlen(named.name);
        if (std::strncmp(s, named.name, n) == 0) {
            length = n;
            return named.ch;
        }
    }
    if (*s != '#')
        return std::nullopt;
    const bool hex = s[1] == 'x';
    const char* p = s + (hex ? 2 : 1);
    const char* digits = p;
    std::uint64_t value = 0;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (hex && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (hex && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        // Past the last code point the value no longer matters: it stands for nothing.
        value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + std::uint64_t(digit), 0x110000);
    }
    if (p == digits || *p != ';')
        return std::nullopt;
    length = size_t(p + 1 - s);
    return char32_t(value);
}

bool isXmlSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Only space, tab, CR and LF count as surrounding white space.
QString withoutSurroundingSpace(const QString& text)
{
    auto isSpace = [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

// The text of `node` without surrounding white space, its references decoded as the parser
// would but without a reference to U+0000 ending it: the parser's own decoding hands back
// C strings, and the rest of a note was lost at such a reference.
QString trimmedText(const pugi::xml_node& node)
{
    const pugi::xml_node textNode = node.text().data();
    const char* s = textNode.value();
    size_t begin = 0;
    size_t end = std::strlen(s);
    while (begin < end && isXmlSpace(s[begin]))
        ++begin;
    while (end > begin && isXmlSpace(s[end - 1]))
        --end;
    // Character data in a CDATA section holds no references.
    if (textNode.type() == pugi::node_cdata || !std::memchr(s + begin, '&', end - begin))
        return QString::fromUtf8(s + begin, qsizetype(end - begin));
    QByteArray out;
    out.reserve(qsizetype(end - begin));
    size_t from = begin;
    for (const char* amp; (amp = static_cast<const char*>(std::memchr(s + from, '&', end - from)));) {
        const size_t at = size_t(amp - s);
        out.append(s + from, qsizetype(at - from));
        size_t length = 0;
        const std::optional<char32_t> ch = referenceAt(amp + 1, length);
        if (ch && at + 1 + length <= end) {
            // One that XML cannot carry is dropped here; the rest of the text stays.
            if (xmlchars::canCarry(*ch))
                appendUtf8(out, *ch);
            from = at + 1 + length;
        } else {
            out += '&';
            from = at + 1;
        }
    }
    out.append(s + from, qsizetype(end - from));
    // A reference to white space at either end counts as surrounding white space too.
    return withoutSurroundingSpace(QString::fromUtf8(out));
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
    const char* p = s + (*s == '-');
    long long value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits)
        value = value * 10 + (*p - '0');
    while (isSpace(*p))
        ++p;
    if (digits > 0 && *p == 0) {
        value = *s == '-' ? -value : value;
        return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    bool ok = false;
    const double real = trimmedText(node).toDouble(&ok);
    if (!ok || std::isnan(real))
        return 0;
    const double cut = std::trunc(real);
    if (cut >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (cut <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(cut);
}

struct Item {
    explicit Item(const pugi::xml_node& node) : node_(node) {}
    bool has(const char* name) const { return bool(node_.child(name)); }
    int number(const char* name) const { return numberOf(node_.child(name)); }
    QString text(const char* name) const { return trimmedText(node_.child(name)); }
    pugi::xml_node node_;
};

bool isVerse(int book, int chapter, int verse)
{
    return book >= 0 && book < canon::kBookCount && chapter >= 0 && chapter < canon::chapterCount(book) && verse >= 0
        && verse < canon::verseCount(book, chapter);
}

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

// Line ends as one LF each, so a note matches itself in a copy an editor saved with CRLF
// ends; the note as it stands in Global (an earlier import may have kept a CRLF) the same.
QString withLfLineEnds(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    return text;
}

// The content text the export writes for a note, as the import reads it back: only
// characters XML carries, line ends as LF, without surrounding white space. So a note with
// an empty title or body, whose CR the reading trims away, matches its own export too.
QString contentText(const QString& title, const QString& body)
{
    return withoutSurroundingSpace(withLfLineEnds(xmlchars::carriable(title)) + u'\n'
                                   + withLfLineEnds(xmlchars::carriable(body)));
}

NoteKey contentKey(const NoteDataObject& n)
{
    return {contentText(n.title, n.note), {}, n.year, n.month, n.day, n.book, n.chapter, n.verse};
}

NoteKey recordKey(const NoteDataObject& n)
{
    return {withLfLineEnds(xmlchars::carriable(n.title)), withLfLineEnds(xmlchars::carriable(n.note)), n.year, n.month,
            n.day, n.book, n.chapter, n.verse};
}

struct BookmarkKey {
    int book, chapter, verse;
    bool operator==(const BookmarkKey&) const = default;
};

size_t qHash(const BookmarkKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.book, k.chapter, k.verse);
}

// A file saved by an editor that writes CRLF line ends: every LF became CRLF, and the CR
// between title and body either stayed a lone CR or became CRLF as well. Read it back as
// the file it was.
QString asWritten(QString content, bool crlfFile)
{
    if (!crlfFile)
        return content;
    qsizetype separator = -1;
    for (qsizetype i = content.indexOf(u'\r'); i >= 0; i = content.indexOf(u'\r', i + 1)) {
        if (i + 1 == content.size() || content.at(i + 1) != u'\n') {
            separator = i;
            break;
        }
    }
    qsizetype after = separator + 1;
    if (separator < 0) {
        separator = content.indexOf(u"\r\n"_qs);
        after = separator + 2;
    }
    if (separator < 0)
        return content;
    QString title = content.left(separator);
    QString body = content.mid(after);
    title.replace(u"\r\n"_qs, u"\n"_qs);
    body.replace(u"\r\n"_qs, u"\n"_qs);
    return title + u'\r' + body;
}

bool hasCrlfLineEnds(const QByteArray& bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    return lf > 0 && bytes.at(lf - 1) == '\r';
}

struct ReadNote {
    NoteDataObject note;
    QString content; // the content text as the file meant it
    bool splitAtCr = false;
};

// A note of the file when it is complete and in range; its title and body split at the first CR.
std::optional<ReadNote> readNote(const Item& item, bool crlfFile)
{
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
    if (n.month < 0 || n.month > 11 || n.day < 1 || n.day > 31 || !isVerse(n.book, n.chapter, n.verse)
        || !isVerse(n.book, n.chapter, verse2) || verse2 < n.verse)
        return std::nullopt;
    r.content = xmlchars::carriable(asWritten(item.text("content"), crlfFile));
    const qsizetype cr = r.content.indexOf(u'\r');
    r.splitAtCr = cr >= 0;
    if (cr >= 0) {
        n.title = r.content.left(cr);
        n.note = r.content.mid(cr + 1);
    } else {
        // Whole characters: half an emoji would not survive the store, and the note would
        // then come in again with every import of this file.
        n.title = xmlchars::leftWhole(r.content, 29).toString();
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
            // A note split at its CR is its content text again; one without a CR is not.
            const NoteKey asContent = r->splitAtCr
                ? contentKey(n)
                : NoteKey{withLfLineEnds(r->content), {}, n.year, n.month, n.day, n.book, n.chapter, n.verse};
            const NoteKey asRecord = recordKey(n);
            if (byContent.contains(asContent) || byRecord.contains(asRecord)) {
                ++counts.noteDuplicates;
                continue;
            }
            byContent.insert(r->splitAtCr ? asContent : contentKey(n));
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
            present.insert(key);
            Global::bookmarks.append({key.book, key.chapter, key.verse});
            ++counts.bookmarks;
        }
    }
}

} // namespace

QString fileName(const QDateTime& localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    return u"KindrelUserData_%1%2%3_%4%5.xml"_qs.arg(d.year()).arg(d.month()).arg(d.day()).arg(t.hour()).arg(t.minute());
}

QByteArray exportBytes()
{
    return exportBytes(UserDataSet{Global::notes, Global::highlights, Global::bookmarks});
}

QByteArray exportBytes(const UserDataSet& data)
{
    QByteArray out;
    qsizetype noteBytes = 0;
    for (const NoteDataObject& n : std::as_const(data.notes))
        noteBytes += (n.title.size() + n.note.size()) * 3 + 160;
    out.reserve(noteBytes + data.highlights.highlightedCount() * 120 + data.bookmarks.size() * 90 + 200);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n";
    if (!data.notes.isEmpty()) {
        out += "<notesList>\n";
        for (const NoteDataObject& n : std::as_const(data.notes))
            appendNote(out, n);
        out += "</notesList>";
    }
    appendHighlights(out, data.highlights);
    if (!data.bookmarks.isEmpty()) {
        out += "<bookmarksList>\n";
        for (const BookmarkEntry& b : std::as_const(data.bookmarks)) {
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
    // References are decoded by trimmedText, which keeps what follows a reference to U+0000.
    const unsigned options = pugi::parse_default & ~pugi::parse_eol & ~pugi::parse_escapes;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    if (!root || trimmedText(root.first_child()) != u"kindreluserdata")
        return std::nullopt;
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
    const std::optional<QByteArray> bytes = files::readAll(path, kMaxImportBytes);
    if (!bytes)
        return std::nullopt;
    return importBytes(*bytes);
}

} // namespace userdatafile
