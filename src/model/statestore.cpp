#include "model/statestore.h"

#include "model/canon.h"
#include "model/global.h"
#include "model/notesarrival.h"
#include "model/staterecord.h"
#include "platform/recordstore.h"

#include <QCborValue>
#include <algorithm>
#include <type_traits>
#include <cstring>

namespace {

StateStore::Status statusOf(RecordStore::ReadStatus status)
{
    switch (status) {
    case RecordStore::ReadStatus::Found:
        return StateStore::Status::Found;
    case RecordStore::ReadStatus::Missing:
        return StateStore::Status::Missing;
    case RecordStore::ReadStatus::Damaged:
        return StateStore::Status::Damaged;
    case RecordStore::ReadStatus::Unavailable:
        return StateStore::Status::Unavailable;
    }
    return StateStore::Status::Damaged;
}

QStringList stateRows()
{
    QStringList rows { QLatin1StringView(staterecord::kExtrasRow) };
    for (const staterecord::Part& part : staterecord::parts())
        rows << part.row;
    return rows;
}

QByteArray generationBytes(qint64 generation)
{
    return QCborValue(generation).toCbor();
}

} // namespace

template <class Look>
StateStore::Read StateStore::readWith(Look look, Notes notes)
{
    Read result;
    const RecordStore::ReadResult generation = look(QLatin1StringView(kGenerationRow));
    if (generation.status == RecordStore::ReadStatus::Missing) {
        const RecordStore::ReadResult single = look(QLatin1StringView(kSingleRecord));
        result.status = statusOf(single.status);
        result.error = single.error;
        result.record = single.value;
        result.earlierLayout = single.status == RecordStore::ReadStatus::Found;
        return result;
    }
    if (generation.status != RecordStore::ReadStatus::Found) {
        result.status = statusOf(generation.status);
        result.error = generation.error;
        return result;
    }
    auto fetched = [&](const QString& name, const RecordStore::ReadResult& row) -> std::optional<QByteArray> {
        if (row.status == RecordStore::ReadStatus::Found)
            return row.value;
        // A row missing beside the others is damage, not a first start.
        result.status = row.status == RecordStore::ReadStatus::Missing ? Status::Damaged : statusOf(row.status);
        result.error = row.status == RecordStore::ReadStatus::Missing
            ? QStringLiteral("the row %1 is missing").arg(name)
            : row.error;
        return std::nullopt;
    };
    auto fetch = [&](const QString& name) { return fetched(name, look(name)); };
    QList<QByteArray> rows;
    for (const QString& name : stateRows()) {
        std::optional<QByteArray> row = fetch(name);
        if (!row)
            return result;
        if (name == QLatin1StringView(staterecord::kPlanProgressRow)) {
            if (const std::optional<QList<int>> counts = staterecord::planPagesIn(*row)) {
                QList<QList<QByteArray>> pages;
                for (qsizetype plan = 0; plan < counts->size(); ++plan) {
                    pages.append(QList<QByteArray> {});
                    if (counts->at(plan) < -1) {
                        result.status = Status::Damaged;
                        result.error = QStringLiteral("the plan progress names pages in no known shape");
                        return result;
                    }
                    for (int page = 0; page < counts->at(plan); ++page) {
                        std::optional<QByteArray> bytes = fetch(staterecord::planStatusRow(int(plan), page));
                        if (!bytes)
                            return result;
                        pages.last().append(std::move(*bytes));
                    }
                }
                row = staterecord::planProgressFromPages(*row, pages);
                if (!row) {
                    result.status = Status::Damaged;
                    result.error = QStringLiteral("a page of plan progress is not one list");
                    return result;
                }
            }
        }
        if (name == QLatin1StringView(staterecord::kNotesRow)) {
            if (const std::optional<staterecord::NotePaging> paging = staterecord::notePagingIn(*row)) {
                const int count = paging->pages;
                result.notesPerPage = paging->perPage;
                QList<QByteArray> pages;
                if (notes == Notes::Apart) {
                    // Read on a worker, which holds them to their checksums too.
                    for (int page = 0; page < count; ++page)
                        result.notePageRows << staterecord::notePageRow(page);
                    result.notesApart = true;
                    continue;
                }
                for (int page = 0; page < count; ++page) {
                    std::optional<QByteArray> bytes = fetch(staterecord::notePageRow(page));
                    if (!bytes)
                        return result;
                    pages.append(std::move(*bytes));
                }
                row = staterecord::notesFromPages(pages, paging->perPage);
                if (!row) {
                    result.status = Status::Damaged;
                    result.error = QStringLiteral("a page of notes is not one list");
                    return result;
                }
            }
        }
        if (name == QLatin1StringView(staterecord::kHighlightsRow)) {
            if (const std::optional<int> count = staterecord::highlightBooksIn(*row)) {
                QList<QByteArray> books;
                for (int b = 0; b < *count; ++b) {
                    std::optional<QByteArray> book = fetch(staterecord::highlightBookRow(b));
                    if (!book)
                        return result;
                    books.append(std::move(*book));
                }
                row = staterecord::highlightsFromBooks(books);
                if (!row) {
                    result.status = Status::Damaged;
                    result.error = QStringLiteral("a book's highlights are not one item");
                    return result;
                }
            }
        }
        rows.append(std::move(*row));
    }
    std::optional<QByteArray> joined = staterecord::joinRows(rows);
    if (!joined) {
        result.status = Status::Damaged;
        result.error = QStringLiteral("a row of the state is not one record");
        return result;
    }
    result.status = Status::Found;
    result.record = std::move(*joined);
    return result;
}

