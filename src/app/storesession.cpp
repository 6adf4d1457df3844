#include "app/storesession.h"

#include "app/applog.h"
#include "app/dailybackup.h"
#include "app/notices.h"
#include "library/catalog.h"
#include "model/global.h"
#include "model/notesarrival.h"
#include "model/staterecord.h"
#include "model/statestore.h"
#include "platform/recordstore.h"
#include "platform/timekeeper.h"

#include <QCborValue>
#include <QDir>
#include <QFileInfo>

StoreSession::StoreSession(const AppOptions& options, Notices& notices, QObject* parent)
    : QObject(parent), options_(options), notices_(notices)
{
}

StoreSession::~StoreSession()
{
    notesarrival::drop();
}

void StoreSession::open()
{
    state_.reset();
    store_ = std::make_unique<RecordStore>(QDir(options_.dataDir).filePath(QLatin1StringView(kStoreFile)));
    state_ = std::make_unique<StateStore>(*store_);
    // Opening makes a store where there is none; a run that only prints the state makes nothing.
    if (options_.dumpState && !QFileInfo::exists(store_->filePath())) {
        state_.reset();
        store_.reset();
        savingOff_ = true;
        return;
    }
    const RecordStore::OpenResult result = store_->open();
    startedOver_ = !result.setAsidePath.isEmpty();
    if (!result.setAsidePath.isEmpty())
        noticeKeptAside(result.setAsidePath);
    else if (result.problem == RecordStore::Problem::Damaged)
        stopSavingForThisRun(tr("Your saved data could not be read and could not be kept aside; changes will not be kept."));
    else if (result.problem == RecordStore::Problem::Newer)
        stopSavingForThisRun(tr("Your saved data was written by a newer version of Kindrel; it is left as it is "
                                "and changes will not be kept."));
    else if (!result.ok)
        stopSavingForThisRun(tr("Your saved data cannot be read right now, so changes will not be kept. "
                                "It will be tried again at the next start."));
    else if (result.problem == RecordStore::Problem::Unavailable)
        setChangesNotSaved(true); // readable, but the disk refuses writes: said before the first change
}

StoreSession::Stored StoreSession::read(
    const std::function<void(const QByteArray&)>& found, const std::function<void()>& between)
{
    Stored stored;
    if (savingOff_)
        return stored;
    StateStore::Read read = state_->read(StateStore::Notes::Apart);
    switch (read.status) {
    case StateStore::Status::Found:
        // The notes decode beside everything else; the first frame needs its chapter's alone.
        if (read.notesApart) {
            notesarrival::start(*store_, std::move(read.notePageRows), read.notesPerPage,
                [this](const notesarrival::Arrived& arrived) { notesArrived(arrived); });
        }
        found(read.record);
        stored.earlierLayout = read.earlierLayout;
        if (std::optional<QCborMap> decoded = staterecord::decodeRecordForRestore(read.record, stored.grid, stored.bookmarks)) {
            between();
            // A record that was never seeded but holds data is kept before the seed replaces it.
            if (!decoded->contains(QLatin1StringView(staterecord::kFirstLoadComplete)) && !decoded->isEmpty())
                keepStoreAside(QStringLiteral("record without firstLoadComplete"));
            else
                stored.record = std::move(*decoded);
        } else {
            keepStoreAside(QStringLiteral("record not decodable"));
        }
        break;
    case StateStore::Status::Missing:
        // A store that holds records but not ours is not a first start.
        if (!store_->holdsNoRecords())
            keepStoreAside(QStringLiteral("no record in a store that holds others"));
        break;
    case StateStore::Status::Damaged:
        keepStoreAside(read.error);
        break;
    case StateStore::Status::Unavailable:
        qCWarning(lcApp) << "stored record cannot be read now:" << read.error;
        store_->close();
        stopSavingForThisRun(tr("Your saved data cannot be read right now, so changes will not be kept. "
                                "It will be tried again at the next start."));
        break;
    }
    return stored;
}

void StoreSession::showChapterNotes()
{
    notesarrival::showChapter({ Global::currentBook, Global::currentCh });
}

void StoreSession::notesArrived(const notesarrival::Arrived& arrived)
{
    if (arrived.unavailable) {
        // As at a start that could not read the store: nothing is written over notes not seen.
        qCWarning(lcApp) << "stored notes cannot be read now:" << arrived.error;
        store_->close();
        stopSavingForThisRun(tr("Your saved data cannot be read right now, so changes will not be kept. "
                                "It will be tried again at the next start."));
        return;
    }
    if (arrived.damaged) {
        // As at a start that found the damage: the store goes aside and the state is seeded
        // again; only notes added since are kept beside the seed.
        const QList<NoteDataObject> added = Global::notes;
        keepStoreAside(arrived.error);
        staterecord::seedGlobal();
        seed();
        if (!added.isEmpty()) {
            Global::notes.append(added);
            save();
        }
        return;
    }
    state_->takeNotesAsStored(arrived.stored, arrived.keys, arrived.pageSums, arrived.mark);
    if (arrived.repairs.mended)
        qCWarning(lcApp) << "mended stored record: notes: fields out of shape or outside the canon";
    // As at a start that read them whole: a month 12 is written back at once, and so are
    // pages of an earlier layout's size.
    if (arrived.repairs.monthTwelve || state_->notesWantPaging())
        save();
}

