#include "model/staterecord.h"

#include "model/canon.h"
#include "model/cborwriter.h"
#include "model/global.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>
#include <QSet>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcState, "kindrel.state")

namespace staterecord {
namespace {

constexpr int kTabCount = 5;
constexpr int kHistoryLimit = 20;

// ---- encoding ----------------------------------------------------------------------------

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

void writeHighlights(CborWriter& w)
{
    const auto& counts = canon::verseCounts();
    const std::uint8_t* cell = Global::highlights.cells();
    w.startArray(counts.size());
    for (const auto& book : counts) {
        w.startArray(book.size());
        for (int verses : book) {
            w.startArray(std::uint64_t(verses));
            w.smallCodes(cell, verses);
            cell += verses;
        }
    }
}

void writeValue(CborWriter& w, int keyIndex)
{
    switch (keyIndex) {
    case 0: w.integer(Global::bible1selected); break;
    case 1: w.integer(Global::bible2selected); break;
    case 2: w.integer(Global::currentBook); break;
    case 3: w.integer(Global::currentCh); break;
    case 4: w.integer(Global::currentTab); break;
    case 5:
        w.startArray(std::uint64_t(Global::tabVerse.size()));
        for (const TabEntry& t : std::as_const(Global::tabVerse)) {
            w.startArray(3);
            w.integer(t.book);
            w.integer(t.chapter);
            w.real(t.offset);
        }
        break;
    case 6: w.real(Global::scroller1pos); break;
    case 7: w.real(Global::scroller2pos); break;
    case 8: w.real(Global::fontSize); break;
    case 9: w.real(Global::noteFontSize); break;
    case 10: w.real(Global::noteBoxSize); break;
    case 11: w.boolean(Global::parallelMode); break;
    case 12: w.boolean(Global::sidebysideMode); break;
    case 13: w.boolean(Global::notesToggle); break;
    case 14: w.integer(Global::theme); break;
    case 15:
        w.startArray(std::uint64_t(Global::notes.size()));
        for (const NoteDataObject& n : std::as_const(Global::notes))
            writeNote(w, n);
        break;
    case 16: writeHighlights(w); break;
    case 17:
        w.startArray(std::uint64_t(Global::bookmarks.size()));
        for (const BookmarkEntry& m : std::as_const(Global::bookmarks)) {
            w.startArray(3);
            w.integer(m.book);
            w.integer(m.chapter);
            w.integer(m.verse);
        }
        break;
    case 18:
        w.startArray(std::uint64_t(Global::history.size()));
        for (const HistoryEntry& h : std::as_const(Global::history)) {
            w.startArray(2);
            w.integer(h.book);
            w.integer(h.chapter);
        }
        break;
    case 19: w.value(Global::myPlans); break;
    case 20: w.value(Global::plansDay); break;
    case 21: w.value(Global::plansStatus); break;
    case 22: w.value(Global::userPlans); break;
    case 23: w.boolean(Global::audioAutoScroll); break;
    case 24: w.text(Global::audioFilesPath); break;
    case 25: w.integer(Global::audioNextMode); break;
    case 26: w.boolean(Global::audioRepeat); break;
    case 27: w.boolean(Global::keepAwake); break;
    case 28: w.boolean(Global::superSized); break;
    default: Q_UNREACHABLE();
    }
}

// ---- decoding ----------------------------------------------------------------------------

// Reads a record value, falling back (and saying so) where its type is wrong.
class Reader {
public:
    Reader(const QCborMap& record, RestoreOutcome& outcome) : record_(record), outcome_(outcome) {}

    QCborValue value(const char* key) const { return record_.value(QLatin1StringView(key)); }

    int integer(const char* key, int fallback)
    {
        const QCborValue v = value(key);
        if (v.isUndefined())
            return fallback;
        if (auto i = asInt(v))
            return *i;
        repaired(key, "not an integer");
        return fallback;
    }

    double real(const char* key, double fallback)
    {
        const QCborValue v = value(key);
        if (v.isUndefined())
            return fallback;
        if (auto r = asReal(v))
            return *r;
        repaired(key, "not a number");
        return fallback;
    }

    bool boolean(const char* key, bool fallback)
    {
        const QCborValue v = value(key);
        if (v.isUndefined())
            return fallback;
        if (v.isBool())
            return v.toBool();
        repaired(key, "not a boolean");
        return fallback;
    }

    QString text(const char* key, const QString& fallback)
    {
        const QCborValue v = value(key);
        if (v.isUndefined())
            return fallback;
        if (v.isString())
            return v.toString();
        repaired(key, "not a text");
        return fallback;
    }

    QCborArray array(const char* key)
    {
        const QCborValue v = value(key);
        if (v.isUndefined())
            return {};
        if (v.isArray())
            return v.toArray();
        repaired(key, "not a list");
        return {};
    }

    void monthTwelveRepaired() { outcome_.noteMonthRepair = true; }

    void repaired(const char* key, const char* why) { outcome_.repairs << QStringLiteral("%1: %2").arg(QLatin1StringView(key), QLatin1StringView(why)); }

    static std::optional<int> asInt(const QCborValue& v)
    {
        if (v.isInteger()) {
            const qint64 i = v.toInteger();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return int(i);
            return std::nullopt;
        }
        if (v.isDouble()) {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 2147483647.0)
                return int(d);
        }
        return std::nullopt;
    }

