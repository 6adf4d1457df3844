// Every input a fuzzer once failed on, run again through the same entry the fuzzer calls.
// An entry that breaks its promise aborts, naming the promise; the row names the input.
#include "entries.h"

#include <QDir>
#include <QFile>
#include <QTest>

class FuzzRegressionsTest : public QObject {
    Q_OBJECT
private slots:
    // A folder named after no entry would be replayed by nothing.
    void foldersNameEntries()
    {
        const QDir root(QStringLiteral(KINDREL_FUZZ_REGRESSIONS));
        const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString& folder : folders)
            QVERIFY2(fuzzentries::find(folder.toStdString()), qPrintable(folder));
    }

    void replay_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(KINDREL_FUZZ_REGRESSIONS));
        for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir inputs(root.filePath(folder));
            for (const QString& name : inputs.entryList(QDir::Files))
                QTest::newRow(qPrintable(folder + u'/' + name)) << folder << inputs.filePath(name);
        }
    }

    void replay()
    {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        const fuzzentries::Entry* e = fuzzentries::find(entry.toStdString());
        QVERIFY(e);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        e->run(std::string_view(bytes.constData(), size_t(bytes.size())));
    }
};

QTEST_GUILESS_MAIN(FuzzRegressionsTest)
#include "tst_fuzzregressions.moc"
