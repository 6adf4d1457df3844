/*
 * Drives a running application window with real clicks and key presses and checks what the home
 * screen does: its layout, the screens it asks for, the pages it hands to the browser and how
 * Escape leaves it. One fixture, application and window, set up in initTestCase, serve all the
 * tests. Before each row, init restores the standard buttons, the single home screen and the 360
 * by 640 window. Most lookups begin at the screen on top of the stack, so the stack has to settle
 * before they are used.
 */
#include "app/kindrelhomeview.h"
#include "controls/units.h"
#include "testsupport.h"

#include <QDesktopServices>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has nothing else referring to it, so the linker could drop it and
// the engine would not find its types.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

// Receives what the home screen hands to the system browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
public:
    // Grows over the whole run, so a test has to clear it before comparing.
    QList<QUrl> opened;
public slots:
    // Qt calls this by the name "open" given to setUrlHandler, so it must stay a slot or invokable
    // taking one QUrl, and a rename must be made in both places.
    void open(const QUrl& url) { opened << url; }
};

class HomeTest : public QObject {
    Q_OBJECT
private slots:
    // A failure here keeps Qt Test from running the tests, which is why they use window_, stack_
    // and view_ without checking them.
    void initTestCase()
    {
        fixture_.writeShippedAssets();
        Global::reset();
        app_ = std::make_unique<kindrel>(fixture_.options, ScreenInfo{});
        QVERIFY(app_->showMainWindow(engine_));
        window_ = qobject_cast<QQuickWindow*>(app_->mainWindow());
        QVERIFY(window_);
        window_->resize(360, 640);
        stack_ = window_->findChild<QQuickItem*>(u"viewStack"_qs);
        QVERIFY(stack_);
        QTRY_VERIFY(app_->started());
        QTRY_COMPARE(stack_->property("depth").toInt(), 1);
        view_ = window_->findChild<kindrelHomeView*>();
        QVERIFY(view_);
        // Handlers are kept per scheme, so http and https each need their own.
        QDesktopServices::setUrlHandler(u"https"_qs, &browser_, "open");
        QDesktopServices::setUrlHandler(u"http"_qs, &browser_, "open");
    }
    // The handler table belongs to the process and holds a plain pointer to browser_, so the
    // entries go before that object does.
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(u"https"_qs);
        QDesktopServices::unsetUrlHandler(u"http"_qs);
    }
    // Runs before each data row, not just each test. The button size comes first so that the fit
    // backToHome waits for is the one for standard buttons.
    void init()
    {
        Global::setButtonSize(81, 65);
        backToHome();
    }
    void cleanup() { Global::setButtonSize(81, 65); }

    // The check that exportButton does not exist yet relies on no earlier test having opened the
    // menu. Qt Test runs slots in declaration order, so this one stays ahead of the tests that
    // open it.
    void everyControlIsThere()
    {
        const char* names[] = {"homeButton", "menuButton", "mainScroller", "scrollerVGroup", "readButton",
                               "booksButton", "notesButton", "settingsButton", "newsScroller", "newsText",
                               "buttonsGroup", "donateButton", "facebookButton", "newsGraphic", "newsRect"};
        for (const char* name : names)
            QVERIFY2(item(QLatin1StringView(name)), name);
        // The view menu's items are built when it first opens.
        QVERIFY(!window_->findChild<QQuickItem*>(u"exportButton"_qs));
        QObject* menu = window_->findChild<QObject*>(u"viewMenu"_qs);
        tap(item(u"menuButton"_qs));
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(window_->findChild<QQuickItem*>(u"exportButton"_qs));
        QVERIFY(window_->findChild<QQuickItem*>(u"importButton"_qs));
        QMetaObject::invokeMethod(menu, "close");
        // With a closing transition, opened turns false at its start but visible only at its end,
        // so visible tells when the menu is really gone.
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(item(u"actionBarTitle"_qs)->property("text").toString(), u"Kindrel Bible Reader"_qs);
        QCOMPARE(item(u"readButton"_qs)->property("text").toString(), u"Read Bible"_qs);
        QVERIFY(!item(u"newsText"_qs)->property("text").toString().isEmpty());
    }

    // The frame starts at the top of the news text, is as wide as it, and as tall as the
    // text area, the button row and 10 units; the button row sits right under the text.
    void newsBoxFitsEverySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("buttonScale");
        QTest::newRow("phone landscape") << QSize(640, 360) << 1.0;
        QTest::newRow("tablet") << QSize(800, 1280) << 1.0;
        QTest::newRow("back to portrait") << QSize(360, 640) << 1.0;
        // Same screen size, larger buttons: the content moves under the box.
        QTest::newRow("large buttons") << QSize(360, 640) << 540.0 / 405.0;
        QTest::newRow("large buttons, landscape") << QSize(640, 360) << 540.0 / 405.0;
    }
    void newsBoxFitsEverySize()
    {
        QFETCH(QSize, size);
        QFETCH(double, buttonScale);
        // Set up before the size changes, so a redraw signalled during those calls is counted too.
        QSignalSpy drawn(view_, &kindrelHomeView::newsBoxDrawn);
        // A scale of 540 / 405 is 4/3, which turns 81 by 65 into 108 by about 86.7.
        Global::setButtonSize(81 * buttonScale, 65 * buttonScale);
        window_->resize(size);
        // Waiting for a redraw first keeps the old layout, which may still fit by its own measure,
        // from passing as the new one.
        QTRY_VERIFY(drawn.count() > 0);
        QTRY_VERIFY(newsBoxFits());
        QQuickItem* scroller = item(u"newsScroller"_qs);
        QQuickItem* group = item(u"buttonsGroup"_qs);
        QQuickItem* rect = item(u"newsRect"_qs);
        QCOMPARE(group->y(), scroller->y() + scroller->height());
        // Nothing runs off the side, and the command buttons stay clear of the frame.
        const QRectF frame = rect->mapRectToScene(QRectF(0, 0, rect->width(), rect->height()));
        QVERIFY(frame.left() >= 0 && frame.right() <= size.width());
        QQuickItem* settings = item(u"settingsButton"_qs);
        const QRectF last = settings->mapRectToScene(QRectF(0, 0, settings->width(), settings->height()));
        // Rectangles that merely share an edge do not intersect, so a button starting exactly
        // where the frame ends passes.
        QVERIFY2(!frame.intersects(last), qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    }

    void buttonsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("inMenu");
        QTest::addColumn<QString>("screen");
        QTest::newRow("read") << "readButton" << false << "ReadBibleView";
        QTest::newRow("books") << "booksButton" << false << "BooksView";
        QTest::newRow("notes") << "notesButton" << false << "NotesListView";
        QTest::newRow("settings") << "settingsButton" << false << "SettingsView";
        QTest::newRow("about") << "homeButton" << false << "AboutView";
        QTest::newRow("export") << "exportButton" << true << "ExportFileView";
        QTest::newRow("import") << "importButton" << true << "ImportFileView";
    }
    void buttonsOpenTheirScreens()
    {
        QFETCH(QString, button);
        QFETCH(bool, inMenu);
        QFETCH(QString, screen);
        QSignalSpy requested(view_, &kindrelHomeView::screenRequested);
        // A screen without a URL must still be requested by its button, but the stack then stays
        // at one screen.
        const bool built = !app_->screenUrl(screen).isEmpty();
        if (!built)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("no such screen \"%1\"").arg(screen)));
        QObject* menu = window_->findChild<QObject*>(u"viewMenu"_qs);
        if (inMenu) {
            tap(item(u"menuButton"_qs));
            QTRY_VERIFY(menu->property("opened").toBool());
            tap(window_->findChild<QQuickItem*>(button));
            QTRY_VERIFY(!menu->property("visible").toBool());
        } else {
            tap(item(button));
        }
        QCOMPARE(requested.count(), 1);
        // First argument of the first emission: the name of the requested screen.
        QCOMPARE(requested.at(0).at(0).toString(), screen);
        if (built) {
            QTRY_COMPARE(stack_->property("depth").toInt(), 2);
            QTRY_COMPARE(topScreen()->objectName(), screen);
            // Coming back rebuilds the home screen, with its label and a fitted box.
            const int builds = homeScreen()->property("buildCount").toInt();
            // The count was read while the other screen covered the home screen, so only a rebuild
            // on return moves it, say from 3 to 4.
            app_->popScreen();
            QTRY_COMPARE(stack_->property("depth").toInt(), 1);
            QTRY_COMPARE(homeScreen()->property("buildCount").toInt(), builds + 1);
            QCOMPARE(item(u"readButton"_qs)->property("text").toString(), u"Read Bible"_qs);
            QTRY_VERIFY(newsBoxFits());
        } else {
            QCOMPARE(stack_->property("depth").toInt(), 1);
        }
    }

    void pagesOpenInTheBrowser_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("donate") << "donateButton" << QUrl(QStringLiteral(KINDREL_DONATE_URL));
        QTest::newRow("community") << "facebookButton" << QUrl(QStringLiteral(KINDREL_SOCIAL_URL));
    }
    void pagesOpenInTheBrowser()
    {
        QFETCH(QString, button);
        QFETCH(QUrl, url);
        // Without this, the second row would find the first row's page in the list as well.
        browser_.opened.clear();
        tap(item(button));
        QCOMPARE(browser_.opened, QList<QUrl>{url});
        QCOMPARE(stack_->property("depth").toInt(), 1);
        QCOMPARE(topScreen(), homeScreen());
    }

    // Escape closes an open menu first; the next one leaves the screen; the home screen stays.
    void escapeClosesTheMenuThenPops()
    {
        app_->pushScreen(u"kindrelHomeView"_qs);
        QTRY_COMPARE(stack_->property("depth").toInt(), 2);
        QTRY_VERIFY(!stack_->property("busy").toBool());
        // Two home screens are on the stack now, so a search of the window by name could return
        // the menu of the covered one.
        QObject* menu = topScreen()->property("viewMenu").value<QObject*>();
        QVERIFY(menu);
        QMetaObject::invokeMethod(topScreen(), "showMenu");
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(window_, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(stack_->property("depth").toInt(), 2);
        QTest::keyClick(window_, Qt::Key_Escape);
        QTRY_COMPARE(stack_->property("depth").toInt(), 1);
        // The device's back key does the same.
        app_->pushScreen(u"kindrelHomeView"_qs);
        QTRY_COMPARE(stack_->property("depth").toInt(), 2);
        QTest::keyClick(window_, Qt::Key_Back);
        QTRY_COMPARE(stack_->property("depth").toInt(), 1);
        QTest::keyClick(window_, Qt::Key_Escape);
        // No change is expected, so there is no condition to wait for; the pause gives a wrong pop
        // time to show.
        QTest::qWait(50);
        QCOMPARE(stack_->property("depth").toInt(), 1);
    }

private:
    // Searches the whole window, so it also finds a covered home screen. With two of them on the
    // stack it could return either.
    QQuickItem* homeScreen() const { return window_->findChild<QQuickItem*>(u"kindrelHomeView"_qs); }
    QQuickItem* topScreen() const { return stack_->property("currentItem").value<QQuickItem*>(); }
    QQuickItem* item(const QString& name) const { return findItem(topScreen(), name); }

    // Depth can drop while the transition is still running, hence the second wait on busy. The
    // last wait hands the test a finished layout.
    void backToHome()
    {
        app_->popToFirst();
        QTRY_COMPARE(stack_->property("depth").toInt(), 1);
        QTRY_VERIFY(!stack_->property("busy").toBool());
        window_->resize(360, 640);
        QTRY_VERIFY(newsBoxFits());
    }

    // A missing item gives false instead of a failure, so QTRY_VERIFY can keep polling while the
    // screen is being built.
    bool newsBoxFits() const
    {
        QQuickItem* scroller = item(u"newsScroller"_qs);
        QQuickItem* group = item(u"buttonsGroup"_qs);
        QQuickItem* rect = item(u"newsRect"_qs);
        if (!scroller || !group || !rect)
            return false;
        // The two items may have different parents, so the scroller's corner is converted to the
        // coordinates rect->x() and rect->y() use.
        const QPointF top = scroller->mapToItem(rect->parentItem(), QPointF(0, 0));
        // qFuzzyCompare is relative and fails near zero: 0 against 1e-13 is unequal, while 1
        // against 1 + 1e-13 is equal. Adding 1 to both positions avoids that.
        return qFuzzyCompare(rect->x() + 1, top.x() + 1) && qFuzzyCompare(rect->y() + 1, top.y() + 1)
            && qFuzzyCompare(rect->width(), scroller->width())
            && qFuzzyCompare(rect->height(), scroller->height() + group->height() + Units::toPixels(10));
    }

    // A failed check returns from this helper only; the test is marked failed, but the caller
    // carries on with its next line.
    void tap(QQuickItem* target)
    {
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible() && target->window());
        // An 80 by 60 item at scene position 100,200 is clicked at 140,230.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(target->window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Members are destroyed in reverse order: the engine goes before the application, and the
    // fixture goes last.
    AppFixture fixture_;
    std::unique_ptr<kindrel> app_;
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    QQuickItem* stack_ = nullptr;
    kindrelHomeView* view_ = nullptr;
    BrowserCatcher browser_;
};

// Creates the GUI application that windows need, unlike the guiless variant.
QTEST_MAIN(HomeTest)
#include "tst_home.moc"