StateStore::Read StateStore::read(Notes notes)
{
    Read result = readWith([this](const QString& name) { return store_.read(name); }, notes);
    generation_ = 0;
    singleRecordLeft_ = false;
    savedSums_.clear();
    notePagesStored_ = 0;
    notesPerPageStored_ = staterecord::kNotesPerPage;
    forgetSavedNotes();
    planPagesStored_.clear();
    planProgressKept_ = false;
    if (result.status != Status::Found)
        return result;
    if (result.earlierLayout) {
        singleRecordLeft_ = true;
    } else {
        generation_ = QCborValue::fromCbor(store_.peek(QLatin1StringView(kGenerationRow)).value).toInteger();
        const std::optional<staterecord::NotePaging> paging
            = staterecord::notePagingIn(store_.peek(QLatin1StringView(staterecord::kNotesRow)).value);
        notePagesStored_ = paging ? paging->pages : 0;
        notesPerPageStored_ = paging ? paging->perPage : staterecord::kNotesPerPage;
        planPagesStored_ = staterecord::planPagesIn(store_.peek(QLatin1StringView(staterecord::kPlanProgressRow)).value)
                               .value_or(QList<int> {});
        // A record left beside the rows goes with the next save.
        singleRecordLeft_ = store_.read(QLatin1StringView(kSingleRecord)).status == RecordStore::ReadStatus::Found;
    }
    return result;
}

StateStore::Read StateStore::peek() const
{
    return readWith([this](const QString& name) { return store_.peek(name); }, Notes::InRecord);
}

bool StateStore::unchangedSinceSaved(const QString& row) const
{
    const auto sum = savedSums_.constFind(row);
    if (sum == savedSums_.cend() || !store_.lastSeenAs(row, *sum))
        return false;
    if (row == QLatin1StringView(staterecord::kBookmarksRow))
        return savedBookmarks_.isSharedWith(Global::bookmarks);
    // An imported plan of 20,000 days takes far longer to encode than to compare.
    if (row == QLatin1StringView(staterecord::kImportedPlansRow))
        return savedUserPlans_ == Global::userPlans;
    return false;
}

