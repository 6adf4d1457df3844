// Keeping the screen awake, against a private message bus the test starts. No portal or
// screen saver runs here, so the test stands in for the desktop: it owns the desktop's bus
// names on its own connection and answers the calls as the desktop does, recording each.
#include "listening/keepawake.h"
#include "model/global.h"
#include "platform/screeninhibitor.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>

namespace {

// The portal's Inhibit reply names this path, and the caller later sends Close to it. It lies
// under /org/freedesktop, so the one object registered there receives that call too.
const QString kHandle = QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/kindrel1");

// One method call as it arrived.
struct Call {
    QString path;
    QString interface;
    QString member;
    QVariantList arguments;
};

// The desktop's side: answers Inhibit with a handle (portal) or a cookie (screen saver).
class Desktop : public QDBusVirtualObject {
public:
    // In order of arrival and not cleared within a test, so indexes count from its start: in
    // portalFirst() 0 is Inhibit, 1 Close, 2 the second Inhibit, 3 its Close.
    QList<Call> calls;
    bool answer = true; // false holds the replies back until flush()
    // Finished replies, each already tied to the call it answers, so sending is all that is left
    // to do.
    QList<QDBusMessage> held;

    QString introspect(const QString&) const override { return {}; }
    // Records the call before deciding on the reply, so a test can see a call that is still
    // unanswered. Returning true tells QtDBus the message is dealt with; on false it would answer
    // with an error itself.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.append({message.path(), message.interface(), message.member(), message.arguments()});
        QDBusMessage reply;
        // Both services call their method Inhibit, so the interface decides:
        // org.freedesktop.portal.Inhibit contains "portal", org.freedesktop.ScreenSaver does not.
        // The reply types differ as well, an object path against an unsigned integer.
        if (message.member() == QLatin1String("Inhibit") && message.interface().contains(QLatin1String("portal")))
            reply = message.createReply(QVariant::fromValue(QDBusObjectPath(kHandle)));
        else if (message.member() == QLatin1String("Inhibit"))
            reply = message.createReply(QVariant::fromValue(uint(42)));
        else
            reply = message.createReply();
        if (answer)
            connection.send(reply);
        else
            held.append(reply);
        return true;
    }
    // Takes the desktop's connection, the one the calls came in on. It leaves `answer` alone: a
    // test that wants later calls answered at once sets that itself.
    void flush(const QDBusConnection& connection)
    {
        for (const QDBusMessage& m : std::as_const(held))
            connection.send(m);
        held.clear();
    }
};

} // namespace

class TestKeepAwake : public QObject {
    Q_OBJECT

    QProcess bus_;
    QString address_;
    // QtDBus keeps connections by name for the whole process, and connecting under a name in use
    // hands back the old connection. The number gives each test a fresh pair: app1 and desktop1,
    // then app2 and desktop2.
    int connections_ = 0;

    // A connection of the application's and one of the desktop's, owning `names`.
    struct Peers {
        // QDBusConnection has no default constructor; the empty name gives an unconnected
        // placeholder until peers() assigns the real one.
        QDBusConnection app{QString()};
        QDBusConnection desktop{QString()};
        Desktop served;
        // Runs while `served` still exists, so the object is off the bus before it is destroyed.
        // Tests declare their inhibitor after the Peers, so it goes first and can still send its
        // release.
        ~Peers()
        {
            desktop.unregisterObject(QStringLiteral("/org/freedesktop"));
            QDBusConnection::disconnectFromBus(app.name());
            QDBusConnection::disconnectFromBus(desktop.name());
        }
    };
    // On the heap because the bus registration keeps the address of `served`, which must not move.
    // The names decide which services exist; with none, the object is registered but no call to a
    // service name finds it.
    std::unique_ptr<Peers> peers(const QStringList& names)
    {
        auto p = std::make_unique<Peers>();
        const int n = ++connections_;
        p->app = QDBusConnection::connectToBus(address_, QStringLiteral("app%1").arg(n));
        p->desktop = QDBusConnection::connectToBus(address_, QStringLiteral("desktop%1").arg(n));
        for (const QString& name : names)
            p->desktop.registerService(name);
        // SubPath lets one object answer for the portal's path, the screen saver's path and
        // kHandle alike.
        p->desktop.registerVirtualObject(QStringLiteral("/org/freedesktop"), &p->served, QDBusConnection::SubPath);
        return p;
    }

