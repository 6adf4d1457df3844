#include "platform/recordstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>
#include <atomic>
#include <zlib.h>

Q_LOGGING_CATEGORY(lcStore, "kindrel.store")

namespace {

std::atomic_int connectionCounter { 0 };
std::atomic_int lockWaitMs { 5000 };

QString lockWaitOption()
{
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs.load());
}

// SQLite's result codes that prove the file itself is broken; every other failure (full,
// read-only, busy, cannot open, I/O) says only that the disk refused this time.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

RecordStore::Problem problemOf(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase))
        return RecordStore::Problem::Damaged;
    return RecordStore::Problem::Unavailable;
}

QString describe(const QSqlError& error)
{
    return error.nativeErrorCode().isEmpty() ? error.text()
                                             : QStringLiteral("%1 (%2)").arg(error.text(), error.nativeErrorCode());
}

bool exec(QSqlQuery& q, const QString& sql, QString* error, RecordStore::Problem* problem = nullptr)
{
    if (q.exec(sql))
        return true;
    if (error)
        *error = describe(q.lastError());
    if (problem)
        *problem = problemOf(q.lastError());
    return false;
}

QString firstValue(QSqlQuery& q)
{
    return q.next() ? q.value(0).toString() : QString();
}

const QString kRecordsColumnsV1[] = { QStringLiteral("name TEXT 1 1"), QStringLiteral("value BLOB 1 0") };

} // namespace

RecordStore::RecordStore(QString filePath)
    : path_(std::move(filePath))
    , connectionName_(QStringLiteral("kindrel-store-%1").arg(++connectionCounter))
{
    configureSqlite();
}

RecordStore::~RecordStore()
{
    close();
}

void RecordStore::setLockWaitMs(int ms)
{
    lockWaitMs = ms;
}

void RecordStore::configureSqlite()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite sets aside room for 20 pages at the first read, 1.3 MB with this file's 64 KiB
        // pages, for a store that reads one record at start and writes it now and then; the
        // cache still grows as far as it is allowed when a transaction needs it. Only takes
        // effect before SQLite's first use, which is why it comes first.
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    });
}

std::future<void> RecordStore::loadDriverAhead()
{
    configureSqlite();
    return std::async(std::launch::async, [] {
        const QString name = QStringLiteral("kindrel-driver-ahead");
        // Qt keeps the loaded plugin once made; this connection only brings it in.
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QSqlDatabase::removeDatabase(name);
    });
}

quint32 RecordStore::checksum(const QByteArray& value)
{
    return quint32(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(value.constData()), size_t(value.size())));
}

bool RecordStore::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

