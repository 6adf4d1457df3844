/*
 * Draws the application's own QML module in real windows and compares what is shown with what each
 * theme, skin or control was asked for. One application, engine and main window are made once and
 * shared, while the control tests build a small window from inline QML through createWindow, on
 * the same engine and so with the same Theme object. Items are found by objectName, and QTRY
 * checks wait where a result needs the event loop. Button sizes are global state, so a test that
 * changes them has to put 81 by 65 back.
 */
#include "controls/units.h"
#include "skins/theme.h"
#include "testsupport.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be named in the program that uses it. Without this the
// linker may drop it, and the "import Kindrel" lines below would find no module.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

// Themes, the application and button skins, and the shared drop-down list, all drawn
// through the real application's QML module.
class SkinsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, and a failed check here keeps them from running. The order
    // matters: the assets are written and the global state is reset before the application is
    // built from the fixture's options.
    void initTestCase()
    {
        fixture_.writeShippedAssets();
        Global::reset();
        app_ = std::make_unique<kindrel>(fixture_.options, ScreenInfo{});
        QVERIFY(app_->showMainWindow(engine_));
        window_ = qobject_cast<QQuickWindow*>(app_->mainWindow());
        QVERIFY(window_);
        // Starting up goes on after the window is shown, so this waits while events are processed.
        // The stack then has to hold exactly one screen, the home screen whose news text the theme
        // test reads.
        QTRY_VERIFY(app_->started());
        stack_ = window_->findChild<QQuickItem*>(u"viewStack"_qs);
        QTRY_COMPARE(stack_->property("depth").toInt(), 1);
    }

    // Each theme gets its skin, picture and text colour at once, on the screen already shown.
    void themeAppliesItsSkinAndColours_data()
    {
        // The index in the first column is what gets stored in Global::theme; the others are what
        // must then be seen. The index 9 lies outside the table and expects the same values as
        // index 3.
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QColor>("text");
        QTest::newRow("White") << 0 << "ApplicationSkin1" << "White" << "White.png" << QColor(Qt::black);
        QTest::newRow("Black") << 1 << "ApplicationSkin2" << "Black" << "Black.png" << QColor(Qt::white);
        QTest::newRow("Light Wood") << 2 << "ApplicationSkin3" << "Light Wood" << "LightWood.png" << QColor(Qt::black);
        QTest::newRow("Dark Wood") << 3 << "ApplicationSkin4" << "Dark Wood" << "DarkWood.png" << QColor(Qt::white);
        QTest::newRow("outside the table keeps Dark Wood") << 9 << "ApplicationSkin4" << "Dark Wood" << "DarkWood.png"
                                                           << QColor(Qt::white);
    }
    // Sets the theme the way the application does, by writing Global::theme and then calling
    // setCustomSkin, and looks for the result in three places: the Theme singleton, the item
    // inside the skin loader, and the news text of the screen already on the stack.
    void themeAppliesItsSkinAndColours()
    {
        QFETCH(int, theme);
        QFETCH(QString, skin);
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(QColor, text);
        // An index outside the table changes nothing, so the expected result depends on the theme
        // in force before it. Dark Wood is applied first, which lets the row for 9 pass when it is
        // run alone and not only after the row for 3.
        if (!Theme::isValid(theme)) {
            Global::theme = 3;
            app_->setCustomSkin();
        }
        Global::theme = theme;
        app_->setCustomSkin();

        Theme* current = themeSingleton();
        QCOMPARE(current->name(), name);
        QCOMPARE(current->textColor(), text);
        // The loader's current item is asked for its name, so this shows which skin was really
        // built, not merely which one was requested.
        QCOMPARE(window_->findChild<QQuickItem*>(u"skinLoader"_qs)->property("item").value<QQuickItem*>()->objectName(), skin);
        QQuickItem* home = stack_->property("currentItem").value<QQuickItem*>();
        QCOMPARE(findItem(home, u"newsText"_qs)->property("color").value<QColor>(), text);

        // One picture, stretched to the window, also after the window turns.
        for (const QSize size : {QSize(360, 640), QSize(640, 360)}) {
            // The window goes from portrait to landscape, 360 by 640 to 640 by 360, so a picture
            // that kept its first size would fail the second round. The resize reaches the items
            // through events, hence the waiting size check below.
            window_->resize(size);
            // A replaced skin may wait for deletion, but it has left the scene.
            QList<QQuickItem*> pictures = window_->findChildren<QQuickItem*>(u"_background"_qs);
            // An item that has left the scene has no window, so this keeps only the pictures still
            // being drawn. Exactly one may remain: two would mean that the old skin is still
            // beneath the new one.
            pictures.removeIf([&](QQuickItem* p) { return p->window() != window_; });
            QCOMPARE(pictures.size(), 1);
            QVERIFY(pictures[0]->property("source").toUrl().path().endsWith(QStringLiteral("/assets/images/") + picture));
            QTRY_COMPARE(pictures[0]->size(), QSizeF(size));
        }
    }

    // The reading screens' text colour, where a theme outside the table reads black.
    void readingTextColour_data()
    {
        // The valid indexes are 0 to 3, and -1 and 4 are the nearest values on either side. Both
        // read black, unlike the application skin, which keeps the theme it had. The function is
        // given its index directly, so neither Global::theme nor a window plays a part.
        QTest::addColumn<int>("theme");
        QTest::addColumn<unsigned>("colour");
        QTest::newRow("0") << 0 << 0x000000u;
        QTest::newRow("1") << 1 << 0xFFFFFFu;
        QTest::newRow("2") << 2 << 0x000000u;
        QTest::newRow("3") << 3 << 0xFFFFFFu;
        QTest::newRow("-1") << -1 << 0x000000u;
        QTest::newRow("4") << 4 << 0x000000u;
    }
    void readingTextColour()
    {
        QFETCH(int, theme);
        QFETCH(unsigned, colour);
        QCOMPARE(Theme::fontColorFor(theme), colour);
    }

    // A question centred in the window stays centred when the device is turned.
    void centredPanelFollowsTheWindow()
    {
        // The panel is 200 wide and its content 100 high. In a 360 by 640 window it is centred at
        // (360 - 200) / 2 = 80 and (640 - 100) / 2 = 270; in 640 by 360 that becomes 220 and 130.
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 360; height: 640; visible: true
                PopupPanel {
                    objectName: "panel"; centered: true; modal: true; width: 200
                    contentItem: Rectangle { implicitHeight: 100; color: "grey" }
                }
            })"));
        QVERIFY(window);
        QObject* panel = window->findChild<QObject*>(u"panel"_qs);
        // The panel is a QML type known here only as a QObject, so open is called by name. The
        // frame must be visible and in place straight after the call, while the move after the
        // resize is allowed time.
        QMetaObject::invokeMethod(panel, "open");
        auto* frame = window->findChild<QQuickItem*>(u"panelFrame"_qs);
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->position(), QPointF(80, 270));
        window->resize(640, 360);
        QTRY_COMPARE(frame->position(), QPointF(220, 130));
    }

    // A row that brings its own label and background shows only those.
    void listRowShowsTheGivenParts()
    {
        // The row is also given a text and is highlighted, so its standard label and background
        // would have something to show if they were still there beside the given ones.
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 300; height: 100; visible: true
                ListRow {
                    objectName: "row"; width: 300; height: 60; text: "Evening Psalms.xml"; highlighted: true
                    contentItem: Text { objectName: "given"; text: "given" }
                    background: Rectangle { objectName: "givenBackground"; color: "red" }
                }
            })"));
        QVERIFY(window);
        QQuickItem* row = findItem(window->contentItem(), u"row"_qs);
        QStringList shown;
        // Collects the names of the row's visible direct children, leaving out the mouse area,
        // which draws nothing. A standard part left visible without an objectName would add an
        // empty string and fail the comparison as well.
        for (QQuickItem* child : row->childItems())
            if (child->isVisible() && !child->inherits("QQuickMouseArea"))
                shown << child->objectName();
        // Sorting makes the check independent of the order in which the row holds its children.
        shown.sort();
        QCOMPARE(shown, (QStringList{u"given"_qs, u"givenBackground"_qs}));
    }

    void buttonOpacityByState_data()
    {
        // Two opacities are listed because a button can fade as a whole, taking its label along,
        // or fade only its background. The disabled menu button does the first, with 0.5 in both
        // columns; the tab in its up state does the second, with 0.7 and 1.0.
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("opacity"); // of the drawing
        QTest::addColumn<double>("labelOpacity");
        QTest::addColumn<QColor>("fillTop");
        QTest::addColumn<QColor>("fillBottom");
        const QColor upTop = QColor::fromRgbF(1, 1, 1, 0.85), upBottom = QColor::fromRgbF(0xd8 / 255.0, 0xd8 / 255.0, 0xd8 / 255.0, 0.85);
        for (const char* skin : {"MenuButtonSkin", "TabButtonSkin"}) {
            const bool tab = QByteArray(skin) == "TabButtonSkin";
            // A tab other than the current one fades its drawing only: its label reads at 4.5:1.
            QTest::addRow("%s up", skin) << skin << "up" << (tab ? 0.7 : 1.0) << 1.0 << upTop << upBottom;
            QTest::addRow("%s over", skin) << skin << "over" << 1.0 << 1.0 << QColor(0xBBBDBD) << QColor(0x9FA0A1);
            QTest::addRow("%s down", skin) << skin << "down" << 1.0 << 1.0 << QColor(0xAAAAAA) << QColor(0x929496);
            // A disabled tab stays at full opacity, unlike a disabled menu button. Both use the
            // fill colours of the up state.
            QTest::addRow("%s disabled", skin) << skin << "disabled" << (tab ? 1.0 : 0.5) << (tab ? 1.0 : 0.5) << upTop
                                            << upBottom;
        }
    }
    // Builds one button with the skin under test, brings it into the wanted state, waits until the
    // skin reports that state, and only then compares opacity and colours. Reading them earlier
    // could catch the previous state.
    void buttonOpacityByState()
    {
        QFETCH(QString, skin);
        QFETCH(QString, state);
        QFETCH(double, opacity);
        QFETCH(double, labelOpacity);
        QFETCH(QColor, fillTop);
        QFETCH(QColor, fillBottom);
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 200; height: 120; visible: true
                CustomButton {
                    objectName: "button"; x: 20; y: 20; width: 120; height: 60; text: "Tab"
                    hoverEnabled: true
                    background: %1 {}
                }
            })").arg(skin));
        QVERIFY(window);
        QQuickItem* button = findItem(window->contentItem(), u"button"_qs);
        QQuickItem* background = button->property("background").value<QQuickItem*>();
        QCOMPARE(background->objectName(), skin);
        if (state == u"over") {
            // The button covers x 20 to 140 and y 20 to 80. The pointer is put outside it at (2,
            // 2) first and then moved to its middle at (80, 50), so that it enters the button
            // whatever its position was before.
            QTest::mouseMove(window.get(), QPoint(2, 2));
            QTest::mouseMove(window.get(), QPoint(80, 50));
        }
        else if (state == u"down")
            button->setProperty("down", true);
        else if (state == u"disabled")
            button->setEnabled(false);
        // The skin given replaces the standard one; it is not drawn beneath it as well.
        int skins = 0;
        // Counts the visible children whose name ends in ButtonSkin. A standard skin still drawn
        // under the given one would make it two.
        for (QQuickItem* child : button->childItems())
            skins += child->isVisible() && child->objectName().endsWith(u"ButtonSkin"_qs);
        QCOMPARE(skins, 1);
        QTRY_COMPARE(background->property("skinState").toString(), state);
        // Opacity multiplies down the item tree, so the product is what the drawing really shows.
        // The disabled menu button has to give 0.5 here and 0.5 for the button alone, so its
        // background must not fade a second time, which would give 0.25.
        QCOMPARE(button->opacity() * background->opacity(), opacity);
        QCOMPARE(button->opacity(), labelOpacity);
        // The colours are compared as 8-bit channels with alpha. The expected values made from
        // fractions are held more finely than that, and a direct comparison could differ in digits
        // that are not drawn.
        QCOMPARE(background->property("fillTop").value<QColor>().rgba(), fillTop.rgba());
        QCOMPARE(background->property("fillBottom").value<QColor>().rgba(), fillBottom.rgba());
    }

    // The list opens with four rows showing over its neighbour; Cancel leaves the choice; a
    // tapped row becomes the choice and is announced; a choice made in code is not.
    void dropDownList()
    {
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 360; height: 640; visible: true
                Column {
                    y: 20
                    DropDownList {
                        objectName: "dd"; width: 300; height: 40; rowHeight: 40
                        items: ["WEB", "KJV", "RV1909", "WLC", "CUV", "LSG"]
                    }
                    Rectangle { objectName: "neighbour"; width: 300; height: 200; color: "red" }
                }
            })"));
        QVERIFY(window);
        QQuickItem* dd = findItem(window->contentItem(), u"dd"_qs);
        // The control's signals are declared in QML, so the spies use the string form of the
        // signal names. They are attached before the first selection from code, which lets the
        // count of 0 below prove that it was not announced.
        QSignalSpy changes(dd, SIGNAL(change(int)));
        QSignalSpy taps(dd, SIGNAL(tap()));
        dd->setProperty("selectedIndex", 1);
        QCOMPARE(findItem(dd, u"dropDownText"_qs)->property("text").toString(), u"KJV"_qs);
        QCOMPARE(changes.count(), 0);

        // Clicks at a scene position in the window, so the event goes through normal delivery to
        // whatever item lies on top there. Calling the control directly would not show that an
        // overlapping item takes the tap.
        auto tapAt = [&](QPointF scenePoint) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, scenePoint.toPoint()); };
        // Reads the list property afresh on each call, since it is null until the list has been
        // opened for the first time.
        auto rowsList = [&] { return dd->property("list").value<QQuickItem*>(); };
        // A closed list has made no rows yet.
        QVERIFY(!rowsList());
        QVERIFY(window->findChildren<QQuickItem*>(u"dropDownRow"_qs).isEmpty());
        // The closed control is 300 by 40, so (150, 20) is its middle.
        tapAt(dd->mapToScene(QPointF(150, 20)));
        QCOMPARE(taps.count(), 1);
        QTRY_VERIFY(dd->property("isOpen").toBool());
        QQuickItem* rows = rowsList();
        // Four rows of 40 make 160, although there are six items. Waiting for this height lets the
        // list finish its layout before the rows are counted.
        QTRY_COMPARE(rows->height(), 160.0);
        int shown = 0;
        for (QQuickItem* row : findItems(rows, u"dropDownRow"_qs)) {
            // A row's y is its place in the whole scrolled content; taking off contentY gives its
            // place in the visible part. The fifth row runs from 160 to 200, past the list's
            // height of 160, so it is not counted even if it has been created.
            const double top = row->y() - rows->property("contentY").toDouble();
            if (row->isVisible() && top >= 0 && top + row->height() <= rows->height())
                ++shown;
        }
        QCOMPARE(shown, 4);
        QCOMPARE(rows->property("count").toInt(), 6);

        QQuickItem* cancel = window->findChild<QQuickItem*>(u"cancelButton"_qs);
        QCOMPARE(cancel->property("text").toString(), u"Cancel"_qs);
        // Cancel has to close the list and leave index 1, KJV, selected with no change signal.
        tapAt(cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)));
        QTRY_VERIFY(!dd->property("isOpen").toBool());
        QCOMPARE(dd->property("selectedIndex").toInt(), 1);
        QCOMPARE(changes.count(), 0);

        // The third row lies over the red neighbour; the tap reaches the row.
        tapAt(dd->mapToScene(QPointF(150, 20)));
        QTRY_VERIFY(dd->property("isOpen").toBool());
        QQuickItem* neighbour = findItem(window->contentItem(), u"neighbour"_qs);
        // Rows are 40 high, so 2 * 40 + 20 = 100 is the middle of the third one. The next check
        // proves that the point also lies inside the neighbour; otherwise the tap would say
        // nothing about which of the two gets it. The list made at the first opening is used again
        // here.
        const QPointF third = rows->mapToScene(QPointF(150, 2 * 40 + 20));
        QVERIFY(neighbour->contains(neighbour->mapFromScene(third)));
        tapAt(third);
        QTRY_VERIFY(!dd->property("isOpen").toBool());
        // One signal in total, carrying the zero-based index 2, which is RV1909 in the items.
        // Neither the selection from code nor the cancelled opening may have added to the count.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 2);
        QCOMPARE(dd->property("selectedItem").toString(), u"RV1909"_qs);

        // Closing from code.
        QMetaObject::invokeMethod(dd, "open");
        QTRY_VERIFY(dd->property("isOpen").toBool());
        QMetaObject::invokeMethod(dd, "close");
        QTRY_VERIFY(!dd->property("isOpen").toBool());
    }

    // Near the bottom of the window the list opens upwards and stays on the screen.
    void dropDownListOpensUpwardsAtTheBottom()
    {
        // The control covers y 350 to 390 in a window 400 high, which leaves 10 pixels below it,
        // too few for even one row of 40.
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 360; height: 400; visible: true
                DropDownList { objectName: "dd"; y: 350; width: 300; height: 40; rowHeight: 40; items: ["a", "b"] }
            })"));
        QVERIFY(window);
        QQuickItem* dd = findItem(window->contentItem(), u"dd"_qs);
        QMetaObject::invokeMethod(dd, "open");
        QTRY_VERIFY(dd->property("isOpen").toBool());
        QQuickItem* cancel = window->findChild<QQuickItem*>(u"cancelButton"_qs);
        // Only the top edge of this rectangle is checked, so its height of 160 has no effect on
        // the result.
        const QRectF list = dd->property("list").value<QQuickItem*>()->mapRectToScene(QRectF(0, 0, 300, 160));
        const QRectF button = cancel->mapRectToScene(QRectF(0, 0, cancel->width(), cancel->height()));
        QVERIFY(list.top() >= 0);
        // The control is a direct child of the window's content, so its y is already a scene
        // coordinate. With the Cancel button ending at or above 350, nothing of it covers the
        // control.
        QVERIFY(button.bottom() <= dd->y());
    }

    // A label is as wide as its text up to its maximum width, then wraps; right-to-left
    // labels align right and the others left, whatever script the text starts with.
    void customLabelWrapsAtItsMaximumWidth()
    {
        // The last two labels set script against direction: Latin text marked right-to-left, and
        // Hebrew text that is not marked. A QML Text with no alignment set follows its text, so
        // the Hebrew label would go to the right unless the control fixed its side.
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 400; height: 400; visible: true
                CustomLabel { objectName: "short"; idnum: 7; maxWidth: 200; text: "In the beginning" }
                CustomLabel { objectName: "long"; y: 50; maxWidth: 200; text: "In the beginning God created the heavens and the earth." }
                CustomLabel { objectName: "rtl"; y: 200; maxWidth: 200; rightToLeft: true; text: "abc" }
                CustomLabel { objectName: "hebrew"; y: 250; maxWidth: 200; text: "\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0" }
            })"));
        QVERIFY(window);
        QQuickItem* shortLabel = findItem(window->contentItem(), u"short"_qs);
        QQuickItem* longLabel = findItem(window->contentItem(), u"long"_qs);
        QCOMPARE(shortLabel->property("idnum").toInt(), 7);
        QVERIFY(shortLabel->width() < 200);
        // The short label takes exactly the width its text needs, while the long one below stops
        // at the limit of 200 and continues on further lines.
        QCOMPARE(shortLabel->width(), shortLabel->implicitWidth());
        QCOMPARE(longLabel->width(), 200.0);
        QVERIFY(longLabel->property("lineCount").toInt() > 1);
        QCOMPARE(findItem(window->contentItem(), u"rtl"_qs)->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        QCOMPARE(findItem(window->contentItem(), u"hebrew"_qs)->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
    }

    // Five buttons keep the application's button width while they fit the bar; with large
    // buttons on a phone they share it without running into each other.
    void actionBarButtonsFit_data()
    {
        QTest::addColumn<double>("buttonScale");
        // True adds an exact check of each button's width. The checks that the buttons stay inside
        // the bar and apart from each other run for both rows.
        QTest::addColumn<bool>("fullWidth");
        QTest::newRow("standard") << 1.0 << true;
        QTest::newRow("large on a phone") << 540.0 / 405.0 << false;
    }
    void actionBarButtonsFit()
    {
        QFETCH(double, buttonScale);
        QFETCH(bool, fullWidth);
        Global::setButtonSize(81 * buttonScale, 65 * buttonScale);
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 360; height: 200; visible: true
                ActionBar {
                    objectName: "bar"; width: parent.width
                    navigationItems: [ ActionBarButton { objectName: "b" }, ActionBarButton { objectName: "b" },
                                       ActionBarButton { objectName: "b" }, ActionBarButton { objectName: "b" } ]
                    actionItems: [ ActionBarButton { objectName: "b" } ]
                }
            })"));
        // The standard size is put back before the first check, because a failing check returns at
        // once and would leave the changed size to the tests that follow.
        Global::setButtonSize(81, 65);
        QVERIFY(window);
        QList<QQuickItem*> buttons = findItems(window->contentItem(), u"b"_qs);
        QCOMPARE(buttons.size(), 5);
        // The rows place their buttons when the first frame is prepared.
        QTRY_VERIFY(buttons.last()->x() > 0 || buttons.last()->parentItem()->x() > 0);
        QList<QRectF> rects;
        for (QQuickItem* b : buttons)
            rects << b->mapRectToScene(QRectF(0, 0, b->width(), b->height()));
        // The search need not return the buttons from left to right. Sorted by left edge, overlaps
        // can be found by comparing each button only with the one before it.
        std::sort(rects.begin(), rects.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        for (int i = 0; i < rects.size(); ++i) {
            QVERIFY(rects[i].left() >= 0 && rects[i].right() <= 360);
            // The comparison is strict, so buttons that merely touch fail too. The message gives
            // the position of the right-hand one of the pair.
            if (i > 0)
                QVERIFY2(rects[i - 1].right() < rects[i].left(), qPrintable(QString::number(i)));
            if (fullWidth)
                QCOMPARE(rects[i].width(), Units::toPixels(81 * buttonScale));
        }
    }

    // In large-button mode a button sized by the button metrics grows its icon and label
    // with it; one of a size of its own keeps them, so they still fit.
    void buttonContentGrowsWithLargeButtons_data()
    {
        // The scale multiplies the standard icon size of 40 and font size of 26. A scale of 540 /
        // 405 is 4/3, giving about 53.3 and 34.7; a scale of 2 gives 80 and 52, before conversion
        // to pixels.
        QTest::addColumn<double>("buttonScale");
        QTest::newRow("standard") << 1.0;
        QTest::newRow("large on a phone") << 540.0 / 405.0;
        QTest::newRow("large on a tablet") << 2.0;
    }
    void buttonContentGrowsWithLargeButtons()
    {
        QFETCH(double, buttonScale);
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 800; height: 600; visible: true
                ActionBar {
                    width: parent.width
                    navigationItems: [ ActionBarButton { objectName: "barButton"; iconName: "home"; text: "Home" } ]
                }
                Column {
                    y: 300
                    CustomButton {
                        objectName: "metricButton"; iconName: "note"; text: "My Notes"
                        width: Units.px(Theme.buttonWidth) * 3; height: Units.px(Theme.buttonHeight)
                    }
                    CustomButton {
                        objectName: "fixedButton"; iconName: "note"; text: "Notes"
                        width: Units.px(200); height: Units.px(65)
                    }
                    CustomButton {
                        objectName: "tabButton"; text: "Psa 119"; padding: Units.px(2)
                        width: Units.px(108); height: Units.px(Theme.buttonHeight)
                        font.pixelSize: Units.fontPx(22 * contentScale)
                    }
                }
            })"));
        QVERIFY(window);
        // The size changes after the window is built, so the buttons have to follow it while they
        // are on screen. The guard on the next line restores the standard size on every way out,
        // including a failed check.
        Global::setButtonSize(81 * buttonScale, 65 * buttonScale);
        const auto standardSize = qScopeGuard([] { Global::setButtonSize(81, 65); });
        // Looks up a button's icon width and label font size at each call, so the same button can
        // be measured again after the metrics change.
        auto content = [&](const QString& name) {
            QQuickItem* button = findItem(window->contentItem(), name);
            return std::make_pair(findItem(button, u"buttonIcon"_qs)->width(),
                findItem(button, u"buttonText"_qs)->property("font").value<QFont>().pixelSize());
        };
        const auto grown = std::make_pair(Units::toPixels(40 * buttonScale), units::fontPixels(26 * buttonScale));
        const auto standard = std::make_pair(Units::toPixels(40), units::fontPixels(26));
        QCOMPARE(content(u"barButton"_qs), grown);
        QCOMPARE(content(u"metricButton"_qs), grown);
        // This button has the standard height of 65 but takes none of its size from the metrics,
        // so its icon and label must stay as they are at every scale.
        QCOMPARE(content(u"fixedButton"_qs), standard);
        // A label grown past its button's width shrinks back rather than lose its end.
        QQuickItem* tabLabel = findItem(findItem(window->contentItem(), u"tabButton"_qs), u"buttonText"_qs);
        // The tab button's width is fixed at 108 while its font grows with the content scale: 22
        // becomes 44 at a scale of 2. The label is fitted during layout, hence the wait.
        QTRY_VERIFY(!tabLabel->property("truncated").toBool());
        QVERIFY(tabLabel->property("contentWidth").toDouble() <= tabLabel->width());
        // Going back to the standard size has to shrink the content again, which shows that the
        // growth is not kept from an earlier size.
        Global::setButtonSize(81, 65);
        QCOMPARE(content(u"metricButton"_qs), standard);
    }

    // A title that names a verse, a date or a plan is never cut where the bar can show it:
    // it wraps onto a second line, then shrinks; a short one keeps its size on one line.
    void actionBarTitleFits_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<double>("buttonScale");
        // The last two columns are the outcome: whether the title stays on one line at its full
        // size, and whether its end is cut off. Where both are false it may wrap or shrink, but
        // has to be shown whole.
        QTest::addColumn<bool>("oneFullSizeLine");
        QTest::addColumn<bool>("cut");
        QTest::newRow("note editor") << u"Edit Note for Psalms 23:1 (2024-12-31)"_qs << 1 << 1.0 << false << false;
        QTest::newRow("note editor, large buttons")
            << u"Edit Note for Psalms 23:1 (2024-12-31)"_qs << 1 << 540.0 / 405.0 << false << false;
        QTest::newRow("note editor, long book name")
            << u"Edit Note for 2 Thessalonians 3:18 (2024-12-31)"_qs << 1 << 1.0 << false << false;
        QTest::newRow("plan day") << u"The Whole Bible in a Year"_qs << 3 << 1.0 << false << false;
        QTest::newRow("plan day, large buttons")
            << u"The Whole Bible in a Year"_qs << 3 << 540.0 / 405.0 << false << false;
        QTest::newRow("short title") << u"User Notes"_qs << 1 << 1.0 << true << false;
        // Too long for any size: cut short, still inside the bar.
        QTest::newRow("a paragraph") << QString(40, u'x').append(u' ').repeated(8) << 1 << 1.0 << false << true;
    }
    void actionBarTitleFits()
    {
        QFETCH(QString, title);
        QFETCH(int, buttons);
        QFETCH(double, buttonScale);
        QFETCH(bool, oneFullSizeLine);
        QFETCH(bool, cut);
        Global::setButtonSize(81 * buttonScale, 65 * buttonScale);
        QStringList navigation;
        for (int i = 0; i < buttons; ++i)
            navigation << u"ActionBarButton {}"_qs;
        // Both values are filled in by one arg call, so a percent sign in a title is not taken for
        // a second placeholder. The title lands unescaped inside a QML string, so a test title
        // must not contain a double quote or a backslash.
        auto window = createWindow(QStringLiteral(R"(
            import QtQuick
            import Kindrel
            Window {
                width: 360; height: 200; visible: true
                ActionBar { width: parent.width; title: "%1"; navigationItems: [ %2 ] }
            })")
                                       .arg(title, navigation.join(u", "_qs)));
        Global::setButtonSize(81, 65);
        QVERIFY(window);
        QQuickItem* label = findItem(window->contentItem(), u"actionBarTitle"_qs);
        QVERIFY(label);
        QTRY_VERIFY(label->property("lineCount").toInt() >= 1);
        QCOMPARE(label->property("truncated").toBool(), cut);
        if (!cut)
            QVERIFY(label->property("lineCount").toInt() <= 2);
        // The drawn text may exceed the label by at most one pixel in either direction. The label
        // itself must then lie within its parent's height, so a title cannot pass by spilling out
        // of the bar.
        QVERIFY(label->property("contentHeight").toReal() <= label->height() + 1);
        QVERIFY(label->property("contentWidth").toReal() <= label->width() + 1);
        const QRectF inBar = label->mapRectToItem(label->parentItem(), QRectF(0, 0, label->width(), label->height()));
        QVERIFY(inBar.top() >= 0 && inBar.bottom() <= label->parentItem()->height());
        // The font property holds the size asked for, and fontInfo the size really used after
        // fitting. They are equal only when the title was not shrunk.
        const int fullSize = label->property("font").value<QFont>().pixelSize();
        const int shownSize = label->property("fontInfo").toMap().value(u"pixelSize"_qs).toInt();
        if (oneFullSizeLine) {
            QCOMPARE(label->property("lineCount").toInt(), 1);
            QCOMPARE(shownSize, fullSize);
        }
    }

