#include "model/staterecord.h"

#include "library/catalog.h"
#include "model/canon.h"
#include "model/cborwriter.h"
#include "model/global.h"
#include "model/notepages.h"
#include "model/stateparts.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcState, "kindrel.state")

namespace staterecord {

using namespace detail;

namespace {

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

    QList<NoteDataObject> notes(const char* key)
    {
        NoteRepairs repairs;
        QList<NoteDataObject> read = readNotes(array(key), repairs);
        outcome_.noteMonthRepair |= repairs.monthTwelve;
        if (repairs.mended)
            repaired(key, "fields out of shape or outside the canon");
        return read;
    }

    void repaired(const char* key, const char* why) { outcome_.repairs << QStringLiteral("%1: %2").arg(QLatin1StringView(key), QLatin1StringView(why)); }

    static std::optional<int> asInt(const QCborValue& v) { return intOf(v); }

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

// The bookmarks as the record writes them: [book, chapter, verse] lists of unsigned integers,
// each a verse of the canon. Where they end, their entries in `marks`; null for anything else,
// which the general reading mends and reports.
const char* readWrittenBookmarks(const char* p, const char* end, QList<BookmarkEntry>& marks)
{
    const std::optional<std::uint64_t> count = arrayHeader(p, end);
    // Each entry takes four bytes at least: a bogus count must not reserve memory.
    if (!count || *count > std::uint64_t(end - p) / 4)
        return nullptr;
    marks.reserve(qsizetype(*count));
    for (std::uint64_t i = 0; i < *count; ++i) {
        if (arrayHeader(p, end) != 3u)
            return nullptr;
        int field[3];
        for (int& f : field) {
            const auto head = itemHead(p, end);
            if (!head || head->first != 0 || head->second > 0xffff)
                return nullptr;
            f = int(head->second);
        }
        if (!canon::isValidVerse(field[0], field[1], field[2]))
            return nullptr;
        marks << BookmarkEntry { field[0], field[1], field[2] };
    }
    return p;
}

// `bytes` with each span's value replaced by a null, the spans in order and apart.
QByteArray withNullsAt(const QByteArray& bytes, QList<std::pair<qsizetype, qsizetype>> spans)
{
    std::sort(spans.begin(), spans.end());
    QByteArray rest;
    rest.reserve(bytes.size() + spans.size());
    qsizetype from = 0;
    for (const auto& [begin, end] : spans) {
        rest.append(bytes.constData() + from, begin - from);
        rest.append(char(0xf6));
        from = end;
    }
    rest.append(bytes.constData() + from, bytes.size() - from);
    return rest;
}

// Where the value of the record's first `key` begins, found without decoding anything.
// `known`, when given, is the span of one value already found whole, which is passed without
// a look inside (the highlights grid: most of the record).
std::optional<qsizetype> valueStart(const QByteArray& bytes, QLatin1StringView key,
    std::optional<std::pair<qsizetype, qsizetype>> known = std::nullopt)
{
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    const auto head = itemHead(p, end);
    if (!head || head->first != 5)
        return std::nullopt;
    for (std::uint64_t i = 0; i < head->second; ++i) {
        const char* const keyAt = p;
        const auto k = itemHead(p, end);
        if (!k)
            return std::nullopt;
        bool match = false;
        if (k->first == 3 && k->second <= std::uint64_t(end - p)) {
            match = QLatin1StringView(p, qsizetype(k->second)) == key;
            p += k->second;
        } else if (!(p = skipItem(keyAt, end))) {
            return std::nullopt;
        }
        if (match)
            return qsizetype(p - begin);
        if (known && p - begin == known->first)
            p = begin + known->second;
        else if (!(p = skipItem(p, end)))
            return std::nullopt;
    }
    return std::nullopt;
}

// Where the value of the record's first `key` lies.
std::optional<std::pair<qsizetype, qsizetype>> valueSpan(const QByteArray& bytes, QLatin1StringView key)
{
    const std::optional<qsizetype> start = valueStart(bytes, key);
    if (!start)
        return std::nullopt;
    const char* const end = skipItem(bytes.constData() + *start, bytes.constData() + bytes.size());
    if (!end)
        return std::nullopt;
    return std::pair { *start, qsizetype(end - bytes.constData()) };
}

} // namespace

std::optional<QCborMap> decodeRecordForRestore(const QByteArray& bytes, std::optional<HighlightGrid>& grid)
{
    grid.reset();
    HighlightGrid read;
    if (const auto span = writtenGridIn(bytes, read)) {
        // The rest is decoded as ever, with a null where the grid was.
        if (std::optional<QCborMap> record = decodeRecord(withNullsAt(bytes, {*span}))) {
            grid = std::move(read);
            return record;
        }
    }
    return decodeRecord(bytes);
}

std::optional<QCborMap> decodeRecordForRestore(
    const QByteArray& bytes, std::optional<HighlightGrid>& grid, std::optional<QList<BookmarkEntry>>& bookmarks)
{
    grid.reset();
    bookmarks.reset();
    QList<std::pair<qsizetype, qsizetype>> spans;
    HighlightGrid cells;
    if (const auto span = writtenGridIn(bytes, cells))
        spans << *span;
    const bool gridWritten = !spans.isEmpty();
    QList<BookmarkEntry> marks;
    bool marksWritten = false;
    // Read as written from where they begin: such a list ends where its reading does.
    if (const auto start = valueStart(bytes, QLatin1StringView("bookmarks"),
            gridWritten ? std::optional(spans.constFirst()) : std::nullopt)) {
        const char* const data = bytes.constData();
        if (const char* const end = readWrittenBookmarks(data + *start, data + bytes.size(), marks)) {
            marksWritten = true;
            spans << std::pair { *start, qsizetype(end - data) };
        }
    }
    if (spans.isEmpty())
        return decodeRecord(bytes);
    // The rest is decoded as ever, with a null where each was; a record that then fails (a key
    // stored twice among them) fails the general reading too.
    if (std::optional<QCborMap> record = decodeRecord(withNullsAt(bytes, spans))) {
        if (gridWritten)
            grid = std::move(cells);
        if (marksWritten)
            bookmarks = std::move(marks);
        return record;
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

RestoreOutcome readGlobal(const QCborMap& record, int numBibles, const std::optional<HighlightGrid>& grid,
                          const std::optional<QList<BookmarkEntry>>& bookmarks)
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
    Global::notes = r.notes("notes");
    Global::highlights = grid ? *grid : readHighlights(r.array("highlights"), r);
    Global::bookmarks = bookmarks ? *bookmarks : readBookmarks(r.array("bookmarks"), r);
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
    // Later keys of their own: a record without them takes the defaults as it is.
    const double rate = r.real("audioRate", 0);
    Global::audioRate = std::isfinite(rate) ? std::clamp(rate, -1.0, 1.0) : 0;
    Global::audioVoice = r.text("audioVoice", QString());
    Global::audioBothTranslations = r.boolean("audioBothTranslations", false);
    // Only a plain file name can name a download; anything else is the shipped commentary.
    Global::commentaryFile = r.text("commentaryFile", QString());
    if (!isPlainFileName(Global::commentaryFile) && !Global::commentaryFile.isEmpty()) {
        Global::commentaryFile.clear();
        r.repaired("commentaryFile", "not a file name");
    }
    Global::sectionHeadings = r.boolean("sectionHeadings", true);
    Global::redLetters = r.boolean("redLetters", true);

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
    // The notes, most of a large record, are read straight from the bytes when they lie as
    // written; the rest is decoded as ever, with an empty list in their place.
    std::optional<QList<NoteDataObject>> written;
    NoteRepairs repairs;
    QByteArray rest;
    if (const auto span = valueSpan(bytes, QLatin1StringView("notes"))) {
        written = readWrittenNotes(bytes.constData() + span->first, bytes.constData() + span->second, repairs);
        if (written) {
            rest.reserve(bytes.size() - (span->second - span->first) + 1);
            rest.append(bytes.constData(), span->first);
            rest.append(char(0x80));
            rest.append(bytes.constData() + span->second, bytes.size() - span->second);
        }
    }
    std::optional<HighlightGrid> grid;
    std::optional<QList<BookmarkEntry>> bookmarks;
    const std::optional<QCborMap> record = decodeRecordForRestore(written ? rest : bytes, grid, bookmarks);
    if (!record)
        return std::nullopt;
    RestoreOutcome outcome;
    Reader r(*record, outcome);
    UserDataSet data;
    data.notes = written ? std::move(*written) : r.notes("notes");
    data.highlights = grid ? std::move(*grid) : readHighlights(r.array("highlights"), r);
    data.bookmarks = bookmarks ? std::move(*bookmarks) : readBookmarks(r.array("bookmarks"), r);
    return data;
}

} // namespace staterecord