void StoreSession::noticeKeptAside(const QString& path)
{
    notices_.add(tr("Your saved data could not be read; it was kept in %1.").arg(QDir::toNativeSeparators(path)));
}

void StoreSession::keepStoreAside(const QString& reason)
{
    startedOver_ = true;
    const RecordStore::OpenResult aside = store_->setAside(reason);
    if (!aside.setAsidePath.isEmpty())
        noticeKeptAside(aside.setAsidePath);
    else
        stopSavingForThisRun(tr("Your saved data could not be read and could not be kept aside; changes will not be kept."));
}

void StoreSession::stopSavingForThisRun(const QString& notice)
{
    savingOff_ = true;
    startedOver_ = true;
    notices_.add(notice);
    setChangesNotSaved(true);
}

void StoreSession::stopSavingOverAnotherProgram()
{
    // Saving this run's state would put the file back over what the other program wrote;
    // every later save would be refused the same way.
    savingOff_ = true;
    notSavedReason_ = tr("Changes are not being saved: another program changed your saved data while Kindrel "
                         "was open, and it is kept as that program left it. Start Kindrel again to go on from it.");
    emit notSavedReasonChanged();
    // Every screen's not-saved notice gives the cause; a start-up notice would say it twice.
    qCWarning(lcApp) << "the stored state was changed by another program; saving stops for this run";
}

void StoreSession::setChangesNotSaved(bool notSaved)
{
    if (notSaved == changesNotSaved_)
        return;
    changesNotSaved_ = notSaved;
    if (notSaved)
        qCWarning(lcApp) << "changes are not being saved:" << (store_ ? store_->lastError() : QString());
    else
        qCInfo(lcApp) << "changes are being saved again";
    emit changesNotSavedChanged();
}

void StoreSession::holdChoicesBeyondTheCatalog(const QCborMap& record)
{
    heldChoices_.clear();
    const std::pair<const char*, int*> choices[] = {{"bible1selected", &Global::bible1selected},
                                                    {"bible2selected", &Global::bible2selected}};
    for (const auto& [key, member] : choices) {
        const QCborValue stored = record.value(QLatin1StringView(key));
        if (stored.isInteger() && stored.toInteger() >= Global::numBibles && stored.toInteger() <= kMaxCatalogEntries)
            heldChoices_ << HeldChoice{member, int(stored.toInteger()), *member};
    }
}

void StoreSession::seed()
{
    recordExtras_ = QCborMap{{QLatin1StringView(staterecord::kFirstLoadComplete), 1}};
    save();
    storedStateSeeded_ = true;
}

void StoreSession::save()
{
    // A run that only prints the stored state writes nothing, not even a copy.
    if (options_.dumpState)
        return;
    staterecord::storeReadingPositionInTab();
    // The state stays in memory either way; a failed save is retried by the next one.
    heldChoices_.removeIf([](const HeldChoice& held) { return *held.member != held.shown; });
    // Today's copy is taken from the stored state before this save replaces it. A run that
    // started over because the stored state could not be used writes none: the copies may be
    // all the user has.
    if (!startedOver_)
        writeDailyBackup();
    bool saved = false;
    if (store_ && !savingOff_) {
        for (const HeldChoice& held : std::as_const(heldChoices_))
            *held.member = held.stored;
        saved = state_->save(recordExtras_);
        for (const HeldChoice& held : std::as_const(heldChoices_))
            *held.member = held.shown;
        if (!saved && store_->changedElsewhere())
            stopSavingOverAnotherProgram();
    }
    setChangesNotSaved(!saved);
    if (saved && state_->lastSaveWrote())
        storedStateSeeded_ = false;
}

void StoreSession::writeDailyBackup()
{
    if (!store_ || savingOff_)
        return;
    if (!backup_)
        backup_ = std::make_unique<DailyBackup>(QDir(options_.homeDir).filePath(QLatin1StringView(DailyBackup::kFolderName)));
    auto readStored = [this]() -> std::optional<QByteArray> {
        // Only a look: the save that follows builds on what this run read, not on this.
        const StateStore::Read read = state_->peek();
        return read.status == StateStore::Status::Found ? std::optional(read.record) : std::nullopt;
    };
    // A copy that cannot be written never holds up the save; the user hears of it once.
    QString error;
    if (backup_->beforeSave(Timekeeper::current().now(), readStored, storedStateSeeded_, &error) || backupFailureTold_)
        return;
    backupFailureTold_ = true;
    notices_.add(tr("The daily backup of your notes could not be written to %1 (%2).")
              .arg(QDir::toNativeSeparators(backup_->folder()), error));
}

QCborMap StoreSession::storedRecord() const
{
    if (!store_)
        return {};
    const StateStore::Read read = state_->peek();
    if (read.status != StateStore::Status::Found)
        return {};
    const std::optional<QCborMap> decoded = staterecord::decodeRecord(read.record);
    if (!decoded)
        return {};
    // The rows' order is the store's own; the record is shown in the members' order.
    const staterecord::SplitRecord split = staterecord::splitRecord(*decoded);
    QCborMap ordered = split.extras;
    for (const QString& key : staterecord::persistedKeys()) {
        if (const QCborValue value = split.known.value(key); !value.isUndefined())
            ordered.insert(key, value);
    }
    return ordered;
}