    static std::optional<double> asReal(const QCborValue& v)
    {
        if (v.isInteger())
            return double(v.toInteger());
        if (v.isDouble() && std::isfinite(v.toDouble()))
            return v.toDouble();
        return std::nullopt;
    }

private:
    const QCborMap& record_;
    RestoreOutcome& outcome_;
};

int clampInt(int value, int low, int high)
{
    return std::clamp(value, low, std::max(low, high));
}

// The nearest place inside the canon: book first, then the chapter within that book.
void clampPlace(int& book, int& chapter)
{
    book = clampInt(book, 0, canon::kBookCount - 1);
    chapter = clampInt(chapter, 0, canon::chapterCount(book) - 1);
}

void clampPlace(int& book, int& chapter, int& verse)
{
    clampPlace(book, chapter);
    verse = clampInt(verse, 0, canon::verseCount(book, chapter) - 1);
}

std::optional<QList<int>> intList(const QCborValue& v, qsizetype length)
{
    if (!v.isArray() || v.toArray().size() != length)
        return std::nullopt;
    QList<int> out;
    for (const QCborValue& e : v.toArray()) {
        auto i = Reader::asInt(e);
        if (!i)
            return std::nullopt;
        out << *i;
    }
    return out;
}

QList<TabEntry> readTabs(const QCborArray& raw, Reader& r)
{
    QList<TabEntry> tabs(kTabCount);
    bool damaged = raw.size() != kTabCount;
    for (int i = 0; i < kTabCount && i < raw.size(); ++i) {
        const QCborArray entry = raw.at(i).toArray();
        auto book = entry.size() == 3 ? Reader::asInt(entry.at(0)) : std::nullopt;
        auto chapter = entry.size() == 3 ? Reader::asInt(entry.at(1)) : std::nullopt;
        auto offset = entry.size() == 3 ? Reader::asReal(entry.at(2)) : std::nullopt;
        if (!book || !chapter || !offset) {
            damaged = true;
            continue;
        }
        TabEntry t{*book, *chapter, std::max(0.0, *offset)};
        clampPlace(t.book, t.chapter);
        damaged |= t.book != *book || t.chapter != *chapter || t.offset != *offset;
        tabs[i] = t;
    }
    if (damaged)
        r.repaired("tabVerse", "entries out of shape or outside the canon");
    return tabs;
}

QList<NoteDataObject> readNotes(const QCborArray& raw, Reader& r)
{
    QList<NoteDataObject> notes;
    bool damaged = false;
    for (const QCborValue& item : raw) {
        if (!item.isMap()) {
            damaged = true;
            continue;
        }
        const QCborMap m = item.toMap();
        auto field = [&](const char* name, int fallback) {
            auto i = Reader::asInt(m.value(QLatin1StringView(name)));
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
        if (n.month == 12)
            r.monthTwelveRepaired();
        const NoteDataObject before = n;
        // A note keeps its words even when its place is damaged: it moves to the nearest verse.
        clampPlace(n.book, n.chapter, n.verse);
        n.month = clampInt(n.month, 0, 11);
        n.day = clampInt(n.day, 1, 31);
        damaged |= !(before == n);
        notes << n;
    }
    if (damaged)
        r.repaired("notes", "fields out of shape or outside the canon");
    return notes;
}

HighlightGrid readHighlights(const QCborArray& books, Reader& r)
{
    HighlightGrid grid;
    bool damaged = books.size() != canon::kBookCount;
    for (int b = 0; b < canon::kBookCount && b < books.size(); ++b) {
        const QCborArray chapters = books.at(b).toArray();
        damaged |= !books.at(b).isArray() || chapters.size() != canon::chapterCount(b);
        for (int c = 0; c < canon::chapterCount(b) && c < chapters.size(); ++c) {
            const QCborArray verses = chapters.at(c).toArray();
            damaged |= !chapters.at(c).isArray() || verses.size() != canon::verseCount(b, c);
            // Nearly every cell is 0, which a new grid already holds: only marks are set.
            const qsizetype count = std::min<qsizetype>(canon::verseCount(b, c), verses.size());
            for (qsizetype v = 0; v < count; ++v) {
                auto code = Reader::asInt(verses.at(v));
                if (!code || *code < 0 || *code > 6)
                    damaged = true;
                else if (*code != 0)
                    grid.set(b, c, int(v), *code);
            }
        }
    }
    if (damaged)
        r.repaired("highlights", "grid out of shape; every cell inside the canon was kept");
    return grid;
}

QList<BookmarkEntry> readBookmarks(const QCborArray& raw, Reader& r)
{
    QList<BookmarkEntry> marks;
    bool damaged = false;
    for (const QCborValue& item : raw) {
        auto l = intList(item, 3);
        if (!l || !canon::isValidVerse((*l)[0], (*l)[1], (*l)[2])) {
            damaged = true;
            continue;
        }
        marks << BookmarkEntry{(*l)[0], (*l)[1], (*l)[2]};
    }
    if (damaged)
        r.repaired("bookmarks", "entries outside the canon dropped");
    return marks;
}

QList<HistoryEntry> readHistory(const QCborArray& raw, Reader& r)
{
    QList<HistoryEntry> entries;
    bool damaged = false;
    for (const QCborValue& item : raw) {
        auto l = intList(item, 2);
        if (!l || !canon::isValidChapter((*l)[0], (*l)[1])) {
            damaged = true;
            continue;
        }
        entries << HistoryEntry{(*l)[0], (*l)[1]};
    }
    if (entries.size() > kHistoryLimit) {
        entries.remove(0, entries.size() - kHistoryLimit);
        damaged = true;
    }
    if (damaged)
        r.repaired("history", "entries outside the canon dropped");
    return entries;
}

int readTranslationIndex(Reader& r, const char* key, int fallback, int numBibles)
{
    const int index = r.integer(key, fallback);
    if (index >= 0 && index < numBibles)
        return index;
    r.repaired(key, "catalog index beyond the catalog");
    return std::clamp(fallback, 0, std::max(0, numBibles - 1));
}

} // namespace

const QStringList& persistedKeys()
{
    static const QStringList keys = {
        u"bible1selected"_qs, u"bible2selected"_qs, u"currentBook"_qs,     u"currentCh"_qs,
        u"currentTab"_qs,     u"tabVerse"_qs,       u"scroller1pos"_qs,    u"scroller2pos"_qs,
        u"fontSize"_qs,       u"noteFontSize"_qs,   u"noteBoxSize"_qs,     u"parallelMode"_qs,
        u"sidebysideMode"_qs, u"notesToggle"_qs,    u"theme"_qs,           u"notes"_qs,
        u"highlights"_qs,     u"bookmarks"_qs,      u"history"_qs,         u"myPlans"_qs,
        u"plansDay"_qs,       u"plansStatus"_qs,    u"userPlans"_qs,       u"audioAutoScroll"_qs,
        u"audioFilesPath"_qs, u"audioNextMode"_qs,  u"audioRepeat"_qs,     u"keepAwake"_qs,
        u"superSized"_qs,
    };
    return keys;
}

QByteArray encodeRecord(const QCborMap& extraKeys)
{
    QByteArray bytes;
    bytes.reserve(64 * 1024 + Global::notes.size() * 256);
    CborWriter w(bytes);
    w.startMap(std::uint64_t(extraKeys.size() + persistedKeys().size()));
    for (auto it = extraKeys.constBegin(); it != extraKeys.constEnd(); ++it) {
        w.value(it.key());
        w.value(it.value());
    }
    for (int i = 0; i < persistedKeys().size(); ++i) {
        w.text(persistedKeys().at(i));
        writeValue(w, i);
    }
    return bytes;
}

namespace {

bool keysRepeat(const QCborMap& map)
{
    const qsizetype n = map.size();
    if (n < 2)
        return false;
    QList<QCborValue> keys = map.keys();
    // A note's or a plan day's few keys are compared pairwise; only a large map is sorted.
    if (n <= 16) {
        for (qsizetype i = 1; i < n; ++i)
            for (qsizetype j = 0; j < i; ++j)
                if (keys.at(i) == keys.at(j))
                    return true;
        return false;
    }
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.cbegin(), keys.cend()) != keys.cend();
}

bool repeatsIn(const QCborMap& map);
bool repeatsIn(const QCborArray& array);

// Only containers are looked into: reading a scalar's type through a reference copies nothing.
template <typename Item> bool repeatsInItem(const Item& item)
{
    if (item.isArray())
        return repeatsIn(item.toArray());
    if (item.isMap())
        return repeatsIn(item.toMap());
    if (item.isTag()) {
        const QCborValue tagged = item.taggedValue();
        return repeatsInItem(tagged);
    }
    return false;
}

bool repeatsIn(const QCborArray& array)
{
    for (auto it = array.constBegin(); it != array.constEnd(); ++it)
        if (repeatsInItem(*it))
            return true;
    return false;
}

// Whether the map, or one inside it, holds a key twice. Such a map is not valid CBOR, and
// QCborMap answers a lookup with the first value while an insert keeps the last.
bool repeatsIn(const QCborMap& map)
{
    if (keysRepeat(map))
        return true;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        if (repeatsInItem(it.value()))
            return true;
    return false;
}

} // namespace

