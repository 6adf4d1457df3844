/*
 * Small tools for CBOR rows that are looked at or joined without decoding them whole. itemHead
 * reads one item's head, and skipItem builds on it to walk past a complete item, however nested.
 * containerBodies uses both to check rows and note where their contents begin, and appendBodies
 * then copies those contents as they stand. splitHead and splitRowsIn write and read the short row
 * that names how many rows a value was split into. The functions share no state, and failure comes
 * back as an empty optional or a null pointer.
 */
#include "model/stateparts.h"

#include "model/canon.h"
#include "model/cborwriter.h"

#include <cmath>
#include <limits>

namespace staterecord::detail {

// The book is settled first because the chapter's upper limit is looked up from it: book 70
// becomes 65, and the chapter is then held to that book's count.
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

// A whole number stored as a double is accepted, so 3.0 gives 3 while 3.5 gives nothing. The range
// is tested before the cast, since a double outside int's range has no defined conversion.
std::optional<int> intOf(const QCborValue& v)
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
    // Sorting brings equal keys side by side, so one pass over neighbours finds a repeat. The
    // pairwise way above costs at most 120 comparisons, for 16 keys.
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.cbegin(), keys.cend()) != keys.cend();
}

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

} // namespace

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

// On success p stands just past the head. The bytes 19 01 00 have major type 0 and info 25, so two
// more bytes follow and n is 256. Info 28 to 31, which includes indefinite lengths, gives nothing.
// After a failure p may already have moved.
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

const char* skipItem(const char* p, const char* end, int depth)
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
        // The length is compared with the bytes left before it is added, so no pointer past the
        // end is formed.
        return std::uint64_t(end - p) < n ? nullptr : p + n;
    case 4:
    case 5: {
        // A map's head counts pairs, so 3 pairs are 6 items to pass.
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

// Rows whose heads announce 2 and 32 items give a count of 34, with starts 1 and 2, because the
// second head needs an extra byte. size adds up whole rows, heads included, so it is no less than
// what appendBodies copies.
std::optional<ContainerBodies> containerBodies(const QList<QByteArray>& rows, int major)
{
    ContainerBodies bodies;
    for (const QByteArray& row : rows) {
        const char* p = row.constData();
        const char* end = p + row.size();
        const auto head = itemHead(p, end);
        // Walking from the row's first byte must end exactly at its last, so a truncated row or
        // one with trailing bytes refuses the whole list.
        if (!head || head->first != major || skipItem(row.constData(), end) != end)
            return std::nullopt;
        bodies.count += head->second;
        bodies.starts.append(p - row.constData());
        bodies.size += row.size();
    }
    return bodies;
}

// Pass the same rows, in the same order, that containerBodies was given. No head is written here:
// the caller's own must announce bodies.count.
void appendBodies(QByteArray& out, const QList<QByteArray>& rows, const ContainerBodies& bodies)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.append(rows[i].constData() + bodies.starts[i], rows[i].size() - bodies.starts[i]);
}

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
    // Exactly one key is required, so the two-key row from notePagesHead gives nothing here.
    if (!head.isMap() || head.toMap().size() != 1 || !rows.isInteger() || rows.toInteger() < 0
        || rows.toInteger() > most)
        return std::nullopt;
    return int(rows.toInteger());
}

} // namespace staterecord::detail