    static QStringList members(const QList<Call>& calls)
    {
        QStringList out;
        for (const Call& c : calls)
            out << c.interface + u'.' + c.member;
        return out;
    }

private slots:
    void initTestCase()
    {
        // With --nofork the daemon stays the child process that cleanupTestCase() ends;
        // --print-address=1 writes its address to standard output, where it is read below.
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        QVERIFY2(bus_.waitForStarted(), "dbus-daemon did not start");
        // A started process has not necessarily printed its address yet, so wait for a whole line.
        QVERIFY(QTest::qWaitFor([&] { return bus_.canReadLine(); }, 10000));
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
    }

    void cleanupTestCase()
    {
        bus_.terminate();
        bus_.waitForFinished(5000);
    }

    // With both services on the bus the portal is used and the screen saver is not called.
    void portalFirst()
    {
        auto p = peers({QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("org.freedesktop.ScreenSaver")});
        {
            ScreenInhibitor inhibitor(p->app);
            inhibitor.setWanted(true, QStringLiteral("Listening"));
            QVERIFY(QTest::qWaitFor([&] { return inhibitor.inhibited(); }, 5000));
            QCOMPARE(inhibitor.via(), ScreenInhibitor::Via::Portal);
            QCOMPARE(members(p->served.calls), QStringList{QStringLiteral("org.freedesktop.portal.Inhibit.Inhibit")});
            const Call& inhibit = p->served.calls.first();
            QCOMPARE(inhibit.path, QStringLiteral("/org/freedesktop/portal/desktop"));
            QCOMPARE(inhibit.arguments.at(1).toUInt(), 8u); // idle
            // A nested map arrives still marshalled as a QDBusArgument, so it needs qdbus_cast; a
            // plain toMap() would come out empty.
            QCOMPARE(qdbus_cast<QVariantMap>(inhibit.arguments.at(2)).value(QStringLiteral("reason")).toString(),
                     QStringLiteral("Listening"));

            inhibitor.setWanted(true, QStringLiteral("Listening")); // held already: no second request
            inhibitor.setWanted(false, QString());
            // The state changes at once, while the Close call is still on its way; hence the wait
            // after it. A count of exactly 2 there also shows that the repeated request sent
            // nothing.
            QVERIFY(!inhibitor.inhibited());
            QVERIFY(QTest::qWaitFor([&] { return p->served.calls.size() == 2; }, 5000));
            QCOMPARE(p->served.calls.at(1).path, kHandle);
            QCOMPARE(p->served.calls.at(1).member, QStringLiteral("Close"));
            QCOMPARE(p->served.calls.at(1).interface, QStringLiteral("org.freedesktop.portal.Request"));

            inhibitor.setWanted(true, QStringLiteral("Reading"));
            QVERIFY(QTest::qWaitFor([&] { return inhibitor.inhibited(); }, 5000));
        }
        // Gone while holding it: released.
        QVERIFY(QTest::qWaitFor([&] { return p->served.calls.size() == 4; }, 5000));
        QCOMPARE(p->served.calls.at(3).member, QStringLiteral("Close"));
    }

