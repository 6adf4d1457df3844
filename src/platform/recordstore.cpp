#include "platform/recordstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <atomic>
#include <limits>
#include <mutex>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zlib.h>

Q_LOGGING_CATEGORY(lcStore, "kindrel.store")

namespace {

std::atomic_int lockWaitMs { 5000 };

// SQLite's result codes that prove the file itself is broken; every other failure (full,
// read-only, busy, cannot open, I/O) says only that the disk refused this time.
RecordStore::Problem problemOf(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? RecordStore::Problem::Damaged
                                                                 : RecordStore::Problem::Unavailable;
}

QString describe(sqlite3* db)
{
    if (!db)
        return QStringLiteral("out of memory");
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(db))).arg(sqlite3_extended_errcode(db));
}

// One prepared statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        code_ = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return code_ == SQLITE_OK && stmt_; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or the failure's code.
    int step() { return code_ = sqlite3_step(stmt_); }
    // Ready to be bound and stepped again, unless preparing or a step failed.
    void rewind()
    {
        if (stmt_ && (code_ == SQLITE_ROW || code_ == SQLITE_DONE)) {
            sqlite3_reset(stmt_);
            code_ = SQLITE_OK;
        }
    }
    QString text(int column) const
    {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(stmt_, column)) : QString();
    }
    QByteArray blob(int column) const
    {
        const void* bytes = sqlite3_column_blob(stmt_, column);
        return bytes ? QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(stmt_, column))
                     : QByteArray("");
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

// Runs one statement to its end, keeping each row's columns as text for the checks that
// read them. A failure gives SQLite's message and what it proves.
bool run(sqlite3* db, const QString& sql, QString* error, RecordStore::Problem* problem = nullptr,
    QList<QStringList>* rows = nullptr)
{
    Statement statement(db, sql);
    int code = statement.prepared() ? statement.step() : sqlite3_errcode(db);
    while (code == SQLITE_ROW) {
        if (rows) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(statement.get()); ++c)
                row << statement.text(c);
            rows->append(row);
        }
        code = statement.step();
    }
    if (code == SQLITE_DONE)
        return true;
    if (error)
        *error = describe(db);
    if (problem)
        *problem = problemOf(code == SQLITE_OK ? sqlite3_errcode(db) : code);
    return false;
}

// The first column of the first row, or nothing when the statement failed or gave none.
std::optional<QString> firstValue(
    sqlite3* db, const QString& sql, QString* error, RecordStore::Problem* problem = nullptr)
{
    QList<QStringList> rows;
    if (!run(db, sql, error, problem, &rows))
        return std::nullopt;
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

const QString kRecordsColumnsV1[] = { QStringLiteral("name TEXT 1 1"), QStringLiteral("value BLOB 1 0") };

QString selectRecord(int layout)
{
    return layout >= 2 ? QStringLiteral("SELECT value, checksum FROM records WHERE name = ?")
                       : QStringLiteral("SELECT value FROM records WHERE name = ?");
}

// One record through `q` (selectRecord's statement). With `storedSum`, the bytes are not held to
// their checksum: it is handed back instead.
RecordStore::ReadResult readOne(sqlite3* db, int layout, Statement& q, const QString& name, quint32* storedSum)
{
    RecordStore::ReadResult result;
    const QByteArray key = name.toUtf8();
    auto failed = [&](int code) {
        result.status = problemOf(code) == RecordStore::Problem::Damaged ? RecordStore::ReadStatus::Damaged : RecordStore::ReadStatus::Unavailable;
        result.error = describe(db);
        return result;
    };
    q.rewind();
    if (!q.prepared())
        return failed(sqlite3_errcode(db));
    if (sqlite3_bind_text(q.get(), 1, key.constData(), int(key.size()), SQLITE_STATIC) != SQLITE_OK)
        return failed(sqlite3_errcode(db));
    const int code = q.step();
    if (code == SQLITE_DONE)
        return result;
    if (code != SQLITE_ROW)
        return failed(code);
    result.value = q.blob(0);
    if (layout >= 2) {
        const bool isNumber = sqlite3_column_type(q.get(), 1) == SQLITE_INTEGER;
        const qint64 stored = sqlite3_column_int64(q.get(), 1);
        if (storedSum && isNumber && stored >= 0 && stored <= qint64(std::numeric_limits<quint32>::max())) {
            *storedSum = quint32(stored);
        } else if (!isNumber || stored != qint64(RecordStore::checksum(result.value))) {
            result.status = RecordStore::ReadStatus::Damaged;
            result.error = QStringLiteral("the record's bytes do not match their checksum");
            result.value.clear();
            return result;
        }
    } else if (storedSum) {
        *storedSum = RecordStore::checksum(result.value);
    }
    result.status = RecordStore::ReadStatus::Found;
    return result;
}

} // namespace