const QList<Part>& parts()
{
    // Settings change seldom, the place at every turn, the notes and highlights as the user
    // writes: each in a row of its own so what changed is all a save writes.
    static const QList<Part> all = {
        { u"state.settings"_qs, { 0, 1, 8, 9, 10, 11, 12, 13, 14, 23, 24, 25, 26, 27, 28 } },
        { u"state.place"_qs, { 2, 3, 4, 6, 7 } },
        { u"state.tabs"_qs, { 5 } },
        { QLatin1StringView(kNotesRow), { 15 } },
        { u"state.highlights"_qs, { 16 } },
        { u"state.bookmarks"_qs, { 17 } },
        { u"state.history"_qs, { 18 } },
        { QLatin1StringView(kPlanProgressRow), { 19, 20, 21 } },
        { QLatin1StringView(kImportedPlansRow), { 22 } },
    };
    return all;
}

namespace {
constexpr auto kHighlightBooksKey = "highlightBooks";
constexpr qint64 kMostHighlightBooks = 1000; // far beyond the canon: a head row naming more is damage
} // namespace

QString highlightBookRow(int book)
{
    return QStringLiteral("%1.%2").arg(QLatin1StringView(kHighlightsRow)).arg(book);
}

std::pair<qsizetype, qsizetype> highlightBookCells(int book)
{
    static const std::vector<qsizetype> starts = [] {
        std::vector<qsizetype> s { 0 };
        for (const auto& chapters : canon::verseCounts()) {
            qsizetype n = 0;
            for (int verses : chapters)
                n += verses;
            s.push_back(s.back() + n);
        }
        return s;
    }();
    return { starts[size_t(book)], starts[size_t(book) + 1] - starts[size_t(book)] };
}