private:
    // Returns the Theme object that belongs to this engine, the same one the QML on screen reads.
    // The type is looked up by module and name, so the module has to be registered first, as it is
    // once the main window has been loaded.
    Theme* themeSingleton()
    {
        const int id = qmlTypeId("Kindrel", 1, 0, "Theme");
        return engine_.singletonInstance<Theme*>(id);
    }

    // Builds a window from QML source and waits until it is exposed, so that callers can send it
    // mouse events and read its layout. Returns null if the source does not compile, with the
    // errors logged, or if no window comes up; callers check this first. The caller owns the
    // window, which closes at the end of the test.
    std::unique_ptr<QQuickWindow> createWindow(const QString& qml)
    {
        QQmlComponent component(&engine_);
        // The source comes from the string, and nothing is read from this URL. It serves as the
        // base for relative names and as the place shown in error messages.
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/tests/Probe.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            qWarning() << component.errors();
            return nullptr;
        }
        auto* window = qobject_cast<QQuickWindow*>(object.release());
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return std::unique_ptr<QQuickWindow>(window);
    }

    // Members are destroyed in reverse order: the engine with its QML objects goes first, then the
    // application, then the fixture. Keep this order, since the QML uses the application and the
    // application was built from the fixture's options. The two raw pointers at the end own
    // nothing.
    AppFixture fixture_;
    std::unique_ptr<kindrel> app_;
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    QQuickItem* stack_ = nullptr;
};

QTEST_MAIN(SkinsTest)
#include "tst_skins.moc"
