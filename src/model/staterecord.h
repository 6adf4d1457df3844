#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QSize>
#include <QStringList>
#include <optional>
#include <utility>

#include "model/notepages.h"
#include "model/records.h"

// Global <-> the stored record "kindreldata": key order, seed, migrations and the
// repairs that keep a damaged record from crashing a screen later.
namespace staterecord {

inline constexpr auto kRecordName = "kindreldata";
inline constexpr auto kFirstLoadComplete = "firstLoadComplete";

// The persisted keys in the order the record holds them.
const QStringList& persistedKeys();

// The record as stored: `extraKeys` (firstLoadComplete and any key this build does not
// know) first, then every persisted member in order. Streams straight from Global, since
// the highlights grid alone is 31,102 values and a save follows most taps.
QByteArray encodeRecord(const QCborMap& extraKeys);

// The state is stored in rows of its own, one for each part, so a save writes the parts that
// changed. Each row is a map of its part's keys; the extras row holds firstLoadComplete and
// every key this build does not know.
struct Part {
    QString row;
    QList<int> keys; // indexes into persistedKeys()
};
const QList<Part>& parts();
inline constexpr auto kExtrasRow = "state.extras";
inline constexpr auto kHighlightsRow = "state.highlights";
inline constexpr auto kBookmarksRow = "state.bookmarks";
inline constexpr auto kImportedPlansRow = "state.importedPlans";

// The highlights grid in a row for each book, so a highlight writes its book's row alone. The
// highlights row then says how many book rows there are; a value of another shape (a record
// this build did not write) stays in the highlights row itself.
QString highlightBookRow(int book);
QByteArray encodeHighlightBook(int book);
QByteArray highlightBooksHead(int books);
std::optional<int> highlightBooksIn(const QByteArray& highlightsRow);
// The highlights row as one map of its book rows; nothing when one is not exactly one item.
std::optional<QByteArray> highlightsFromBooks(const QList<QByteArray>& books);
// Where a book's cells lie in the grid: the first and how many.
std::pair<qsizetype, qsizetype> highlightBookCells(int book);

// The plan progress: membership and days in the progress row, and each plan's completion in
// pages of kDaysPerPage days, so a tick writes its page alone. A progress row of the earlier
// form holds the completion itself.
inline constexpr auto kPlanProgressRow = "state.planProgress";
inline constexpr int kDaysPerPage = 256;
QString planStatusRow(int plan, int page);
// The progress row first, then every page, as Global holds them now.
QList<std::pair<QString, QByteArray>> encodePlanProgress();
// How many pages each plan's completion has (-1: it is in the row); nothing for the earlier form.
std::optional<QList<int>> planPagesIn(const QByteArray& progressRow);
// The progress row with each plan's completion put back from its pages; nothing when one is
// not exactly one list.
std::optional<QByteArray> planProgressFromPages(const QByteArray& progressRow, const QList<QList<QByteArray>>& pages);

// A part's row as Global holds it now.
QByteArray encodePart(const Part& part);
QByteArray encodeExtras(const QCborMap& extraKeys);

// A decoded record as rows: each part with those of its keys the record holds, the extras
// row with all the others.
QList<std::pair<QString, QByteArray>> rowsOf(const QCborMap& record);

// Rows as one record holding all their keys, as encodeRecord lays one out but in the rows'
// order; nothing when one of them is not exactly one map.
std::optional<QByteArray> joinRows(const QList<QByteArray>& rows);

// The stored bytes as a record, or nothing when the parser reports them broken (a damaged
// map it hands back anyway must not be read), they are not a map, or a map in them holds a
// key twice (not valid CBOR, and each way of reading would take another of its values).
std::optional<QCborMap> decodeRecord(const QByteArray& bytes);

// As decodeRecord, for a start: a highlights grid laid out as this build writes it is read
// straight into `grid` and left null in the map, since decoding its cells one value each is
// most of a record's cost. A grid in any other shape stays in the map for readGlobal to mend.
std::optional<QCborMap> decodeRecordForRestore(const QByteArray& bytes, std::optional<HighlightGrid>& grid);
// The same with the bookmarks, 10,000 small lists in a large record, read straight into
// `bookmarks` too when they are as written and each a verse of the canon.
std::optional<QCborMap> decodeRecordForRestore(
    const QByteArray& bytes, std::optional<HighlightGrid>& grid, std::optional<QList<BookmarkEntry>>& bookmarks);

// The two translation choices (bible1selected, bible2selected) among a stored record's first
// keys, read without decoding the rest; nothing when they are not there as integers. Only a
// hint for work that may start early: the decoded record has the last word.
std::optional<std::pair<int, int>> peekTranslationChoices(const QByteArray& bytes);

// A decoded record as the persisted members' keys and all the others, in their order.
struct SplitRecord {
    QCborMap known;
    QCborMap extras;
};
SplitRecord splitRecord(const QCborMap& record);

// The keys of a decoded record that are not persisted members.
QCborMap extraKeysOf(const QCborMap& record);

struct RestoreOutcome {
    bool planMigration = false;
    bool audioMigration = false;
    bool superSizedMigration = false;
    // Old data counted a note's month 12 (valid months are 0-11); mended to 11 and written back.
    bool noteMonthRepair = false;
    QStringList repairs; // what was mended, for the log
};

// Sets every persisted member from the record; numBibles bounds the translation indexes.
// A grid or bookmarks decodeRecordForRestore read stand in for the record's own.
RestoreOutcome readGlobal(const QCborMap& record, int numBibles, const std::optional<HighlightGrid>& grid = std::nullopt,
                          const std::optional<QList<BookmarkEntry>>& bookmarks = std::nullopt);

// The notes, highlights and bookmarks of stored record bytes, mended as a restore mends them,
// without touching Global; nothing when the bytes are not a record.
std::optional<UserDataSet> userDataOf(const QByteArray& bytes);

// First-run values, the empty highlights grid, the instruction note, five tabs at the start.
void seedGlobal();
NoteDataObject instructionNote();

// Moves the reading position to the newest history place (at most 20 entries, no repeats).
void recordHistory();

// Copies the reading position into the active tab's entry.
void storeReadingPositionInTab();

struct ButtonMetrics {
    double multiplier = 1;
    double width = 81;
    double height = 65;
};
ButtonMetrics buttonMetrics(QSize screenPixels, int densityClass, bool superSized);

} // namespace staterecord