QByteArray encodeHighlightBook(int book)
{
    QByteArray bytes;
    CborWriter w(bytes);
    const auto& chapters = canon::verseCounts()[size_t(book)];
    const std::uint8_t* cell = Global::highlights.cells() + highlightBookCells(book).first;
    w.startArray(chapters.size());
    for (int verses : chapters) {
        w.startArray(std::uint64_t(verses));
        w.smallCodes(cell, verses);
        cell += verses;
    }
    return bytes;
}

// A part's row that says how many rows hold its value.
QByteArray splitHead(const char* key, int rows)
{
    QByteArray bytes;
    CborWriter w(bytes);
    w.startMap(1);
    w.key(key);
    w.integer(rows);
    return bytes;
}

std::optional<int> splitRowsIn(const QByteArray& row, const char* key, qint64 most)
{
    if (row.size() > 64)
        return std::nullopt; // the value itself
    const QCborValue head = QCborValue::fromCbor(row);
    const QCborValue rows = head.toMap().value(QLatin1StringView(key));
    if (!head.isMap() || head.toMap().size() != 1 || !rows.isInteger() || rows.toInteger() < 0
        || rows.toInteger() > most)
        return std::nullopt;
    return int(rows.toInteger());
}

QByteArray highlightBooksHead(int books)
{
    return splitHead(kHighlightBooksKey, books);
}

std::optional<int> highlightBooksIn(const QByteArray& highlightsRow)
{
    return splitRowsIn(highlightsRow, kHighlightBooksKey, kMostHighlightBooks);
}

namespace {
constexpr auto kNotePagesKey = "notePages";
} // namespace

QString notePageRow(int page)
{
    return QStringLiteral("%1.%2").arg(QLatin1StringView(kNotesRow)).arg(page);
}

QByteArray encodeNotePage(int page)
{
    const qsizetype first = qsizetype(page) * kNotesPerPage;
    const qsizetype end = std::min(first + kNotesPerPage, Global::notes.size());
    QByteArray bytes;
    bytes.reserve((end - first) * 256);
    CborWriter w(bytes);
    w.startArray(std::uint64_t(end - first));
    for (qsizetype i = first; i < end; ++i)
        writeNote(w, Global::notes.at(i));
    return bytes;
}

QByteArray notePagesHead(int pages)
{
    return splitHead(kNotePagesKey, pages);
}

std::optional<int> notePagesIn(const QByteArray& notesRow)
{
    // A store holds no more than a few million notes.
    return splitRowsIn(notesRow, kNotePagesKey, 100000);
}

QByteArray encodePart(const Part& part)
{
    QByteArray bytes;
    CborWriter w(bytes);
    w.startMap(std::uint64_t(part.keys.size()));
    for (int key : part.keys) {
        w.text(persistedKeys().at(key));
        writeValue(w, key);
    }
    return bytes;
}

QByteArray encodeExtras(const QCborMap& extraKeys)
{
    QByteArray bytes;
    CborWriter w(bytes);
    w.startMap(std::uint64_t(extraKeys.size()));
    for (auto it = extraKeys.constBegin(); it != extraKeys.constEnd(); ++it) {
        w.value(it.key());
        w.value(it.value());
    }
    return bytes;
}

QList<std::pair<QString, QByteArray>> rowsOf(const QCborMap& record)
{
    const SplitRecord split = splitRecord(record);
    QList<std::pair<QString, QByteArray>> rows { { QLatin1StringView(kExtrasRow), encodeExtras(split.extras) } };
    for (const Part& part : parts()) {
        const QCborValue highlights = split.known.value(u"highlights"_qs);
        if (part.row == QLatin1StringView(kHighlightsRow) && highlights.isArray()) {
            const QCborArray books = highlights.toArray();
            rows.append({ part.row, highlightBooksHead(int(books.size())) });
            for (qsizetype b = 0; b < books.size(); ++b)
                rows.append({ highlightBookRow(int(b)), books.at(b).toCbor() });
            continue;
        }
        const QCborValue notes = split.known.value(u"notes"_qs);
        if (part.row == QLatin1StringView(kNotesRow) && notes.isArray()) {
            const QCborArray all = notes.toArray();
            const int pages = int((all.size() + kNotesPerPage - 1) / kNotesPerPage);
            rows.append({ part.row, notePagesHead(pages) });
            for (int page = 0; page < pages; ++page) {
                QCborArray items;
                for (qsizetype i = qsizetype(page) * kNotesPerPage;
                     i < std::min(all.size(), qsizetype(page + 1) * kNotesPerPage); ++i)
                    items.append(all.at(i));
                rows.append({ notePageRow(page), QCborValue(items).toCbor() });
            }
            continue;
        }
        QCborMap map;
        for (int key : part.keys) {
            const QCborValue value = split.known.value(persistedKeys().at(key));
            if (!value.isUndefined())
                map.insert(persistedKeys().at(key), value);
        }
        rows.append({ part.row, encodeExtras(map) });
    }
    return rows;
}

