/*
 * Checks the frame around the screens: which splash image and skin are chosen, how the command
 * line is read, and how the main window gets from its splash to the home screen. Three tests run
 * from tables, and one of those shares a single app between its rows. The window and frame tests
 * depend on the event loop: frame reports are queued first and answered when it runs, and the
 * tests then make sure that the answer was given once. The last test covers arming and cancelling
 * a timer.
 */
#include "app/multidpisplashscreen.h"
#include "controls/framewatch.h"
#include "platform/timekeeper.h"
#include "testsupport.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <thread>

// Keeps the statically linked QML plugin in the program, so that the engine can load the main
// window's module.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after the last test. The shared fixture lives longer than a single row, so it is
    // released here and not at the end of a function.
    void cleanupTestCase() { skinFixture_.reset(); }

    void splashImageByLargerSide_data()
    {
        // The larger side decides, whichever way the screen is held. The limits belong to the
        // smaller image: 800 still takes SplashImage800, while 801 moves on to SplashImage1280,
        // and the same happens between 1920 and 1921.
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QString>("image");
        QTest::newRow("480x800") << QSize(480, 800) << "SplashImage800";
        QTest::newRow("800x480 landscape") << QSize(800, 480) << "SplashImage800";
        QTest::newRow("801") << QSize(600, 801) << "SplashImage1280";
        QTest::newRow("1280") << QSize(720, 1280) << "SplashImage1280";
        QTest::newRow("1920") << QSize(1920, 1080) << "SplashImage1920";
        QTest::newRow("1921") << QSize(1200, 1921) << "SplashImage2560";
        QTest::newRow("2560") << QSize(1600, 2560) << "SplashImage2560";
    }
    void splashImageByLargerSide()
    {
        QFETCH(QSize, pixels);
        QFETCH(QString, image);
        QCOMPARE(MultiDPISplashScreen::imageName(pixels), image);
    }

    void skinFollowsTheme_data()
    {
        // The order of the rows matters. Theme 7 has no skin, so the last row expects
        // ApplicationSkin4, which the row for theme 3 has just set in the same app.
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("skin");
        QTest::newRow("0") << 0 << "ApplicationSkin1";
        QTest::newRow("1") << 1 << "ApplicationSkin2";
        QTest::newRow("2") << 2 << "ApplicationSkin3";
        QTest::newRow("3") << 3 << "ApplicationSkin4";
        QTest::newRow("unknown keeps the current skin") << 7 << "ApplicationSkin4";
    }
    void skinFollowsTheme()
    {
        QFETCH(int, theme);
        QFETCH(QString, skin);
        // Built by the first row and kept for the others, since a new app for each row would have
        // no earlier skin to hold on to.
        if (!skinFixture_) {
            skinFixture_ = std::make_unique<AppFixture>();
            skinFixture_->writeShippedAssets();
            skinFixture_->start();
        }
        kindrel& app = *skinFixture_->app;
        // setCustomSkin() takes no argument and goes by Global::theme, so the theme has to be set
        // first.
        Global::theme = theme;
        app.setCustomSkin();
        QCOMPARE(app.skinName(), skin);
    }

    void options_data()
    {
        // Refused rows leave the folder and the library empty; those two columns are compared only
        // when the options are accepted.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("library");
        // The first argument is the program's name. Values are given both after a space and after
        // an equals sign, and the library address gains a slash at its end.
        QTest::newRow("folders and library")
            << QStringList{u"kindrel"_qs, u"--data-dir"_qs, u"/tmp/d"_qs, u"--assets-dir=/tmp/a"_qs,
                           u"--library-url"_qs, u"http://127.0.0.1:8642/lib"_qs}
            << true << "/tmp/d" << "http://127.0.0.1:8642/lib/";
        // Asking for help counts as not accepted: no options come back, but a message does.
        QTest::newRow("help") << QStringList{u"kindrel"_qs, u"--help"_qs} << false << "" << "";
        QTest::newRow("unknown option") << QStringList{u"kindrel"_qs, u"--nope"_qs} << false << "" << "";
        QTest::newRow("library must be http") << QStringList{u"kindrel"_qs, u"--library-url"_qs, u"file:///etc"_qs}
                                              << false << "" << "";
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        QFETCH(QString, dataDir);
        QFETCH(QString, library);
        QString message;
        int exitCode = -1;
        const auto o = AppOptions::fromArguments(arguments, &message, &exitCode);
        QCOMPARE(o.has_value(), accepted);
        if (o) {
            QCOMPARE(o->dataDir, dataDir);
            // A fixed value, because a single row is accepted; another accepted row would have to
            // name the same assets folder.
            QCOMPARE(o->assetsDir, u"/tmp/a"_qs);
            QCOMPARE(o->libraryUrl.toString(), library);
        } else {
            QVERIFY(!message.isEmpty());
        }
    }

    // The window comes up with its splash, start-up runs, the home screen is pushed.
    void mainWindowStartsOnTheHomeScreen()
    {
        AppFixture f;
        f.writeShippedAssets();
        // Removed before the app is built, so that start-up finds the text missing and has a
        // notice to bring to the home screen.
        QFile::remove(f.asset(u"assets/KJV.xml"_qs));
        Global::reset();
        kindrel app(f.options, ScreenInfo{});
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        QVERIFY(window);
        auto* splash = window->findChild<QQuickItem*>(u"splashImage"_qs);
        QVERIFY(splash);
        // Checked without running the event loop first, so the splash has to be up as soon as
        // showMainWindow() returns.
        QVERIFY(splash->parentItem()->isVisible());

        QTRY_VERIFY(app.started());
        auto* stack = window->findChild<QQuickItem*>(u"viewStack"_qs);
        QVERIFY(stack);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QVERIFY(!splash->parentItem()->isVisible());
        QCOMPARE(splash->property("status").toInt(), 0); // its picture let go: Image.Null
        QTRY_VERIFY(window->findChild<QQuickItem*>(u"kindrelHomeView"_qs));
        // The notice about the missing text reaches the home screen.
        QTRY_VERIFY(findItem(window->contentItem(), u"noticeLabel"_qs));
        QVERIFY(findItem(window->contentItem(), u"noticeLabel"_qs)->property("text").toString().contains(u"KJV"));

        app.pushScreen(u"kindrelHomeView"_qs, 5);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        app.popScreen();
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        app.popScreen(); // never below the first view
        QCOMPARE(stack->property("depth").toInt(), 1);
        // Two pushes in a row with no wait between them: neither may be lost, so the depth goes
        // from 1 to 3 before popToFirst() brings it back to 1.
        app.pushScreen(u"kindrelHomeView"_qs);
        app.pushScreen(u"kindrelHomeView"_qs);
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        app.popToFirst();
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
    }

    // A threaded render loop reports its frames from its own thread, so several reports can
    // wait in the queue before the first one is answered: start-up still runs once.
    void startsOnceWhenFramesQueueUp()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        kindrel app(f.options, ScreenInfo{});
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        QVERIFY(window);
        // An automatic connection compares the emitting thread with the receiver's, so a signal
        // sent from here is queued for the main thread instead of being handled at once.
        std::thread renderThread([window] {
            for (int i = 0; i < 3; ++i)
                emit window->frameSwapped();
        });
        // Joined before the event loop runs, so the three reports are waiting together when the
        // first one is answered.
        renderThread.join();
        QTRY_VERIFY(app.started());
        auto* stack = window->findChild<QQuickItem*>(u"viewStack"_qs);
        QVERIFY(stack);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        // The check above passes as soon as the depth reaches 1. The extra wait gives the
        // remaining reports time to push a second home screen, if they were going to.
        QTest::qWait(50);
        QCOMPARE(stack->property("depth").toInt(), 1);
        QCOMPARE(findItems(window->contentItem(), u"kindrelHomeView"_qs).size(), 1);
    }

    // What waits for a screen's first frame is let go once, however many frames were queued.
    void frameWatchShowsOnce()
    {
        // The window is never shown, so the two signals sent by hand are the frames it reports.
        QQuickWindow window;
        FrameWatch watch;
        int changes = 0;
        connect(&watch, &FrameWatch::shownChanged, &watch, [&] { ++changes; });
        // Puts the watch into the window, whose frames it is to wait for.
        watch.setParentItem(window.contentItem());
        std::thread renderThread([&window] {
            emit window.frameSwapped();
            emit window.frameSwapped();
        });
        renderThread.join();
        // Delivers both queued reports in one go; shownChanged may still come only once.
        QCoreApplication::processEvents();
        QVERIFY(watch.shown());
        QCOMPARE(changes, 1);
    }

    // The bars' and status line's seconds are meant to the millisecond, not within Qt's coarse
    // 5%; a cancelled time-out stops at once, not only once its timer is deleted.
    void systemTimers()
    {
        SystemTimekeeper time;
        QObject context;
        int handle = -1;
        int runs = 0;
        // The event loop does not run between here and cancel(), so the 1 ms timer cannot fire
        // before it is cancelled.
        time.arm(handle, 1, &context, [&] { ++runs; });
        const QList<QTimer*> timers = context.findChildren<QTimer*>();
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.first()->timerType(), Qt::PreciseTimer);
        // Turns null if cancelling deletes the timer at once, so the check below can accept either
        // a timer that is gone or one that has stopped; a plain pointer would be left dangling.
        const QPointer<QTimer> timer = timers.first();
        time.cancel(handle);
        QVERIFY(!timer || !timer->isActive());
        QVERIFY(!time.isPending(handle));
        // Far longer than the 1 ms that was asked for, so a timer still alive would have counted a
        // run by now.
        QTest::qWait(20);
        QCOMPARE(runs, 0);
    }

private:
    // Empty until the first row of skinFollowsTheme() fills it.
    std::unique_ptr<AppFixture> skinFixture_;
};

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
