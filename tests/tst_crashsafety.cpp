#include "model/staterecord.h"
#include "model/statestore.h"
#include "platform/recordstore.h"

#include <QCborArray>
#include <QCborValue>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The whole state as a start reads it from the store's rows.
std::optional<QCborMap> storedState(const QString& path, QString* error)
{
    RecordStore store(path);
    const auto opened = store.open();
    if (!opened.ok || !opened.setAsidePath.isEmpty()) {
        *error = opened.reason;
        return std::nullopt;
    }
    const StateStore::Read read = StateStore(store).read();
    if (read.status != StateStore::Status::Found) {
        *error = read.error;
        return std::nullopt;
    }
    // Whole means strictly one item of rows whose checksums match: nothing cut, nothing mixed.
    return staterecord::decodeRecord(read.record);
}

} // namespace

// A process killed at any moment of a save leaves a store that opens and holds a whole
// state: the last one it reported as committed, or the one it was writing.
class CrashSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLeavesAWholeState_data()
    {
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("kills");
        QTest::newRow("a new user's state") << 0 << 220;
        QTest::newRow("50,000 notes") << 50000 << 200;
    }
    void killedWriterLeavesAWholeState()
    {
        QFETCH(int, notes);
        QFETCH(int, kills);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kindrel.sqlite"));
        QRandomGenerator random(20261223);
        int lastSeen = 0;
        for (int round = 0; round < kills; ++round) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::SeparateChannels);
            writer.start(QStringLiteral(STORE_WRITER), { path, QStringLiteral("0"), QString::number(notes) });
            QVERIFY(writer.waitForStarted());
            // Let it commit a few saves, then kill it somewhere inside the next ones.
            const int wanted = 1 + int(random.bounded(4));
            int reported = 0;
            QByteArray out;
            while (reported < wanted && writer.state() == QProcess::Running) {
                writer.waitForReadyRead(5000);
                out += writer.readAllStandardOutput();
                reported = int(out.count('\n'));
            }
            QVERIFY2(reported >= wanted, writer.readAllStandardError().constData());
            usleep(useconds_t(random.bounded(3000)));
            ::kill(pid_t(writer.processId()), SIGKILL);
            writer.waitForFinished();
            out += writer.readAllStandardOutput();
            const QList<QByteArray> lines = out.trimmed().split('\n');
            const int lastCommitted = lines.last().toInt();

            QString error;
            const std::optional<QCborMap> decoded = storedState(path, &error);
            QVERIFY2(decoded, qPrintable(error));
            const QCborMap record = *decoded;
            for (const QString& key : staterecord::persistedKeys())
                QVERIFY2(record.contains(key), qPrintable(key));
            const int n = int(record.value(QStringLiteral("scroller1pos")).toDouble());
            QVERIFY2(n == lastCommitted || n == lastCommitted + 1,
                qPrintable(
                    QStringLiteral("round %1: found %2, last committed %3").arg(round).arg(n).arg(lastCommitted)));
            QCOMPARE(
                record.value(QStringLiteral("notes")).toArray().at(0).toMap().value(QStringLiteral("title")).toString(),
                QString::number(n));
            QCOMPARE(record.value(QStringLiteral("currentCh")).toInteger(), n % 50);
            QCOMPARE(record.value(QStringLiteral("fontSize")).toDouble(), double(n));
            QCOMPARE(record.value(QStringLiteral("history")).toArray().at(0).toArray().at(1).toInteger(), n % 50);
            QCOMPARE(record.value(QStringLiteral("notes")).toArray().size(), notes + 1);
            QVERIFY(n >= lastSeen);
            lastSeen = n;
        }
    }

    // Phones end applications without letting them close the store. The write-ahead journal
    // each such run leaves must not pile up from run to run: it is read at every start.
    void runsEndedWithoutClosingKeepTheJournalSmall()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kindrel.sqlite"));
        constexpr int kRuns = 40;
        for (int run = 1; run <= kRuns; ++run) {
            QProcess writer;
            writer.start(QStringLiteral(STORE_WRITER), { path, QStringLiteral("1") });
            QVERIFY(writer.waitForFinished());
            QCOMPARE(writer.exitCode(), 0);
            QCOMPARE(writer.readAllStandardOutput().trimmed().toInt(), run);
        }
        // One save is two 64 KiB pages; 40 runs' worth would be over 5 MB.
        const qint64 journal = QFileInfo(path + QStringLiteral("-wal")).size();
        QVERIFY2(journal < 1024 * 1024, qPrintable(QString::number(journal)));
        QString error;
        const std::optional<QCborMap> state = storedState(path, &error);
        QVERIFY2(state, qPrintable(error));
        QCOMPARE(int(state->value(QStringLiteral("scroller1pos")).toDouble()), kRuns);
    }
};

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "tst_crashsafety.moc"