void StateStore::keepAsSaved(const QString& row, quint32 sum)
{
    savedSums_.insert(row, sum);
    if (row == QLatin1StringView(staterecord::kBookmarksRow)) {
        savedBookmarks_ = Global::bookmarks;
    } else if (row == QLatin1StringView(staterecord::kImportedPlansRow)) {
        savedUserPlans_ = Global::userPlans;
    } else if (row.startsWith(QLatin1StringView(staterecord::kHighlightsRow))
        && row != QLatin1StringView(staterecord::kHighlightsRow)) {
        const auto [first, count] = staterecord::highlightBookCells(row.mid(row.lastIndexOf(u'.') + 1).toInt());
        std::memcpy(savedHighlights_.cells() + first, Global::highlights.cells() + first, size_t(count));
    }
}

void StateStore::takeNotesAsStored(const QList<NoteDataObject>& stored, const QList<qint64>& keys,
    const QList<std::optional<quint32>>& pageSums, qint64 mark)
{
    savedKeys_ = keys;
    savedIdentities_.resize(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i)
        savedIdentities_[i] = stored.at(i).identity;
    savedMark_ = mark;
    nextKey_ = keys.isEmpty() ? 0 : keys.last() + 1;
    notesKnown_ = true;
    pagesToWrite_.clear();
    // A page mended on the way is written again with the next save.
    for (qsizetype page = 0; page < pageSums.size(); ++page) {
        if (!pageSums.at(page))
            pagesToWrite_.insert(int(page));
    }
}

void StateStore::forgetSavedNotes()
{
    savedKeys_.clear();
    savedIdentities_.clear();
    savedMark_ = -1;
    nextKey_ = 0;
    notesKnown_ = false;
    pagesToWrite_.clear();
}

bool StateStore::save(const QCborMap& extraKeys)
{
    // Notes still on their way are as stored while only stand-ins hold their places; a note
    // added or changed meanwhile needs them all.
    if (notesarrival::pending() && !notesarrival::standInsUntouched())
        notesarrival::await();
    const bool notesAsStored = notesarrival::pending();
    // Keys of pages of another size mean nothing in this build's: every note takes a new one,
    // and every page is written, those past the new last one removed, in this one transaction
    // (until it commits, the store holds the old pages whole).
    if (!notesAsStored && notesWantPaging())
        forgetSavedNotes();
    // A store made again where the old one vanished holds nothing of what was seen: every row
    // is written whole.
    if (!store_.fileStillThere()) {
        savedSums_.clear();
        forgetSavedNotes();
        planProgressKept_ = false;
    }
    QList<RecordStore::Change> changes;
    QList<std::pair<QString, quint32>> encoded; // rows encoded now, with their checksums
    auto consider = [&](const QString& row, QByteArray bytes) {
        const quint32 sum = RecordStore::checksum(bytes);
        encoded.append({ row, sum });
        if (!store_.lastSeenAs(row, sum))
            changes.append({ row, std::move(bytes), sum });
    };
    consider(QLatin1StringView(staterecord::kExtrasRow), staterecord::encodeExtras(extraKeys));
    for (const staterecord::Part& part : staterecord::parts()) {
        if (part.row == QLatin1StringView(staterecord::kHighlightsRow)) {
            considerHighlights(consider);
            continue;
        }
        if (part.row == QLatin1StringView(staterecord::kNotesRow)) {
            if (!notesAsStored)
                considerNotes(consider, changes);
            continue;
        }
        if (part.row == QLatin1StringView(staterecord::kPlanProgressRow)) {
            if (planProgressAsSaved())
                continue;
            for (auto& [row, bytes] : staterecord::encodePlanProgress())
                consider(row, std::move(bytes));
            // Pages past a plan's end, or of a plan whose completion is no longer a list, go.
            const QList<int> pages = planPages();
            for (qsizetype plan = 0; plan < planPagesStored_.size(); ++plan) {
                for (int page = std::max(0, pages.value(plan, -1)); page < planPagesStored_.at(plan); ++page)
                    changes.append({ staterecord::planStatusRow(int(plan), page), std::nullopt });
            }
            continue;
        }
        if (!unchangedSinceSaved(part.row))
            consider(part.row, staterecord::encodePart(part));
    }
    if (singleRecordLeft_)
        changes.append({ QLatin1StringView(kSingleRecord), std::nullopt });
    wrote_ = !changes.isEmpty();
    if (wrote_) {
        changes.append({ QLatin1StringView(kGenerationRow), generationBytes(generation_ + 1) });
        if (!store_.write(changes)) {
            // The keys have moved on to these notes, which the store does not hold: the next
            // save looks at every page.
            if (!notesAsStored)
                notesKnown_ = false;
            return false;
        }
        ++generation_;
        singleRecordLeft_ = false;
        lastWritten_.clear();
        for (const RecordStore::Change& change : std::as_const(changes))
            lastWritten_ << change.name;
    }
    // Every row encoded now is what the store holds, written or found the same.
    for (const auto& [row, sum] : std::as_const(encoded))
        keepAsSaved(row, sum);
    // So is every page of notes: encoded now, or found as saved.
    if (!notesAsStored) {
        notePagesStored_ = notePagesNow();
        notesPerPageStored_ = staterecord::kNotesPerPage;
        notesKnown_ = true;
        pagesToWrite_.clear();
    }
    planPagesStored_ = planPages();
    savedMyPlans_ = Global::myPlans;
    savedPlansDay_ = Global::plansDay;
    savedPlansStatus_ = Global::plansStatus;
    planProgressKept_ = savedSums_.contains(QLatin1StringView(staterecord::kPlanProgressRow));
    return true;
}