namespace {

// An item's head at p, which it passes: its major type and its count or length; nothing for
// an indefinite length, a reserved code or too few bytes.
std::optional<std::pair<int, std::uint64_t>> itemHead(const char*& p, const char* end)
{
    if (p >= end)
        return std::nullopt;
    const int major = std::uint8_t(*p) >> 5;
    const unsigned info = std::uint8_t(*p) & 0x1f;
    ++p;
    if (info < 24)
        return std::pair { major, std::uint64_t(info) };
    const int size = info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : info == 27 ? 8 : 0;
    if (size == 0 || end - p < size)
        return std::nullopt;
    std::uint64_t n = 0;
    for (int i = 0; i < size; ++i)
        n = (n << 8) | std::uint8_t(p[i]);
    p += size;
    return std::pair { major, n };
}

// Past one whole item of definite lengths; null when it is not one.
const char* skipItem(const char* p, const char* end, int depth = 0)
{
    if (depth > 64)
        return nullptr;
    const auto head = itemHead(p, end);
    if (!head)
        return nullptr;
    const auto [major, n] = *head;
    switch (major) {
    case 2:
    case 3:
        return std::uint64_t(end - p) < n ? nullptr : p + n;
    case 4:
    case 5: {
        const std::uint64_t items = major == 5 ? n * 2 : n;
        if (items > std::uint64_t(end - p))
            return nullptr;
        for (std::uint64_t i = 0; i < items && p; ++i)
            p = skipItem(p, end, depth + 1);
        return p;
    }
    case 6:
        return skipItem(p, end, depth + 1);
    default:
        return p; // integers, simple values and floats: the head is the item
    }
}

// Rows that each hold exactly one list (major type 4) or map (5): their counts summed, and
// where each one's items begin, so they can be joined under one head.
struct ContainerBodies {
    std::uint64_t count = 0;
    qsizetype size = 0;
    QList<qsizetype> starts;
};

std::optional<ContainerBodies> containerBodies(const QList<QByteArray>& rows, int major)
{
    ContainerBodies bodies;
    for (const QByteArray& row : rows) {
        const char* p = row.constData();
        const char* end = p + row.size();
        const auto head = itemHead(p, end);
        if (!head || head->first != major || skipItem(row.constData(), end) != end)
            return std::nullopt;
        bodies.count += head->second;
        bodies.starts.append(p - row.constData());
        bodies.size += row.size();
    }
    return bodies;
}

// The items of every row, one after the other, after a head the caller has written.
void appendBodies(QByteArray& out, const QList<QByteArray>& rows, const ContainerBodies& bodies)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.append(rows[i].constData() + bodies.starts[i], rows[i].size() - bodies.starts[i]);
}

} // namespace

std::optional<QByteArray> highlightsFromBooks(const QList<QByteArray>& books)
{
    QByteArray row;
    CborWriter w(row);
    w.startMap(1);
    w.key("highlights");
    w.startArray(std::uint64_t(books.size()));
    for (const QByteArray& book : books) {
        if (skipItem(book.constData(), book.constData() + book.size()) != book.constData() + book.size())
            return std::nullopt;
        row.append(book);
    }
    return row;
}

std::optional<QByteArray> notesFromPages(const QList<QByteArray>& pages)
{
    const auto bodies = containerBodies(pages, 4);
    if (!bodies)
        return std::nullopt;
    QByteArray row;
    row.reserve(bodies->size + 16);
    CborWriter w(row);
    w.startMap(1);
    w.key("notes");
    w.startArray(bodies->count);
    appendBodies(row, pages, *bodies);
    return row;
}

namespace {
constexpr auto kPlanStatusPagesKey = "planStatusPages";
} // namespace

QString planStatusRow(int plan, int page)
{
    return QStringLiteral("state.planStatus.%1.%2").arg(plan).arg(page);
}

QList<std::pair<QString, QByteArray>> encodePlanProgress()
{
    QList<std::pair<QString, QByteArray>> rows{{QLatin1StringView(kPlanProgressRow), QByteArray()}};
    QByteArray head;
    CborWriter w(head);
    w.startMap(3);
    w.key("myPlans");
    w.value(Global::myPlans);
    w.key("plansDay");
    w.value(Global::plansDay);
    w.key(kPlanStatusPagesKey);
    w.startArray(std::uint64_t(Global::plansStatus.size()));
    for (qsizetype plan = 0; plan < Global::plansStatus.size(); ++plan) {
        const QCborValue status = Global::plansStatus.at(plan);
        if (!status.isArray()) {
            w.startArray(1);
            w.value(status);
            continue;
        }
        const QByteArray bytes = status.toCbor();
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        const std::uint64_t days = itemHead(p, end)->second;
        const int pages = int((days + kDaysPerPage - 1) / kDaysPerPage);
        w.integer(pages);
        for (int page = 0; page < pages; ++page) {
            const std::uint64_t count = std::min<std::uint64_t>(kDaysPerPage, days - std::uint64_t(page) * kDaysPerPage);
            const char* from = p;
            for (std::uint64_t d = 0; d < count; ++d)
                p = skipItem(p, end);
            QByteArray row;
            CborWriter(row).startArray(count);
            row.append(from, p - from);
            rows.append({planStatusRow(int(plan), page), std::move(row)});
        }
    }
    rows.first().second = std::move(head);
    return rows;
}

