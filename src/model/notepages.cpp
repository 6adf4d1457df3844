/*
 * Stores notes as CBOR pages and reads them back. A note's key fixes its page and its slot in that
 * page's array, and a deleted note leaves a null so that later notes keep their slots.
 * decodeNotePage first tries a strict reader for the exact bytes writeNote produces, then falls
 * back to Qt's decoder and readNotes; both routes pass the notes they return through mend.
 * notesFromPages instead joins the pages into one row by copying bytes. A separate head row,
 * written by notePagesHead and read by notePagingIn, tells how many pages there are and how many
 * keys each covers.
 */
#include "model/notepages.h"

#include "model/canon.h"
#include "model/cborwriter.h"
#include "model/global.h"
#include "model/stateparts.h"

#include <QCborArray>
#include <QByteArrayView>
#include <QCborStreamReader>
#include <QCborValue>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace staterecord {

using namespace detail;

// readWrittenNote expects these eight keys in this order, so a change made only here sends every
// page to the slower general reading. Chapter and book come first so that a note of another
// chapter is recognised before its texts are decoded.
void writeNote(CborWriter& w, const NoteDataObject& n)
{
    w.startMap(8);
    w.key("chapter");
    w.integer(n.chapter);
    w.key("book");
    w.integer(n.book);
    w.key("verse");
    w.integer(n.verse);
    w.key("year");
    w.integer(n.year);
    w.key("month");
    w.integer(n.month);
    w.key("day");
    w.integer(n.day);
    w.key("title");
    w.text(n.title);
    w.key("note");
    w.text(n.note);
}

namespace {

// True when the note was mended.
bool mend(NoteDataObject& n, NoteRepairs& repairs)
{
    // Looked at before the clamping below, which turns 12 into 11 and would hide it.
    if (n.month == 12)
        repairs.monthTwelve = true;
    const NoteDataObject before = n;
    // A note keeps its words even when its place is damaged: it moves to the nearest verse.
    clampPlace(n.book, n.chapter, n.verse);
    n.month = clampInt(n.month, 0, 11);
    n.day = clampInt(n.day, 1, 31);
    return !(before == n);
}

} // namespace

// A null is a deleted note and is skipped without counting as damage, while any other item that is
// not a map is dropped and reported. onPage, when given, receives each note's slot in step with
// the result: a note, a null and a note give 0 and 2.
QList<NoteDataObject> readNotes(const QCborArray& raw, NoteRepairs& repairs, QList<int>* onPage)
{
    QList<NoteDataObject> notes;
    bool damaged = false;
    int slot = -1;
    for (const QCborValue& item : raw) {
        ++slot;
        if (item.isNull())
            continue;
        if (!item.isMap()) {
            damaged = true;
            continue;
        }
        if (onPage)
            onPage->append(slot);
        const QCborMap m = item.toMap();
        // A missing or unusable number takes the fallback and marks the record as damaged, so the
        // note itself is still kept.
        auto field = [&](const char* name, int fallback) {
            auto i = intOf(m.value(QLatin1StringView(name)));
            damaged |= !i.has_value();
            return i.value_or(fallback);
        };
        NoteDataObject n;
        n.chapter = field("chapter", 0);
        n.book = field("book", 0);
        n.verse = field("verse", 0);
        n.year = field("year", 2010);
        n.month = field("month", 0);
        n.day = field("day", 1);
        n.title = m.value(QLatin1StringView("title")).toString();
        n.note = m.value(QLatin1StringView("note")).toString();
        damaged |= mend(n, repairs);
        notes << n;
    }
    // Added to what is already set, so one NoteRepairs can gather the findings of several calls.
    repairs.mended |= damaged;
    return notes;
}

namespace {
constexpr auto kNotePagesKey = "notePages";
constexpr auto kNotesPerPageKey = "notesPerPage";
constexpr int kMostNotePages = 100000; // a store holds no more than a few million notes
constexpr int kMostNotesPerPage = 4096;
} // namespace

QString notePageRow(int page)
{
    return QStringLiteral("%1.%2").arg(QLatin1StringView(kNotesRow)).arg(page);
}

