// One process owns a data folder: the real binary, several at once on one folder, with and
// without a window open on it.
#include "app/userdatacommands.h"
#include "platform/instancechannel.h"
#include "testsupport.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

const QString kAlreadyOpen = QStringLiteral("Kindrel is already open with this data folder\n");

// The real application over the fixture's folders, as a user starts it.
class Binary {
public:
    explicit Binary(const AppFixture& f)
        : f_(f)
    {
    }

    std::unique_ptr<QProcess> start(const QStringList& verb) const
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without one, Qt warns on standard error, which the tests read.
        const QString runtime = QDir(f_.root.path()).filePath(u"runtime"_qs);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(KINDREL_BINARY),
            verb
                + QStringList { u"--data-dir"_qs, f_.options.dataDir, u"--assets-dir"_qs, f_.options.assetsDir,
                    u"--home-dir"_qs, f_.options.homeDir, u"--library-url"_qs, f_.options.libraryUrl.toString() });
        return p;
    }

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    static Run finish(QProcess& p)
    {
        Run r;
        if (!p.waitForFinished(60000))
            p.kill();
        p.waitForFinished();
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }
    Run run(const QStringList& verb) const { return finish(*start(verb)); }

    // The titles of the stored notes, as --dump-state prints them.
    QStringList storedTitles() const
    {
        const Run dump = run({ u"--dump-state"_qs });
        QStringList titles;
        const QJsonArray notes = QJsonDocument::fromJson(dump.out.toUtf8()).object().value(u"notes"_qs).toArray();
        for (const QJsonValue& n : notes)
            titles << n.toObject().value(u"title"_qs).toString();
        return titles;
    }

private:
    const AppFixture& f_;
};

QByteArray userDataWithNote(const QString& title, int verse)
{
    const QByteArray v = QByteArray::number(verse);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n<notesList>\n"
           "<note>\n<content>\n"
        + title.toUtf8() + "\rits body\n</content>\n<year>\n2024\n</year>\n<month>\n1\n</month>\n<day>\n2\n</day>\n"
        + "<book>\n0\n</book>\n<chapter>\n0\n</chapter>\n<verse1>\n" + v + "\n</verse1>\n<verse2>\n" + v
        + "\n</verse2>\n</note>\n</notesList><highlightsList>\n</highlightsList></dataList>";
}

// Once a window has taken the folder and finished starting, it answers on its socket.
bool windowAnswers(const AppFixture& f)
{
    return QTest::qWaitFor(
        [&] {
            const InstanceRequest probe { InstanceRequest::Verb::DumpState, {} };
            return instancechannel::ask(f.options.dataDir, probe, 5000).outcome
                == instancechannel::Asked::Outcome::Answered;
        },
        20000);
}

const QString kImportedOne
    = u"Imported 0 prayer items, 1 notes, 0 highlights, and 0 bookmarks.\n0 duplicate items skipped.\n"_qs;

} // namespace