std::optional<QList<int>> planPagesIn(const QByteArray& progressRow)
{
    const QCborMap row = QCborValue::fromCbor(progressRow).toMap();
    const QCborValue pages = row.value(QLatin1StringView(kPlanStatusPagesKey));
    if (!pages.isArray())
        return std::nullopt;
    QList<int> counts;
    for (const QCborValue& plan : pages.toArray()) {
        // A count beyond any plan's days is damage, and so is a value in another shape.
        if (plan.isInteger() && plan.toInteger() >= 0 && plan.toInteger() <= 100000)
            counts << int(plan.toInteger());
        else if (plan.isArray() && plan.toArray().size() == 1)
            counts << -1;
        else
            return QList<int>{-2};
    }
    return counts;
}

std::optional<QByteArray> planProgressFromPages(const QByteArray& progressRow, const QList<QList<QByteArray>>& pages)
{
    const QCborMap head = QCborValue::fromCbor(progressRow).toMap();
    const QCborArray plans = head.value(QLatin1StringView(kPlanStatusPagesKey)).toArray();
    if (head.size() != 3 || plans.size() != pages.size())
        return std::nullopt;
    QByteArray row;
    CborWriter w(row);
    w.startMap(3);
    for (const char* key : {"myPlans", "plansDay"}) {
        const QCborValue value = head.value(QLatin1StringView(key));
        if (value.isUndefined())
            return std::nullopt;
        w.key(key);
        w.value(value);
    }
    w.key("plansStatus");
    w.startArray(std::uint64_t(plans.size()));
    for (qsizetype plan = 0; plan < plans.size(); ++plan) {
        if (plans.at(plan).isArray()) {
            w.value(plans.at(plan).toArray().at(0));
            continue;
        }
        const auto days = containerBodies(pages[plan], 4);
        if (!days)
            return std::nullopt;
        w.startArray(days->count);
        appendBodies(row, pages[plan], *days);
    }
    return row;
}

std::optional<QByteArray> joinRows(const QList<QByteArray>& rows)
{
    const auto bodies = containerBodies(rows, 5);
    if (!bodies)
        return std::nullopt;
    QByteArray joined;
    joined.reserve(bodies->size + 9);
    CborWriter(joined).startMap(bodies->count);
    appendBodies(joined, rows, *bodies);
    return joined;
}

std::optional<QCborMap> decodeRecord(const QByteArray& bytes)
{
    // The whole value is one item: bytes after it mean the record was cut or overwritten,
    // and a map that ends early would read every later key as missing.
    QCborStreamReader reader(bytes);
    const QCborValue value = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError || reader.currentOffset() != bytes.size() || !value.isMap())
        return std::nullopt;
    // The ways of reading a record would each take another of a repeated key's values.
    QCborMap record = value.toMap();
    if (repeatsIn(record))
        return std::nullopt;
    return record;
}

namespace {

// A map's key at the reader, which it passes; nothing when it is no text or is broken.
std::optional<QString> readTextKey(QCborStreamReader& reader)
{
    if (!reader.isString())
        return std::nullopt;
    QString key;
    auto chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        key += chunk.data;
        chunk = reader.readString();
    }
    if (chunk.status == QCborStreamReader::Error)
        return std::nullopt;
    return key;
}

// A definite-length array's header at p, which it passes; nothing for any other item.
std::optional<std::uint64_t> arrayHeader(const char*& p, const char* end)
{
    if (p >= end || (std::uint8_t(*p) >> 5) != 4)
        return std::nullopt;
    const unsigned info = std::uint8_t(*p) & 0x1f;
    ++p;
    if (info < 24)
        return info;
    const int size = info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : info == 27 ? 8 : 0;
    if (size == 0 || end - p < size)
        return std::nullopt;
    std::uint64_t n = 0;
    for (int i = 0; i < size; ++i)
        n = (n << 8) | std::uint8_t(p[i]);
    p += size;
    return n;
}

// The grid as writeHighlights lays it out: the canon's books, chapters and verses, each
// cell one byte from 0 to 6. Where it ends, its cells in `grid`; null for any other shape.
const char* readWrittenGrid(const char* p, const char* end, HighlightGrid& grid)
{
    if (arrayHeader(p, end) != std::uint64_t(canon::kBookCount))
        return nullptr;
    std::uint8_t* cell = grid.cells();
    for (int b = 0; b < canon::kBookCount; ++b) {
        if (arrayHeader(p, end) != std::uint64_t(canon::chapterCount(b)))
            return nullptr;
        for (int c = 0; c < canon::chapterCount(b); ++c) {
            const int verses = canon::verseCount(b, c);
            if (arrayHeader(p, end) != std::uint64_t(verses) || end - p < verses)
                return nullptr;
            for (int v = 0; v < verses; ++v)
                if (std::uint8_t(p[v]) > 6)
                    return nullptr;
            std::memcpy(cell, p, size_t(verses));
            cell += verses;
            p += verses;
        }
    }
    return p;
}

