// The reader's Listen control and the media player on the bus, with the application's own
// listening (the real Flite engine through the real speech module, to a sound server of the
// test's own) over the real reader screen. Every verse is one short word, so a chapter is read
// in a few seconds; the pause between verses is our timer's, advanced by hand.
#include "listening/keepawake.h"
#include "listening/listening.h"
#include "listening/mediasession.h"
#include "listening/speechmodule.h"
#include "platform/timekeeper.h"
#include "readerfixture.h"
#include "views/plans/rpdetailsview.h"
#include "soundserver.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

bool underlined(ReaderWindow& w, int verse)
{
    QQuickItem* label = w.item(u"bible1label%1"_qs.arg(verse + 1));
    return label && label->property("font").value<QFont>().underline();
}

// What PropertiesChanged told of the player.
class BusWatcher : public QObject {
    Q_OBJECT
public:
    QStringList statuses;
    QStringList titles;
public slots:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        if (interface != u"org.mpris.MediaPlayer2.Player")
            return;
        if (properties.contains(u"PlaybackStatus"_qs))
            statuses << properties.value(u"PlaybackStatus"_qs).toString();
        if (properties.contains(u"Metadata"_qs)) {
            const QVariant value = properties.value(u"Metadata"_qs);
            QVariantMap map = value.toMap();
            if (value.canConvert<QDBusArgument>())
                value.value<QDBusArgument>() >> map;
            titles << map.value(u"xesam:title"_qs).toString();
        }
    }
};

} // namespace

class ListenReaderTest : public QObject {
    Q_OBJECT

    SoundServer sound_;
    ManualTimekeeper clock_;
    QProcess bus_;
    QString address_;

    Listening* listening() { return Listening::instance(); }

    // The reader built (which resets the state), at the speed the chapters here are read at:
    // Qt 6.4's Flite engine loses some words at the normal speed (its sound writes fail when
    // the output's buffer is full), and reads these well.
    static bool ready(ReaderWindow& w)
    {
        if (!w.ready())
            return false;
        Global::audioRate = 0.5;
        return true;
    }

    // Moves our clock over each pause between verses until `until` holds.
    bool listenUntil(const std::function<bool()>& until, int ms = 20000)
    {
        return QTest::qWaitFor([&] {
            if (clock_.pendingCount() > 0)
                clock_.advance(Listening::kVerseGapMs);
            return until();
        }, ms);
    }