class DataOwnerTest : public QObject {
    Q_OBJECT
private slots:
    // Imports started together on a folder with no window: each waits for the one before it,
    // so every file's notes end up stored.
    void concurrentImportsAllMerge()
    {
        AppFixture f;
        f.writeShippedAssets();
        const Binary binary(f);
        const int count = 4;
        QStringList expected { u"How to Use Notes"_qs };
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < count; ++i) {
            const QString title = u"Imported by run %1"_qs.arg(i);
            const QString file = QDir(f.options.homeDir).filePath(u"notes%1.xml"_qs.arg(i));
            writeFile(file, userDataWithNote(title, i));
            expected << title;
            runs.push_back(binary.start({ u"--import"_qs, file }));
        }
        for (auto& p : runs) {
            const Binary::Run r = Binary::finish(*p);
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.out, kImportedOne);
        }
        QStringList stored = binary.storedTitles();
        stored.sort();
        expected.sort();
        QCOMPARE(stored, expected);
    }

    // With a window open, a second window does not open over the same data, and the one-job
    // verbs are done by the window, over the state it holds, with the command line's messages.
    void windowTakesTheJobsOfOthers()
    {
        AppFixture f;
        f.writeShippedAssets();
        const Binary binary(f);
        std::unique_ptr<QProcess> window = binary.start({});
        QVERIFY(window->waitForStarted());
        auto stop = qScopeGuard([&] {
            window->kill();
            window->waitForFinished();
        });
        QVERIFY(windowAnswers(f));

        const Binary::Run second = binary.run({});
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.err, kAlreadyOpen);
        QCOMPARE(window->state(), QProcess::Running);

        const QString first = QDir(f.options.homeDir).filePath(u"first.xml"_qs);
        writeFile(first, userDataWithNote(u"Imported while the window was open"_qs, 3));
        Binary::Run r = binary.run({ u"--import"_qs, first });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, kImportedOne);

        // The export writes the window's state, which holds the import.
        const QString out = QDir(f.root.path()).filePath(u"out"_qs);
        QVERIFY(QDir().mkpath(out));
        r = binary.run({ u"--export"_qs, out });
        QCOMPARE(r.exitCode, 0);
        const QStringList written = QDir(out).entryList({ u"*.xml"_qs }, QDir::Files);
        QCOMPARE(written.size(), 1);
        QCOMPARE(r.out,
            u"Export complete.\nUser data saved in "_qs + out + u" with filename: "_qs + written.first() + u'\n');
        QFile exported(QDir(out).filePath(written.first()));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QVERIFY(exported.readAll().contains("Imported while the window was open"));

        r = binary.run({ u"--import"_qs, QDir(f.options.homeDir).filePath(u"missing.xml"_qs) });
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, u"Import failed.\nFile selected for import is invalid.\n"_qs);
        r = binary.run({ u"--export"_qs, QDir(f.root.path()).filePath(u"no-such-folder"_qs) });
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(u"Export failed: "_qs), qPrintable(r.err));

        // A request that is no request of ours is dropped, and the window goes on.
        {
            QLocalSocket stranger;
            stranger.connectToServer(instancechannel::socketPath(f.options.dataDir));
            QVERIFY(stranger.waitForConnected(5000));
            stranger.write(QByteArray("\xff\xff\xff\xff", 4) + QByteArray(1024, 'x'));
            QVERIFY(stranger.waitForDisconnected(5000));
        }

        // The window's own saves keep what it took in: the second import is saved over the first.
        const QString later = QDir(f.options.homeDir).filePath(u"later.xml"_qs);
        writeFile(later, userDataWithNote(u"Imported later"_qs, 4));
        r = binary.run({ u"--import"_qs, later });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(binary.storedTitles().contains(u"Imported later"_qs));

        // A window that ends without a word leaves its socket; the folder is free again at once.
        window->kill();
        QVERIFY(window->waitForFinished());
        QCOMPARE(binary.storedTitles(),
            (QStringList { u"How to Use Notes"_qs, u"Imported while the window was open"_qs, u"Imported later"_qs }));
        std::unique_ptr<QProcess> next = binary.start({});
        QVERIFY(next->waitForStarted());
        QVERIFY(windowAnswers(f));
        auto stopNext = qScopeGuard([&] {
            next->kill();
            next->waitForFinished();
        });
        QCOMPARE(binary.run({ u"--import"_qs, later }).exitCode, 0);
        QCOMPARE(binary.run({}).err, kAlreadyOpen);
    }

    // The running window answers another start by coming to the front, minimised or not.
    void anotherStartBringsTheWindowToTheFront()
    {
        AppFixture f;
        f.writeShippedAssets();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        w.window->showMinimized();
        QVERIFY(w.window->windowStates() & Qt::WindowMinimized);
        const JobAnswer answer = answerRequest(w.app, InstanceRequest { InstanceRequest::Verb::Raise, {} });
        QCOMPARE(answer.exitCode, 1);
        QCOMPARE(QString::fromLocal8Bit(answer.text), kAlreadyOpen);
        QVERIFY(!(w.window->windowStates() & Qt::WindowMinimized));
        QVERIFY(w.window->isVisible());
    }

    // What one process sends another is read as bad input: only our verbs, absolute paths.
    void requestsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        auto cbor = [](const QCborMap& m) { return m.toCborValue().toCbor(); };
        QTest::newRow("import") << cbor({ { u"verb"_qs, u"import"_qs }, { u"path"_qs, u"/home/u/a.xml"_qs } }) << true;
        QTest::newRow("raise") << cbor({ { u"verb"_qs, u"raise"_qs }, { u"path"_qs, u""_qs } }) << true;
        QTest::newRow("relative path") << cbor({ { u"verb"_qs, u"import"_qs }, { u"path"_qs, u"a.xml"_qs } }) << false;
        QTest::newRow("unknown verb") << cbor({ { u"verb"_qs, u"delete"_qs }, { u"path"_qs, u"/a"_qs } }) << false;
        QTest::newRow("no path") << cbor({ { u"verb"_qs, u"export"_qs } }) << false;
        QTest::newRow("not a map") << QCborValue(u"import"_qs).toCbor() << false;
        QTest::newRow("not CBOR") << QByteArray("\xff\x00garbage", 9) << false;
    }
    void requestsAreChecked()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QCOMPARE(InstanceRequest::decode(bytes).has_value(), accepted);
    }
};

QTEST_MAIN(DataOwnerTest)
#include "tst_dataowner.moc"
