#include "platform/recordstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

Q_LOGGING_CATEGORY(lcStore, "kindrel.store")

namespace {

std::atomic_int connectionCounter{0};

bool exec(QSqlDatabase& db, const QString& sql, QString* error, QVariant* firstValue = nullptr)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    if (firstValue)
        *firstValue = q.next() ? q.value(0) : QVariant();
    return true;
}

} // namespace

RecordStore::RecordStore(QString filePath)
    : path_(std::move(filePath)),
      connectionName_(QStringLiteral("kindrel-store-%1").arg(++connectionCounter))
{
}

RecordStore::~RecordStore()
{
    close();
}

bool RecordStore::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

void RecordStore::close()
{
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool RecordStore::openConnection(QString* error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QVariant layout;
    QVariant check;
    // Reading the layout is the first touch of the file's pages: a file that is not a
    // database fails here rather than on the first save.
    if (!exec(db, QStringLiteral("PRAGMA user_version"), error, &layout))
        return false;
    if (layout.toInt() > kLayoutVersion) {
        *error = QStringLiteral("written by a newer version (layout %1)").arg(layout.toInt());
        return false;
    }
    if (!exec(db, QStringLiteral("PRAGMA quick_check"), error, &check))
        return false;
    if (check.toString() != u"ok") {
        *error = QStringLiteral("damaged: %1").arg(check.toString());
        return false;
    }
    QVariant mode;
    // The record is one large value rewritten whole: big pages mean few frames per save.
    if (layout.toInt() == 0 && !exec(db, QStringLiteral("PRAGMA page_size=65536"), error))
        return false;
    if (!exec(db, QStringLiteral("PRAGMA journal_mode=WAL"), error, &mode)
        || !exec(db, QStringLiteral("PRAGMA synchronous=FULL"), error)
        // Keep the journal to a few saves' worth on a phone's storage.
        || !exec(db, QStringLiteral("PRAGMA wal_autocheckpoint=32"), error)
        || !exec(db, QStringLiteral("PRAGMA journal_size_limit=4194304"), error)
        || !exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS records ("
                                    "name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)"),
                 error)
        // Only a new file gets its layout stamped; an existing one is not written to on open.
        || (layout.toInt() == 0 && !exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kLayoutVersion), error)))
        return false;
    return true;
}

RecordStore::OpenResult RecordStore::open()
{
    close();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    OpenResult result;
    QString error;
    if (openConnection(&error)) {
        result.ok = true;
        return result;
    }
    close();
    if (!QFileInfo::exists(path_)) {
        result.reason = error;
        qCWarning(lcStore) << "cannot create the store:" << error;
        return result;
    }
    return setAside(error);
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
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString side = path_ + QLatin1StringView(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, target + QLatin1StringView(suffix));
    }
    return target;
}

RecordStore::OpenResult RecordStore::setAside(const QString& reason)
{
    close();
    OpenResult result;
    result.reason = reason;
    result.setAsidePath = moveAside();
    if (result.setAsidePath.isEmpty()) {
        // Without a safe place for the old file we must not write over it.
        qCWarning(lcStore) << "store unreadable and could not be moved aside:" << reason;
        return result;
    }
    qCWarning(lcStore) << "store unreadable (" << reason << "); kept as" << result.setAsidePath;
    QString error;
    result.ok = openConnection(&error);
    if (!result.ok) {
        close();
        qCWarning(lcStore) << "cannot create a new store:" << error;
    }
    return result;
}

std::optional<QByteArray> RecordStore::read(const QString& name) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(QStringLiteral("SELECT value FROM records WHERE name = ?"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toByteArray();
}

bool RecordStore::write(const QString& name, const QByteArray& value)
{
    if (!isOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO records (name, value) VALUES (?, ?)"));
    q.addBindValue(name);
    q.addBindValue(value);
    if (!q.exec()) {
        qCWarning(lcStore) << "write failed:" << q.lastError().text();
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        qCWarning(lcStore) << "commit failed:" << db.lastError().text();
        db.rollback();
        return false;
    }
    ++writes_;
    return true;
}