void RecordStore::close()
{
    writable_ = false;
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool RecordStore::openChecked(bool immutable, QString* error, Problem* problem)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    if (immutable) {
        // Read as a plain file: no lock, no shared-memory index, nothing created beside it.
        db.setDatabaseName(QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;") + lockWaitOption());
    } else {
        db.setDatabaseName(path_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + lockWaitOption());
    }
    if (!db.open()) {
        *error = describe(db.lastError());
        *problem = problemOf(db.lastError());
        return false;
    }
    auto damaged = [&](const QString& why) {
        *error = why;
        *problem = Problem::Damaged;
        return false;
    };
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("PRAGMA user_version"), error, problem))
        return false;
    layout_ = firstValue(q).toInt();
    if (layout_ > kLayoutVersion) {
        *error = QStringLiteral("written by a newer version (layout %1)").arg(layout_);
        *problem = Problem::Newer;
        return false;
    }
    // The quick check passes a file cut short or with flipped bytes near its end.
    if (!exec(q, QStringLiteral("PRAGMA integrity_check"), error, problem))
        return false;
    // A row that fails to come is a failed read, not a finding: it is judged by its code.
    auto stepFailed = [&] {
        if (!q.lastError().isValid())
            return false;
        *error = describe(q.lastError());
        *problem = problemOf(q.lastError());
        return true;
    };
    QStringList findings;
    while (q.next() && findings.size() < 4)
        findings << q.value(0).toString();
    if (findings.isEmpty() && stepFailed())
        return false;
    if (findings != QStringList { QStringLiteral("ok") })
        return damaged(QStringLiteral("damaged: %1").arg(findings.join(QStringLiteral("; "))));

    if (!exec(q, QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name"), error, problem))
        return false;
    QStringList objects;
    while (q.next())
        objects << q.value(0).toString() + u' ' + q.value(1).toString();
    if (stepFailed())
        return false;
    if (objects.isEmpty()) {
        if (layout_ != 0)
            return damaged(QStringLiteral("no records table in a store of layout %1").arg(layout_));
        empty_ = true; // a database that was never given a table: nothing in it to lose
        return true;
    }
    if (objects != QStringList { QStringLiteral("table records"), QStringLiteral("index sqlite_autoindex_records_1") })
        return damaged(QStringLiteral("not our schema: %1").arg(objects.join(QStringLiteral(", "))));
    if (!exec(q, QStringLiteral("PRAGMA table_info(records)"), error, problem))
        return false;
    QStringList columns;
    while (q.next())
        columns << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.value(1).toString(), q.value(2).toString().toUpper(), q.value(3).toString(),
                           q.value(5).toString());
    if (stepFailed())
        return false;
    QStringList expected(std::begin(kRecordsColumnsV1), std::end(kRecordsColumnsV1));
    if (layout_ >= 2)
        expected << QStringLiteral("checksum INTEGER 1 0");
    if (columns != expected)
        return damaged(QStringLiteral("not our schema: columns %1").arg(columns.join(QStringLiteral(", "))));
    if (!exec(q, QStringLiteral("SELECT count(*) FROM records"), error, problem))
        return false;
    if (!q.next()) {
        if (!stepFailed())
            return damaged(QStringLiteral("the records could not be counted"));
        return false;
    }
    empty_ = q.value(0).toLongLong() == 0;
    return true;
}

bool RecordStore::openForWriting(QString* error)
{
    close();
    const bool hadContent = QFileInfo(path_).size() > 0;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (prepareForWriting(error)) {
        writable_ = true;
        return true;
    }
    close();
    // What a failed first creation left holds nothing; a 0-byte file must not stay where
    // the store belongs.
    if (!hadContent && QFileInfo::exists(path_) && QFileInfo(path_).size() == 0) {
        QFile::remove(path_);
        if (QFileInfo(path_ + QStringLiteral("-wal")).size() == 0)
            QFile::remove(path_ + QStringLiteral("-wal"));
    }
    return false;
}

