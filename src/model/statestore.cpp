#include "model/statestore.h"

#include "model/global.h"
#include "model/staterecord.h"
#include "platform/recordstore.h"

#include <QCborValue>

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

template <class Look> StateStore::Read StateStore::readWith(Look look)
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
    QList<QByteArray> rows;
    for (const QString& name : stateRows()) {
        const RecordStore::ReadResult row = look(name);
        if (row.status != RecordStore::ReadStatus::Found) {
            // A row missing beside the others is damage, not a first start.
            result.status = row.status == RecordStore::ReadStatus::Missing ? Status::Damaged : statusOf(row.status);
            result.error = row.status == RecordStore::ReadStatus::Missing
                ? QStringLiteral("the row %1 is missing").arg(name)
                : row.error;
            return result;
        }
        rows.append(row.value);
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

StateStore::Read StateStore::read()
{
    const Read result = readWith([this](const QString& name) { return store_.read(name); });
    generation_ = 0;
    singleRecordLeft_ = false;
    savedSums_.clear();
    if (result.status != Status::Found)
        return result;
    if (result.earlierLayout) {
        singleRecordLeft_ = true;
    } else {
        generation_ = QCborValue::fromCbor(store_.peek(QLatin1StringView(kGenerationRow)).value).toInteger();
        // A record left beside the rows goes with the next save.
        singleRecordLeft_ = store_.read(QLatin1StringView(kSingleRecord)).status == RecordStore::ReadStatus::Found;
    }
    return result;
}

StateStore::Read StateStore::peek() const
{
    return readWith([this](const QString& name) { return store_.peek(name); });
}

bool StateStore::unchangedSinceSaved(const QString& row) const
{
    const auto sum = savedSums_.constFind(row);
    if (sum == savedSums_.cend() || !store_.lastSeenAs(row, *sum))
        return false;
    if (row == QLatin1StringView(staterecord::kNotesRow))
        return savedNotes_.isSharedWith(Global::notes);
    if (row == QLatin1StringView(staterecord::kBookmarksRow))
        return savedBookmarks_.isSharedWith(Global::bookmarks);
    if (row == QLatin1StringView(staterecord::kHighlightsRow))
        return savedHighlights_ == Global::highlights;
    return false;
}

void StateStore::keepAsSaved(const QString& row, quint32 sum)
{
    if (row == QLatin1StringView(staterecord::kNotesRow))
        savedNotes_ = Global::notes;
    else if (row == QLatin1StringView(staterecord::kBookmarksRow))
        savedBookmarks_ = Global::bookmarks;
    else if (row == QLatin1StringView(staterecord::kHighlightsRow))
        savedHighlights_ = Global::highlights;
    else
        return;
    savedSums_.insert(row, sum);
}

bool StateStore::save(const QCborMap& extraKeys)
{
    // A store made again where the old one vanished holds nothing of what was seen: every row
    // is written whole.
    if (!store_.fileStillThere())
        savedSums_.clear();
    QList<RecordStore::Change> changes;
    QList<std::pair<QString, quint32>> encoded; // rows encoded now, with their checksums
    auto consider = [&](const QString& row, QByteArray bytes) {
        const quint32 sum = RecordStore::checksum(bytes);
        encoded.append({ row, sum });
        if (!store_.lastSeenAs(row, sum))
            changes.append({ row, std::move(bytes) });
    };
    consider(QLatin1StringView(staterecord::kExtrasRow), staterecord::encodeExtras(extraKeys));
    for (const staterecord::Part& part : staterecord::parts()) {
        if (!unchangedSinceSaved(part.row))
            consider(part.row, staterecord::encodePart(part));
    }
    if (singleRecordLeft_)
        changes.append({ QLatin1StringView(kSingleRecord), std::nullopt });
    wrote_ = !changes.isEmpty();
    if (wrote_) {
        changes.append({ QLatin1StringView(kGenerationRow), generationBytes(generation_ + 1) });
        if (!store_.write(changes))
            return false;
        ++generation_;
        singleRecordLeft_ = false;
        lastWritten_.clear();
        for (const RecordStore::Change& change : std::as_const(changes))
            lastWritten_ << change.name;
    }
    // Every row encoded now is what the store holds, written or found the same.
    for (const auto& [row, sum] : std::as_const(encoded))
        keepAsSaved(row, sum);
    return true;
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
