#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Named records in one SQLite file. Each write is one transaction; the journal is a WAL
// with synchronous=FULL, so a write that returned survives a crash or power loss and an
// interrupted one leaves the previous record in place.
class RecordStore {
public:
    // The layout of the file this build writes; a file with a higher one is left alone.
    static constexpr int kLayoutVersion = 1;

    struct OpenResult {
        bool ok = false;
        QString setAsidePath; // where an unreadable or newer file was moved, if it was
        QString reason;
    };

    explicit RecordStore(QString filePath);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Opens the file, creating it when absent. A file that is not a readable store of a
    // layout this build knows is renamed aside (never overwritten) and a new one created.
    OpenResult open();
    bool isOpen() const;
    QString filePath() const { return path_; }

    std::optional<QByteArray> read(const QString& name) const;
    bool write(const QString& name, const QByteArray& value);

    // Closes the file, renames it aside with a timestamp and starts a new, empty one.
    OpenResult setAside(const QString& reason);

    void close();

    // Committed writes since this object was made.
    int writeCount() const { return writes_; }

private:
    bool openConnection(QString* error);
    QString moveAside();

    QString path_;
    QString connectionName_;
    int writes_ = 0;
};
