// The stored record against a hostile world: damaged files, foreign schemas, full and
// read-only disks. Each start case runs the real binary; the save cases run the
// application object, since they need saves during one run.
#include "app/dailybackup.h"
#include "app/userdatacommands.h"
#include "model/notesarrival.h"
#include "model/planprogress.h"
#include "model/staterecord.h"
#include "model/statestore.h"
#include "model/userdatafile.h"
#include "platform/files.h"
#include "platform/recordstore.h"
#include "platform/timekeeper.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <cerrno>
#include <optional>
#include <cstring>
#include <sqlite3.h>
#include <sys/mount.h>

// Builds a real store in a fixture folder, harms the file or the disk beneath it, and compares
// what the application then prints, shows and leaves on disk with what was expected. The helpers
// work on raw bytes and raw SQL, so that the damage and the proof do not depend on the code under
// test. State in the running process lives in Global and is shared by the fixture's starts, while
// runBinary sees just what reached the disk. Order matters in each test: mount first, write the
// user's store, do the damage, remember the bytes, and make the disk refuse writes last. After
// that the cause is removed and a later start or save has to succeed.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

const QString kStore = QStringLiteral("kindrel.sqlite");
// Plain ASCII, so the same bytes can be searched for in the SQLite file, in the dumped state and
// in the daily copy.
const QString kUserNote = QStringLiteral("Keep me: notes written over years");