// Prepared at the first write and kept while the file is open: a save is a few small rows,
// and parsing its statements again each time cost as much as writing them.
struct RecordStore::WriteStatements {
    explicit WriteStatements(sqlite3* db)
        : begin(db, QStringLiteral("BEGIN IMMEDIATE"))
        , commit(db, QStringLiteral("COMMIT"))
        , look(db, QStringLiteral("SELECT checksum FROM records WHERE name = ?"))
        // In place: a row keeps its rowid, so the name's index is left as it is, and a value
        // of the same length writes only the pages whose bytes differ.
        , put(db,
              QStringLiteral("INSERT INTO records (name, value, checksum) VALUES (?, ?, ?) "
                             "ON CONFLICT(name) DO UPDATE SET value = excluded.value, checksum = excluded.checksum"))
        , remove(db, QStringLiteral("DELETE FROM records WHERE name = ?"))
    {
    }
    bool prepared() const
    {
        return begin.prepared() && commit.prepared() && look.prepared() && put.prepared() && remove.prepared();
    }
    Statement begin;
    Statement commit;
    Statement look;
    Statement put;
    Statement remove;
};

RecordStore::RecordStore(QString filePath)
    : path_(std::move(filePath))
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

quint32 RecordStore::checksum(const QByteArray& value)
{
    return quint32(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(value.constData()), size_t(value.size())));
}

bool RecordStore::isOpen() const
{
    return db_ != nullptr;
}

void RecordStore::close()
{
    settle();
    writable_ = false;
    statements_.reset();
    if (!db_)
        return;
    // Every statement is finalized where it was made, so the handle closes at once.
    sqlite3_close(db_);
    db_ = nullptr;
}

bool RecordStore::openDatabase(const QByteArray& name, int flags, QString* error, Problem* problem)
{
    close();
    const int code = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        *error = describe(db_);
        if (problem)
            *problem = problemOf(code);
        close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, lockWaitMs.load());
    return true;
}