    // gdbus, as another program on the session bus runs it; its answer, or empty on failure.
    QString gdbus(const QStringList& arguments)
    {
        QProcess p;
        p.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("call"), QStringLiteral("--address"), address_,
                                                     QStringLiteral("--dest"), MediaSession::instance()->serviceName(),
                                                     QStringLiteral("--object-path"), QLatin1String(MediaSession::kObjectPath)}
                                             + arguments);
        // Our own process answers the call: the event loop runs while gdbus waits.
        if (!p.waitForStarted() || !QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000))
            return {};
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
    }
    QString playerProperty(const QString& name)
    {
        return gdbus({QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      QStringLiteral("org.mpris.MediaPlayer2.Player"), name});
    }
    QString playerCall(const QString& method)
    {
        return gdbus({QStringLiteral("--method"), u"org.mpris.MediaPlayer2.Player."_qs + method});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(sound_.start(), "pulseaudio with a null sink did not start");
        Timekeeper::install(&clock_);
        speechmodule::setPath(QStringLiteral(KINDREL_SPEECH_MODULE));
        listening()->setEngines({QStringLiteral("flite")});
        listening()->setVerseSource([](int, int, int, int) { return QStringLiteral("One."); });
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        QVERIFY2(bus_.waitForStarted(), "dbus-daemon did not start");
        QVERIFY(QTest::qWaitFor([&] { return bus_.canReadLine(); }, 10000));
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        MediaSession::instance()->setBus(QDBusConnection::connectToBus(address_, QStringLiteral("app")));
    }

    void cleanupTestCase()
    {
        Timekeeper::install(nullptr);
        bus_.terminate();
        bus_.waitForFinished(5000);
    }

    void cleanup()
    {
        listening()->stop();
        Global::audioNextMode = 0;
        Global::audioAutoScroll = false;
    }

    // Listen from the first verse on screen: its verse underlined, then the next, the page
    // turned at the chapter's end; the bar's pause, resume, next and stop.
    void listenFromTheScreen()
    {
        AppFixture f;
        writeReaderAssets(f);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(ready(w));
        Global::audioNextMode = 1;
        ReadBibleView* view = w.readerView();
        QQuickItem* scroller = w.item(u"scroller1"_qs);
        // Genesis 1:29 begins at the top; 1:28's end is still on screen above it.
        scroller->setProperty("contentY", view->rowY(29) - 5);
        QCoreApplication::processEvents();
        QQuickItem* bar = w.item(u"listeningBar"_qs);
        QVERIFY(!bar->isVisible());
        QVERIFY(KeepAwake::instance()->readerShown());

        w.tap(w.item(u"listenButton"_qs));
        QVERIFY(KeepAwake::instance()->applies());
        QVERIFY(listening()->active());
        QCOMPARE(listening()->verse(), 28);
        QVERIFY(underlined(w, 28));
        QVERIFY(bar->isVisible());
        QVERIFY(listenUntil([&] { return listening()->verse() == 29; }));
        QVERIFY(underlined(w, 29));
        QVERIFY(!underlined(w, 28));

        const int rebuilds = view->rebuildCount();
        QVERIFY(listenUntil([&] { return Global::currentCh == 1; }));
        QCOMPARE(Global::currentBook, 0);
        QVERIFY(view->rebuildCount() > rebuilds);
        QVERIFY(w.readerView()->showsListenedChapter());
        QCOMPARE(listening()->verse(), 0);
        QVERIFY(underlined(w, 0));

        w.drawFrame();
        w.tap(w.item(u"listenPauseButton"_qs));
        QVERIFY(listening()->paused());
        QCOMPARE(w.item(u"listenPauseButton"_qs)->property("iconName").toString(), u"play"_qs);
        w.tap(w.item(u"listenPauseButton"_qs));
        QVERIFY(!listening()->paused());
        w.tap(w.item(u"listenNextButton"_qs));
        QCOMPARE(listening()->verse(), 1);
        QVERIFY(underlined(w, 1));
        w.tap(w.item(u"listenStopButton"_qs));
        QVERIFY(!listening()->active());
        QVERIFY(!underlined(w, 1));
        QVERIFY(!bar->isVisible());
    }

    // From the selected verse; with the setting on, the text follows a verse read below the screen.
    void selectedVerseAndFollowing_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("follows") << true;
        QTest::newRow("stays") << false;
    }
    void selectedVerseAndFollowing()
    {
        QFETCH(bool, follow);
        AppFixture f;
        writeReaderAssets(f);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(ready(w));
        Global::audioAutoScroll = follow;
        ReadBibleView* view = w.readerView();
        QQuickItem* scroller = w.item(u"scroller1"_qs);
        const double height = scroller->height();
        // The last verse that ends on screen, selected; the one after it reaches below.
        int last = 0;
        while (view->rowY(last + 3) <= height)
            ++last;
        view->verseClick(last + 1);
        QCOMPARE(view->verseSelected(), last);
        w.drawFrame();
        w.tap(w.item(u"listenButton"_qs));
        QCOMPARE(listening()->verse(), last);
        QCOMPARE(scroller->property("contentY").toDouble(), 0.0);
        QVERIFY(listenUntil([&] { return listening()->verse() == last + 1; }));
        QCoreApplication::processEvents();
        const double top = scroller->property("contentY").toDouble();
        if (follow) {
            QVERIFY2(view->rowY(last + 2) >= top && view->rowY(last + 3) <= top + height, qPrintable(QString::number(top)));
        } else {
            QCOMPARE(top, 0.0);
        }
    }

    // A reader taken elsewhere while listening stays there at the turn, and offers the way back.
    void readerTakenElsewhere()
    {
        AppFixture f;
        writeReaderAssets(f);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(ready(w));
        Global::audioNextMode = 1;
        ReadBibleView* view = w.readerView();
        view->verseClick(31); // Genesis 1:31, the chapter's last
        w.drawFrame();
        w.tap(w.item(u"listenButton"_qs));
        QCOMPARE(listening()->verse(), 30);
        view->goNext();
        view->goNext();
        QCOMPARE(Global::currentCh, 2);
        QVERIFY(!view->showsListenedChapter());
        QVERIFY(listenUntil([&] { return listening()->chapter() == 1; }));
        QCOMPARE(Global::currentCh, 2);
        QQuickItem* place = w.item(u"listenPlaceButton"_qs);
        QVERIFY(place->isVisible());
        QCOMPARE(place->property("text").toString(), u"Go to "_qs + Global::bookNames.value(0) + u" 2"_qs);
        w.drawFrame();
        w.tap(place);
        QCOMPARE(Global::currentCh, 1);
        QVERIFY(view->showsListenedChapter());
        QVERIFY(!place->isVisible());
    }

    // A translation in a language the engine has no voice for: the status line says so, and
    // the default voice reads on.
    void noVoiceOnTheStatusLine()
    {
        AppFixture f;
        writeReaderAssets(f);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(ready(w));
        Global::bibleNames[Global::bible1selected] = QStringLiteral("Español - Reina-Valera 1909");
        w.tap(w.item(u"listenButton"_qs));
        QVERIFY(w.readerView()->statusShown());
        QCOMPARE(w.readerView()->statusText(), u"No voice for this language"_qs);
        QVERIFY(listening()->active());
        QVERIFY(listenUntil([&] { return listening()->verse() == 1; }));
        QVERIFY(w.item(u"listenButton"_qs)->isEnabled());
    }

    // The lock screen's side: the player on the bus while listening, driven by gdbus.
    void mediaPlayerOnTheBus()
    {
        AppFixture f;
        writeReaderAssets(f);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(ready(w));
        QVERIFY(!MediaSession::instance()->registered());
        BusWatcher watcher;
        QDBusConnection watching = QDBusConnection::connectToBus(address_, QStringLiteral("watcher"));
        QVERIFY(watching.connect(QString(), QLatin1String(MediaSession::kObjectPath), u"org.freedesktop.DBus.Properties"_qs,
                                 u"PropertiesChanged"_qs, &watcher, SLOT(changed(QString, QVariantMap, QStringList))));

        w.tap(w.item(u"listenButton"_qs));
        QVERIFY(MediaSession::instance()->registered());
        QCOMPARE(MediaSession::instance()->serviceName(), u"org.mpris.MediaPlayer2.kindrel"_qs);
        QCOMPARE(playerProperty(u"PlaybackStatus"_qs), u"(<'Playing'>,)"_qs);
        const QString genesis = Global::bookNames.value(0);
        QVERIFY2(playerProperty(u"Metadata"_qs).contains(u"'xesam:title': <'%1 1'>"_qs.arg(genesis)),
                 qPrintable(playerProperty(u"Metadata"_qs)));
        QCOMPARE(gdbus({u"--method"_qs, u"org.freedesktop.DBus.Properties.Get"_qs, u"org.mpris.MediaPlayer2"_qs, u"Identity"_qs}),
                 u"(<'Kindrel'>,)"_qs);

        QCOMPARE(playerCall(u"Pause"_qs), u"()"_qs);
        QVERIFY(listening()->paused());
        QCOMPARE(playerCall(u"Play"_qs), u"()"_qs);
        QVERIFY(listening()->active() && !listening()->paused());
        // Next and previous are chapters, as a track is: the reader turns with them.
        playerCall(u"Next"_qs);
        QCOMPARE(listening()->chapter(), 1);
        QCOMPARE(Global::currentCh, 1);
        playerCall(u"Previous"_qs);
        QCOMPARE(Global::currentCh, 0);
        QCOMPARE(playerCall(u"PlayPause"_qs), u"()"_qs);
        QVERIFY(listening()->paused());
        QVERIFY(QTest::qWaitFor([&] { return watcher.statuses.size() == 3 && watcher.titles.size() == 2; }, 5000));
        QCOMPARE(watcher.statuses, (QStringList{u"Paused"_qs, u"Playing"_qs, u"Paused"_qs}));
        QCOMPARE(watcher.titles, (QStringList{genesis + u" 2"_qs, genesis + u" 1"_qs}));

        playerCall(u"Stop"_qs);
        QVERIFY(!listening()->active());
        QVERIFY(!MediaSession::instance()->registered());
        QProcess owner;
        owner.start(u"gdbus"_qs, {u"call"_qs, u"--address"_qs, address_, u"--dest"_qs, u"org.freedesktop.DBus"_qs, u"--object-path"_qs,
                                 u"/org/freedesktop/DBus"_qs, u"--method"_qs, u"org.freedesktop.DBus.NameHasOwner"_qs,
                                 u"org.mpris.MediaPlayer2.kindrel"_qs});
        QVERIFY(owner.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(owner.readAllStandardOutput()).trimmed(), u"(false,)"_qs);
        QDBusConnection::disconnectFromBus(watching.name());
    }

    // Listen to today: the day's passages in order, the reader opened on the first.
    void listenToToday()
    {
        AppFixture f;
        writeReaderAssets(f);
        QFile plans(QStringLiteral(KINDREL_BUILT_PLANS));
        QVERIFY(plans.open(QIODevice::ReadOnly));
        writeFile(f.asset(u"assets/readingplans2.xml"_qs), plans.readAll());
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(ready(w));
        Global::selectedRP = 0;
        w.app->pushScreen(u"RPDetailsView"_qs);
        QVERIFY(w.waitForTop(u"RPDetailsView"_qs));
        auto* day = qobject_cast<RPDetailsView*>(w.topView());
        day->daySelected(1);
        const QStringList first = day->verses().constFirst();
        w.drawFrame();
        w.tap(w.onTop(u"listenTodayButton"_qs));
        QVERIFY(listening()->active());
        QVERIFY(listening()->passages());
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, first.at(0).toInt() - 1);
        QCOMPARE(Global::currentCh, first.at(1).toInt() - 1);
        QCOMPARE(listening()->book(), Global::currentBook);
        QVERIFY(w.topReader()->showsListenedChapter());
    }

    // Run alone (its own ctest entry): before any engine is made, none that starts disables
    // Listen with its reason, said on the status line; the reader goes on.
    void noEngineDisablesListen()
    {
        if (!listening()->engineName().isEmpty() || !listening()->available())
            QSKIP("an engine was made already: run this case alone");
        listening()->setEngines({QStringLiteral("no-such-engine")});
        AppFixture f;
        writeReaderAssets(f);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(ready(w));
        QQuickItem* button = w.item(u"listenButton"_qs);
        w.tap(button);
        QVERIFY(!listening()->active());
        QVERIFY(!button->isEnabled());
        const QString reason = listening()->unavailableReason();
        QVERIFY2(reason.startsWith(u"No speech engine could start"_qs), qPrintable(reason));
        QCOMPARE(w.readerView()->statusText(), reason);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Description), reason);
        w.readerView()->goNext();
        QCOMPARE(Global::currentCh, 1);
    }
};

// Qt 6.4's PulseAudio backend can crash in its exit handlers after speech; the results are
// written by then, so the test leaves without them.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        ListenReaderTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    std::fflush(nullptr);
    std::_Exit(status);
}
#include "tst_listenreader.moc"