// A mount of our own on a test folder, gone again when the test ends however it ends.
class Mount {
public:
    // Tests declare the Mount after the AppFixture, so it is destroyed first and the folder is
    // unmounted before the fixture goes.
    ~Mount() { release(); }
    // The new file system covers whatever the folder held, so callers mount before they write the
    // store. The size goes straight into the mount options: "3m" becomes "size=3m".
    bool tmpfs(const QString& where, const char* size)
    {
        const QByteArray options = QByteArray("size=") + size;
        return check(::mount("tmpfs", where.toLocal8Bit().constData(), "tmpfs", 0, options.constData()), where, false);
    }
    // Root ignores permission bits, so a folder is made read-only by mounting it so.
    bool readOnlyBind(const QString& from, const QString& where)
    {
        // Linux ignores MS_RDONLY in the call that creates a bind mount, so the folder is first
        // bound onto itself and then made read-only by a second call.
        if (!check(::mount(from.toLocal8Bit().constData(), where.toLocal8Bit().constData(), nullptr, MS_BIND, nullptr),
                where, true))
            return false;
        return remount(true);
    }
    // Works on the path remembered by an earlier successful mount. Passing false makes the folder
    // writable again without unmounting it, so its contents stay in place.
    bool remount(bool readOnly)
    {
        // With MS_BIND the remount changes the flags of this one mount. Without it the change
        // would be aimed at the whole file system the folder lies on.
        const unsigned long flags = MS_REMOUNT | (bind_ ? MS_BIND : 0) | (readOnly ? MS_RDONLY : 0);
        return ::mount(nullptr, path_.constData(), nullptr, flags, nullptr) == 0;
    }
    void release()
    {
        // MNT_DETACH takes the mount out of the tree even while a file on it is still open, as
        // when a test ends early with the application running.
        if (!path_.isEmpty())
            ::umount2(path_.constData(), MNT_DETACH);
        // An empty path means nothing is mounted, so a second release, or the destructor after
        // one, does nothing.
        path_.clear();
    }
    QString error;

private:
    // Reads errno straight after the mount call, before another call can change it. The path is
    // kept on success alone, so release() does not try to unmount a folder whose mount was
    // refused.
    bool check(int rc, const QString& where, bool bind)
    {
        if (rc != 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        bind_ = bind;
        path_ = where.toLocal8Bit();
        return true;
    }
    QByteArray path_;
    // Remembered for remount(), which needs different flags for a bind mount than for a tmpfs.
    bool bind_ = false;
};

// Fills the disk holding `folder`; deleting the file frees it again.
QString fillDisk(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("filler.bin"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return path;
    // QFile buffers its writes, so a refusal by the disk may show up only in flush(); the loop
    // ends on a short write or a failed flush.
    const QByteArray block(64 * 1024, 'x');
    while (f.write(block) == block.size() && f.flush()) { }
    // The last few bytes a page could still take.
    const QByteArray small(512, 'x');
    // Once 64 KiB no longer fits, 512-byte pieces use up what is left, so that even a small save
    // finds no room.
    while (f.write(small) == small.size() && f.flush()) { }
    return path;
}

// A missing or unopenable file reads as empty, so two reads of an absent store compare equal.
// Tests that rely on real content check for it separately.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList asideFiles(const QString& folder)
{
    // The wildcard would also match names with something after the number, such as a "-wal"
    // companion. The anchored expression keeps names that end in digits and dashes, so one store
    // set aside counts as one file.
    return QDir(folder)
        .entryList({ QStringLiteral("kindrel.sqlite.unreadable-*") }, QDir::Files)
        .filter(QRegularExpression(QStringLiteral("unreadable-[0-9-]+$")));
}

// A value of a store file's header: its layout (user_version) or its page size.
int storePragma(const QString& path, const QString& pragma)
{
    int value = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("storePragma"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("PRAGMA %1").arg(pragma), db);
            value = q.next() ? q.value(0).toInt() : -1;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("storePragma"));
    return value;
}

int storeLayout(const QString& path)
{
    return storePragma(path, QStringLiteral("user_version"));
}

void execSql(const QString& path, const QStringList& statements)
{
    {
        // The inner block destroys the query and the database handle before removeDatabase() runs;
        // Qt complains of a connection still in use if a handle outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Another program in a write transaction on the store: every other writer is told "busy".
class OtherProgramsLock {
public:
    explicit OtherProgramsLock(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
        // statement that needs it. If the open or the statement fails, held() stays false and the
        // test stops there.
        held_ = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~OtherProgramsLock() { release(); }
    bool held() const { return held_; }
    void release()
    {
        // The test releases the lock in mid-run and the destructor calls this again; by then the
        // connection name is gone and the second call returns.
        if (!QSqlDatabase::contains(kName))
            return;
        {
            // The false argument fetches the connection without opening it again if it is closed.
            // The block again ends the handle before the connection is removed.
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
        held_ = false;
    }

private:
    // One fixed connection name means one such lock at a time: Qt replaces an existing connection
    // when the same name is added again.
    static inline const QString kName = QStringLiteral("other program");
    bool held_ = false;
};

// An exit code of -1 stands for a crash, so a crashed process fails the checks for 0 and the check
// for 1 alike.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The real application, started once to print its stored state (or to run another verb).
Run runBinary(const AppFixture& f, const QStringList& verb = { QStringLiteral("--dump-state") })
{
    QProcess p;
    // The process gets the fixture's own folders, so it works on the same store as the application
    // object. Tests that start it have closed that object first, which writeUserStore does at its
    // end.
    p.start(QStringLiteral(KINDREL_BINARY),
        verb
            + QStringList { QStringLiteral("--data-dir"), f.options.dataDir, QStringLiteral("--assets-dir"),
                f.options.assetsDir, QStringLiteral("--home-dir"), f.options.homeDir });
    Run r;
    if (!p.waitForFinished(60000))
        p.kill();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A whole start of the real binary, as any start is (it seeds, migrates, keeps damage
// aside), shown by the user data it exports: `out` holds the exported file.
Run startBinary(const AppFixture& f)
{
    QTemporaryDir folder;
    Run r = runBinary(f, { QStringLiteral("--export"), folder.path() });
    const QStringList written = QDir(folder.path()).entryList({ QStringLiteral("*.xml") }, QDir::Files);
    r.out = written.isEmpty() ? QByteArray() : readBytes(QDir(folder.path()).filePath(written.constFirst()));
    return r;
}

// The user's store: a note, a bookmark and a highlight worth keeping, saved the usual way.
void writeUserStore(AppFixture& f)
{
    // Starting first gives the first-run state, which already holds one note. The user's note is
    // therefore the second, index 1, which later tests count on.
    f.start();
    Global::notes << NoteDataObject { 0, 42, 2, 2024, 5, 3, kUserNote, QStringLiteral("For God so loved the world") };
    Global::bookmarks << BookmarkEntry { 42, 2, 15 };
    Global::highlights.set(18, 22, 0, 4);
    f.app->saveSharedObjectData();
    // Closes the application, so that the file can be cut, replaced or locked without a running
    // instance holding it.
    f.app.reset();
}

// The application's clock at 08:00 of a day the test sets, for tests that span days.
struct ClockOnDay {
    explicit ClockOnDay(QDate day) : clock(QDateTime(day, QTime(8, 0))) { Timekeeper::install(&clock); }
    ~ClockOnDay() { Timekeeper::install(nullptr); }
    void setDay(QDate day) { clock.setNow(QDateTime(day, QTime(8, 0))); }
    ManualTimekeeper clock;
};

QDir backupFolder(const AppFixture& f)
{
    return QDir(QDir(f.options.homeDir).filePath(QLatin1StringView(DailyBackup::kFolderName)));
}

QByteArray copyOf(const AppFixture& f, QDate day)
{
    return readBytes(backupFolder(f).filePath(DailyBackup::fileNameFor(day)));
}

QStringList copiesOf(const AppFixture& f)
{
    return backupFolder(f).entryList(QDir::Files, QDir::Name);
}

QStringList copyNames(std::initializer_list<QDate> days)
{
    QStringList names;
    for (const QDate& day : days)
        names << DailyBackup::fileNameFor(day);
    return names;
}

// What a copy gives back when it is imported into an empty state; Global is left as it was.
UserDataSet restoredFrom(const QByteArray& copy)
{
    const UserDataSet now { Global::notes, Global::highlights, Global::bookmarks };
    Global::notes.clear();
    Global::highlights.clear();
    Global::bookmarks.clear();
    userdatafile::importBytes(copy);
    UserDataSet restored { Global::notes, Global::highlights, Global::bookmarks };
    Global::notes = now.notes;
    Global::highlights = now.highlights;
    Global::bookmarks = now.bookmarks;
    return restored;
}

// Every file under `root` with its bytes, but for the files any reader of a store opens
// beside it (its journal and shared memory), which hold no data of their own.
QMap<QString, QByteArray> filesUnder(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u"-shm") || (path.endsWith(u"-wal") && QFileInfo(path).size() == 0))
            continue;
        files.insert(path, readBytes(path));
    }
    return files;
}

void zeroBytesInsideTheNote(const QString& path)
{
    QByteArray bytes = readBytes(path);
    const qsizetype at = bytes.indexOf(kUserNote.toUtf8());
    // The search gives -1 if the note is not stored as plain bytes. The bound also keeps the range
    // below, which starts 24 bytes earlier, inside the file.
    QVERIFY(at > 40);
    // Clears 32 bytes: the 24 before the note and its first 8. With the note at 1000 that is 976
    // to 1007, so "Keep me:" is lost while the file keeps its length.
    for (qsizetype i = at - 24; i < at + 8; ++i)
        bytes[i] = 0;
    writeFile(path, bytes);
}

// A store as the first layout wrote it: no checksum beside the value.
void writeLayoutOneStore(const QString& path, const QByteArray& value)
{
    // The order counts: SQLite takes a new page size only before the database has content and
    // cannot change it in WAL mode, so it comes first. The user_version of 1 marks the layout.
    execSql(path,
        { QStringLiteral("PRAGMA page_size=65536"), QStringLiteral("PRAGMA journal_mode=WAL"),
            QStringLiteral("CREATE TABLE records (name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)"),
            QStringLiteral("PRAGMA user_version=1") });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
    {
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO records (name, value) VALUES ('kindreldata', ?)"));
        q.addBindValue(value);
        QVERIFY(q.exec());
        db.close();
    }
    // This handle is declared outside the block, so it is emptied by hand before the connection
    // can be removed. The query has already gone with the block.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));
}

// The whole stored state as one record's bytes, as an earlier layout held it.
QByteArray storedValue(const QString& path)
{
    RecordStore store(path);
    if (!store.open().ok)
        return {};
    const StateStore::Read read = StateStore(store).peek();
    return read.status == StateStore::Status::Found ? read.record : QByteArray();
}

enum class Notice { None, KeptAside, CannotReadNow, CannotKeepAside };
enum class Disk { Normal, Full, ReadOnly };

// Each text is a fragment searched for in the error output, and the wording after "could not be
// read" tells the two aside notices apart. The empty text for None would be found in every output,
// so startCases tests that case by the absence of "Your saved data".
const char* noticeText(Notice n)
{
    switch (n) {
    case Notice::None:
        return "";
    case Notice::KeptAside:
        return "Your saved data could not be read; it was kept in ";
    case Notice::CannotReadNow:
        return "Your saved data cannot be read right now, so changes will not be kept.";
    case Notice::CannotKeepAside:
        return "Your saved data could not be read and could not be kept aside";
    }
    return "";
}

} // namespace

// Lets the two enums travel through QVariant, which the data tables use for their columns. The
// macro specializes a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Notice)
Q_DECLARE_METATYPE(Disk)

class StoreTest : public QObject {
    Q_OBJECT
private slots:

    // Each case: what was on disk is kept (aside, or untouched), the right notice, no
    // crash, and once the disk is well again a start finds the user's data where it was.
    void startCases_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<Disk>("disk");
        QTest::addColumn<Notice>("notice");
        QTest::addColumn<bool>("dataNow"); // this start shows the user's data
        QTest::addColumn<bool>("keptAside");
        QTest::addColumn<bool>("notSaved"); // the start already says changes are not saved

        QTest::newRow("intact store") << "" << Disk::Normal << Notice::None << true << false << false;
        QTest::newRow("layout 1 store migrates in place")
            << "layout 1" << Disk::Normal << Notice::None << true << false << false;
        QTest::newRow("cut by one byte") << "cut 1" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("cut to its first page")
            << "cut to first" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("cut at a page boundary")
            << "cut page" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("last byte flipped")
            << "flip last" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("the value's last byte flipped")
            << "flip value end" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("zeroed bytes inside the value")
            << "zero value" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("zeroed bytes inside a layout 1 value")
            << "zero layout 1" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("not a database") << "garbage" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("foreign schema: another column")
            << "schema column" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("foreign schema: a view")
            << "schema view" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("foreign schema: no primary key")
            << "schema no key" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("other records, not ours")
            << "not ours" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("record without firstLoadComplete")
            << "no firstLoadComplete" << Disk::Normal << Notice::KeptAside << false << true << false;
        QTest::newRow("full disk, intact store") << "" << Disk::Full << Notice::None << true << false << true;
        QTest::newRow("full disk, damaged store")
            << "cut page" << Disk::Full << Notice::KeptAside << false << true << true;
        QTest::newRow("full disk, first start") << "absent" << Disk::Full << Notice::None << false << false << true;
        QTest::newRow("read-only folder, intact store")
            << "" << Disk::ReadOnly << Notice::None << true << false << true;
        QTest::newRow("read-only folder, damaged store")
            << "garbage" << Disk::ReadOnly << Notice::CannotKeepAside << false << false << true;
    }
    void startCases()
    {
        QFETCH(QString, damage);
        QFETCH(Disk, disk);
        QFETCH(Notice, notice);
        QFETCH(bool, dataNow);
        QFETCH(bool, keptAside);
        QFETCH(bool, notSaved);

        AppFixture f;
        f.writeShippedAssets();
        const QString data = f.options.dataDir;
        const QString store = f.data(kStore);
        Mount mount;
        QString filler;
        if (disk == Disk::Full && !mount.tmpfs(data, "3m"))
            QSKIP(qPrintable(QStringLiteral("a full disk needs a tmpfs mount, not permitted here: ") + mount.error));

        if (damage != u"absent")
            writeUserStore(f);
        if (damage == u"layout 1" || damage == u"zero layout 1") {
            const QByteArray value = storedValue(store);
            QFile::remove(store);
            writeLayoutOneStore(store, value);
            if (damage == u"zero layout 1")
                zeroBytesInsideTheNote(store);
        } else if (damage.startsWith(u"cut")) {
            const QByteArray bytes = readBytes(store);
            // The page size is the header's big-endian 16 bits at offset 16.
            const qsizetype page = (qsizetype(std::uint8_t(bytes[16])) << 8) | std::uint8_t(bytes[17]);
            QVERIFY2(page >= 512 && bytes.size() > page && bytes.size() % page == 0,
                QByteArray::number(bytes.size()).constData());
            const qsizetype kept = damage == u"cut 1" ? bytes.size() - 1
                : damage == u"cut page"               ? bytes.size() - page
                                                      : page;
            writeFile(store, bytes.left(kept));
        } else if (damage == u"flip last" || damage == u"flip value end") {
            QByteArray bytes = readBytes(store);
            // The record ends with the large-button flag, a single byte after its key.
            const qsizetype at = damage == u"flip last" ? bytes.size() - 1 : bytes.lastIndexOf("superSized") + 10;
            QVERIFY(at > 10);
            bytes[at] = char(bytes[at] ^ 0x01);
            writeFile(store, bytes);
        } else if (damage == u"zero value") {
            zeroBytesInsideTheNote(store);
        } else if (damage == u"garbage") {
            writeFile(store, QByteArray(8192, '\x5a'));
        } else if (damage == u"schema column") {
            execSql(store, { QStringLiteral("ALTER TABLE records ADD COLUMN owner TEXT") });
        } else if (damage == u"schema view") {
            execSql(store, { QStringLiteral("CREATE VIEW everything AS SELECT * FROM records") });
        } else if (damage == u"schema no key") {
            execSql(store,
                { QStringLiteral("CREATE TABLE copy AS SELECT * FROM records"), QStringLiteral("DROP TABLE records"),
                    QStringLiteral("ALTER TABLE copy RENAME TO records") });
        } else if (damage == u"not ours") {
            execSql(store, { QStringLiteral("UPDATE records SET name = 'other.' || name") });
        } else if (damage == u"no firstLoadComplete") {
            RecordStore s(store);
            QVERIFY(s.open().ok);
            QVERIFY(s.write(QLatin1StringView(staterecord::kExtrasRow), QCborValue(QCborMap {}).toCbor()));
        }
        const QByteArray before = readBytes(store);

        if (disk == Disk::Full) {
            filler = fillDisk(data);
        } else if (disk == Disk::ReadOnly) {
            if (!mount.readOnlyBind(data, data))
                QSKIP(qPrintable(
                    QStringLiteral("a read-only folder needs a bind mount, not permitted here: ") + mount.error));
        }

        // Twice under the same condition: the second start sets nothing aside again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Run run = startBinary(f);
            QVERIFY2(run.exitCode == 0, run.err.constData());
            if (notice == Notice::None)
                QVERIFY2(!run.err.contains("Your saved data"), run.err.constData());
            else if (attempt == 0 || notice != Notice::KeptAside)
                QVERIFY2(run.err.contains(noticeText(notice)), run.err.constData());
            if (attempt == 0)
                QVERIFY2(run.out.contains(kUserNote.toUtf8()) == dataNow, run.out.constData());
            QVERIFY2(run.err.contains("changes are not being saved") == notSaved, run.err.constData());
            QCOMPARE(asideFiles(data).size(), keptAside ? 1 : 0);
            // The working catalog is written whole or not at all.
            QVERIFY(!QFileInfo::exists(f.data(QStringLiteral("bibles.xml")))
                || QFileInfo(f.data(QStringLiteral("bibles.xml"))).size() > 0);
            if (keptAside) {
                QCOMPARE(readBytes(QDir(data).filePath(asideFiles(data).constFirst())), before);
                // Never an empty file where the store belongs.
                QVERIFY(!QFileInfo::exists(store) || QFileInfo(store).size() > 0);
            } else if (damage == u"absent") {
                QVERIFY(!QFileInfo::exists(store) || QFileInfo(store).size() > 0);
            } else if (!damage.startsWith(u"layout 1")) {
                QCOMPARE(readBytes(store), before);
            }
        }

        // The disk is well again: the user's data is where it was, the damage aside once.
        if (disk == Disk::Full)
            QVERIFY(QFile::remove(filler));
        if (disk == Disk::ReadOnly)
            QVERIFY(mount.remount(false));
        const Run later = startBinary(f);
        QCOMPARE(later.exitCode, 0);
        QCOMPARE(later.out.contains(kUserNote.toUtf8()), damage.isEmpty() || damage == u"layout 1");
        QVERIFY(!later.err.contains("changes are not being saved"));
        // Damage that could not be moved while the folder was read-only is moved now, once.
        const bool asideLater = notice == Notice::CannotKeepAside;
        QCOMPARE(later.err.contains(noticeText(Notice::KeptAside)), asideLater);
        QCOMPARE(asideFiles(data).size(), keptAside || asideLater ? 1 : 0);
        if (asideLater)
            QCOMPARE(readBytes(QDir(data).filePath(asideFiles(data).constFirst())), before);
        if (damage == u"layout 1") {
            RecordStore s(store);
            QVERIFY(s.open().ok);
            QCOMPARE(s.read(QLatin1StringView(StateStore::kSingleRecord)).status, RecordStore::ReadStatus::Missing);
            QCOMPARE(StateStore(s).read().status, StateStore::Status::Found);
        }
    }

    // A save the disk refuses keeps the state in memory and the last record on disk, says
    // so on every screen until a later save succeeds, and tries again each time.
    void failedSavesAreTold_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("full disk") << "full";
        QTest::newRow("read-only store") << "read-only";
        QTest::newRow("foreign schema") << "schema";
        QTest::newRow("locked by another program") << "locked";
    }
    void failedSavesAreTold()
    {
        QFETCH(QString, cause);
        AppFixture f;
        f.writeShippedAssets();
        Mount mount;
        if (cause == u"full" && !mount.tmpfs(f.options.dataDir, "3m"))
            QSKIP(qPrintable(QStringLiteral("needs a tmpfs mount, not permitted here: ") + mount.error));
        writeUserStore(f);
        // A store that is read-only from the start: it reads, and every save is refused.
        if (cause == u"read-only" && !mount.readOnlyBind(f.options.dataDir, f.options.dataDir))
            QSKIP(qPrintable(QStringLiteral("needs a bind mount, not permitted here: ") + mount.error));
        kindrel& app = f.start();
        // In the read-only case the start already knows that it cannot save. This is why the
        // signal counts below are one lower for it.
        QCOMPARE(app.changesNotSaved(), cause == u"read-only");
        QCOMPARE(Global::notes.size(), 2);
        // Created after the start, so a change signalled during start-up is not counted.
        QSignalSpy told(&app, &kindrel::changesNotSavedChanged);

        QString filler;
        // Each refused save waits for the lock this long, not the 5 s a user's save would.
        RecordStore::setLockWaitMs(50);
        // The wait is a setting of the class and not of one store, so without the guard the tests
        // that follow would run with 50 ms, even when this one fails halfway.
        const auto restoreWait = qScopeGuard([] { RecordStore::setLockWaitMs(5000); });
        std::optional<OtherProgramsLock> lock;
        if (cause == u"locked") {
            lock.emplace(f.data(kStore));
            QVERIFY(lock->held());
        }
        if (cause == u"full")
            filler = fillDisk(f.options.dataDir);
        else if (cause == u"schema")
            execSql(f.data(kStore),
                { QStringLiteral("ALTER TABLE records RENAME TO old"),
                    QStringLiteral("CREATE TABLE records (name TEXT, value BLOB)") });
        // Left empty for the schema case, where the test itself has just altered the file; the
        // comparison below is then skipped.
        const QByteArray lastGood = cause == u"schema" ? QByteArray() : readBytes(f.data(kStore));

        Global::notes << NoteDataObject { 0, 0, 0, 2026, 0, 1, QStringLiteral("Written while the disk was full"), {} };
        app.saveSharedObjectData();
        QVERIFY(app.changesNotSaved());
        // A second way into saving: it must try again and leave the warning standing, not clear it
        // or signal it anew.
        app.updateHistory();
        QVERIFY(app.changesNotSaved());
        QCOMPARE(told.size(), cause == u"read-only" ? 0 : 1); // said once, not once per save
        // The refused note is still in memory beside the first-run note and the user's.
        QCOMPARE(Global::notes.size(), 3);
        if (!lastGood.isEmpty())
            QCOMPARE(readBytes(f.data(kStore)), lastGood);

        if (cause == u"full")
            QVERIFY(QFile::remove(filler));
        else if (cause == u"read-only")
            QVERIFY(mount.remount(false));
        else if (cause == u"locked")
            lock->release();
        else
            execSql(f.data(kStore),
                { QStringLiteral("DROP TABLE records"), QStringLiteral("ALTER TABLE old RENAME TO records") });
        // No restart in between: the same running application has to recover with its next save.
        app.saveSharedObjectData();
        QVERIFY2(!app.changesNotSaved(), qPrintable(app.store()->lastError()));
        // One signal when saving began to fail and one when it worked again. The read-only case
        // started out failing, so it has just the second.
        QCOMPARE(told.size(), cause == u"read-only" ? 1 : 2);

        // A new start has to find the notes on disk, which shows that the last save carried the
        // change made while saves were refused.
        f.start();
        QCOMPARE(Global::notes.size(), 3);
        QCOMPARE(Global::notes[2].title, QStringLiteral("Written while the disk was full"));
        QCOMPARE(Global::notes[1].title, kUserNote);
    }