bool StateStore::planProgressAsSaved() const
{
    const auto sum = savedSums_.constFind(QLatin1StringView(staterecord::kPlanProgressRow));
    return planProgressKept_ && sum != savedSums_.cend()
        && store_.lastSeenAs(QLatin1StringView(staterecord::kPlanProgressRow), *sum) && savedMyPlans_ == Global::myPlans
        && savedPlansDay_ == Global::plansDay && savedPlansStatus_ == Global::plansStatus;
}

QList<int> StateStore::planPages()
{
    QList<int> pages;
    for (const QCborValue& status : std::as_const(Global::plansStatus))
        pages << (status.isArray()
                ? int((status.toArray().size() + staterecord::kDaysPerPage - 1) / staterecord::kDaysPerPage)
                : -1);
    return pages;
}

int StateStore::notePagesNow() const
{
    return savedKeys_.isEmpty() ? 0 : int(savedKeys_.last() / staterecord::kNotesPerPage + 1);
}

std::optional<std::vector<int>> StateStore::followChanges()
{
    constexpr int perPage = staterecord::kNotesPerPage;
    const std::optional<QList<NoteList::Change>> log = Global::notes.changesSince(savedMark_);
    if (!log)
        return std::nullopt;
    std::vector<int> pages;
    QList<qsizetype> touched; // places whose identity is taken from the notes as they are now
    for (const NoteList::Change& change : *log) {
        const qsizetype at = change.index;
        switch (change.kind) {
        case NoteList::Change::Edited:
            if (at < 0 || at >= savedKeys_.size())
                return std::nullopt;
            pages.push_back(int(savedKeys_.at(at) / perPage));
            touched.append(at);
            break;
        case NoteList::Change::Appended:
            if (at != savedKeys_.size())
                return std::nullopt;
            // A key past the last note's is held by no note: one added and deleted again
            // frees its key, so an import that adds its duplicates and takes them out again
            // spends none.
            nextKey_ = savedKeys_.isEmpty() ? 0 : savedKeys_.last() + 1;
            pages.push_back(int(nextKey_ / perPage));
            savedKeys_.append(nextKey_++);
            savedIdentities_.append(-1);
            touched.append(at);
            break;
        case NoteList::Change::Removed:
            if (at < 0 || at >= savedKeys_.size())
                return std::nullopt;
            pages.push_back(int(savedKeys_.at(at) / perPage));
            savedKeys_.removeAt(at);
            savedIdentities_.removeAt(at);
            touched.removeAll(at);
            for (qsizetype& t : touched)
                t -= t > at ? 1 : 0;
            break;
        }
    }
    if (savedKeys_.size() != Global::notes.size())
        return std::nullopt;
    for (qsizetype t : std::as_const(touched))
        savedIdentities_[t] = Global::notes.at(t).identity;
    return pages;
}

