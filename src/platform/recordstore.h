#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <optional>

struct sqlite3;

// Named records in one SQLite file, each stored with a checksum of its bytes. Each write is
// one transaction; the journal is a WAL with synchronous=FULL, so a write that returned
// survives a crash or power loss and an interrupted one leaves the previous record in place.
//
// An existing file is first opened read-only and checked whole (integrity, our schema and
// layout); nothing is written to it until the first write. Only proven damage moves a file
// aside; a disk that cannot be read or written right now leaves it exactly as it is.
//
// A write never replaces a record another program changed since this object last read or
// wrote it: the state built on the old one would put the file back over that change.
class RecordStore {
public:
    // The layout of the file this build writes; a file with a higher one is left alone, so
    // going back to an older version and forward again loses nothing.
    // 1: records(name, value). 2: adds the value's checksum. 3: the state in rows of its own
    // (the table is the same; an older build must not write its one record beside them).
    // 4: a note keeps its key, so a page of notes may hold a null where one was deleted (a
    // page of layout 3 is one of 4 without such gaps; an older build would read the gaps as damage).
    // 5: the notes row says how many keys a page holds (4's held 128; an older build would
    // give the notes of smaller pages the wrong keys).
    static constexpr int kLayoutVersion = 5;

    enum class Problem {
        None,
        Damaged, // proven damage: not a database, failed checks, not our schema, a bad checksum
        Unavailable, // the disk refused (full, read-only, busy, cannot open): nothing is proven
        Newer, // written by a later version: sound, but not ours to read or write
    };

    struct OpenResult {
        bool ok = false; // records can be read (a checked file, or a new one)
        // Unavailable with ok: readable, but the disk refused the ordinary open, so writes
        // are unlikely to succeed until it recovers.
        Problem problem = Problem::None;
        QString setAsidePath; // where a damaged or newer file was moved, if it was
        QString reason;
    };

    enum class ReadStatus { Found, Missing, Damaged, Unavailable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        QByteArray value;
        QString error;
    };

    explicit RecordStore(QString filePath);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Checks an existing file read-only, or creates one when there is none. A damaged file
    // is renamed aside (never overwritten) and a new one started; a file the disk will not
    // give up right now, or one a later version wrote, is left as it is.
    OpenResult open();
    bool isOpen() const;
    QString filePath() const { return path_; }

    // A read tells a record that is not there from one that could not be read. What it
    // finds is what later writes of that record build on; peek() only looks.
    ReadResult read(const QString& name);
    ReadResult peek(const QString& name) const;
    // Reads as read() does, up to the first record not found, but on the worker that takes the
    // result (which it must), and leaves each record's bytes unchecked: `sums` has the checksum
    // stored with each, for the caller to hold them to. A mismatch is damage, as read() would
    // find. Anything else asked of this object waits for that read first, so the file is never
    // used by two threads at once.
    struct Unchecked {
        QList<ReadResult> results;
        QList<quint32> sums;
    };
    // `each` runs there after each record is read.
    std::future<Unchecked> readLeavingChecks(QStringList names, std::function<void(const ReadResult&)> each = {});
    // True when the store holds no record at all: new, or never written to.
    bool holdsNoRecords() const { return empty_; }

    // One record to write, or to remove (no value).
    struct Change {
        QString name;
        std::optional<QByteArray> value;
        // The value's checksum where the caller has it already: a page of notes is 40 KB.
        std::optional<quint32> sum = std::nullopt;
    };
    // Writes in one transaction, opening the file for writing first when that has not
    // succeeded yet (so a write after a failed one tries again from the start). Several
    // changes land together or not at all.
    bool write(const QString& name, const QByteArray& value);
    bool write(const QList<Change>& changes);
    // This object last read or wrote the record with exactly this checksum: writing the same
    // bytes again would change nothing.
    bool lastSeenAs(const QString& name, quint32 sum) const;
    // SQLite goes on writing to a file removed from under it and reports success. When the
    // file is gone, everything this object saw of it is forgotten (so a caller writes whole
    // what it would have written in part) and false is returned.
    bool fileStillThere();
    QString lastError() const { return lastError_; }
    // The last write was refused because another program had changed the record since.
    bool changedElsewhere() const { return changedElsewhere_; }

    // Closes the file, renames it aside with a timestamp and starts a new, empty one.
    OpenResult setAside(const QString& reason);

    void close();

    // Committed writes since this object was made.
    int writeCount() const { return writes_; }

    static quint32 checksum(const QByteArray& value);

    // How long an operation waits for a lock another program holds on the file before it
    // gives up and fails like any refused write; 5 s unless changed.
    static void setLockWaitMs(int ms);

    // Settings of SQLite itself, made once before its first use.
    static void configureSqlite();

private:
    bool openDatabase(const QByteArray& name, int flags, QString* error, Problem* problem = nullptr);
    bool openChecked(bool immutable, QString* error, Problem* problem);
    bool openForWriting(QString* error);
    bool prepareForWriting(QString* error);
    bool copyIntoSmallPages(QString* error);
    // A save writes the few rows that changed: small pages keep it to a few small frames.
    static constexpr int kPageSize = 4096;
    bool writeRecords(const QList<Change>& changes, QString* error);
    struct WriteStatements;
    bool writeOne(WriteStatements& statements, const Change& change, quint32 sum, QString* error);
    // What this object last saw of a record: its checksum, or nothing for no record.
    using Seen = std::optional<quint32>;
    std::optional<Seen> expected(const QString& name) const;
    QString moveAside();
    // Waits for a read on a worker and takes in what it saw.
    void settle() const;

    QString path_;
    sqlite3* db_ = nullptr;
    int layout_ = 0;
    bool writable_ = false;
    bool empty_ = false;
    bool checked_ = false; // open() found the file sound (or made it), so writing may begin
    int writes_ = 0;
    QString lastError_;
    // Changed only on this object's thread, by settle() too (so also from const members).
    mutable QHash<QString, Seen> seen_;
    mutable std::optional<std::pair<std::shared_ptr<QHash<QString, Seen>>, std::shared_future<void>>> reading_;
    std::unique_ptr<WriteStatements> statements_;
    // The file held no record when it was checked or made: any record found later is another's.
    bool seenEmpty_ = false;
    bool changedElsewhere_ = false;
};