    // The store's folder gone while the application runs, or never there to be made. The
    // record is written whole at every save, so a save that can make the folder again
    // loses nothing; one that cannot is told, and the state waits in memory.
    void storeFolderGoneOrBlocked_data()
    {
        QTest::addColumn<bool>("fromStart");
        // "none" leaves the folder missing and free to be made again, "file" puts a plain file at
        // its path, and "read-only" keeps the folder but refuses writes.
        QTest::addColumn<QString>("blocker"); // what keeps the folder from being made or written
        QTest::newRow("removed while running") << false << "none";
        QTest::newRow("removed while running, a file in its place") << false << "file";
        QTest::newRow("a file in its place from the start") << true << "file";
        QTest::newRow("a read-only folder from the start") << true << "read-only";
    }
    void storeFolderGoneOrBlocked()
    {
        QFETCH(bool, fromStart);
        QFETCH(QString, blocker);
        const bool blocked = blocker != u"none";
        AppFixture f;
        f.writeShippedAssets();
        const QString folder = f.options.dataDir;
        Mount mount;
        auto block = [&] {
            if (blocker == u"read-only") {
                if (!mount.readOnlyBind(folder, folder))
                    QSKIP(qPrintable(QStringLiteral("needs a bind mount, not permitted here: ") + mount.error));
                return;
            }
            // Removes the folder with the store in it, in the running cases while the application
            // still has that store open.
            QVERIFY(QDir(folder).removeRecursively());
            if (blocker == u"file")
                writeFile(folder, "not a folder");
        };
        // For "file" this takes the blocker away but does not make the folder; the next save has
        // to do that.
        auto unblock = [&] {
            if (blocker == u"read-only")
                QVERIFY(mount.remount(false));
            else
                QVERIFY(QFile::remove(folder));
        };
        // Without an earlier user store, the cases blocked from the start run on the first-run
        // state, so the note counts below are relative to what is there.
        if (fromStart)
            block();
        else
            writeUserStore(f);
        kindrel& app = f.start();
        QCOMPARE(app.changesNotSaved(), fromStart);
        const qsizetype notesBefore = Global::notes.size();
        if (!fromStart) {
            app.updateHistory(); // the store is open for writing when its folder goes
            QVERIFY(!app.changesNotSaved());
            block();
        }
        QSignalSpy told(&app, &kindrel::changesNotSavedChanged);

        Global::notes << NoteDataObject { 0, 0, 0, 2026, 0, 1, QStringLiteral("Written after the folder went"), {} };
        app.saveSharedObjectData();
        QCOMPARE(app.changesNotSaved(), blocked);
        if (blocked) {
            unblock();
            app.saveSharedObjectData();
            QVERIFY2(!app.changesNotSaved(), qPrintable(app.store()->lastError()));
        }
        // The expected counts by case: removed while running 0, since the save made the folder
        // again; replaced by a file while running 2, for failing and recovering; blocked from the
        // start 1, for recovering.
        QCOMPARE(told.size(), blocked && !fromStart ? 2 : fromStart ? 1 : 0);

        f.start();
        QVERIFY(!f.app->changesNotSaved());
        QCOMPARE(Global::notes.size(), notesBefore + 1);
        QCOMPARE(Global::notes.constLast().title, QStringLiteral("Written after the folder went"));
        if (!fromStart)
            QCOMPARE(Global::notes[1].title, kUserNote);
    }

