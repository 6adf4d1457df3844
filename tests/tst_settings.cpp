/*
 * Checks that a changed setting reaches three places: the Global value, the record read back
 * through storedRecord(), and what the view or the screen shows. The table-driven test calls the
 * view's operations directly, while the window tests load the real QML, push SettingsView over the
 * home screen and tap, drag or type. Assets have to be written before the app starts, and a page
 * has to finish its transition before it is tapped. Global is static and outlives a single test,
 * so the window tests reset it before they build the app. The about and credits texts are read
 * from a view without a window.
 */
#include "views/aboutview.h"
#include "listening/keepawake.h"
#include "listening/listeningsettings.h"
#include "views/settingsview.h"
#include "skins/theme.h"
#include "testsupport.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked QML plugin by symbol, so the linker keeps it and the engine can
// find the module when the main window is loaded.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named before the suffix, which then runs once per row.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:

    // Each operation writes Global and saves the whole record at once.
    void operations_data()
    {
        // The values streamed into a row must follow the order and types of these columns, and the
        // column names must match the QFETCH lines in operations().
        QTest::addColumn<bool>("largeBefore");
        QTest::addColumn<double>("fontBefore");
        QTest::addColumn<double>("noteFontBefore");
        QTest::addColumn<QString>("operation");
        // One double serves slots of three kinds: it is passed on as it is, as an int for the
        // theme, or as a bool that is true for anything but 0.
        QTest::addColumn<double>("argument");
        QTest::addColumn<QString>("key");         // of the stored record
        // Switches are compared as numbers too, so a stored true is 1.0 here and a stored false is
        // 0.0.
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("label");       // the label the operation rewrites, if any
        QTest::addColumn<QList<double>>("maxima"); // font, notes font
        QTest::addColumn<QList<double>>("sizes");  // font, notes font afterwards

        // The notes font limit depends on how large mode was reached: 128 when the view is opened
        // with it already on, but 72 when it is switched on in the open view. The main font limit
        // is 128 in both cases, and with large mode off both are 48.
        const QList<double> small{48, 48}, opened{128, 128}, switchedOn{128, 72};
        QTest::newRow("large on keeps the sizes") << false << 40.0 << 30.0 << "updateSuperSize" << 1.0 << "superSized" << 1.0
                                                  << "" << switchedOn << QList<double>{40, 30};
        // Both starting sizes lie above 48, so 100 and 60 each come down to 48. The record is
        // checked for fontSize rather than for the switch, which shows that the reduced size is
        // saved as well.
        QTest::newRow("large off bounds the sizes") << true << 100.0 << 60.0 << "updateSuperSize" << 0.0 << "fontSize"
                                                    << 48.0 << "Font Size = 48" << small << QList<double>{48, 48};
        // 30 and 20 already fit under 48, so the limits drop while the sizes stay. An empty label
        // skips the label check.
        QTest::newRow("large off keeps small sizes") << true << 30.0 << 20.0 << "updateSuperSize" << 0.0 << "superSized"
                                                     << 0.0 << "" << small << QList<double>{30, 20};
        // The size is kept as 33.4 in Global and in the record; rounding to 33 happens in the
        // label alone.
        QTest::newRow("font size") << false << 25.0 << 20.0 << "changeFontSize" << 33.4 << "fontSize" << 33.4
                                   << "Font Size = 33" << small << QList<double>{33.4, 20};
        // 100.6 becomes 101 in the label, so the text is rounded and not cut off. The value fits
        // because the view was opened in large mode, with a limit of 128.
        QTest::newRow("notes font size, large") << true << 25.0 << 20.0 << "changeNoteFontSize" << 100.6 << "noteFontSize"
                                                << 100.6 << "Commentary Font Size = 101" << opened << QList<double>{25, 100.6};
        // The box size has a key and a percent label of its own and must leave both font sizes at
        // 25 and 20.
        QTest::newRow("box size") << false << 25.0 << 20.0 << "changeNoteBoxSize" << 33.0 << "noteBoxSize" << 33.0
                                  << "Commentary Box Size = 33%" << small << QList<double>{25, 20};
        QTest::newRow("parallel") << false << 25.0 << 20.0 << "updateParallel" << 0.0 << "parallelMode" << 0.0 << ""
                                  << small << QList<double>{25, 20};
        QTest::newRow("side by side") << false << 25.0 << 20.0 << "updateSidebyside" << 0.0 << "sidebysideMode" << 0.0
                                      << "" << small << QList<double>{25, 20};
        QTest::newRow("notes panel") << false << 25.0 << 20.0 << "updateNotes" << 0.0 << "notesToggle" << 0.0 << ""
                                     << small << QList<double>{25, 20};
        // Themes count from 0 and skins from 1, so theme 2 ends as ApplicationSkin3, which
        // operations() checks apart from the columns.
        QTest::newRow("theme") << false << 25.0 << 20.0 << "updateTheme" << 2.0 << "theme" << 2.0 << "" << small
                               << QList<double>{25, 20};
    }
    // Opens a view on the row's starting values, calls the operation by its name, then compares
    // the record, the limits, the sizes and the label with the row.
    void operations()
    {
        QFETCH(bool, largeBefore);
        QFETCH(double, fontBefore);
        QFETCH(double, noteFontBefore);
        QFETCH(QString, operation);
        QFETCH(double, argument);
        QFETCH(QString, key);
        QFETCH(double, stored);
        QFETCH(QString, label);
        QFETCH(QList<double>, maxima);
        QFETCH(QList<double>, sizes);

        AppFixture f;
        f.writeShippedAssets();
        kindrel& app = f.start(ScreenInfo{QSize(540, 960), 240});
        // These come after start() and before init(), so the view is opened on the row's values.
        // The row that expects 128 for both limits relies on large mode being on at that moment.
        Global::superSized = largeBefore;
        Global::fontSize = fontBefore;
        Global::noteFontSize = noteFontBefore;
        SettingsView view;
        view.init();
        const QByteArray method = operation.toLatin1();
        // The argument type has to match the slot's signature, so it is picked by name: double for
        // the change operations, int for updateTheme, bool for the rest. invokeMethod returns
        // false when nothing matches, so a misspelt name in a row fails here.
        if (operation.startsWith(u"change"))
            QVERIFY(QMetaObject::invokeMethod(&view, method.constData(), Q_ARG(double, argument)));
        else if (operation == u"updateTheme")
            QVERIFY(QMetaObject::invokeMethod(&view, method.constData(), Q_ARG(int, int(argument))));
        else
            QVERIFY(QMetaObject::invokeMethod(&view, method.constData(), Q_ARG(bool, argument != 0)));

        // Read straight after the call, without running the event loop, so the save has to happen
        // inside the operation itself.
        const QCborMap record = app.storedRecord();
        const QCborValue value = record.value(key);
        QCOMPARE(value.isBool() ? double(value.toBool()) : value.toDouble(), stored);
        // The outer parentheses keep the preprocessor from taking the comma inside the braces as
        // another macro argument.
        QCOMPARE((QList<double>{view.fontSizeMax(), view.noteFontSizeMax()}), maxima);
        QCOMPARE((QList<double>{Global::fontSize, Global::noteFontSize}), sizes);
        QCOMPARE((QList<double>{view.fontSize(), view.noteFontSize()}), sizes); // the sliders follow
        // It is enough that one of the three labels has the expected text, since the wording
        // itself tells which setting it belongs to.
        if (!label.isEmpty())
            QVERIFY2(QStringList({view.fontSizeLabel(), view.noteFontSizeLabel(), view.noteBoxSizeLabel()}).contains(label),
                     qPrintable(label));
        // Button sizes follow the switch at once: 81 by 65 with large mode off, and both sides
        // times superSizeMult with it on.
        if (operation == u"updateSuperSize") {
            const double mult = argument != 0 ? Global::superSizeMult : 1;
            QCOMPARE(Global::buttonWidth(), 81 * mult);
            QCOMPARE(Global::buttonHeight(), 65 * mult);
        }
        if (operation == u"updateTheme")
            QCOMPARE(app.skinName(), u"ApplicationSkin3"_qs);
    }

    // On the real screen: a switch and the theme take effect at a tap; a slider only when
    // its thumb is let go.
    void screenTakesChangesAsTheUserMakesThem()
    {
        AppFixture f;
        f.writeShippedAssets();
        // Rows of operations() leave their values behind, such as theme 2. The checks below expect
        // the 25% box size and the "Black" theme, so Global goes back to its defaults before the
        // app is built.
        Global::reset();
        f.app = std::make_unique<kindrel>(f.options, ScreenInfo{});
        kindrel& app = *f.app;
        // Declared after the fixture, so it is destroyed first, while the app its QML works with
        // still exists.
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        // The home view arrives through the event loop. Waiting for it makes sure that the
        // settings page is pushed on top of it and not before it.
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"SettingsView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"noteBoxSizeSlider"_qs));
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        // The stack is busy while a page slides in; a tap during that time would aim at an item
        // that is still moving.
        QTRY_VERIFY(!stack->property("busy").toBool());
        // Looks the item up afresh at each call, so no pointer is kept from an earlier state of
        // the page.
        auto item = [&](const char* name) { return findItem(window->contentItem(), QLatin1StringView(name)); };

        QCOMPARE(item("noteBoxSizeLabel")->property("text").toString(), u"Commentary Box Size = 25%"_qs);
        QVERIFY(!item("superSizeSwitch")->property("checked").toBool());
        const double normalWidth = item("superSizeSwitch")->width();
        tapItem(window, item("superSizeSwitch"));
        QVERIFY(Global::superSized);
        QCOMPARE(app.storedRecord().value(u"superSized"_qs).toBool(), true);
        // The same limits as in the "large on" row of operations(), here read from the sliders on
        // the screen.
        QCOMPARE(item("fontSizeSlider")->property("to").toDouble(), 128.0);
        QCOMPARE(item("noteFontSizeSlider")->property("to").toDouble(), 72.0);
        // The grown switches keep clear of their captions.
        QTRY_VERIFY(item("superSizeSwitch")->width() > normalWidth);
        // Each pair holds the object name of a switch and that of its caption.
        const std::pair<const char*, const char*> captioned[] = {{"parallelSwitch", "parallelSwitchLabel"},
                                                                 {"sidebysideSwitch", "sidebysideLabel"},
                                                                 {"notesSwitch", "notesLabel"},
                                                                 {"superSizeSwitch", "superSizeSwitchLabel"}};
        for (const auto& [name, label] : captioned) {
            QQuickItem* toggle = item(name);
            QQuickItem* caption = item(label);
            QVERIFY2(toggle && caption, name);
            // Switch and caption may have different parents, so both rectangles are brought into
            // scene coordinates before they are compared. The caption stands on the left; touching
            // edges still pass, an overlap does not.
            const QRectF c = caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
            const QRectF t = toggle->mapRectToScene(QRectF(0, 0, toggle->width(), toggle->height()));
            QVERIFY2(c.right() <= t.left(), name);
        }
        // Back to normal size, so that the slider below is dragged in the ordinary layout.
        tapItem(window, item("superSizeSwitch"));
        QVERIFY(!Global::superSized);

        // Dragging the box size slider changes nothing until the thumb is let go.
        QQuickItem* slider = item("noteBoxSizeSlider");
        // The press has to land on the middle of the thumb, so its place is taken from the
        // slider's own handle item.
        QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        const QPoint end = slider->mapToScene(QPointF(slider->width() * 0.8, slider->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // Ten moves stand in for a finger: step 1 goes a tenth of the way and step 10 lands on the
        // end point. Multiplying before dividing keeps rounding errors from adding up along the
        // way.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, start + (end - start) * step / 10);
        // The thumb has already left 25 far behind, which proves that the drag took hold; without
        // this the unchanged setting below would prove nothing.
        QVERIFY(slider->property("value").toDouble() > 40);
        QCOMPARE(Global::noteBoxSize, 25.0);
        QCOMPARE(item("noteBoxSizeLabel")->property("text").toString(), u"Commentary Box Size = 25%"_qs);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        // Read from the slider rather than worked out from the 0.8 above, because the thumb's
        // width affects which value a position gives.
        const double released = slider->property("value").toDouble();
        QCOMPARE(Global::noteBoxSize, released);
        // The setting keeps the exact value and the label shows it rounded. In the pattern, arg()
        // replaces %1 and leaves the last percent sign standing.
        QCOMPARE(item("noteBoxSizeLabel")->property("text").toString(),
                 u"Commentary Box Size = %1%"_qs.arg(qRound(released)));
        QCOMPARE(app.storedRecord().value(u"noteBoxSize"_qs).toDouble(), released);
        // Once let go it follows the setting again, whoever changes it.
        window->findChild<SettingsView*>()->changeNoteBoxSize(30);
        QCOMPARE(slider->property("value").toDouble(), 30.0);

        // "Light Wood" from the theme list: stored, and the background changes at once.
        QQuickItem* themes = item("themesDD");
        QCOMPARE(themes->property("selectedItem").toString(), u"Black"_qs);
        // A QML function without declared types takes its parameters as QVariant, so the index is
        // wrapped in one. Entry 2 of the list is theme 2.
        QMetaObject::invokeMethod(themes, "choose", Q_ARG(QVariant, 2));
        QCOMPARE(Global::theme, 2);
        QCOMPARE(app.storedRecord().value(u"theme"_qs).toInteger(), 2);
        QCOMPARE(app.skinName(), u"ApplicationSkin3"_qs);
        QCOMPARE(Theme::fontColorFor(Global::theme), 0x000000u);

        // Leads from the settings to another page, whose view appears only after the event loop
        // has run.
        tapItem(window, item("manageBiblesButton"));
        QTRY_VERIFY(findItem(window->contentItem(), u"ManageBiblesView"_qs));
    }

    // The Listening section: each choice stored at once; the engine is not asked for voices
    // until their list is opened.
    void listeningSection()
    {
        AppFixture f;
        f.writeShippedAssets();
        // The switches below are expected to start off and the study settings on, so values left
        // by earlier tests have to go first.
        Global::reset();
        f.app = std::make_unique<kindrel>(f.options, ScreenInfo{});
        kindrel& app = *f.app;
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"SettingsView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"keepAwakeSwitch"_qs));
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto item = [&](const char* name) { return findItem(window->contentItem(), QLatin1StringView(name)); };
        // The object belongs to the page's own tree, so calling it changes the same state that the
        // label and the slider show.
        auto* settings = window->findChild<ListeningSettings*>();
        QVERIFY(settings);
        auto* scroller = item("settingsScroller");
        // Brought into view as a user scrolls to it.
        auto show = [&](QQuickItem* target) {
            // Measured inside the scrolled column, so the result does not depend on how far the
            // page is scrolled already. The target ends up 100 below the top edge; for one at 60
            // the result would be -40, which is held at 0.
            const double y = target->mapToItem(item("settingsVGroup"), QPointF(0, 0)).y();
            scroller->setProperty("contentY", std::max(0.0, y - 100));
            QTest::qWait(0);
        };

        // Object name of the switch, address of its Global value, key in the record. The address
        // lets the loop read the value again after the tap.
        const std::tuple<const char*, bool*, const char*> switches[] = {
            {"audioRepeatSwitch", &Global::audioRepeat, "audioRepeat"},
            {"audioAutoScrollSwitch", &Global::audioAutoScroll, "audioAutoScroll"},
            {"audioBothSwitch", &Global::audioBothTranslations, "audioBothTranslations"},
            {"keepAwakeSwitch", &Global::keepAwake, "keepAwake"},
        };
        for (const auto& [name, setting, key] : switches) {
            QQuickItem* toggle = item(name);
            QVERIFY2(toggle, name);
            QVERIFY(!toggle->property("checked").toBool());
            show(toggle);
            tapItem(window, toggle);
            QVERIFY2(*setting, name);
            QCOMPARE(app.storedRecord().value(QLatin1StringView(key)).toBool(), true);
        }
        // Kept on only while the reader is shown.
        QVERIFY(!KeepAwake::instance()->applies());
        // The reader's study settings start on; a tap turns each off, stored at once.
        const std::tuple<const char*, bool*, const char*> studySwitches[] = {
            {"sectionHeadingsSwitch", &Global::sectionHeadings, "sectionHeadings"},
            {"redLettersSwitch", &Global::redLetters, "redLetters"},
        };
        // The mirror of the loop above: each switch has to start checked and end off. The null
        // test comes first in the condition, so a switch that is not found fails with its name
        // instead of being dereferenced.
        for (const auto& [name, setting, key] : studySwitches) {
            QQuickItem* toggle = item(name);
            QVERIFY2(toggle && toggle->property("checked").toBool(), name);
            show(toggle);
            tapItem(window, toggle);
            QVERIFY2(!*setting, name);
            QCOMPARE(app.storedRecord().value(QLatin1StringView(key)).toBool(), false);
        }

        // Entries count from 0, so 1 is the second one; the list, Global and the record share that
        // number.
        QMetaObject::invokeMethod(item("audioNextModeDD"), "choose", Q_ARG(QVariant, 1));
        QCOMPARE(Global::audioNextMode, 1);
        QCOMPARE(app.storedRecord().value(u"audioNextMode"_qs).toInteger(), 1);
        QCOMPARE(item("audioNextModeDD")->property("selectedItem").toString(), u"Go on into the next chapter"_qs);

        QCOMPARE(item("audioRateLabel")->property("text").toString(), u"Reading speed: normal"_qs);
        // The slider and the label count whole steps, while the setting holds tenths: step -3 is
        // stored as -0.3 and shown as "slower by 3". QCOMPARE compares doubles with a tolerance,
        // so a tiny rounding error in -0.3 does not matter.
        settings->setRateStep(-3);
        QCOMPARE(Global::audioRate, -0.3);
        QCOMPARE(app.storedRecord().value(u"audioRate"_qs).toDouble(), -0.3);
        QCOMPARE(item("audioRateLabel")->property("text").toString(), u"Reading speed: slower by 3"_qs);
        QCOMPARE(item("audioRateSlider")->property("value").toDouble(), -3.0);

        // Before the list is opened it offers the language's own voice alone, the engine unasked.
        QCOMPARE(item("voiceDD")->property("items").toStringList(), QStringList{u"The language's own voice"_qs});
        QCOMPARE(item("voiceDD")->property("selectedIndex").toInt(), 0);
    }

    // The folder of recorded chapters, chosen in the panel by finger and by keyboard: opened on
    // the home folder, a folder entered, its chapters counted, taken and stored; None clears it.
    void recordedBibleFolder()
    {
        AppFixture f;
        f.writeShippedAssets();
        // Lies in the fixture's home folder, where the panel opens, and is made before the app is
        // built so that the panel finds it.
        const QString audio = QDir(f.options.homeDir).filePath(u"Audio Bible"_qs);
        QDir().mkpath(audio);
        // Two chapters and a picture: the panel has to count 2, not 3. The files are empty, so the
        // count cannot rest on their contents.
        for (const char* name : {"01_Genesis_001.mp3", "01_Genesis_002.mp3", "cover.jpg"}) {
            QFile file(QDir(audio).filePath(QLatin1StringView(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Global::reset();
        f.app = std::make_unique<kindrel>(f.options, ScreenInfo{});
        kindrel& app = *f.app;
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"SettingsView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"audioFolderButton"_qs));
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto item = [&](const char* name) { return findItem(window->contentItem(), QLatin1StringView(name)); };
        // An empty path is shown as a sentence, and the button for clearing stays hidden as long
        // as there is nothing to clear.
        QCOMPARE(item("audioFolderPath")->property("text").toString(), u"None: every chapter is read aloud"_qs);
        QVERIFY(!item("audioFolderClearButton")->isVisible());
        QQuickItem* button = item("audioFolderButton");
        auto* scroller = item("settingsScroller");
        scroller->setProperty("contentY", std::max(0.0, button->mapToItem(item("settingsVGroup"), QPointF(0, 0)).y() - 100));
        // Drawing a frame finishes the layout, so the tap finds the button at the place it was
        // scrolled to.
        window->grabWindow();

        tapItem(window, button);
        QQuickItem* panel = item("folderPicker");
        QTRY_VERIFY(panel->property("opened").toBool());
        QCOMPARE(item("folderPickerFolder")->property("text").toString(), QDir(f.options.homeDir).absolutePath());
        QQuickItem* list = item("folderPickerList");
        // The key presses below go to whatever holds the focus, so the list must have it as soon
        // as the panel is open.
        QVERIFY(list->hasActiveFocus());
        QCOMPARE(list->property("model").toStringList().filter(u"Audio Bible"_qs).size(), 1);
        // Rows carry two leading spaces before the folder's name. indexOf() wants the whole text,
        // spaces included, and returns -1 if there is no such row, while the filter above matches
        // a part of it.
        const int row = int(list->property("model").toStringList().indexOf(u"  Audio Bible"_qs));
        QVERIFY(row >= 0);
        // By keyboard: down to the folder's row, Enter goes into it.
        for (int i = 0; i < row; ++i)
            QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(item("folderPickerFolder")->property("text").toString(), audio);
        QCOMPARE(item("folderPickerNote")->property("text").toString(), u"2 recorded chapters in this folder"_qs);
        // Escape leaves it unchosen.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!panel->property("opened").toBool());
        // Going into a folder is not yet a choice; the path is still empty after the panel has
        // been left.
        QVERIFY(Global::audioFilesPath.isEmpty());

        tapItem(window, button);
        QTRY_VERIFY(panel->property("opened").toBool());
        window->grabWindow();
        // Opened where it was last: the home folder, since nothing was chosen.
        QCOMPARE(item("folderPickerFolder")->property("text").toString(), QDir(f.options.homeDir).absolutePath());
        // The row number found earlier still holds, because the panel is back on the home folder
        // and its contents have not changed.
        QMetaObject::invokeMethod(panel, "entered", Q_ARG(int, row));
        QCOMPARE(item("folderPickerFolder")->property("text").toString(), audio);
        // Accepting takes the folder that is being shown, not a row picked in the list.
        tapItem(window, item("folderPickerAccept"));
        QTRY_VERIFY(!panel->property("opened").toBool());
        QCOMPARE(Global::audioFilesPath, audio);
        QCOMPARE(app.storedRecord().value(u"audioFilesPath"_qs).toString(), audio);
        // Global and the record keep the path with forward slashes; only the text on the screen is
        // turned into the platform's own form.
        QCOMPARE(item("audioFolderPath")->property("text").toString(), QDir::toNativeSeparators(audio));

        // The clearing button has only just become visible, so a frame is drawn to lay it out
        // before it is tapped.
        window->grabWindow();
        tapItem(window, item("audioFolderClearButton"));
        QVERIFY(Global::audioFilesPath.isEmpty());
        QCOMPARE(app.storedRecord().value(u"audioFilesPath"_qs).toString(), QString());
    }

    // The version line, the contact, four paragraphs, and every credit file beside the application.
    void aboutTexts()
    {
        AppFixture f;
        f.writeShippedAssets();
        // By file name the fonts would come before the texts. The check at the end expects the
        // Bible texts first, so the order of the credits does not follow the alphabet.
        writeFile(f.asset(u"assets/credits/texts.md"_qs), "# Bible texts\n\nPublic domain texts.\n");
        writeFile(f.asset(u"assets/credits/fonts-and-icons.md"_qs), "# Icons\n\nBreeze, LGPL.\n");
        f.start();
        AboutView view;
        view.initAboutLabels();
        // Version and contact are string macros set for the build, so the expected title follows a
        // new version without a change here.
        QCOMPARE(view.aboutTitleText(), u"Kindrel Bible Reader for Android Ver "_qs + QStringLiteral(KINDREL_VERSION)
                                            + u"\n\n"_qs + QStringLiteral(KINDREL_SUPPORT_EMAIL) + u"\n\n"_qs);
        // The text ends with a blank line, so splitting it gives three paragraphs and one empty
        // piece at the end, four in all.
        const QStringList blocks = view.aboutText().split(u"\n\n"_qs);
        QCOMPARE(blocks.size(), 4); // thanks and donations, artwork, texts, then the end
        // A single line break inside the first block: thanks and donations are two lines of one
        // paragraph.
        QCOMPARE(blocks[0].count(u'\n'), 1);
        QVERIFY(blocks[0].contains(u"receipt"_qs));
        QVERIFY(blocks[1].contains(u"GNU Free Documentation License"_qs));
        QVERIFY(blocks[2].contains(QStringLiteral(KINDREL_TEXT_SOURCE)));
        QVERIFY(blocks[3].isEmpty());
        // Bible texts first, then the other credits.
        QVERIFY(view.creditsText().startsWith(u"# Bible texts"_qs));
        QVERIFY(view.creditsText().contains(u"Breeze, LGPL."_qs));
    }

};

// Supplies main() and runs the slots in one process. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