    void screenSaverWithoutPortal()
    {
        auto p = peers({QStringLiteral("org.freedesktop.ScreenSaver")});
        ScreenInhibitor inhibitor(p->app);
        inhibitor.setWanted(true, QStringLiteral("Listening"));
        QVERIFY(QTest::qWaitFor([&] { return inhibitor.inhibited(); }, 5000));
        QCOMPARE(inhibitor.via(), ScreenInhibitor::Via::ScreenSaver);
        QCOMPARE(members(p->served.calls), QStringList{QStringLiteral("org.freedesktop.ScreenSaver.Inhibit")});
        QCOMPARE(p->served.calls.first().path, QStringLiteral("/org/freedesktop/ScreenSaver"));
        // Here the reason is a plain string argument, not an entry in an options map as with the
        // portal.
        QCOMPARE(p->served.calls.first().arguments.at(1).toString(), QStringLiteral("Listening"));
        inhibitor.setWanted(false, QString());
        QVERIFY(QTest::qWaitFor([&] { return p->served.calls.size() == 2; }, 5000));
        QCOMPARE(p->served.calls.at(1).member, QStringLiteral("UnInhibit"));
        // The cookie from the Inhibit reply comes back, as an unsigned integer.
        QCOMPARE(p->served.calls.at(1).arguments, QVariantList{uint(42)});
    }

    void noDesktop()
    {
        auto p = peers({});
        ScreenInhibitor inhibitor(p->app);
        inhibitor.setWanted(true, QStringLiteral("Listening"));
        QVERIFY(inhibitor.pending());
        QVERIFY(QTest::qWaitFor([&] { return !inhibitor.pending(); }, 5000)); // both refused by the bus itself
        QVERIFY(!inhibitor.inhibited());
        // The object is registered, but this connection owns no service name, so nothing is
        // delivered to it.
        QVERIFY(p->served.calls.isEmpty());
        inhibitor.setWanted(false, QString());
        QVERIFY(!inhibitor.inhibited());
    }

    // Released before the desktop answered: released as soon as it does.
    void releasedBeforeTheAnswer()
    {
        auto p = peers({QStringLiteral("org.freedesktop.portal.Desktop")});
        // Set before the request, or the reply would go out at once.
        p->served.answer = false;
        ScreenInhibitor inhibitor(p->app);
        inhibitor.setWanted(true, QStringLiteral("Listening"));
        // Waits on the held reply, since inhibited() cannot turn true without an answer.
        QVERIFY(QTest::qWaitFor([&] { return !p->served.held.isEmpty(); }, 5000));
        inhibitor.setWanted(false, QString());
        // Before flush(), so that the Close that follows is answered and not held.
        p->served.answer = true;
        p->served.flush(p->desktop);
        QVERIFY(QTest::qWaitFor([&] { return p->served.calls.size() == 2; }, 5000));
        QCOMPARE(p->served.calls.at(1).member, QStringLiteral("Close"));
        QVERIFY(!inhibitor.inhibited());
    }

    // The setting with the reader shown or not; listening is covered by its own test.
    void readerWithTheSetting()
    {
        auto p = peers({QStringLiteral("org.freedesktop.portal.Desktop")});
        KeepAwake keep(nullptr);
        // Before anything can apply, so the inhibitor made later talks to the private bus.
        keep.setBus(p->app);
        Global::keepAwake = false;
        keep.setReaderShown(true);
        QVERIFY(!keep.applies());
        QVERIFY(!keep.inhibitor()); // not a word to the desktop until it applies

        Global::keepAwake = true;
        // The flag is a plain global written directly, so the object has to be told to look at it
        // again.
        keep.settingChanged();
        QVERIFY(keep.applies());
        QVERIFY(QTest::qWaitFor([&] { return keep.inhibitor()->inhibited(); }, 5000));

        keep.setReaderShown(false);
        QVERIFY(!keep.applies());
        QVERIFY(QTest::qWaitFor([&] { return p->served.calls.size() == 2; }, 5000));
        QCOMPARE(members(p->served.calls), (QStringList{QStringLiteral("org.freedesktop.portal.Inhibit.Inhibit"),
                                                        QStringLiteral("org.freedesktop.portal.Request.Close")}));
        // Global state outlives the test, so the setting is put back off.
        Global::keepAwake = false;
    }
};

QTEST_GUILESS_MAIN(TestKeepAwake)
#include "tst_keepawake.moc"
