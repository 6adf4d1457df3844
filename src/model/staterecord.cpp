/*
 * Turns the state held in Global into CBOR bytes, either as one whole map or as named rows that
 * can be saved separately, and puts split rows back into whole values. One numbering of the keys
 * drives all of it: persistedKeys() gives each index its name, writeValue() its value and parts()
 * its row. Highlights are split by book, notes by page and plan completion by pages of days, each
 * with a head row that tells how many pieces follow. On the way back highlightsFromBooks() and
 * planProgressFromPages() rebuild the split values, and joinRows() then merges the maps under one
 * head.
 */
#include "model/staterecord.h"

#include "model/canon.h"
#include "model/cborwriter.h"
#include "model/global.h"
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

namespace staterecord {

using namespace detail;

namespace {

// One pointer runs through the flat grid while the canon's verse counts supply the nesting, so the
// cells must lie in the same book, chapter, verse order. readWrittenGrid() takes this exact layout
// by its fast path, one byte a cell; any other shape sends a restore through the slower general
// reading.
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

// The case numbers are positions in persistedKeys(), and parts() uses them too. A new key needs
// its name, its case and its place in a part together, and moving a name without its case would
// store a value under the wrong key. Only the value is written here: the caller has already
// written the key.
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
        // Exactly three fields an entry, in this order: readTabs() replaces an entry of any other
        // length with a default one.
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
    case 29: w.real(Global::audioRate); break;
    case 30: w.text(Global::audioVoice); break;
    case 31: w.boolean(Global::audioBothTranslations); break;
    case 32: w.text(Global::commentaryFile); break;
    case 33: w.boolean(Global::sectionHeadings); break;
    case 34: w.boolean(Global::redLetters); break;
    default: Q_UNREACHABLE();
    }
}

} // namespace

// A name's position is its index in writeValue() and parts(), so the order can't be changed here
// alone. The names are also what a stored record is searched by: a renamed key would be read as
// missing, and its old value would move to the extras.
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
        u"superSized"_qs,     u"audioRate"_qs,      u"audioVoice"_qs,      u"audioBothTranslations"_qs,
        u"commentaryFile"_qs,   u"sectionHeadings"_qs, u"redLetters"_qs,
    };
    return keys;
}

// The extra keys come first, yet few enough are expected that the two translation choices, indexes
// 0 and 1, still fall within the first 16 pairs, where peekTranslationChoices() looks for them.
QByteArray encodeRecord(const QCborMap& extraKeys)
{
    QByteArray bytes;
    bytes.reserve(64 * 1024 + Global::notes.size() * 256);
    CborWriter w(bytes);
    // The head states the number of pairs before any is written, so the two loops below must write
    // exactly that many; one more or less would make the record unreadable.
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

// Each index from 0 to 34 stands in exactly one part. An index left out would never be saved by
// rows, and one listed twice would give the joined record a repeated key, which decodeRecord()
// refuses.
const QList<Part>& parts()
{
    // Settings change seldom, the place at every turn, the notes and highlights as the user
    // writes: each in a row of its own so what changed is all a save writes.
    static const QList<Part> all = {
        { u"state.settings"_qs, { 0, 1, 8, 9, 10, 11, 12, 13, 14, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34 } },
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

// A decoded record may hold more books than the canon, and rowsOf() asks for a row for each, so an
// index outside the prepared names gets its name built on the spot.
QString highlightBookRow(int book)
{
    // A save looks at every book's row: their names are made once.
    static const QStringList names = [] {
        QStringList all;
        for (int b = 0; b < canon::kBookCount; ++b)
            all << QLatin1StringView(kHighlightsRow) + u'.' + QString::number(b);
        return all;
    }();
    if (book >= 0 && book < names.size())
        return names.at(book);
    return QLatin1StringView(kHighlightsRow) + u'.' + QString::number(book);
}

// The starts are running sums with one entry more than there are books, so the last book has an
// end too. Books of 50 and 30 verses would give 0, 50, 80, and book 1 would get first cell 50 and
// length 30. The index is not checked: it must be a book of the canon.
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

// Writes the same bytes that writeHighlights() writes for this book inside the whole grid, which
// is why highlightsFromBooks() can set the rows side by side without decoding them. The book must
// be one of the canon.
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
QByteArray highlightBooksHead(int books)
{
    return splitHead(kHighlightBooksKey, books);
}

std::optional<int> highlightBooksIn(const QByteArray& highlightsRow)
{
    return splitRowsIn(highlightsRow, kHighlightBooksKey, kMostHighlightBooks);
}

// The row is a complete map with its own head, so it can be decoded alone or joined with others.
// Here a part's value is written whole, even where another function can split it.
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

// Works from a decoded record and leaves Global alone. Highlights and notes are split only when
// they are lists; in any other shape, or when missing, they take the general way at the end of the
// loop. Plan progress isn't split here: its row keeps plansStatus itself, the form for which
// planPagesIn() returns nothing.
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
            // Rounds up, so a last page that is only partly filled still counts. With 100 notes a
            // page, 250 notes would make 3 pages, the last with 50; no notes make no pages, only
            // the head row.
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
            // A key the record lacks stays out of the row too, because readGlobal() tells an
            // earlier layout by its missing keys. The row is written even if its map is empty.
            const QCborValue value = split.known.value(persistedKeys().at(key));
            if (!value.isUndefined())
                map.insert(persistedKeys().at(key), value);
        }
        rows.append({ part.row, encodeExtras(map) });
    }
    return rows;
}