// Where the record's first "highlights" value lies, when it is a grid as written.
std::optional<std::pair<qsizetype, qsizetype>> writtenGridIn(const QByteArray& bytes, HighlightGrid& grid)
{
    QCborStreamReader reader(bytes);
    if (!reader.isMap() || !reader.enterContainer())
        return std::nullopt;
    while (reader.hasNext()) {
        const std::optional<QString> key = readTextKey(reader);
        if (!key)
            return std::nullopt;
        if (*key == u"highlights") {
            const qsizetype begin = reader.currentOffset();
            const char* end = readWrittenGrid(bytes.constData() + begin, bytes.constData() + bytes.size(), grid);
            if (!end)
                return std::nullopt;
            return std::pair{begin, qsizetype(end - bytes.constData())};
        }
        if (!reader.next())
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QCborMap> decodeRecordForRestore(const QByteArray& bytes, std::optional<HighlightGrid>& grid)
{
    grid.reset();
    HighlightGrid read;
    if (const auto span = writtenGridIn(bytes, read)) {
        // The rest is decoded as ever, with a null where the grid was.
        QByteArray rest;
        rest.reserve(bytes.size() - (span->second - span->first) + 1);
        rest.append(bytes.constData(), span->first);
        rest.append(char(0xf6));
        rest.append(bytes.constData() + span->second, bytes.size() - span->second);
        if (std::optional<QCborMap> record = decodeRecord(rest)) {
            grid = std::move(read);
            return record;
        }
    }
    return decodeRecord(bytes);
}

std::optional<std::pair<int, int>> peekTranslationChoices(const QByteArray& bytes)
{
    QCborStreamReader reader(bytes);
    if (!reader.isMap() || !reader.enterContainer())
        return std::nullopt;
    std::optional<int> first, second;
    // They follow firstLoadComplete and the few keys an older or newer build may have left.
    for (int pair = 0; pair < 16 && reader.hasNext() && !(first && second); ++pair) {
        const std::optional<QString> key = readTextKey(reader);
        if (!key)
            return std::nullopt;
        std::optional<int>* slot = *key == u"bible1selected" ? &first : *key == u"bible2selected" ? &second : nullptr;
        if (slot) {
            if (!reader.isUnsignedInteger())
                return std::nullopt;
            const quint64 value = reader.toUnsignedInteger();
            if (value > quint64(std::numeric_limits<int>::max()))
                return std::nullopt;
            // The decoded map answers with a key's first value; so does the hunch.
            if (!*slot)
                *slot = int(value);
        }
        if (!reader.next())
            return std::nullopt;
    }
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

SplitRecord splitRecord(const QCborMap& record)
{
    static const QSet<QString> known(persistedKeys().cbegin(), persistedKeys().cend());
    // One pass: the known keys go into a map of at most their own number, so reading them
    // never searches the whole record; the others are gathered as bytes and decoded once,
    // since a map searches itself on every insert, which many unknown keys turn into minutes.
    SplitRecord split;
    QByteArray extraBytes;
    CborWriter w(extraBytes);
    qsizetype extras = 0;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        const QCborValue key = it.key();
        if (key.isString() && known.contains(key.toString())) {
            split.known.insert(key, it.value());
        } else {
            w.value(key);
            w.value(it.value());
            ++extras;
        }
    }
    QByteArray head;
    CborWriter(head).startMap(std::uint64_t(extras));
    split.extras = QCborValue::fromCbor(head + extraBytes).toMap();
    return split;
}

QCborMap extraKeysOf(const QCborMap& record)
{
    return splitRecord(record).extras;
}

RestoreOutcome readGlobal(const QCborMap& record, int numBibles, const std::optional<HighlightGrid>& grid)
{
    RestoreOutcome outcome;
    Reader r(record, outcome);

    Global::bible1selected = readTranslationIndex(r, "bible1selected", 0, numBibles);
    Global::bible2selected = readTranslationIndex(r, "bible2selected", 1, numBibles);
    const int book = r.integer("currentBook", 0);
    const int chapter = r.integer("currentCh", 0);
    Global::currentBook = book;
    Global::currentCh = chapter;
    clampPlace(Global::currentBook, Global::currentCh);
    if (Global::currentBook != book || Global::currentCh != chapter)
        r.repaired("currentBook", "reading position outside the canon");
    const int tab = r.integer("currentTab", 0);
    Global::currentTab = clampInt(tab, 0, kTabCount - 1);
    if (tab != Global::currentTab)
        r.repaired("currentTab", "no such tab");
    Global::tabVerse = readTabs(r.array("tabVerse"), r);
    Global::scroller1pos = std::max(0.0, r.real("scroller1pos", 0));
    Global::scroller2pos = std::max(0.0, r.real("scroller2pos", 0));
    Global::fontSize = r.real("fontSize", 25);
    Global::noteFontSize = r.real("noteFontSize", 20);
    Global::noteBoxSize = r.real("noteBoxSize", 25);
    Global::parallelMode = r.boolean("parallelMode", true);
    Global::sidebysideMode = r.boolean("sidebysideMode", true);
    Global::notesToggle = r.boolean("notesToggle", true);
    const int theme = r.integer("theme", 1);
    Global::theme = clampInt(theme, 0, 3);
    if (theme != Global::theme)
        r.repaired("theme", "no such theme");
    Global::notes = readNotes(r.array("notes"), r);
    Global::highlights = grid ? *grid : readHighlights(r.array("highlights"), r);
    Global::bookmarks = readBookmarks(r.array("bookmarks"), r);
    Global::history = readHistory(r.array("history"), r);
    Global::myPlans = r.array("myPlans");
    Global::plansDay = r.array("plansDay");
    Global::plansStatus = r.array("plansStatus");
    Global::userPlans = r.array("userPlans");
    Global::audioAutoScroll = r.boolean("audioAutoScroll", false);
    Global::audioFilesPath = r.text("audioFilesPath", QString());
    Global::audioNextMode = r.integer("audioNextMode", 0);
    Global::audioRepeat = r.boolean("audioRepeat", false);
    Global::keepAwake = r.boolean("keepAwake", false);
    Global::superSized = r.boolean("superSized", false);

    // Records of earlier layouts lack whole groups of keys; each group is completed at once.
    // Only a missing key is an earlier layout: a damaged one was mended above, and must not
    // empty the imported plans with it.
    if (r.value("myPlans").isUndefined()) {
        Global::myPlans = {};
        Global::plansDay = {};
        Global::plansStatus = {};
        Global::userPlans = {};
        outcome.planMigration = true;
    }
    if (!r.value("audioFilesPath").isString()) {
        Global::audioAutoScroll = false;
        Global::audioFilesPath.clear();
        Global::audioNextMode = 0;
        Global::audioRepeat = false;
        Global::keepAwake = false;
        outcome.audioMigration = true;
    }
    if (r.value("superSized").isUndefined()) {
        Global::superSized = false;
        outcome.superSizedMigration = true;
    }
    for (const QString& repair : std::as_const(outcome.repairs))
        qCWarning(lcState) << "mended stored record:" << repair;
    return outcome;
}

std::optional<UserDataSet> userDataOf(const QByteArray& bytes)
{
    std::optional<HighlightGrid> grid;
    const std::optional<QCborMap> record = decodeRecordForRestore(bytes, grid);
    if (!record)
        return std::nullopt;
    RestoreOutcome outcome;
    Reader r(*record, outcome);
    UserDataSet data;
    data.notes = readNotes(r.array("notes"), r);
    data.highlights = grid ? std::move(*grid) : readHighlights(r.array("highlights"), r);
    data.bookmarks = readBookmarks(r.array("bookmarks"), r);
    return data;
}

NoteDataObject instructionNote()
{
    NoteDataObject n;
    n.book = 0;
    n.chapter = 0;
    n.verse = 0;
    n.year = 2010;
    n.month = 0;
    n.day = 1;
    n.title = u"How to Use Notes"_qs;
    n.note = u"All of your notes are gathered on the notes list screen, which you reach from the "
             "home screen. There you can read any note again, change it or delete it.\n"
             "To add a note, tap a verse while you are reading. A bar appears at the bottom of "
             "the screen with Highlight, Bookmark and Add Note. Add Note attaches a new note to "
             "that verse and opens the note editor, where you give it a title and write it.\n"
             "You can delete this note whenever you like: open the notes list, select this note "
             "and press the delete button at the bottom of that screen."_qs;
    return n;
}

void seedGlobal()
{
    Global::bible1selected = 0;
    Global::bible2selected = 1;
    Global::currentBook = 0;
    Global::currentCh = 0;
    Global::currentTab = 0;
    Global::scroller1pos = 0;
    Global::scroller2pos = 0;
    Global::noteFontSize = 20;
    Global::noteBoxSize = 25;
    Global::fontSize = 25;
    Global::parallelMode = true;
    Global::sidebysideMode = true;
    Global::notesToggle = true;
    Global::theme = 1;
    Global::highlights = HighlightGrid();
    Global::bookmarks.clear();
    Global::history.clear();
    Global::myPlans = {};
    Global::plansDay = {};
    Global::plansStatus = {};
    Global::userPlans = {};
    Global::audioAutoScroll = false;
    Global::audioFilesPath.clear();
    Global::audioNextMode = 0;
    Global::audioRepeat = false;
    Global::keepAwake = false;
    Global::superSized = false;
    Global::notes = {instructionNote()};
    Global::tabVerse = QList<TabEntry>(kTabCount);
}

void recordHistory()
{
    const HistoryEntry current{Global::currentBook, Global::currentCh};
    if (!Global::history.isEmpty()) {
        const qsizetype found = Global::history.indexOf(current);
        if (found >= 0)
            Global::history.removeAt(found);
        if (Global::history.size() > kHistoryLimit - 1)
            Global::history.removeFirst();
    }
    Global::history.append(current);
}

void storeReadingPositionInTab()
{
    if (Global::tabVerse.size() != kTabCount)
        Global::tabVerse.resize(kTabCount);
    const int tab = clampInt(Global::currentTab, 0, kTabCount - 1);
    Global::tabVerse[tab] = TabEntry{Global::currentBook, Global::currentCh, Global::scroller1pos};
}

ButtonMetrics buttonMetrics(QSize screenPixels, int densityClass, bool superSized)
{
    ButtonMetrics m;
    const double s = (densityClass > 0 ? densityClass : 240) / 240.0;
    const double w = screenPixels.width() / s;
    const double h = screenPixels.height() / s;
    if (w >= 810 && h >= 810)
        m.multiplier = 2;
    else
        m.multiplier = (h > w ? w : h) / 405.0;
    if (superSized) {
        m.width = 81 * m.multiplier;
        m.height = 65 * m.multiplier;
    }
    return m;
}

} // namespace staterecord