// Takes the notes from first up to, but not including, end. Their keys must rise and belong to
// this page. On page 0, the keys 0, 2 and 5 give six items: note, null, note, null, null, note.
// Nothing is written for deleted keys after the last note, and an empty range gives an empty
// array.
QByteArray encodeNotePage(
    int page, const QList<NoteDataObject>& notes, const QList<qint64>& keys, qsizetype first, qsizetype end)
{
    const qint64 firstKey = qint64(page) * kNotesPerPage;
    QByteArray bytes;
    bytes.reserve((end - first) * 256 + 16);
    CborWriter w(bytes);
    w.startArray(first == end ? 0 : std::uint64_t(keys.at(end - 1) - firstKey + 1));
    qint64 next = firstKey;
    for (qsizetype i = first; i < end; ++i) {
        for (; next < keys.at(i); ++next)
            bytes.append(char(0xf6)); // a deleted note's key
        writeNote(w, notes.at(i));
        ++next;
    }
    return bytes;
}

QByteArray notePagesHead(int pages)
{
    QByteArray bytes;
    CborWriter w(bytes);
    w.startMap(2);
    w.key(kNotePagesKey);
    w.integer(pages);
    w.key(kNotesPerPageKey);
    w.integer(kNotesPerPage);
    return bytes;
}

// Two layouts are understood: a map with the page count alone, and one that also names the notes
// per page. An empty result means the row is neither.
std::optional<NotePaging> notePagingIn(const QByteArray& notesRow)
{
    // An earlier layout's row names the pages alone.
    if (const std::optional<int> pages = splitRowsIn(notesRow, kNotePagesKey, kMostNotePages))
        return NotePaging { *pages, kNotesPerPageUnnamed };
    if (notesRow.size() > 64)
        return std::nullopt; // the notes themselves
    const QCborValue head = QCborValue::fromCbor(notesRow);
    const QCborMap map = head.toMap();
    const QCborValue pages = map.value(QLatin1StringView(kNotePagesKey));
    const QCborValue perPage = map.value(QLatin1StringView(kNotesPerPageKey));
    // The upper bounds also make the casts to int below exact.
    if (!head.isMap() || map.size() != 2 || !pages.isInteger() || !perPage.isInteger() || pages.toInteger() < 0
        || pages.toInteger() > kMostNotePages || perPage.toInteger() < 1 || perPage.toInteger() > kMostNotesPerPage)
        return std::nullopt;
    return NotePaging { int(pages.toInteger()), int(perPage.toInteger()) };
}

// Pages holding a, null, b and then c become one map whose "notes" array is a, b, c. The notes are
// checked only for where they end, not for their fields, and one malformed page refuses the whole
// result.
std::optional<QByteArray> notesFromPages(const QList<QByteArray>& pages, int perPage)
{
    // The notes one after the other; a deleted note's key is no note of the record.
    QByteArray notes;
    // Counted note by note, because the pages' heads count the nulls as well.
    std::uint64_t count = 0;
    for (const QByteArray& page : pages) {
        const char* p = page.constData();
        const char* end = p + page.size();
        const auto head = itemHead(p, end);
        // More than a page's keys would give its notes another page's.
        if (!head || head->first != 4 || head->second > std::uint64_t(end - p) || head->second > std::uint64_t(perPage))
            return std::nullopt;
        for (std::uint64_t i = 0; i < head->second; ++i) {
            if (p < end && std::uint8_t(*p) == 0xf6) {
                ++p;
                continue;
            }
            const char* next = skipItem(p, end);
            if (!next)
                return std::nullopt;
            notes.append(p, next - p);
            ++count;
            p = next;
        }
        if (p != end)
            return std::nullopt;
    }
    QByteArray row;
    // The 16 extra bytes cover what comes before the notes: one for the map, six for the key and
    // at most nine for the array's head.
    row.reserve(notes.size() + 16);
    CborWriter w(row);
    w.startMap(1);
    w.key("notes");
    w.startArray(count);
    row.append(notes);
    return row;
}