template <class Consider> void StateStore::considerNotes(Consider& consider, QList<RecordStore::Change>& changes)
{
    constexpr int perPage = staterecord::kNotesPerPage;
    const NoteList& now = Global::notes;
    std::vector<int> dirty(pagesToWrite_.cbegin(), pagesToWrite_.cend());
    // Keys and identities stay paired and ascending even where following the changes gave up
    // half way, so the walk below can start from them.
    std::optional<std::vector<int>> followed = notesKnown_ ? followChanges() : std::nullopt;
    if (followed) {
        dirty.insert(dirty.end(), followed->cbegin(), followed->cend());
    } else {
        // The saved notes and these in one walk, matched by who they are: a note keeps its key,
        // one new takes the next key. A note found out of order is taken as deleted and new, so
        // keys keep the order of the list. What changed in a note is not known: every page is
        // encoded, and written where its bytes differ from the store's.
        QList<qint64> keys(now.size());
        QList<qint64> identities(now.size());
        qsizetype j = 0;
        for (qsizetype i = 0; i < now.size(); ++i) {
            const qint64 identity = now.at(i).identity;
            identities[i] = identity;
            while (j < savedIdentities_.size() && savedIdentities_.at(j) != identity)
                ++j;
            keys[i] = j < savedIdentities_.size() ? savedKeys_.at(j++) : nextKey_++;
        }
        savedKeys_ = std::move(keys);
        savedIdentities_ = std::move(identities);
        for (int page = 0; page < notePagesNow(); ++page)
            dirty.push_back(page);
    }
    savedMark_ = now.mark();
    const int pages = notePagesNow();
    consider(QLatin1StringView(staterecord::kNotesRow), staterecord::notePagesHead(pages));
    // Pages the store does not hold yet are written even when they hold no note, since the
    // notes row names them all.
    for (int page = notePagesStored_; page < pages; ++page)
        dirty.push_back(page);
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (int page : dirty) {
        if (page >= pages)
            continue;
        const auto first = std::lower_bound(savedKeys_.cbegin(), savedKeys_.cend(), qint64(page) * perPage);
        const auto end = std::lower_bound(first, savedKeys_.cend(), qint64(page + 1) * perPage);
        consider(staterecord::notePageRow(page),
            staterecord::encodeNotePage(
                page, now, savedKeys_, first - savedKeys_.cbegin(), end - savedKeys_.cbegin()));
    }
    // Pages past the last note's, left by deleted notes, go with the save that empties them.
    for (int page = pages; page < notePagesStored_; ++page)
        changes.append({ staterecord::notePageRow(page), std::nullopt });
}

template <class Consider> void StateStore::considerHighlights(Consider& consider)
{
    consider(QLatin1StringView(staterecord::kHighlightsRow), staterecord::highlightBooksHead(canon::kBookCount));
    for (int b = 0; b < canon::kBookCount; ++b) {
        const QString row = staterecord::highlightBookRow(b);
        const auto [first, count] = staterecord::highlightBookCells(b);
        const auto sum = savedSums_.constFind(row);
        if (sum != savedSums_.cend() && store_.lastSeenAs(row, *sum)
            && std::memcmp(savedHighlights_.cells() + first, Global::highlights.cells() + first, size_t(count)) == 0)
            continue;
        consider(row, staterecord::encodeHighlightBook(b));
    }
}

bool StateStore::writeRecord(RecordStore& store, const QCborMap& record)
{
    QList<RecordStore::Change> changes;
    for (const auto& [row, bytes] : staterecord::rowsOf(record))
        changes.append({ row, bytes });
    const RecordStore::ReadResult generation = store.peek(QLatin1StringView(kGenerationRow));
    const qint64 next = generation.status == RecordStore::ReadStatus::Found
        ? QCborValue::fromCbor(generation.value).toInteger() + 1
        : 1;
    changes.append({ QLatin1StringView(kGenerationRow), generationBytes(next) });
    changes.append({ QLatin1StringView(kSingleRecord), std::nullopt });
    return store.write(changes);
}