bool RecordStore::prepareForWriting(QString* error)
{
    auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    db.setConnectOptions(lockWaitOption());
    if (!db.open())
        return fail(describe(db.lastError()));
    QSqlQuery q(db);
    QString sqlError;
    if (!exec(q, QStringLiteral("PRAGMA user_version"), &sqlError))
        return fail(sqlError);
    const int layout = firstValue(q).toInt();
    if (layout > kLayoutVersion)
        return fail(QStringLiteral("written by a newer version (layout %1)").arg(layout));
    if (!exec(q, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'records'"), &sqlError))
        return fail(sqlError);
    const bool hasTable = firstValue(q).toInt() > 0;
    // The record is one large value rewritten whole: big pages mean few frames per save.
    if (!hasTable && !exec(q, QStringLiteral("PRAGMA page_size=65536"), &sqlError))
        return fail(sqlError);
    if (!exec(q, QStringLiteral("PRAGMA journal_mode=WAL"), &sqlError))
        return fail(sqlError);
    if (firstValue(q).compare(u"wal", Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("the write-ahead journal cannot be used"));
    if (!exec(q, QStringLiteral("PRAGMA synchronous=FULL"), &sqlError)
        // Keep the journal to a few saves' worth on a phone's storage.
        || !exec(q, QStringLiteral("PRAGMA wal_autocheckpoint=32"), &sqlError)
        || !exec(q, QStringLiteral("PRAGMA journal_size_limit=4194304"), &sqlError))
        return fail(sqlError);

    if (layout < kLayoutVersion || !hasTable) {
        // The table and the layout stamp, or the step from layout 1, land together or not at all.
        if (!db.transaction())
            return fail(describe(db.lastError()));
        bool ok = true;
        if (!hasTable) {
            ok = exec(q,
                QStringLiteral("CREATE TABLE records (name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL, "
                               "checksum INTEGER NOT NULL)"),
                &sqlError);
        } else if (layout < 2) {
            ok = exec(
                     q, QStringLiteral("ALTER TABLE records ADD COLUMN checksum INTEGER NOT NULL DEFAULT 0"), &sqlError)
                && exec(q, QStringLiteral("SELECT name, value FROM records"), &sqlError);
            QList<std::pair<QString, quint32>> sums;
            while (ok && q.next())
                sums.append({ q.value(0).toString(), checksum(q.value(1).toByteArray()) });
            q.finish();
            QSqlQuery update(db);
            update.prepare(QStringLiteral("UPDATE records SET checksum = ? WHERE name = ?"));
            for (const auto& [name, sum] : std::as_const(sums)) {
                update.addBindValue(qint64(sum));
                update.addBindValue(name);
                if (!ok || !update.exec()) {
                    ok = false;
                    sqlError = describe(update.lastError());
                    break;
                }
            }
        }
        ok = ok && exec(q, QStringLiteral("PRAGMA user_version=%1").arg(kLayoutVersion), &sqlError);
        if (!ok || !db.commit()) {
            if (ok)
                sqlError = describe(db.lastError());
            db.rollback();
            return fail(sqlError);
        }
    }
    layout_ = kLayoutVersion;
    // A run that ended without closing the store (a phone ends applications so) leaves its
    // journal, and SQLite then goes on appending after it rather than starting it over: it
    // grew by a save with every such run, and every start reads it. Folding it into the file
    // here keeps it to what this run writes. Busy (another program reading) only waits a turn.
    if (QFileInfo(path_ + QStringLiteral("-wal")).size() > 0 && !exec(q, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &sqlError))
        qCInfo(lcStore) << "the journal was not folded in:" << sqlError;
    return true;
}

RecordStore::OpenResult RecordStore::open()
{
    close();
    checked_ = false;
    empty_ = false;
    lastError_.clear();
    OpenResult result;
    const QFileInfo file(path_);
    const QFileInfo wal(path_ + QStringLiteral("-wal"));
    if (!file.exists() || (file.size() == 0 && wal.size() == 0)) {
        // Nothing to lose: start a new store. A disk that refuses even that is retried by
        // the first write.
        layout_ = 0;
        checked_ = true;
        empty_ = true;
        result.ok = true;
        if (!openForWriting(&lastError_))
            qCWarning(lcStore) << "cannot create the store yet:" << lastError_;
        return result;
    }
    QString error;
    Problem problem = Problem::Unavailable;
    bool passed = openChecked(false, &error, &problem);
    if (!passed && problem == Problem::Unavailable && wal.size() == 0) {
        // A full or read-only disk refuses the lock files a shared reader needs. With no
        // journal beside it the file alone is the whole store, so it is read as it stands;
        // writes will try the ordinary way.
        close();
        qCWarning(lcStore) << "store cannot be opened for sharing (" << error << "); reading it as a plain file";
        QString plainError;
        passed = openChecked(true, &plainError, &problem);
        if (!passed)
            error = plainError;
        result.problem = passed ? Problem::Unavailable : problem;
    }
    if (passed) {
        checked_ = true;
        result.ok = true;
        result.reason = error;
        return result;
    }
    close();
    if (problem == Problem::Damaged)
        return setAside(error);
    qCWarning(lcStore) << "store cannot be read, left as it is:" << error;
    result.problem = problem == Problem::Newer ? Problem::Newer : Problem::Unavailable;
    result.reason = error;
    return result;
}

QString RecordStore::moveAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = QStringLiteral("%1.unreadable-%2").arg(path_, stamp);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QStringLiteral("%1.unreadable-%2-%3").arg(path_, stamp).arg(n);
    if (!QFile::rename(path_, target))
        return {};
    // The journal files belong to the database they were written for.
    for (const char* suffix : { "-wal", "-shm" }) {
        const QString side = path_ + QLatin1StringView(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, target + QLatin1StringView(suffix));
    }
    return target;
}

RecordStore::OpenResult RecordStore::setAside(const QString& reason)
{
    close();
    checked_ = false;
    OpenResult result;
    result.problem = Problem::Damaged;
    result.reason = reason;
    result.setAsidePath = moveAside();
    if (result.setAsidePath.isEmpty()) {
        // Without a safe place for the old file we must not write over it.
        qCWarning(lcStore) << "store damaged and could not be moved aside:" << reason;
        return result;
    }
    qCWarning(lcStore) << "store damaged (" << reason << "); kept as" << result.setAsidePath;
    // The damaged file is safe where it now is; a new store takes its place, or the first
    // write makes one when the disk refuses now.
    layout_ = 0;
    empty_ = true;
    checked_ = true;
    result.ok = true;
    if (!openForWriting(&lastError_))
        qCWarning(lcStore) << "cannot create a new store yet:" << lastError_;
    return result;
}

RecordStore::ReadResult RecordStore::read(const QString& name) const
{
    ReadResult result;
    if (empty_)
        return result; // Missing: a new store has no table to look in yet
    if (!isOpen()) {
        result.status = ReadStatus::Unavailable;
        result.error = QStringLiteral("store not open");
        return result;
    }
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(layout_ >= 2 ? QStringLiteral("SELECT value, checksum FROM records WHERE name = ?")
                           : QStringLiteral("SELECT value FROM records WHERE name = ?"));
    q.addBindValue(name);
    auto failed = [&](const QSqlError& error) {
        result.status = problemOf(error) == Problem::Damaged ? ReadStatus::Damaged : ReadStatus::Unavailable;
        result.error = describe(error);
        return result;
    };
    if (!q.exec())
        return failed(q.lastError());
    if (!q.next()) {
        if (q.lastError().isValid())
            return failed(q.lastError());
        return result;
    }
    result.value = q.value(0).toByteArray();
    if (layout_ >= 2) {
        bool ok = false;
        const qint64 stored = q.value(1).toLongLong(&ok);
        if (!ok || stored != qint64(checksum(result.value))) {
            result.status = ReadStatus::Damaged;
            result.error = QStringLiteral("the record's bytes do not match their checksum");
            result.value.clear();
            return result;
        }
    }
    result.status = ReadStatus::Found;
    return result;
}

bool RecordStore::write(const QString& name, const QByteArray& value)
{
    if (!checked_) {
        lastError_ = QStringLiteral("the store was not opened, or could not be checked");
        return false;
    }
    // SQLite goes on writing to a file removed from under it (its folder deleted, say) and
    // reports success, and the next start finds nothing. The record is written whole, so
    // a new file at the store's place loses nothing.
    if (writable_ && !QFileInfo::exists(path_)) {
        qCWarning(lcStore) << "the store file is gone from" << path_ << "; making it again";
        close();
    }
    if (!writable_ && !openForWriting(&lastError_)) {
        qCWarning(lcStore) << "store cannot be written:" << lastError_;
        return false;
    }
    if (!writeRecord(name, value, &lastError_)) {
        qCWarning(lcStore) << "write failed:" << lastError_;
        // The next write starts again from opening the file.
        close();
        return false;
    }
    ++writes_;
    empty_ = false;
    lastError_.clear();
    return true;
}

bool RecordStore::writeRecord(const QString& name, const QByteArray& value, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.transaction()) {
        *error = describe(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO records (name, value, checksum) VALUES (?, ?, ?)"))) {
        *error = describe(q.lastError());
        db.rollback();
        return false;
    }
    q.addBindValue(name);
    q.addBindValue(value);
    q.addBindValue(qint64(checksum(value)));
    if (!q.exec()) {
        *error = describe(q.lastError());
        q.finish();
        db.rollback();
        return false;
    }
    q.finish();
    if (!db.commit()) {
        *error = describe(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}