    // The working catalog on a disk that refuses it: the old file stays whole, and the
    // shipped catalog serves from memory.
    void catalogOnARefusingDisk_data()
    {
        QTest::addColumn<Disk>("disk");
        QTest::addColumn<int>("workingVersion"); // 0: none
        QTest::newRow("full disk, version 11 to replace") << Disk::Full << 11;
        QTest::newRow("full disk, none yet") << Disk::Full << 0;
        QTest::newRow("read-only folder, none yet") << Disk::ReadOnly << 0;
        QTest::newRow("read-only folder, version 11 to replace") << Disk::ReadOnly << 11;
    }
    void catalogOnARefusingDisk()
    {
        QFETCH(Disk, disk);
        QFETCH(int, workingVersion);
        AppFixture f;
        f.writeShippedAssets();
        Mount mount;
        if (disk == Disk::Full && !mount.tmpfs(f.options.dataDir, "1m"))
            QSKIP(qPrintable(QStringLiteral("needs a tmpfs mount, not permitted here: ") + mount.error));
        const QString working = f.data(QStringLiteral("bibles.xml"));
        // Version 11 with two entries against the version 13 and three translations expected
        // below, so serving this old file in place of the shipped catalog would fail both checks.
        const QByteArray old = catalogXml(11, standardEntries(2));
        if (workingVersion)
            writeFile(working, old);
        // The filler's path is not kept, since the disk stays full to the end and the file
        // disappears with the mount. The old catalog is already written by then.
        if (disk == Disk::Full)
            fillDisk(f.options.dataDir);
        else if (!mount.readOnlyBind(f.options.dataDir, f.options.dataDir))
            QSKIP(qPrintable(QStringLiteral("needs a bind mount, not permitted here: ") + mount.error));
        kindrel& app = f.start();
        QCOMPARE(Global::bibleXMLVer, 13);
        QCOMPARE(Global::numBibles, 3);
        // Serving the shipped catalog from memory leaves the user nothing to act on, so no notice
        // may mention it.
        QVERIFY(!app.notices().join(u' ').contains(u"list of translations"));
        if (workingVersion)
            QCOMPARE(readBytes(working), old);
        else
            QVERIFY(!QFileInfo::exists(working));
    }

    // Markup nested tens of thousands deep in a verse and in the commentary: the real
    // binary starts and prints its state.
    void deepMarkupDoesNotStopStartUp()
    {
        AppFixture f;
        f.writeShippedAssets();
        QByteArray text = textXml("WEB");
        text.replace("<v>WEB 1:1:1</v>",
            "<v>" + QByteArray("<i>").repeated(80000) + "deep" + QByteArray("</i>").repeated(80000) + "</v>");
        writeFile(f.asset(QStringLiteral("assets/WEB.xml")), text);
        QByteArray cmty = commentaryXml();
        const qsizetype second = cmty.indexOf("<verse>Second</verse>");
        cmty.replace(second, 21,
            "<verse>" + QByteArray("<p>").repeated(100000) + "x" + QByteArray("</p>").repeated(100000) + "</verse>");
        writeFile(f.asset(QStringLiteral("assets/CMTY_osis.xml")), cmty);
        const Run run = startBinary(f);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(!run.err.contains("could not be read"));
        QVERIFY(run.out.contains("How to Use Notes"));
    }

    // A write never puts back a record another program changed since this one read it; its
    // own writes, one after another, go on as usual.
    void writesHoldToWhatTheyRead_data()
    {
        QTest::addColumn<QString>("before"); // what this store did before the other program wrote
        QTest::addColumn<bool>("refused");
        QTest::newRow("read the record") << "read" << true;
        QTest::newRow("found no record") << "read missing" << true;
        QTest::newRow("opened a new store") << "nothing" << true;
        QTest::newRow("only peeked after its read") << "read, peek" << true;
        QTest::newRow("wrote it itself") << "write" << true;
        QTest::newRow("nobody else wrote") << "read, no other" << false;
    }
    void writesHoldToWhatTheyRead()
    {
        QFETCH(QString, before);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(kStore);
        const QString name = QStringLiteral("kindreldata");
        if (before != u"read missing" && before != u"nothing") {
            RecordStore first(path);
            QVERIFY(first.open().ok);
            QVERIFY(first.write(name, "first"));
        }
        RecordStore mine(path);
        QVERIFY(mine.open().ok);
        if (before.startsWith(u"read"))
            QCOMPARE(mine.read(name).status,
                before == u"read missing" ? RecordStore::ReadStatus::Missing : RecordStore::ReadStatus::Found);
        if (before == u"write")
            QVERIFY(mine.write(name, "mine"));
        if (before != u"read, no other") {
            RecordStore other(path);
            QVERIFY(other.open().ok);
            QVERIFY(other.write(name, "the other program's"));
        }
        if (before == u"read, peek")
            QCOMPARE(mine.peek(name).value, QByteArray("the other program's"));

        QCOMPARE(mine.write(name, "mine again"), !refused);
        QCOMPARE(mine.changedElsewhere(), refused);
        QCOMPARE(mine.write(name, "and again"), !refused); // refused for good, not once
        RecordStore look(path);
        QVERIFY(look.open().ok);
        QCOMPARE(look.peek(name).value, refused ? QByteArray("the other program's") : QByteArray("and again"));
    }

