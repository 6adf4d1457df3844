#pragma once

#include "app/appoptions.h"
#include "model/records.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace notesarrival {
struct Arrived;
}
class DailyBackup;
class Notices;
class RecordStore;
class StateStore;

// The stored state for one run: the store opened and checked, its record read, damage set
// aside before anything is written over it, every save (with the day's copy before it), and
// whether changes are being saved, which every screen tells.
class StoreSession : public QObject {
    Q_OBJECT

public:
    static constexpr auto kStoreFile = "kindrel.sqlite";

    StoreSession(const AppOptions& options, Notices& notices, QObject* parent = nullptr);
    ~StoreSession() override;

signals:
    void changesNotSavedChanged();
    void notSavedReasonChanged();

public:

    // Opens the store, or finds it unusable for this run and says so.
    void open();

    // What the store held at the start of this run; an empty record when nothing stored can
    // be used (a first start, or a store set aside), and the state is to be seeded.
    struct Stored {
        QCborMap record;
        std::optional<HighlightGrid> grid;
        std::optional<QList<BookmarkEntry>> bookmarks;
        bool earlierLayout = false; // the whole state in one record: written in rows at once
    };
    // `found` gets the record's bytes before they are decoded; `between` runs between the steps.
    Stored read(const std::function<void(const QByteArray&)>& found, const std::function<void()>& between);

    // The notes of the chapter on screen are looked for first in the pages read apart, the
    // others on their way (notesarrival::awaitChapter() puts them in place).
    void showChapterNotes();

    // The state was seeded: its first save marks it as such.
    void seed();
    // The stored keys this build does not know, written back with every save.
    void keepExtras(QCborMap extras) { recordExtras_ = std::move(extras); }
    // A stored translation choice the catalog read at start-up has no entry for (it could not
    // be read, or a shorter copy stands in): the reader shows another translation, but the
    // stored choice is written back until the user picks one.
    void holdChoicesBeyondTheCatalog(const QCborMap& record);

    void save();
    // The stored record as it stands, decoded, in the members' order.
    QCborMap storedRecord() const;

    RecordStore* store() const { return store_.get(); }
    StateStore* stateStore() const { return state_.get(); }
    // True while the last save failed (or saving is off for this run).
    bool changesNotSaved() const { return changesNotSaved_; }
    // Why, when it is not the storage refusing: empty otherwise.
    QString notSavedReason() const { return notSavedReason_; }

private:
    void notesArrived(const notesarrival::Arrived& arrived);
    void noticeKeptAside(const QString& path);
    // Damage proven while reading: the store goes aside before anything is seeded over it.
    void keepStoreAside(const QString& reason);
    void stopSavingForThisRun(const QString& notice);
    void stopSavingOverAnotherProgram();
    void setChangesNotSaved(bool notSaved);
    void writeDailyBackup();

    const AppOptions& options_;
    Notices& notices_;
    std::unique_ptr<RecordStore> store_;
    std::unique_ptr<StateStore> state_; // the state's rows in store_
    std::unique_ptr<DailyBackup> backup_;
    bool backupFailureTold_ = false;
    bool storedStateSeeded_ = false; // the store holds the first-run state this run made
    QCborMap recordExtras_; // firstLoadComplete and keys this build does not know
    struct HeldChoice {
        int* member;
        int stored;
        int shown;
    };
    QList<HeldChoice> heldChoices_;
    bool savingOff_ = false; // the store could not be read: writing would replace it unseen
    bool startedOver_ = false; // the state was seeded because the stored one could not be used
    bool changesNotSaved_ = false;
    QString notSavedReason_;
};