namespace {

// The file format version a program needs to write the database (byte 18 of its header:
// 1 rollback journal, 2 write-ahead log); 0 when the file has no such header.
int headerWriteFormat(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(19);
    if (head.size() < 19 || !head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return 0;
    return std::uint8_t(head[18]);
}

} // namespace

bool RecordStore::openChecked(bool immutable, QString* error, Problem* problem)
{
    // Immutable: read as a plain file, with no lock, no shared-memory index, nothing created beside it.
    const bool opened = immutable
        ? openDatabase(
            (QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1")).toUtf8(),
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error, problem)
        : openDatabase(QFile::encodeName(path_), SQLITE_OPEN_READONLY, error, problem);
    if (!opened)
        return false;
    // A header whose write format is beyond this SQLite's opens for reading and then refuses
    // every save: the file is a newer program's, and stays as it is for it.
    if (const int format = headerWriteFormat(path_); format > 2) {
        *error = QStringLiteral("written by a newer version (file format %1)").arg(format);
        *problem = Problem::Newer;
        return false;
    }
    auto damaged = [&](const QString& why) {
        *error = why;
        *problem = Problem::Damaged;
        return false;
    };
    const std::optional<QString> layout = firstValue(db_, QStringLiteral("PRAGMA user_version"), error, problem);
    if (!layout)
        return false;
    layout_ = layout->toInt();
    if (layout_ > kLayoutVersion) {
        *error = QStringLiteral("written by a newer version (layout %1)").arg(layout_);
        *problem = Problem::Newer;
        return false;
    }
    // The quick check passes a file cut short or with flipped bytes near its end. A row that
    // fails to come is a failed read, not a finding: it is judged by its code.
    QList<QStringList> rows;
    if (!run(db_, QStringLiteral("PRAGMA integrity_check"), error, problem, &rows))
        return false;
    QStringList findings;
    for (const QStringList& row : std::as_const(rows)) {
        if (findings.size() >= 4)
            break;
        findings << row.value(0);
    }
    if (findings != QStringList { QStringLiteral("ok") })
        return damaged(QStringLiteral("damaged: %1").arg(findings.join(QStringLiteral("; "))));

    rows.clear();
    if (!run(db_, QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name"), error, problem, &rows))
        return false;
    QStringList objects;
    for (const QStringList& row : std::as_const(rows))
        objects << row.value(0) + u' ' + row.value(1);
    if (objects.isEmpty()) {
        if (layout_ != 0)
            return damaged(QStringLiteral("no records table in a store of layout %1").arg(layout_));
        empty_ = true; // a database that was never given a table: nothing in it to lose
        return true;
    }
    if (objects != QStringList { QStringLiteral("table records"), QStringLiteral("index sqlite_autoindex_records_1") })
        return damaged(QStringLiteral("not our schema: %1").arg(objects.join(QStringLiteral(", "))));
    rows.clear();
    if (!run(db_, QStringLiteral("PRAGMA table_info(records)"), error, problem, &rows))
        return false;
    QStringList columns;
    for (const QStringList& row : std::as_const(rows))
        columns << QStringLiteral("%1 %2 %3 %4").arg(row.value(1), row.value(2).toUpper(), row.value(3), row.value(5));
    QStringList expected(std::begin(kRecordsColumnsV1), std::end(kRecordsColumnsV1));
    if (layout_ >= 2)
        expected << QStringLiteral("checksum INTEGER 1 0");
    if (columns != expected)
        return damaged(QStringLiteral("not our schema: columns %1").arg(columns.join(QStringLiteral(", "))));
    const std::optional<QString> count
        = firstValue(db_, QStringLiteral("SELECT count(*) FROM records"), error, problem);
    if (!count)
        return false;
    bool counted = false;
    const qint64 records = count->toLongLong(&counted);
    if (!counted)
        return damaged(QStringLiteral("the records could not be counted"));
    empty_ = records == 0;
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
    if (!openDatabase(QFile::encodeName(path_), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
        return false;
    QString sqlError;
    const std::optional<QString> stamped = firstValue(db_, QStringLiteral("PRAGMA user_version"), &sqlError);
    if (!stamped)
        return fail(sqlError);
    const int layout = stamped->toInt();
    if (layout > kLayoutVersion)
        return fail(QStringLiteral("written by a newer version (layout %1)").arg(layout));
    const std::optional<QString> tables
        = firstValue(db_, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'records'"), &sqlError);
    if (!tables)
        return fail(sqlError);
    const bool hasTable = tables->toInt() > 0;
    // A save writes the few rows that changed: small pages keep it to a few small frames.
    if (!hasTable && !run(db_, QStringLiteral("PRAGMA page_size=%1").arg(kPageSize), &sqlError))
        return fail(sqlError);
    const std::optional<QString> mode = firstValue(db_, QStringLiteral("PRAGMA journal_mode=WAL"), &sqlError);
    if (!mode)
        return fail(sqlError);
    if (mode->compare(u"wal", Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("the write-ahead journal cannot be used"));
    if (!run(db_, QStringLiteral("PRAGMA synchronous=FULL"), &sqlError)
        // Keep the journal to a few saves' worth on a phone's storage (half a megabyte), yet
        // fold it in seldom enough that saves of the same pages are copied into the file once.
        || !run(db_, QStringLiteral("PRAGMA wal_autocheckpoint=128"), &sqlError)
        || !run(db_, QStringLiteral("PRAGMA journal_size_limit=4194304"), &sqlError))
        return fail(sqlError);

    if (layout < kLayoutVersion || !hasTable) {
        // The table and the layout stamp, or the step from layout 1, land together or not at all.
        if (!run(db_, QStringLiteral("BEGIN"), &sqlError))
            return fail(sqlError);
        bool ok = true;
        if (!hasTable) {
            ok = run(db_,
                QStringLiteral("CREATE TABLE records (name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL, "
                               "checksum INTEGER NOT NULL)"),
                &sqlError);
        } else if (layout < 2) {
            ok = run(
                db_, QStringLiteral("ALTER TABLE records ADD COLUMN checksum INTEGER NOT NULL DEFAULT 0"), &sqlError);
            QList<std::pair<QByteArray, quint32>> sums;
            if (ok) {
                Statement all(db_, QStringLiteral("SELECT name, value FROM records"));
                int code = all.prepared() ? all.step() : sqlite3_errcode(db_);
                while (code == SQLITE_ROW) {
                    sums.append({ all.text(0).toUtf8(), checksum(all.blob(1)) });
                    code = all.step();
                }
                if (code != SQLITE_DONE) {
                    ok = false;
                    sqlError = describe(db_);
                }
            }
            for (const auto& [name, sum] : std::as_const(sums)) {
                if (!ok)
                    break;
                Statement update(db_, QStringLiteral("UPDATE records SET checksum = ? WHERE name = ?"));
                ok = update.prepared() && sqlite3_bind_int64(update.get(), 1, qint64(sum)) == SQLITE_OK
                    && sqlite3_bind_text(update.get(), 2, name.constData(), int(name.size()), SQLITE_TRANSIENT)
                        == SQLITE_OK
                    && update.step() == SQLITE_DONE;
                if (!ok)
                    sqlError = describe(db_);
            }
        }
        ok = ok && run(db_, QStringLiteral("PRAGMA user_version=%1").arg(kLayoutVersion), &sqlError);
        if (!ok || !run(db_, QStringLiteral("COMMIT"), &sqlError)) {
            run(db_, QStringLiteral("ROLLBACK"), nullptr);
            return fail(sqlError);
        }
    }
    layout_ = kLayoutVersion;
    // A run that ended without closing the store (a phone ends applications so) leaves its
    // journal, and SQLite then goes on appending after it rather than starting it over: it
    // grew by a save with every such run, and every start reads it. Folding it into the file
    // here keeps it to what this run writes. Busy (another program reading) only waits a turn.
    if (QFileInfo(path_ + QStringLiteral("-wal")).size() > 0
        && !run(db_, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &sqlError))
        qCInfo(lcStore) << "the journal was not folded in:" << sqlError;
    if (hasTable) {
        const std::optional<QString> pageSize = firstValue(db_, QStringLiteral("PRAGMA page_size"), &sqlError);
        if (pageSize && pageSize->toInt() > kPageSize) {
            if (copyIntoSmallPages(&sqlError))
                return prepareForWriting(error);
            qCWarning(lcStore) << "the store keeps its large pages for now:" << sqlError;
        }
    }
    return true;
}

namespace {

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool RecordStore::copyIntoSmallPages(QString* error)
{
    // A store made before small pages writes a 64 KiB frame for every row a save changes. Its
    // records are copied into a file of small pages, which is made durable whole before it is
    // renamed over the old one: a crash at any moment leaves one whole file or the other. The
    // journal must be folded in first, or its frames would be read against the new file.
    const QString copy = path_ + QStringLiteral(".small-pages");
    const QString wal = path_ + QStringLiteral("-wal");
    auto fail = [&](const QString& why) {
        *error = why;
        QFile::remove(copy);
        return false;
    };
    if (!run(db_, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), error))
        return fail(*error);
    if (QFileInfo(wal).size() > 0)
        return fail(QStringLiteral("the journal could not be folded in"));
    QFile::remove(copy);
    QString escaped = copy;
    escaped.replace(u'\'', QStringLiteral("''"));
    if (!run(db_, QStringLiteral("PRAGMA page_size=%1").arg(kPageSize), error)
        || !run(db_, QStringLiteral("VACUUM INTO '%1'").arg(escaped), error))
        return fail(*error);
    // The page size is bytes 16 and 17 of the header.
    QFile made(copy);
    const QByteArray head = made.open(QIODevice::ReadOnly) ? made.read(18) : QByteArray();
    made.close();
    if (head.size() < 18 || (std::uint8_t(head[16]) << 8 | std::uint8_t(head[17])) != kPageSize)
        return fail(QStringLiteral("the copy was not made in small pages"));
    if (!syncPath(copy, O_RDONLY))
        return fail(QStringLiteral("the copy in small pages could not be made durable"));
    close();
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path_).constData()) != 0)
        return fail(QStringLiteral("the copy in small pages could not take the store's place"));
    // What is left beside the file belonged to the old one, and its journal held nothing.
    QFile::remove(wal);
    QFile::remove(path_ + QStringLiteral("-shm"));
    syncPath(QFileInfo(path_).absolutePath(), O_RDONLY | O_DIRECTORY);
    qCInfo(lcStore) << "the store was copied into pages of" << kPageSize << "bytes";
    return openDatabase(QFile::encodeName(path_), SQLITE_OPEN_READWRITE, error);
}

RecordStore::OpenResult RecordStore::open()
{
    settle();
    close();
    checked_ = false;
    empty_ = false;
    seen_.clear();
    seenEmpty_ = false;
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
        seenEmpty_ = true;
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
        seenEmpty_ = empty_;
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
    seen_.clear();
    seenEmpty_ = false;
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
    seenEmpty_ = true;
    checked_ = true;
    result.ok = true;
    if (!openForWriting(&lastError_))
        qCWarning(lcStore) << "cannot create a new store yet:" << lastError_;
    return result;
}

RecordStore::ReadResult RecordStore::read(const QString& name)
{
    settle();
    ReadResult result = peek(name);
    if (result.status == ReadStatus::Found)
        seen_.insert(name, checksum(result.value));
    else if (result.status == ReadStatus::Missing)
        seen_.insert(name, Seen {});
    return result;
}

std::optional<RecordStore::Seen> RecordStore::expected(const QString& name) const
{
    settle();
    if (const auto found = seen_.constFind(name); found != seen_.cend())
        return *found;
    if (seenEmpty_)
        return Seen {};
    return std::nullopt; // never looked at: nothing to hold the file to
}

RecordStore::ReadResult RecordStore::peek(const QString& name) const
{
    settle();
    ReadResult result;
    if (empty_)
        return result; // Missing: a new store has no table to look in yet
    if (!isOpen()) {
        result.status = ReadStatus::Unavailable;
        result.error = QStringLiteral("store not open");
        return result;
    }
    Statement q(db_, selectRecord(layout_));
    return readOne(db_, layout_, q, name, nullptr);
}

std::future<RecordStore::Unchecked> RecordStore::readLeavingChecks(
    QStringList names, std::function<void(const ReadResult&)> each)
{
    settle();
    // Not open, or new: the first is unavailable or missing, and the caller stops there.
    if (empty_ || !isOpen()) {
        std::promise<Unchecked> now;
        now.set_value({ { read(names.value(0)) }, { 0 } });
        return now.get_future();
    }
    // Run by the thread that takes the result, so the bytes are made where they are decoded
    // (and that thread's heap reuses them for the notes). What it saw is taken in by settle();
    // the bytes go to the caller alone, so they live no longer than the caller keeps them.
    auto seen = std::make_shared<QHash<QString, Seen>>();
    std::promise<void> done;
    reading_.emplace(seen, done.get_future().share());
    return std::async(std::launch::deferred,
        [db = db_, layout = layout_, names = std::move(names), each = std::move(each), seen, done = std::move(done)]() mutable {
            Unchecked out;
            Statement q(db, selectRecord(layout));
            for (const QString& name : std::as_const(names)) {
                quint32 sum = 0;
                out.results.append(readOne(db, layout, q, name, &sum));
                out.sums.append(sum);
                if (each)
                    each(out.results.last());
                const ReadStatus status = out.results.last().status;
                if (status == ReadStatus::Found)
                    seen->insert(name, sum);
                else if (status == ReadStatus::Missing)
                    seen->insert(name, Seen {});
                if (status != ReadStatus::Found)
                    break;
            }
            // The pages the check at the opening and this read left in SQLite's cache (2 MB of
            // them in a large store) are no use to the writes a run makes: that room goes to
            // what is made of the records.
            sqlite3_db_release_memory(db);
            done.set_value();
            return out;
        });
}

void RecordStore::settle() const
{
    if (!reading_)
        return;
    const auto [seen, done] = std::move(*reading_);
    reading_.reset();
    done.wait();
    for (auto i = seen->cbegin(); i != seen->cend(); ++i)
        seen_.insert(i.key(), i.value());
}

bool RecordStore::write(const QString& name, const QByteArray& value)
{
    return write(QList<Change> { Change { name, value } });
}

bool RecordStore::lastSeenAs(const QString& name, quint32 sum) const
{
    settle();
    const auto found = seen_.constFind(name);
    return found != seen_.cend() && *found == Seen(sum);
}

bool RecordStore::fileStillThere()
{
    settle();
    if (!writable_ || QFileInfo::exists(path_))
        return true;
    qCWarning(lcStore) << "the store file is gone from" << path_ << "; making it again";
    close();
    seen_.clear();
    seenEmpty_ = false;
    return false;
}

bool RecordStore::write(const QList<Change>& changes)
{
    settle();
    changedElsewhere_ = false;
    if (!checked_) {
        lastError_ = QStringLiteral("the store was not opened, or could not be checked");
        return false;
    }
    fileStillThere();
    if (!writable_ && !openForWriting(&lastError_)) {
        qCWarning(lcStore) << "store cannot be written:" << lastError_;
        return false;
    }
    if (!writeRecords(changes, &lastError_)) {
        qCWarning(lcStore) << "write failed:" << lastError_;
        // The next write starts again from opening the file.
        close();
        return false;
    }
    ++writes_;
    for (const Change& change : changes) {
        seen_.insert(change.name, change.value ? Seen(change.sum ? *change.sum : checksum(*change.value)) : Seen {});
        if (change.value)
            empty_ = false;
    }
    lastError_.clear();
    return true;
}

bool RecordStore::writeOne(WriteStatements& statements, const Change& change, quint32 sum, QString* error)
{
    const QByteArray key = change.name.toUtf8();
    if (const std::optional<Seen> expect = expected(change.name)) {
        std::optional<Seen> found;
        Statement& q = statements.look;
        q.rewind();
        const int code = q.prepared()
                && sqlite3_bind_text(q.get(), 1, key.constData(), int(key.size()), SQLITE_STATIC) == SQLITE_OK
            ? q.step()
            : sqlite3_errcode(db_);
        if (code == SQLITE_ROW)
            found = Seen(quint32(sqlite3_column_int64(q.get(), 0)));
        else if (code == SQLITE_DONE)
            found = Seen {};
        else
            *error = describe(db_);
        // Done with it before the write below changes the row it looked at.
        q.rewind();
        if (found && *found != *expect) {
            changedElsewhere_ = true;
            *error = QStringLiteral("another program changed the saved data since it was read");
        }
        if (!found || changedElsewhere_)
            return false;
    }
    Statement& q = change.value ? statements.put : statements.remove;
    q.rewind();
    bool ok
        = q.prepared() && sqlite3_bind_text(q.get(), 1, key.constData(), int(key.size()), SQLITE_STATIC) == SQLITE_OK;
    if (ok && change.value) {
        const QByteArray& value = *change.value;
        ok = sqlite3_bind_blob64(q.get(), 2, value.constData(), sqlite3_uint64(value.size()), SQLITE_STATIC)
                == SQLITE_OK
            && sqlite3_bind_int64(q.get(), 3, qint64(sum)) == SQLITE_OK;
    }
    ok = ok && q.step() == SQLITE_DONE;
    if (!ok)
        *error = describe(db_);
    q.rewind();
    return ok;
}

bool RecordStore::writeRecords(const QList<Change>& changes, QString* error)
{
    if (!statements_)
        statements_ = std::make_unique<WriteStatements>(db_);
    if (!statements_->prepared()) {
        *error = describe(db_);
        statements_.reset();
        return false;
    }
    WriteStatements& statements = *statements_;
    // Taken for writing at once, so no other program commits between the look and the write.
    statements.begin.rewind();
    const bool begun = statements.begin.step() == SQLITE_DONE;
    statements.begin.rewind();
    if (!begun) {
        *error = describe(db_);
        return false;
    }
    bool ok = true;
    for (const Change& change : changes) {
        const quint32 sum = !change.value ? 0 : change.sum ? *change.sum : checksum(*change.value);
        if (!(ok = writeOne(statements, change, sum, error)))
            break;
    }
    if (ok) {
        statements.commit.rewind();
        ok = statements.commit.step() == SQLITE_DONE;
        if (!ok)
            *error = describe(db_);
        statements.commit.rewind();
        if (ok)
            return true;
    }
    run(db_, QStringLiteral("ROLLBACK"), nullptr);
    return false;
}