std::optional<QByteArray> highlightsFromBooks(const QList<QByteArray>& books)
{
    QByteArray row;
    CborWriter w(row);
    w.startMap(1);
    w.key("highlights");
    w.startArray(std::uint64_t(books.size()));
    for (const QByteArray& book : books) {
        // The item must end exactly where the row does. The list's count is already written, so a
        // spare or cut item in one row would shift every book after it.
        if (skipItem(book.constData(), book.constData() + book.size()) != book.constData() + book.size())
            return std::nullopt;
        row.append(book);
    }
    return row;
}

namespace {
constexpr auto kPlanStatusPagesKey = "planStatusPages";
} // namespace

QString planStatusRow(int plan, int page)
{
    return QStringLiteral("state.planStatus.%1.%2").arg(plan).arg(page);
}

// Page rows are collected while the head row is still being written, so the first entry holds its
// place empty and gets its bytes at the end. In the head, each plan has either its page count or,
// for a completion that is no list, that value itself.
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
        // The value is wrapped in a list of one, so that even an integer can't be mistaken for a
        // page count.
        if (!status.isArray()) {
            w.startArray(1);
            w.value(status);
            continue;
        }
        const QByteArray bytes = status.toCbor();
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        // Reading the head also moves p to the first day. itemHead() yields nothing for an
        // indefinite length, so this relies on toCbor() giving the list a definite one.
        const std::uint64_t days = itemHead(p, end)->second;
        // Rounds up: 365 days give (365 + 255) / 256 = 2 pages, of 256 and 109 days, and an empty
        // list gives 0.
        const int pages = int((days + kDaysPerPage - 1) / kDaysPerPage);
        w.integer(pages);
        for (int page = 0; page < pages; ++page) {
            const std::uint64_t count = std::min<std::uint64_t>(kDaysPerPage, days - std::uint64_t(page) * kDaysPerPage);
            const char* from = p;
            // Days may differ in size, so each is stepped over whole and the bytes between are
            // copied undecoded. p carries on from page to page.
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

// Callers must tell the answers apart: nothing when the row has no list of page counts, -1 for a
// plan whose value lies in the row, and a list holding just -2 when any entry is damaged, whatever
// came before it.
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

// The pages come as one list for each plan, in the plans' order; for a plan whose value is in the
// head row, its list is not looked at. The result has the three keys encodePart() writes for this
// part, so later reading needs no knowledge of pages.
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
        // An undefined value must not pass: readGlobal() takes an undefined myPlans for an earlier
        // layout and empties all the plan lists, the imported ones included.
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
        // 4 is CBOR's major type for lists. The days are summed over the pages first, since the
        // head goes before them: pages of 256 and 109 days come back under one head of 365.
        const auto days = containerBodies(pages[plan], 4);
        if (!days)
            return std::nullopt;
        w.startArray(days->count);
        appendBodies(row, pages[plan], *days);
    }
    return row;
}

// Split parts have to be rebuilt before they come here, or the record would hold their page or
// book counts instead of their values. Keys are not compared between rows; a repeat shows up only
// when decodeRecord() refuses the result.
std::optional<QByteArray> joinRows(const QList<QByteArray>& rows)
{
    const auto bodies = containerBodies(rows, 5);
    if (!bodies)
        return std::nullopt;
    QByteArray joined;
    // A CBOR head takes at most 9 bytes, one for the type and up to eight for the count.
    joined.reserve(bodies->size + 9);
    CborWriter(joined).startMap(bodies->count);
    appendBodies(joined, rows, *bodies);
    return joined;
}

} // namespace staterecord
