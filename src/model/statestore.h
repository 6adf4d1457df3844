#pragma once

#include "model/records.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "model/notepages.h"
#include "platform/recordstore.h"

// The persisted part of Global in the store's rows: each part in a row of its own, and a
// generation row that every save moves on. A save writes only the rows whose bytes changed,
// with the generation, in one transaction; since every save writes the generation, a save
// after another program's is refused by the store's check on what it last read.
//
// Stores of earlier layouts hold the whole state as one record; it is read as it stands and
// removed by the first save, in the same transaction that writes every row.
class StateStore {
public:
    static constexpr auto kGenerationRow = "state.generation";
    static constexpr auto kSingleRecord = "kindreldata"; // earlier layouts

    enum class Status { Found, Missing, Damaged, Unavailable };
    struct Read {
        Status status = Status::Missing;
        QByteArray record; // the whole state as one record's bytes
        bool earlierLayout = false; // one record, not yet in rows
        QString error;
        // Read with the notes apart: the rows of their pages, which the record then leaves out,
        // for the caller to read. False when the notes are in the record itself (a store of an
        // earlier layout, or another shape).
        bool notesApart = false;
        QStringList notePageRows;
        int notesPerPage = staterecord::kNotesPerPage; // as the notes row says
    };
    enum class Notes { InRecord, Apart };

    explicit StateStore(RecordStore& store)
        : store_(store)
    {
    }

    // What later saves build on: after it, a row another program changes refuses the save.
    Read read(Notes notes = Notes::InRecord);
    // Only looks.
    Read peek() const;

    // The notes read apart have arrived as `stored`: the pages with a checksum hold them as
    // they are, so a save need not encode those again to find that out.
    // `mark` is Global::notes' with them in.
    void takeNotesAsStored(const QList<NoteDataObject>& stored, const QList<qint64>& keys,
        const QList<std::optional<quint32>>& pageSums, qint64 mark);

    // The store's pages of notes are of another size than this build's (an earlier layout's):
    // the next save that has every note lays them out again, all in its one transaction.
    bool notesWantPaging() const { return notesPerPageStored_ != staterecord::kNotesPerPage; }

    // Writes every row whose bytes differ from what the store holds (with `extraKeys` as the
    // extras row); nothing when none does. False when the store refused.
    bool save(const QCborMap& extraKeys);
    // The rows the last save that wrote anything wrote, the generation among them.
    QStringList lastWrittenRows() const { return lastWritten_; }
    // The last save found something to write (and wrote it, when it returned true).
    bool lastSaveWrote() const { return wrote_; }

    // Writes a decoded record whole as rows (tools and tests that lay out a stored state).
    static bool writeRecord(RecordStore& store, const QCborMap& record);

private:
    template <class Look> static Read readWith(Look look, Notes notes);

    RecordStore& store_;
    qint64 generation_ = 0;
    bool singleRecordLeft_ = false;
    // What the large parts held when last saved: while Global's lists still share their data
    // (or the grid is equal) nothing in them changed, so a save need not encode them to find
    // that out. Each counts only while the store holds the row as it was then saved.
    bool unchangedSinceSaved(const QString& row) const;
    void keepAsSaved(const QString& row, quint32 sum);
    template <class Consider> void considerHighlights(Consider& consider);
    // Moves the keys on to Global::notes and considers the pages that may have changed; the
    // pages past the last note's go.
    template <class Consider> void considerNotes(Consider& consider, QList<RecordStore::Change>& changes);
    void forgetSavedNotes();
    int notePagesStored_ = 0; // pages the store holds, read or last saved
    int notesPerPageStored_ = staterecord::kNotesPerPage;
    // The notes as the store holds them (known once saved or arrived): each one's key and
    // identity, in Global::notes' order as of its mark then.
    bool notesKnown_ = false;
    QList<qint64> savedKeys_;
    QList<qint64> savedIdentities_;
    qint64 savedMark_ = -1;
    qint64 nextKey_ = 0;
    // The pages the changes since the saved mark touched, with the keys and identities moved
    // on to Global::notes as it is now; nothing when those changes are not known.
    std::optional<std::vector<int>> followChanges();
    int notePagesNow() const; // the pages savedKeys_ take
    QSet<int> pagesToWrite_; // mended as they arrived
    static QList<int> planPages();
    QList<int> planPagesStored_; // each plan's pages of completion the store holds
    bool planProgressAsSaved() const;
    bool planProgressKept_ = false;
    QCborArray savedMyPlans_;
    QCborArray savedPlansDay_;
    QCborArray savedPlansStatus_;
    QCborArray savedUserPlans_;
    QHash<QString, quint32> savedSums_;
    QList<BookmarkEntry> savedBookmarks_;
    HighlightGrid savedHighlights_;
    QStringList lastWritten_;
    bool wrote_ = false;
};