namespace {

// A page as writeNote lays it out is read straight from its bytes; anything else, even a
// valid page in another shape, goes to the general reading, which has the last word.

// An item's head at p, which it passes: its major type and its count or length.
inline bool readHead(const char*& p, const char* end, int& major, std::uint64_t& n)
{
    if (p >= end)
        return false;
    const unsigned first = std::uint8_t(*p++);
    major = int(first >> 5);
    const unsigned info = first & 0x1f;
    if (info < 24) {
        n = info;
        return true;
    }
    const int size = info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : info == 27 ? 8 : 0;
    if (size == 0 || end - p < size)
        return false;
    n = 0;
    for (int i = 0; i < size; ++i)
        n = (n << 8) | std::uint8_t(p[i]);
    p += size;
    return true;
}

// N includes the terminating zero, so "book" has n = 4 and must start with the byte 0x64. That
// one-byte head holds only for keys shorter than 24 characters, the form CborWriter::key gives
// them.
template <size_t N> inline bool readKey(const char*& p, const char* end, const char (&key)[N])
{
    constexpr qsizetype n = N - 1;
    if (end - p < n + 1 || std::uint8_t(*p) != 0x60 + n || std::memcmp(p + 1, key, size_t(n)) != 0)
        return false;
    p += n + 1;
    return true;
}

// Major type 1 stores -1 - n, so n = 4 reads as -5. With n held to int's maximum, the lowest
// result is exactly int's minimum, and the sum is done in 64 bits.
inline bool readInt(const char*& p, const char* end, int& out)
{
    int major = 0;
    std::uint64_t n = 0;
    if (!readHead(p, end, major, n) || major > 1 || n > std::uint64_t(std::numeric_limits<int>::max()))
        return false;
    out = major == 0 ? int(n) : int(-1 - qint64(n));
    return true;
}

// A definite text, checked as UTF-8.
bool readText(const char*& p, const char* end, QString& out)
{
    int major = 0;
    std::uint64_t n = 0;
    if (!readHead(p, end, major, n) || major != 3 || n > std::uint64_t(end - p))
        return false;
    const QByteArrayView bytes(p, qsizetype(n));
    if (!bytes.isValidUtf8())
        return false;
    out = QString::fromUtf8(bytes);
    // Made with room for a unit per byte: a note in another script would keep up to three
    // times the room it takes, for as long as it lives. Shrinking gives the rest back in place.
    if (out.capacity() > out.size())
        out.squeeze();
    p += n;
    return true;
}

// Past the rest of another chapter's note: pairs of a text and an integer or a text. Only the
// chapter's notes need be read exactly here; the general reading judges every page anyway.
bool passRest(const char*& p, const char* end, int pairs)
{
    for (int i = 0; i < pairs * 2; ++i) {
        int major = 0;
        std::uint64_t n = 0;
        if (!readHead(p, end, major, n))
            return false;
        if (major == 3) {
            if (n > std::uint64_t(end - p))
                return false;
            // A text's bytes follow its head and are stepped over; an integer was already passed
            // with its head.
            p += n;
        } else if (major > 1 || i % 2 == 0) {
            // Even positions are keys and must be texts; an odd position may also hold an integer.
            return false;
        }
    }
    return true;
}

// Broken means that the bytes are not in the written layout, which ends the strict reading of the
// whole page. The page may still be valid CBOR.
enum class Read { Broken, OtherChapter, Note };

Read readWrittenNote(const char*& p, const char* end, NoteDataObject& n, const std::optional<Chapter>& only)
{
    // 0xa8 is the head of a map with eight pairs: major type 5 in the top three bits, 8 in the
    // rest.
    if (p >= end || std::uint8_t(*p) != 0xa8)
        return Read::Broken;
    ++p;
    if (!readKey(p, end, "chapter") || !readInt(p, end, n.chapter) || !readKey(p, end, "book")
        || !readInt(p, end, n.book))
        return Read::Broken;
    // Copies are clamped, so a note with a damaged place is found under the chapter mend would
    // move it to. n keeps the values as read, and mend can still report the repair.
    if (only) {
        int book = n.book, chapter = n.chapter;
        clampPlace(book, chapter);
        if (book != only->book || chapter != only->chapter)
            return passRest(p, end, 6) ? Read::OtherChapter : Read::Broken;
    }
    if (!readKey(p, end, "verse") || !readInt(p, end, n.verse) || !readKey(p, end, "year")
        || !readInt(p, end, n.year) || !readKey(p, end, "month") || !readInt(p, end, n.month)
        || !readKey(p, end, "day") || !readInt(p, end, n.day) || !readKey(p, end, "title")
        || !readText(p, end, n.title) || !readKey(p, end, "note") || !readText(p, end, n.note))
        return Read::Broken;
    return Read::Note;
}

// count covers every note on the page, chosen or not, while notes, onPage and at run in step for
// the chosen ones. If slots 0, 2 and 3 hold notes, slot 1 is null and only those in 0 and 3 are of
// the chapter, then onPage is 0, 3, at is 0, 2 and count is 3.
std::optional<PageNotes> readWrittenList(const char* p, const char* end, const std::optional<Chapter>& only, qsizetype most)
{
    int major = 0;
    std::uint64_t items = 0;
    if (!readHead(p, end, major, items) || major != 4 || items > std::uint64_t(std::min<qsizetype>(most, end - p)))
        return std::nullopt;
    PageNotes out;
    out.count = int(items);
    if (!only)
        out.notes.reserve(out.count);
    // Until here count held the number of slots; from now on it counts the notes met so far, which
    // is also the next note's position for at.
    const int listed = out.count;
    out.count = 0;
    NoteDataObject n;
    for (int slot = 0; slot < listed; ++slot) {
        if (p < end && std::uint8_t(*p) == 0xf6) {
            ++p;
            continue;
        }
        switch (readWrittenNote(p, end, n, only)) {
        case Read::Broken:
            return std::nullopt;
        case Read::OtherChapter:
            // Leaves the switch only, so another chapter's note still raises the count below. A
            // null skips that line.
            break;
        case Read::Note:
            out.repairs.mended |= mend(n, out.repairs);
            // Moves the note out and leaves a fresh one, so nothing of it carries into the next.
            out.notes.append(std::exchange(n, NoteDataObject {}));
            out.onPage.append(slot);
            if (only)
                out.at.append(out.count);
            break;
        }
        ++out.count;
    }
    if (p != end)
        return std::nullopt;
    return out;
}

} // namespace