    // A store that an earlier layout wrote, as one record in one row and in pages of 64 KiB, is
    // read whole at the first start and written in rows of a file of small pages; until those
    // rows are committed the record stays as it was (a disk that refuses leaves the file
    // untouched, and the next start upgrades it).
    void earlierLayoutsAreUpgradedWhole_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("readOnlyFirst");
        QTest::newRow("first layout") << 1 << false;
        QTest::newRow("checksummed single record") << 2 << false;
        QTest::newRow("first layout, read-only folder at first") << 1 << true;
        QTest::newRow("checksummed single record, read-only folder at first") << 2 << true;
    }
    void earlierLayoutsAreUpgradedWhole()
    {
        QFETCH(int, layout);
        QFETCH(bool, readOnlyFirst);
        AppFixture f;
        f.writeShippedAssets();
        // A state with something in every part, as a start leaves it (scroll offsets at 0).
        Global::reset();
        staterecord::seedGlobal();
        Global::bible1selected = 2;
        Global::theme = 3;
        Global::fontSize = 31;
        Global::currentBook = 18;
        Global::currentCh = 22;
        Global::currentTab = 2;
        Global::tabVerse[1] = TabEntry { 42, 2, 120 };
        Global::tabVerse[2] = TabEntry { 18, 22, 0 };
        Global::notes << NoteDataObject { 0, 42, 2, 2024, 5, 3, kUserNote, QStringLiteral("For God so loved") };
        Global::highlights.set(18, 22, 0, 4);
        Global::bookmarks << BookmarkEntry { 42, 2, 15 };
        Global::history << HistoryEntry { 0, 0 } << HistoryEntry { 18, 22 };
        Global::myPlans = QCborArray { false, true };
        Global::plansDay = QCborArray { 0, 7 };
        Global::plansStatus = QCborArray { QCborArray {}, QCborArray { QCborArray { true, false } } };
        Global::userPlans = QCborArray { QCborMap { { QStringLiteral("rpName"), QStringLiteral("Mine") } } };
        Global::keepAwake = true;
        const QByteArray record = staterecord::encodeRecord(
            QCborMap { { QStringLiteral("firstLoadComplete"), 1 }, { QStringLiteral("aLaterKey"), QStringLiteral("kept") } });
        const QString store = f.data(kStore);
        execSql(store,
            { QStringLiteral("PRAGMA page_size=65536"), QStringLiteral("PRAGMA journal_mode=WAL"),
                layout == 1
                    ? QStringLiteral("CREATE TABLE records (name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)")
                    : QStringLiteral("CREATE TABLE records (name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL, "
                                     "checksum INTEGER NOT NULL)"),
                QStringLiteral("INSERT INTO records (name, value%1) VALUES ('kindreldata', X'%2'%3)")
                    .arg(layout == 1 ? QString() : QStringLiteral(", checksum"),
                        QString::fromLatin1(record.toHex()),
                        layout == 1 ? QString() : QStringLiteral(", %1").arg(RecordStore::checksum(record))),
                QStringLiteral("PRAGMA user_version=%1").arg(layout) });
        const QCborMap expected = QCborValue::fromCbor(record).toMap();

        Mount mount;
        if (readOnlyFirst) {
            const QByteArray before = readBytes(store);
            if (!mount.readOnlyBind(f.options.dataDir, f.options.dataDir))
                QSKIP(qPrintable(QStringLiteral("needs a bind mount, not permitted here: ") + mount.error));
            QVERIFY(f.start().changesNotSaved());
            QCOMPARE(Global::notes.constLast().title, kUserNote);
            QCOMPARE(Global::highlights.at(18, 22, 0), 4);
            QCOMPARE(Global::plansDay, (QCborArray { 0, 7 }));
            QCOMPARE(Global::theme, 3);
            f.app.reset();
            QCOMPARE(readBytes(store), before);
            QVERIFY(mount.remount(false));
        }

        QCOMPARE(storePragma(store, u"page_size"_qs), 65536);
        kindrel& app = f.start();
        QVERIFY(!app.changesNotSaved());
        QCOMPARE(app.store()->writeCount(), 1); // every row and the record's removal, at once
        QCOMPARE(app.storedRecord(), expected);
        // Copied into small pages before the first write, so a save writes a few small frames.
        QCOMPARE(storePragma(store, u"page_size"_qs), 4096);
        f.app.reset();
        {
            RecordStore s(store);
            QVERIFY(s.open().ok);
            QCOMPARE(s.read(QLatin1StringView(StateStore::kSingleRecord)).status, RecordStore::ReadStatus::Missing);
            const StateStore::Read rows = StateStore(s).read();
            QCOMPARE(rows.status, StateStore::Status::Found);
            QVERIFY(!rows.earlierLayout);
        }
        kindrel& again = f.start();
        QCOMPARE(again.store()->writeCount(), 0);
        QCOMPARE(again.storedRecord(), expected);
        QCOMPARE(Global::highlights.at(18, 22, 0), 4);
        QCOMPARE(Global::plansStatus, (QCborArray { QCborArray {}, QCborArray { QCborArray { true, false } } }));
        QCOMPARE(Global::plansDay, (QCborArray { 0, 7 }));
    }

    // A save writes the rows whose bytes changed and the generation, nothing else; a save
    // with nothing new writes nothing. What it wrote is what the next start finds.
    void aSaveWritesWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rows");
        const QString generation = QLatin1StringView(StateStore::kGenerationRow);
        QTest::newRow("nothing") << "nothing" << QStringList {};
        QTest::newRow("a highlight") << "highlight" << QStringList { u"state.highlights.1"_qs, generation };
        QTest::newRow("an edited note") << "note" << QStringList { u"state.notes.0"_qs, generation };
        QTest::newRow("a bookmark") << "bookmark" << QStringList { u"state.bookmarks"_qs, generation };
        QTest::newRow("a chapter turn")
            << "turn" << QStringList { u"state.place"_qs, u"state.tabs"_qs, u"state.history"_qs, generation };
        QTest::newRow("a plan's first passage ticked")
            << "tick" << QStringList { u"state.planProgress"_qs, u"state.planStatus.0.0"_qs, generation };
        QTest::newRow("a theme") << "theme" << QStringList { u"state.settings"_qs, generation };
        QTest::newRow("a plan imported") << "import plan" << QStringList { u"state.importedPlans"_qs, generation };
    }
    void aSaveWritesWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, rows);
        AppFixture f;
        f.writeShippedAssets();
        writeUserStore(f);
        kindrel& app = f.start();
        app.saveSharedObjectData(); // the start's own place, written once
        const int writes = app.store()->writeCount();
        if (change == u"highlight")
            Global::highlights.set(1, 2, 3, 5);
        else if (change == u"note")
            Global::notes[1].note = QStringLiteral("Edited");
        else if (change == u"bookmark")
            Global::bookmarks << BookmarkEntry { 3, 3, 3 };
        else if (change == u"turn")
            Global::setReadingPosition(5, 6);
        else if (change == u"tick")
            planprogress::togglePassage(0, 0, 0);
        else if (change == u"theme")
            Global::theme = 0;
        else if (change == u"import plan")
            Global::userPlans.append(QCborMap { { u"rpName"_qs, u"Imported"_qs } });
        if (change == u"turn")
            app.updateHistory();
        else
            app.saveSharedObjectData();
        QCOMPARE(app.store()->writeCount(), writes + (rows.isEmpty() ? 0 : 1));
        if (!rows.isEmpty())
            QCOMPARE(app.stateStore()->lastWrittenRows(), rows);
        const QCborMap saved = app.storedRecord();

        f.start();
        QCOMPARE(f.app->storedRecord(), saved);
        QCOMPARE(Global::highlights.at(1, 2, 3), change == u"highlight" ? 5 : 0);
        QCOMPARE(Global::notes[1].note, change == u"note" ? QStringLiteral("Edited") : QStringLiteral("For God so loved the world"));
        QCOMPARE(Global::currentBook, change == u"turn" ? 5 : 0);
        QCOMPARE(planprogress::isCompleted(0, 0, 0), change == u"tick");
        QCOMPARE(Global::userPlans.size(), change == u"import plan" ? 1 : 0);
    }

    // The notes are written in pages: an edited or an added note writes its page, a deletion
    // the pages from its own on, and pages the list no longer reaches go.
    void notesAreSavedInPages_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rows");
        const QString generation = QLatin1StringView(StateStore::kGenerationRow);
        QTest::newRow("a note edited on the second page") << "edit" << QStringList { u"state.notes.1"_qs, generation };
        QTest::newRow("a note added") << "add" << QStringList { u"state.notes.9"_qs, generation };
        QTest::newRow("a note deleted on the second page") << "delete" << QStringList { u"state.notes.1"_qs, generation };
        QTest::newRow("the first note deleted") << "delete first" << QStringList { u"state.notes.0"_qs, generation };
        QTest::newRow("the last page's notes deleted")
            << "delete last" << QStringList { u"state.notes"_qs, u"state.notes.9"_qs, generation };
        // Changes followed one by one, where a later one moves the places of an earlier.
        QTest::newRow("a note deleted, then one after it edited")
            << "delete then edit" << QStringList { u"state.notes.0"_qs, u"state.notes.1"_qs, generation };
        QTest::newRow("a note added, then edited, then one before it deleted")
            << "add edit delete" << QStringList { u"state.notes.1"_qs, u"state.notes.9"_qs, generation };
        // Keys taken and freed again in one save are not spent: an import that adds its
        // duplicates and takes them out must not leave the pages it skipped unwritten.
        QTest::newRow("notes added and taken out again, then one added")
            << "add remove add" << QStringList { u"state.notes.9"_qs, generation };
        // Changes not followed one by one: every note is compared, what did not change stays.
        QTest::newRow("more changes than are followed")
            << "many edits" << QStringList { u"state.notes.1"_qs, generation };
        QTest::newRow("notes deleted by a test of each")
            << "remove if" << QStringList { u"state.notes.0"_qs, u"state.notes.9"_qs, generation };
        QTest::newRow("the notes set whole, one edited")
            << "set whole" << QStringList { u"state.notes.9"_qs, generation };
    }
    void notesAreSavedInPages()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, rows);
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        // 300 notes: nine pages of 32 and one of 12.
        for (int i = 1; i < 300; ++i)
            Global::notes << NoteDataObject { 0, i % 66, 0, 2026, 0, 1, QStringLiteral("Note %1").arg(i),
                QStringLiteral("Body") };
        app.saveSharedObjectData();
        if (change == u"edit")
            Global::notes[40].note = QStringLiteral("Edited");
        else if (change == u"add")
            Global::notes << NoteDataObject { 0, 1, 0, 2026, 0, 1, QStringLiteral("Added"), {} };
        else if (change == u"delete")
            Global::notes.removeAt(40);
        else if (change == u"delete first")
            Global::notes.removeFirst();
        else if (change == u"delete last")
            Global::notes.resize(288);
        else if (change == u"delete then edit") {
            Global::notes.removeAt(10);
            Global::notes[40].note = QStringLiteral("Edited");
        } else if (change == u"add edit delete") {
            Global::notes << NoteDataObject { 0, 1, 0, 2026, 0, 1, QStringLiteral("Added"), {} };
            Global::notes[300].note = QStringLiteral("Edited");
            Global::notes.removeAt(40);
        } else if (change == u"add remove add") {
            for (int i = 0; i < 100; ++i)
                Global::notes << NoteDataObject { 0, 1, 0, 2026, 0, 1, QStringLiteral("Duplicate"), {} };
            Global::notes.remove(300, 100);
            Global::notes << NoteDataObject { 0, 1, 0, 2026, 0, 1, QStringLiteral("Added"), {} };
        } else if (change == u"many edits") {
            for (int i = 0; i < 5000; ++i)
                Global::notes[40].note = QStringLiteral("Edited %1").arg(i);
        } else if (change == u"remove if") {
            Global::notes.removeIf([](const NoteDataObject& n) { return n.title == u"Note 5" || n.title == u"Note 290"; });
        } else {
            QList<NoteDataObject> all = Global::notes;
            all[295].note = QStringLiteral("Edited");
            Global::notes = all;
        }
        const QList<NoteDataObject> expected = Global::notes;
        app.saveSharedObjectData();
        QCOMPARE(app.stateStore()->lastWrittenRows(), rows);

        f.start();
        QCOMPARE(Global::notes, expected);
        RecordStore look(f.data(kStore));
        QVERIFY(look.open().ok);
        QCOMPARE(look.peek(u"state.notes.9"_qs).status,
            change == u"delete last" ? RecordStore::ReadStatus::Missing : RecordStore::ReadStatus::Found);
    }

    // A note keeps its key across saves and starts: a deletion writes the page it leaves, not
    // every page after it, and a store of layout 3 (pages without gaps) is read as it stands
    // and stamped with the layout whose gaps an older build would take for damage.
    void aNoteKeepsItsKey()
    {
        AppFixture f;
        f.writeShippedAssets();
        kindrel& first = f.start();
        for (int i = 1; i < 300; ++i)
            Global::notes << NoteDataObject { 0, i % 66, 0, 2026, 0, 1, QStringLiteral("Note %1").arg(i), QStringLiteral("Body") };
        first.saveSharedObjectData();
        QList<NoteDataObject> expected = Global::notes;
        f.app.reset();
        execSql(f.data(kStore), { QStringLiteral("PRAGMA user_version=3") });
        auto layout = [&] {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("layout"));
            db.setDatabaseName(f.data(kStore));
            int version = -1;
            if (db.open()) {
                QSqlQuery q(QStringLiteral("PRAGMA user_version"), db);
                version = q.next() ? q.value(0).toInt() : -1;
                db.close();
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("layout"));
            return version;
        };
        QCOMPARE(layout(), 3);

        kindrel& app = f.start();
        QCOMPARE(Global::notes, expected);
        const QString generation = QLatin1StringView(StateStore::kGenerationRow);
        Global::notes.removeAt(5);
        expected.removeAt(5);
        app.saveSharedObjectData();
        QCOMPARE(app.stateStore()->lastWrittenRows(), (QStringList { u"state.notes.0"_qs, generation }));
        QCOMPARE(layout(), RecordStore::kLayoutVersion);
        Global::notes << NoteDataObject { 0, 7, 0, 2026, 0, 1, QStringLiteral("Added"), {} };
        expected << Global::notes.last();
        app.saveSharedObjectData();
        QCOMPARE(app.stateStore()->lastWrittenRows(), (QStringList { u"state.notes.9"_qs, generation }));

        kindrel& again = f.start();
        QCOMPARE(Global::notes, expected);
        QCOMPARE(again.storedRecord().value(u"notes"_qs).toArray().size(), expected.size());
        // A page emptied stays, empty; the keys after it are kept.
        Global::notes.remove(0, 31);
        expected.remove(0, 31);
        Global::notes[10].note = QStringLiteral("Edited");
        expected[10].note = Global::notes.at(10).note;
        again.saveSharedObjectData();
        QCOMPARE(again.stateStore()->lastWrittenRows(), (QStringList { u"state.notes.0"_qs, u"state.notes.1"_qs, generation }));
        f.start();
        QCOMPARE(Global::notes, expected);
    }

    // A store of layout 4, as that build wrote it (pages of 128 notes, a deleted note's key
    // left empty), is read as it stands; the save that follows the notes' arrival lays them out
    // again in this build's pages, whole in one transaction, and until it commits the file is
    // the old one (a folder that refuses writes leaves it byte for byte).
    void pagesOfAnEarlierLayoutAreLaidOutAgain()
    {
        AppFixture f;
        f.writeShippedAssets();
        const QString store = f.data(kStore);
        QVERIFY(QFile::copy(QStringLiteral(KINDREL_FIXTURES "/store-layout-4-notes-in-pages-of-128.sqlite"), store));
        QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(storeLayout(store), 4);
        QCborMap expected;
        {
            RecordStore s(store);
            QVERIFY(s.open().ok);
            const StateStore::Read read = StateStore(s).peek();
            QCOMPARE(read.status, StateStore::Status::Found);
            expected = staterecord::decodeRecord(read.record).value_or(QCborMap {});
        }
        QCOMPARE(expected.value(u"notes"_qs).toArray().size(), 149);

        Mount mount;
        const QByteArray before = readBytes(store);
        if (mount.readOnlyBind(f.options.dataDir, f.options.dataDir)) {
            f.start();
            notesarrival::await();
            QCOMPARE(Global::notes.size(), 149);
            QVERIFY(f.app->changesNotSaved());
            f.app.reset();
            QCOMPARE(readBytes(store), before);
            QVERIFY(mount.remount(false));
            mount.release();
        } else {
            qInfo("no bind mount here (%s): the refused write is not tried", qPrintable(mount.error));
        }

        kindrel& app = f.start();
        notesarrival::await();
        QVERIFY(!app.changesNotSaved());
        // Every key the old build stored is as it was; keys it did not know take their first values.
        const QCborMap upgraded = app.storedRecord();
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QCOMPARE(upgraded.value(it.key()), it.value());
        QCOMPARE(storeLayout(store), RecordStore::kLayoutVersion);
        {
            RecordStore look(store);
            QVERIFY(look.open().ok);
            QCOMPARE(look.peek(u"state.notes"_qs).value, staterecord::notePagesHead(5));
            int notes = 0;
            for (int page = 0; page < 5; ++page) {
                const RecordStore::ReadResult row = look.peek(staterecord::notePageRow(page));
                QCOMPARE(row.status, RecordStore::ReadStatus::Found);
                const std::optional<staterecord::PageNotes> read
                    = staterecord::decodeNotePage(row.value, staterecord::kNotesPerPage);
                QVERIFY(read);
                notes += read->count;
            }
            QCOMPARE(notes, 149);
            QCOMPARE(look.peek(staterecord::notePageRow(5)).status, RecordStore::ReadStatus::Missing);
        }
        // The keys are this build's: an edit writes its page of 32.
        Global::notes[100].note = QStringLiteral("Edited");
        app.saveSharedObjectData();
        QCOMPARE(app.stateStore()->lastWrittenRows(),
            (QStringList { u"state.notes.3"_qs, QLatin1StringView(StateStore::kGenerationRow) }));
        const QList<NoteDataObject> saved = Global::notes;

        kindrel& again = f.start();
        notesarrival::await();
        QCOMPARE(Global::notes, saved);
        QVERIFY(again.stateStore()->lastWrittenRows().filter(u"state.notes"_qs).isEmpty());
    }

    // The notes read apart arrive on a worker: until then the chapter shown has its own notes
    // at their places and every other place a stand-in, a save leaves the pages alone, and a
    // note added meanwhile waits for them all and follows them.
    void notesArriveBehindTheChapterShown()
    {
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        for (int i = 1; i < 300; ++i)
            Global::notes << NoteDataObject { 0, i % 66, 0, 2026, 0, 1, QStringLiteral("Note %1").arg(i), QStringLiteral("Body") };
        app.saveSharedObjectData();
        const QList<NoteDataObject> stored = Global::notes;
        f.app.reset();
        Global::reset();

        RecordStore store(f.data(kStore));
        QVERIFY(store.open().ok);
        StateStore state(store);
        StateStore::Read read = state.read(StateStore::Notes::Apart);
        QCOMPARE(read.status, StateStore::Status::Found);
        QVERIFY(read.notesApart);
        QCOMPARE(read.notePageRows.size(), 10);
        QVERIFY(!read.record.contains("Note 1"));
        int arrivals = 0;
        notesarrival::start(store, read.notePageRows, read.notesPerPage, [&](const notesarrival::Arrived& a) {
            QVERIFY(!a.damaged);
            ++arrivals;
            state.takeNotesAsStored(a.stored, a.keys, a.pageSums, a.mark);
        });
        notesarrival::showChapter({ 5, 0 });
        QVERIFY(notesarrival::awaitChapter());
        QCOMPARE(Global::notes.size(), 300);
        QList<qsizetype> shown;
        for (qsizetype i = 0; i < Global::notes.size(); ++i) {
            if (Global::notes.at(i).book == -1)
                continue;
            QCOMPARE(Global::notes.at(i), stored.at(i));
            shown << i;
        }
        QCOMPARE(shown, (QList<qsizetype> { 5, 71, 137, 203, 269 }));
        const qint64 identity = Global::notes.at(137).identity;

        Global::highlights.set(0, 0, 0, 2);
        QVERIFY(state.save({}));
        QVERIFY(notesarrival::pending());
        QVERIFY(state.lastWrittenRows().filter(u"state.notes"_qs).isEmpty());

        Global::notes << NoteDataObject { 0, 5, 0, 2026, 0, 1, QStringLiteral("Added"), {} };
        QVERIFY(state.save({}));
        QVERIFY(!notesarrival::pending());
        QCOMPARE(arrivals, 1);
        QCOMPARE(Global::notes.size(), 301);
        QCOMPARE(Global::notes.mid(0, 300), stored);
        QCOMPARE(Global::notes.last().title, u"Added"_qs);
        QCOMPARE(Global::notes.at(137).identity, identity);
        QCOMPARE(state.lastWrittenRows(), (QStringList { u"state.notes.9"_qs, QLatin1StringView(StateStore::kGenerationRow) }));
    }

    // A note read back keeps no more room than its text takes, whatever its script: 50,000 of
    // them are held for the whole run.
    void notesReadBackTakeTheRoomOfTheirText()
    {
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        const QStringList texts = { u"Plain words"_qs, u"λόγος ἦν πρὸς"_qs, u"太初有道"_qs, u"בְּרֵאשִׁית 😀"_qs };
        for (const QString& text : texts)
            Global::notes << NoteDataObject { 0, 0, 0, 2026, 0, 1, text, text };
        app.saveSharedObjectData();
        f.app.reset();
        Global::reset();
        f.start();
        int found = 0;
        for (const NoteDataObject& n : Global::notes.list()) {
            if (!texts.contains(n.title))
                continue;
            ++found;
            QCOMPARE(n.note, n.title);
            QCOMPARE(n.title.capacity(), n.title.size());
            QCOMPARE(n.note.capacity(), n.note.size());
        }
        QCOMPARE(found, texts.size());
    }

    // What SQLite's cache holds once the notes are read on a worker is given back: the check at
    // the opening and the read go through every page once (20 MB at 50,000 notes), and the
    // cache would keep 2 MB of them for the whole run.
    void aReadOnAWorkerLeavesNothingCached()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"records.sqlite"_qs);
        QStringList names;
        {
            RecordStore store(path);
            QVERIFY(store.open().ok);
            QList<RecordStore::Change> changes;
            for (int i = 0; i < 64; ++i) {
                names << u"page.%1"_qs.arg(i);
                changes.append({ names.last(), QByteArray(64 * 1024, char('a' + i % 26)) });
            }
            QVERIFY(store.write(changes));
        }
        const qint64 before = sqlite3_memory_used();
        RecordStore store(path);
        QVERIFY(store.open().ok); // the check of the file reads every page
        const RecordStore::Unchecked read = store.readLeavingChecks(names).get();
        QCOMPARE(read.results.size(), names.size());
        QCOMPARE(read.results.last().value, QByteArray(64 * 1024, char('a' + 63 % 26)));
        const qint64 kept = sqlite3_memory_used() - before;
        QVERIFY2(kept < 512 * 1024, qPrintable(QString::number(kept)));
    }

    // The pages are read on a worker: what it read is what later writes are held to, as if this
    // thread had read it, and a page found broken while the chapter's notes are looked for
    // shows none of them and arrives as damage.
    void notesReadOnAWorkerAreHeldToWhatItRead()
    {
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        for (int i = 1; i < 300; ++i)
            Global::notes << NoteDataObject { 0, i % 66, 0, 2026, 0, 1, QStringLiteral("Note %1").arg(i), QStringLiteral("Body") };
        app.saveSharedObjectData();
        f.app.reset();
        Global::reset();
        const QString page1 = staterecord::notePageRow(1);
        for (const bool broken : { false, true }) {
            RecordStore store(f.data(kStore));
            QVERIFY(store.open().ok);
            StateStore state(store);
            StateStore::Read read = state.read(StateStore::Notes::Apart);
            QVERIFY(read.notesApart);
            std::optional<notesarrival::Arrived> arrived;
            notesarrival::start(store, read.notePageRows, read.notesPerPage, [&](const notesarrival::Arrived& a) { arrived = a; });
            if (!broken) {
                // Another program writes a page this thread never read itself.
                RecordStore other(f.data(kStore));
                QVERIFY(other.open().ok);
                QVERIFY(other.write(page1, QByteArray("\x80", 1)));
                QVERIFY(!store.write(page1, QByteArray("\x80", 1)));
                QVERIFY(store.changedElsewhere());
                // A key twice on the page, under a checksum that matches it.
                QVERIFY(other.write(page1, QByteArray("\x81\xa2\x65title\x61x\x65title\x61y", 18)));
                notesarrival::drop();
                continue;
            }
            notesarrival::showChapter({ 5, 0 });
            QVERIFY(!notesarrival::awaitChapter());
            QVERIFY(!notesarrival::pending());
            QVERIFY(arrived && arrived->damaged && !arrived->unavailable);
            QVERIFY(Global::notes.isEmpty());
        }
    }

    // A plan's completion is kept in pages of days: a tick in a long plan writes its day's page,
    // and a reset that shortens nothing writes every page once.
    void aTickWritesItsDaysPage()
    {
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        for (int day = 0; day < 1000; ++day)
            planprogress::createDayEntries(1, day, 3);
        app.saveSharedObjectData();
        planprogress::togglePassage(1, 700, 2);
        app.saveSharedObjectData();
        QCOMPARE(app.stateStore()->lastWrittenRows(),
            (QStringList { u"state.planStatus.1.2"_qs, QLatin1StringView(StateStore::kGenerationRow) }));
        Global::plansStatus[1] = QCborArray {}; // a plan's completion emptied: its pages go
        app.saveSharedObjectData();
        QCOMPARE(app.stateStore()->lastWrittenRows().size(), 6); // the progress row, four pages gone, the generation
        planprogress::togglePassage(1, 700, 2);
        app.saveSharedObjectData();
        const QCborArray saved = Global::plansStatus;

        f.start();
        QCOMPARE(Global::plansStatus, saved);
        QVERIFY(planprogress::isCompleted(1, 700, 2));
        QCOMPARE(Global::plansStatus.at(1).toArray().size(), 701);
    }

    // Another program's save of any row, even one this save does not write, refuses this
    // save: the generation both write moved on under it.
    void aSaveAfterAnotherProgramsSaveIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kStore);
        const QCborMap extras { { QStringLiteral("firstLoadComplete"), 1 } };
        Global::reset();
        staterecord::seedGlobal();
        {
            RecordStore first(path);
            QVERIFY(first.open().ok);
            QVERIFY(StateStore(first).save(extras));
        }
        RecordStore mine(path);
        QVERIFY(mine.open().ok);
        StateStore myState(mine);
        QCOMPARE(myState.read().status, StateStore::Status::Found);
        {
            RecordStore other(path);
            QVERIFY(other.open().ok);
            StateStore otherState(other);
            QCOMPARE(otherState.read().status, StateStore::Status::Found);
            Global::bookmarks << BookmarkEntry { 1, 2, 3 };
            QVERIFY(otherState.save(extras));
            QCOMPARE(otherState.lastWrittenRows(),
                (QStringList { u"state.bookmarks"_qs, QLatin1StringView(StateStore::kGenerationRow) }));
        }
        Global::highlights.set(0, 0, 0, 2);
        QVERIFY(!myState.save(extras));
        QVERIFY(mine.changedElsewhere());
        RecordStore look(path);
        QVERIFY(look.open().ok);
        const QCborMap stored = QCborValue::fromCbor(StateStore(look).peek().record).toMap();
        QCOMPARE(stored.value(u"bookmarks"_qs).toArray().size(), 1);
        QCOMPARE(stored.value(u"highlights"_qs).toArray().at(0).toArray().at(0).toArray().at(0).toInteger(), 0);
    }

    // An import by another process while the application runs (an older build took no
    // hold of the folder, or a tool wrote the file): the application's next save says it is
    // refused instead of putting the store back without the imported notes.
    void saveRefusedOverAnotherProgramsImport()
    {
        AppFixture f;
        f.writeShippedAssets();
        writeUserStore(f);
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        kindrel& app = w.app;
        const QString file = QDir(f.options.homeDir).filePath(QStringLiteral("other.xml"));
        writeFile(file,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n<notesList>\n"
            "<note>\n<content>\nImported by another process\rbody\n</content>\n<year>\n2024\n</year>\n<month>\n1\n"
            "</month>\n<day>\n2\n</day>\n<book>\n0\n</book>\n<chapter>\n0\n</chapter>\n<verse1>\n1\n</verse1>\n"
            "<verse2>\n1\n</verse2>\n</note>\n</notesList><highlightsList>\n</highlightsList></dataList>");
        const Run imported = runBinary(f, { QStringLiteral("--import"), file });
        QVERIFY2(imported.exitCode == 0, imported.err.constData());

        QSignalSpy told(&app, &kindrel::notSavedReasonChanged);
        Global::notes << NoteDataObject { 0, 0, 0, 2026, 0, 1, QStringLiteral("Made in the open window"), {} };
        app.saveSharedObjectData();
        QVERIFY(app.changesNotSaved());
        QVERIFY(app.notSavedReason().contains(u"another program changed your saved data"));
        app.updateHistory();
        QCOMPARE(told.size(), 1); // told once
        // An import handed to this window says why it could not be kept.
        const JobAnswer answer = answerRequest(app, InstanceRequest { InstanceRequest::Verb::Import, file });
        QCOMPARE(answer.exitCode, 1);
        QCOMPARE(QString::fromLocal8Bit(answer.text), u"Import failed.\n"_qs + app.notSavedReason() + u'\n');
        // Every screen's notice gives that cause, not a refusing disk.
        QTRY_VERIFY(findItem(w.top(), QStringLiteral("notSavedText")));
        QCOMPARE(findItem(w.top(), QStringLiteral("notSavedText"))->property("text").toString(), app.notSavedReason());
        const Run stored = runBinary(f);
        QVERIFY(stored.out.contains("Imported by another process"));
        QVERIFY(stored.out.contains(kUserNote.toUtf8()));
        QVERIFY(!stored.out.contains("Made in the open window"));
    }

    // A save the disk refuses, through the real binary: the import says it failed and the
    // stored record is the one from before; once there is room the same import succeeds.
    void failedSaveThroughTheBinary()
    {
        AppFixture f;
        f.writeShippedAssets();
        Mount mount;
        if (!mount.tmpfs(f.options.dataDir, "3m"))
            QSKIP(qPrintable(QStringLiteral("needs a tmpfs mount, not permitted here: ") + mount.error));
        writeUserStore(f);
        // A note the store does not hold yet: an import that adds nothing has nothing to save.
        const QString file = QDir(f.options.homeDir).filePath(QStringLiteral("new.xml"));
        writeFile(file,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n<notesList>\n"
            "<note>\n<content>\nImported once there is room\rbody\n</content>\n<year>\n2024\n</year>\n<month>\n1\n"
            "</month>\n<day>\n2\n</day>\n<book>\n0\n</book>\n<chapter>\n0\n</chapter>\n<verse1>\n1\n</verse1>\n"
            "<verse2>\n1\n</verse2>\n</note>\n</notesList><highlightsList>\n</highlightsList></dataList>");

        const QString filler = fillDisk(f.options.dataDir);
        const QByteArray before = readBytes(f.data(kStore));
        const Run refused = runBinary(f, { QStringLiteral("--import"), file });
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("The saved state could not be written."), refused.err.constData());
        QCOMPARE(readBytes(f.data(kStore)), before);
        QCOMPARE(asideFiles(f.options.dataDir).size(), 0);

        QVERIFY(QFile::remove(filler));
        const Run accepted = runBinary(f, { QStringLiteral("--import"), file });
        QVERIFY2(accepted.exitCode == 0, accepted.err.constData());
        const Run stored = runBinary(f);
        QVERIFY(stored.out.contains(kUserNote.toUtf8()));
        QVERIFY(stored.out.contains("Imported once there is room"));
    }

    // A start that had to begin again from a first-run state (the store damaged, or not
    // readable) writes no daily copy, on this day or the next: the copies of the user's data
    // may be all they have.
    void startingOverLeavesTheBackupsAlone_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("store kept aside") << "garbage";
        QTest::newRow("store written by a newer version") << "newer";
    }
    void startingOverLeavesTheBackupsAlone()
    {
        QFETCH(QString, damage);
        const QDate day(2026, 12, 1);
        ClockOnDay clock(day);
        AppFixture f;
        f.writeShippedAssets();
        writeUserStore(f);
        clock.setDay(day.addDays(1));
        f.start().saveSharedObjectData(); // the day's first save copies the user's data
        f.app.reset();
        const QByteArray before = copyOf(f, day.addDays(1));
        QVERIFY(before.contains(kUserNote.toUtf8()));
        if (damage == u"garbage")
            writeFile(f.data(kStore), QByteArray(8192, '\x5a'));
        else
            execSql(f.data(kStore), { QStringLiteral("PRAGMA user_version=9") });
        kindrel& app = f.start();
        QCOMPARE(Global::notes.size(), 1); // the first-run state
        Global::bookmarks.append({ 1, 1, 1 });
        app.saveSharedObjectData();
        clock.setDay(day.addDays(2));
        app.saveSharedObjectData();
        QCOMPARE(copiesOf(f), copyNames({ day, day.addDays(1) }));
        QCOMPARE(copyOf(f, day.addDays(1)), before);
    }

    // The copy of a day holds the state as it stood before the day's first change, whichever
    // run makes it; what the folder holds decides, so a later run the same day adds nothing.
    void dailyCopyHoldsTheStateBeforeTheDaysFirstChange()
    {
        const QDate day(2026, 12, 1);
        ClockOnDay clock(day);
        AppFixture f;
        f.writeShippedAssets();
        writeUserStore(f);

        clock.setDay(day.addDays(1));
        kindrel& app = f.start();
        const QList<NoteDataObject> notesBefore = Global::notes;
        Global::notes.removeIf([](const NoteDataObject& n) { return n.title == kUserNote; });
        app.saveSharedObjectData();
        const QByteArray secondDay = copyOf(f, day.addDays(1));
        QCOMPARE(restoredFrom(secondDay).notes, notesBefore);

        kindrel& again = f.start();
        Global::bookmarks.append({ 1, 1, 1 });
        again.saveSharedObjectData();
        QCOMPARE(copyOf(f, day.addDays(1)), secondDay);

        // Past midnight in the same run: the new day's copy is the state the day before ended with.
        const QList<BookmarkEntry> endOfDay = Global::bookmarks;
        clock.setDay(day.addDays(2));
        Global::bookmarks.append({ 2, 2, 2 });
        again.saveSharedObjectData();
        const UserDataSet third = restoredFrom(copyOf(f, day.addDays(2)));
        QCOMPARE(third.bookmarks, endOfDay);
        QCOMPARE(third.notes.size(), 1);
        QCOMPARE(copiesOf(f), copyNames({ day, day.addDays(1), day.addDays(2) }));
    }

    // A new install over a home folder that keeps the user's copies: its first-run state is
    // written over no copy and pushes none out, the same day or a later one.
    void newInstallLeavesTheUsersCopies_data()
    {
        QTest::addColumn<int>("daysLater");
        QTest::newRow("the same day") << 0;
        QTest::newRow("the next day") << 1;
    }
    void newInstallLeavesTheUsersCopies()
    {
        QFETCH(int, daysLater);
        const QDate day(2026, 12, 1);
        ClockOnDay clock(day);
        AppFixture f;
        f.writeShippedAssets();
        writeUserStore(f);
        clock.setDay(day.addDays(1));
        f.start();
        Global::bookmarks.append({ 3, 3, 3 });
        f.app->saveSharedObjectData();
        f.app.reset();
        const QByteArray usersCopy = copyOf(f, day.addDays(1));
        QVERIFY(usersCopy.contains(kUserNote.toUtf8()));

        QVERIFY(QDir(f.options.dataDir).removeRecursively());
        clock.setDay(day.addDays(1 + daysLater));
        kindrel& app = f.start();
        QCOMPARE(Global::notes.size(), 1); // seeded
        for (int i = 0; i < 3; ++i) {
            Global::bookmarks.append({ 5, 5, i });
            app.saveSharedObjectData();
        }
        QCOMPARE(copiesOf(f), copyNames({ day, day.addDays(1) }));
        QCOMPARE(copyOf(f, day.addDays(1)), usersCopy);
    }

    // Seven copies are kept, the newest by when they were written; a clock set years back
    // writes its day's copy and keeps it, and the copy written longest ago goes.
    void keptCopiesAreTheNewestWritten()
    {
        const QDate day(2026, 12, 1);
        ClockOnDay clock(day);
        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start();
        for (int i = 1; i <= 8; ++i) {
            clock.setDay(day.addDays(i));
            Global::bookmarks.append({ 0, 0, i });
            app.saveSharedObjectData();
            app.saveSharedObjectData();
        }
        QCOMPARE(copiesOf(f),
            copyNames({ day.addDays(2), day.addDays(3), day.addDays(4), day.addDays(5), day.addDays(6), day.addDays(7),
                day.addDays(8) }));

        const QDate past(2020, 1, 1);
        clock.setDay(past);
        Global::bookmarks.append({ 0, 1, 0 });
        app.saveSharedObjectData();
        QCOMPARE(copiesOf(f),
            copyNames({ past, day.addDays(3), day.addDays(4), day.addDays(5), day.addDays(6), day.addDays(7),
                day.addDays(8) }));
        QCOMPARE(restoredFrom(copyOf(f, past)).bookmarks.size(), 8);
    }

    // A copy the disk refuses leaves the save alone; the user is told once, with the cause.
    void refusedCopyIsToldOnceWithItsCause()
    {
        const QDate day(2026, 12, 1);
        ClockOnDay clock(day);
        AppFixture f;
        f.writeShippedAssets();
        writeUserStore(f);
        Mount mount;
        QVERIFY(backupFolder(f).exists());
        if (!mount.tmpfs(backupFolder(f).path(), "64k"))
            QSKIP(qPrintable(QStringLiteral("a full disk needs a tmpfs mount, not permitted here: ") + mount.error));
        fillDisk(backupFolder(f).path());
        clock.setDay(day.addDays(1));
        kindrel& app = f.start();
        const qsizetype notices = app.notices().size();
        Global::bookmarks.append({ 1, 1, 1 });
        app.saveSharedObjectData();
        Global::bookmarks.append({ 2, 2, 2 });
        app.saveSharedObjectData();
        QCOMPARE(app.store()->writeCount(), 2);
        QCOMPARE(app.notices().size(), notices + 1);
        QVERIFY2(app.notices().last().endsWith(u"(the disk is full)."_qs), qPrintable(app.notices().last()));
        QVERIFY(app.storedRecord().value(u"bookmarks"_qs).toArray().contains(QCborArray { 1, 1, 1 }));
    }

    // Why a file could not be written, in words a user can act on.
    void writeFailuresNameTheirCause_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full disk") << "full" << "the disk is full";
        QTest::newRow("read-only disk") << "read-only" << "the disk can only be read, not written";
        QTest::newRow("a file in the folder's place") << "file" << "a file stands where a folder should be";
    }
    void writeFailuresNameTheirCause()
    {
        QFETCH(QString, condition);
        QFETCH(QString, cause);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("folder"));
        Mount mount;
        if (condition == u"file") {
            writeFile(folder, "in the way");
        } else {
            QVERIFY(QDir().mkpath(folder));
            const bool mounted = condition == u"full" ? mount.tmpfs(folder, "64k") : mount.readOnlyBind(folder, folder);
            if (!mounted)
                QSKIP(qPrintable(QStringLiteral("needs a mount, not permitted here: ") + mount.error));
        }
        QString error;
        QVERIFY(!files::writeAtomically(folder + u"/file.xml"_qs, QByteArray(256 * 1024, 'x'), &error));
        QCOMPARE(error, cause);
    }

    // Printing the stored state changes nothing: no store or catalog is made in a new folder,
    // a record that a start would mend is left as it is, and no daily copy is written.
    void dumpStateWritesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("a new data folder") << false;
        QTest::newRow("a record a start would mend") << true;
    }
    void dumpStateWritesNothing()
    {
        QFETCH(bool, stored);
        AppFixture f;
        f.writeShippedAssets();
        if (stored) {
            writeUserStore(f);
            f.start();
            Global::notes[0].month = 12;
            f.app->saveSharedObjectData();
            f.app.reset();
            QVERIFY(QDir(backupFolder(f)).removeRecursively());
        }
        const QMap<QString, QByteArray> before = filesUnder(f.root.path());
        const Run run = runBinary(f);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.contains(kUserNote.toUtf8()), stored);
        QCOMPARE(filesUnder(f.root.path()).keys(), before.keys());
        QVERIFY(filesUnder(f.root.path()) == before);
    }

    // The one notice every screen shows: on the home screen while saving fails, gone after.
    void screensShowTheNotSavedNotice()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        kindrel app(f.options, ScreenInfo {});
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        QTRY_VERIFY(window->findChild<QQuickItem*>(QStringLiteral("kindrelHomeView")));
        QQuickItem* home = window->findChild<QQuickItem*>(QStringLiteral("kindrelHomeView"));
        QQuickItem* notice = findItem(home, QStringLiteral("notSavedNotice"));
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());

        execSql(f.data(kStore),
            { QStringLiteral("ALTER TABLE records RENAME TO old"),
                QStringLiteral("CREATE TABLE records (name TEXT, value BLOB)") });
        Global::bookmarks.append({ 1, 1, 1 }); // a save with nothing new writes nothing
        app.saveSharedObjectData();
        QTRY_VERIFY(notice->isVisible());
        QVERIFY(notice->height() > 0);
        QVERIFY(findItem(home, QStringLiteral("notSavedText"))
                    ->property("text")
                    .toString()
                    .startsWith(u"Changes are not being saved"));
        // The content moves down rather than hiding under it.
        QQuickItem* content = findItem(home, QStringLiteral("screenContent"));
        QTRY_COMPARE(content->y(), notice->y() + notice->height());

        app.pushScreen(QStringLiteral("BooksView"));
        QTRY_VERIFY(window->findChild<QQuickItem*>(QStringLiteral("BooksView")));
        QQuickItem* books = window->findChild<QQuickItem*>(QStringLiteral("BooksView"));
        QTRY_VERIFY(findItem(books, QStringLiteral("notSavedNotice"))->isVisible());

        execSql(f.data(kStore),
            { QStringLiteral("DROP TABLE records"), QStringLiteral("ALTER TABLE old RENAME TO records") });
        app.saveSharedObjectData();
        QTRY_VERIFY(!findItem(books, QStringLiteral("notSavedNotice"))->isVisible());
        QVERIFY(!notice->isVisible());
    }
};

// The test class uses Q_OBJECT inside a .cpp file, so the code that moc generates for it has to be
// included below, after the class is defined.
QTEST_MAIN(StoreTest)
#include "tst_store.moc"