// No page limit applies here. When the layout is not the written one, the result is empty and
// repairs is left untouched.
std::optional<QList<NoteDataObject>> readWrittenNotes(const char* p, const char* end, NoteRepairs& repairs)
{
    std::optional<PageNotes> read = readWrittenList(p, end, std::nullopt, std::numeric_limits<qsizetype>::max());
    if (!read)
        return std::nullopt;
    repairs.mended |= read->repairs.mended;
    repairs.monthTwelve |= read->repairs.monthTwelve;
    return std::move(read->notes);
}

std::optional<PageNotes> decodeNotePage(const QByteArray& page, int perPage, std::optional<Chapter> only)
{
    if (std::optional<PageNotes> written
        = readWrittenList(page.constData(), page.constData() + page.size(), only, perPage))
        return written;
    QCborStreamReader reader(page);
    const QCborValue value = QCborValue::fromCbor(reader);
    // The offset must reach the end of the page, since the decoder stops after one item and would
    // not object to bytes behind it.
    if (reader.lastError() != QCborError::NoError || reader.currentOffset() != page.size() || !value.isArray())
        return std::nullopt;
    const QCborArray items = value.toArray();
    // More than a page's keys would give its notes another page's.
    if (items.size() > perPage || repeatsIn(items))
        return std::nullopt;
    PageNotes out;
    // The whole page is read before the chapter is picked, so repairs here cover every note on it;
    // the strict reading reports only on the notes it returns.
    out.notes = readNotes(items, out.repairs, &out.onPage);
    out.count = int(out.notes.size());
    if (only) {
        QList<NoteDataObject> chosen;
        QList<int> onPage;
        for (int i = 0; i < out.count; ++i) {
            const NoteDataObject& n = out.notes.at(i);
            // The notes are already mended, so their places compare directly, with the same
            // outcome as the clamped copies in readWrittenNote.
            if (n.book == only->book && n.chapter == only->chapter) {
                chosen.append(n);
                onPage.append(out.onPage.at(i));
                out.at.append(i);
            }
        }
        out.notes = std::move(chosen);
        out.onPage = std::move(onPage);
    }
    return out;
}

} // namespace staterecord
