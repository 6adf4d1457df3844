// The reading plan screens as a user meets them, through the real application: the plans
// list and its two sort modes, a plan's days, and the plan import.
#include "model/planprogress.h"
#include "model/readingplandata.h"
#include "model/userdatafile.h"
#include "platform/timekeeper.h"
#include "platform/units.h"
#include "testsupport.h"
#include "views/plans/importrpview.h"
#include "views/plans/readingplans.h"
#include "views/plans/rpdetailsview.h"
#include "views/reader/readbibleview.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML module into this executable; without the reference the linker
// could drop it and the engine would not find the application's screens.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// Gives an empty array when the built file cannot be opened, so a wrong path shows up as a failed
// plan count in plansList rather than here.
QByteArray shippedPlans()
{
    QFile f(QStringLiteral(KINDREL_BUILT_PLANS));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kPlanFile
    = "<plan><check>BibleReadingPlanData</check><rpName/><rpDesc/><rpNumDays/><rp><name>Evening Psalms"
      "</name><desc>Three evenings.</desc><ndays>3</ndays><d><title>Rest</title><v>19;4</v></d>"
      "<d><title/><v>19;91</v></d><d><title/><v>19;119;105;e</v></d></rp></plan>";

// One run of the application in a window, over the fixture's folders, on a manual clock.
struct Run {
    explicit Run(AppFixture& f)
    {
        Timekeeper::install(&clock);
        Global::reset();
        app = std::make_unique<kindrel>(f.options, ScreenInfo {});
        engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(app->showMainWindow(*engine));
        window = qobject_cast<QQuickWindow*>(app->mainWindow());
        window->resize(360, 640);
        stack = window->findChild<QQuickItem*>(u"viewStack"_qs);
        QTRY_VERIFY(app->started());
    }
    ~Run()
    {
        engine.reset();
        app.reset();
        Timekeeper::install(nullptr);
    }

    // Read afresh at each call, since a push or pop changes the current item; a pointer kept from
    // before such a step may belong to a screen that has gone.
    QQuickItem* top() const { return stack->property("currentItem").value<QQuickItem*>(); }
    QQuickItem* item(const QString& name) const { return findItem(top(), name); }
    // The C++ object behind the current screen. A View that does not match the screen on top gives
    // null, so wait for the screen's name before asking.
    template <class View> View* view() const { return top()->property("view").value<View*>(); }

    void settle() const { QTRY_VERIFY(!stack->property("busy").toBool()); }
    void push(const QString& screen) const
    {
        app->pushScreen(screen);
        QTRY_COMPARE(top()->objectName(), screen);
        settle();
    }
    void pop() const
    {
        const int depth = stack->property("depth").toInt();
        app->popScreen();
        QTRY_COMPARE(stack->property("depth").toInt(), depth - 1);
        settle();
    }
    void tap(QQuickItem* target) const
    {
        QVERIFY(target);
        settle();
        // Rows a rebuild just made are placed at the next frame.
        QSignalSpy frame(window, &QQuickWindow::frameSwapped);
        window->update();
        QVERIFY(frame.wait(2000));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    // An item of the top screen's view menu, with the menu open.
    QQuickItem* menuItem(const QString& name) const
    {
        tap(item(u"menuButton"_qs));
        auto* menu = top()->property("viewMenu").value<QObject*>();
        if (!QTest::qWaitFor([&] { return menu->property("opened").toBool(); }))
            return nullptr;
        return findItem(menu->property("contentItem").value<QQuickItem*>(), name);
    }
    // The button of passage k of the day screen, found by the id it carries.
    QQuickItem* passageButton(const QString& name, int k) const
    {
        for (QQuickItem* b : findItems(top(), name))
            if (b->property("idnum").toInt() == k)
                return b;
        return nullptr;
    }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }
    bool enabled(const QString& name) const { return item(name)->property("enabled").toBool(); }
    QVariant stored(const QString& key) const { return app->storedRecord().value(key).toVariant(); }

    // Declared first and so destroyed last, after the application that runs on it.
    ManualTimekeeper clock;
    std::unique_ptr<kindrel> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    // The window and the stack belong to the engine; both pointers are dead once the destructor
    // resets it.
    QQuickWindow* window = nullptr;
    QQuickItem* stack = nullptr;
};

} // namespace

class PlanScreensTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        f_ = std::make_unique<AppFixture>();
        f_->writeShippedAssets();
        // The real plan data, because the tests count on its contents: 16 plans, the first with
        // 365 days.
        writeFile(f_->asset(u"assets/readingplans2.xml"_qs), shippedPlans());
    }

    // From the reader's menu; the two sort modes; both wordings of the add button.
    void plansList()
    {
        Run run(*f_);
        run.push(u"ReadBibleView"_qs);
        run.tap(run.menuItem(u"rpButton"_qs));
        QTRY_COMPARE(run.top()->objectName(), u"ReadingPlans"_qs);
        run.settle();
        auto* plans = run.view<ReadingPlans>();
        QCOMPARE(plans->rpList().size(), 16);
        QCOMPARE(run.item(u"sortTypeDD"_qs)->property("selectedItem").toString(), u"All Reading Plans"_qs);
        QCOMPARE(plans->selectedLine(), 0);
        QCOMPARE(run.text(u"rpText"_qs), readingplans::name(0) + u"\n\n"_qs + readingplans::description(0));
        QCOMPARE(run.text(u"addButton"_qs), u"Add To My Reading List"_qs);

        // All plans: toggling keeps the list and says what it did.
        run.tap(run.item(u"addButton"_qs));
        QCOMPARE(run.text(u"addButton"_qs), u"Remove From My Plans"_qs);
        QCOMPARE(run.stored(u"myPlans"_qs).toList().value(0), QVariant(true));
        plans->rpSelected(2);
        QCOMPARE(run.text(u"addButton"_qs), u"Add To My Reading List"_qs);
        run.tap(run.item(u"addButton"_qs));
        plans->rpSelected(5);
        run.tap(run.item(u"addButton"_qs));
        run.tap(run.item(u"addButton"_qs));
        QCOMPARE(run.text(u"addButton"_qs), u"Add To My Plans"_qs);
        QCOMPARE(plans->rpList().size(), 16);

        // The user's list: the first line is selected; taking a plan off removes its line.
        plans->updateSort(1);
        QCOMPARE(plans->rpList(), QStringList({ readingplans::name(0), readingplans::name(2) }));
        QCOMPARE(plans->RPIndex(), QList<int>({ 0, 2 }));
        QCOMPARE(plans->selectedLine(), 0);
        QCOMPARE(run.text(u"addButton"_qs), u"Remove From My List"_qs);
        plans->rpSelected(1);
        run.tap(run.item(u"addButton"_qs));
        QCOMPARE(plans->rpList(), QStringList { readingplans::name(0) });
        QCOMPARE(plans->selectedLine(), 0);
        QCOMPARE(run.text(u"addButton"_qs), u"Remove From My List"_qs);
        run.tap(run.item(u"addButton"_qs));
        QVERIFY(plans->rpList().isEmpty());
        QCOMPARE(run.text(u"rpText"_qs), QString());
        QVERIFY(!run.enabled(u"addButton"_qs));
        QVERIFY(!run.enabled(u"selectButton"_qs));
        QVERIFY(!run.menuItem(u"resetButton"_qs)->property("enabled").toBool());

        // The mode lives for the run: back on the screen, the same (empty) list.
        run.pop();
        run.push(u"ReadingPlans"_qs);
        QCOMPARE(run.item(u"sortTypeDD"_qs)->property("selectedItem").toString(), u"My Reading Plans List"_qs);
        QVERIFY(run.view<ReadingPlans>()->rpList().isEmpty());
        run.view<ReadingPlans>()->updateSort(0);
        QCOMPARE(run.view<ReadingPlans>()->selectedLine(), 0);
    }

    // The plans list fits the window and shows every plan: all at once where the window has
    // the room (a tablet), by scrolling where it has not (a phone); the description and the
    // buttons keep their places below it.
    void plansListFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("allAtOnce");
        QTest::newRow("phone") << QSize(360, 640) << false;
        QTest::newRow("phone, landscape") << QSize(640, 360) << false;
        QTest::newRow("tablet") << QSize(800, 1280) << true;
        QTest::newRow("tablet, landscape") << QSize(1280, 800) << true;
    }
    void plansListFitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, allAtOnce);
        Run run(*f_);
        run.window->resize(size);
        run.push(u"ReadingPlans"_qs);
        QQuickItem* list = run.item(u"rpList"_qs);
        QQuickItem* description = run.item(u"rpScroller"_qs);
        QQuickItem* buttons = run.item(u"addButton"_qs);
        QTRY_COMPARE(list->property("count").toInt(), 16);
        QTRY_COMPARE(run.top()->height(), qreal(size.height()));
        auto scene = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        QTRY_VERIFY(scene(list).bottom() <= scene(buttons).top());
        QVERIFY(scene(description).bottom() <= scene(buttons).top());
        QVERIFY(scene(description).height() > 0);
        if (size.height() > size.width())
            QVERIFY(scene(list).bottom() <= scene(description).top());

        // The last plan is on screen, inside the list, at once or after scrolling to it.
        if (!allAtOnce) {
            QVERIFY(list->property("contentHeight").toReal() > list->height());
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
        }
        QQuickItem* last = nullptr;
        QTRY_VERIFY(
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, 15)) && last);
        QTRY_VERIFY(scene(last).bottom() <= scene(list).bottom() + 0.5);
        QVERIFY(scene(last).top() >= scene(list).top() - 0.5);
        QCOMPARE(last->property("text").toString(), readingplans::name(15));
    }

    // A plan's days: the first opening, stepping at both ends, marks through a rebuild and
    // a restart, opening a passage and coming back, and a reset.
    void planDays()
    {
        {
            Run run(*f_);
            run.push(u"ReadingPlans"_qs);
            run.tap(run.item(u"selectButton"_qs));
            QTRY_COMPARE(run.top()->objectName(), u"RPDetailsView"_qs);
            run.settle();
            auto* day = run.view<RPDetailsView>();
            QCOMPARE(run.item(u"actionBarTitle"_qs)->property("text").toString(), u"The Whole Bible in a Year"_qs);
            QCOMPARE(day->dayItems().size(), 365);
            QCOMPARE(day->dayItems().first(), u"Day 1"_qs);
            QCOMPARE(day->dayItems().last(), u"Day 365"_qs);
            QCOMPARE(run.item(u"dayDD"_qs)->property("selectedItem").toString(), u"Day 1"_qs);
            QCOMPARE(run.stored(u"plansDay"_qs).toList(), QVariantList { 0 });
            QCOMPARE(run.text(u"rpText"_qs), u"Passages for Day 1"_qs);
            QCOMPARE(day->readingLabels(),
                QStringList({ u"WEB Book 1 1"_qs, u"WEB Book 1 2"_qs, u"WEB Book 40 1"_qs, u"WEB Book 19 1"_qs }));
            QCOMPARE(findItems(run.top(), u"toggleButton"_qs).size(), 4);

            run.tap(run.item(u"prevButton"_qs));
            QCOMPARE(day->selectedDay(), 0);
            run.tap(run.passageButton(u"toggleButton"_qs, 1));
            QCOMPARE(run.passageButton(u"toggleButton"_qs, 1)->property("iconName").toString(), u"checkbox-checked"_qs);
            QCOMPARE(
                run.passageButton(u"toggleButton"_qs, 0)->property("iconName").toString(), u"checkbox-unchecked"_qs);
            QCOMPARE(run.stored(u"plansStatus"_qs).toList().value(0).toList().value(0).toList(),
                QVariantList({ false, true, false, false }));

            run.tap(run.item(u"nextButton"_qs));
            QCOMPARE(day->selectedDay(), 1);
            QCOMPARE(run.text(u"rpText"_qs), u"Passages for Day 2"_qs);
            QCOMPARE(run.stored(u"plansDay"_qs).toList(), QVariantList { 1 });
            day->daySelected(364);
            run.tap(run.item(u"nextButton"_qs));
            QCOMPARE(day->selectedDay(), 364);
            QCOMPARE(run.item(u"dayDD"_qs)->property("selectedItem").toString(), u"Day 365"_qs);

            // Open Matthew 1 from the first day; the reader's back returns to that day.
            day->daySelected(0);
            run.tap(run.passageButton(u"readingsButton"_qs, 2));
            QTRY_COMPARE(run.top()->objectName(), u"ReadBibleView"_qs);
            run.settle();
            QCOMPARE(Global::currentBook, 39);
            QCOMPARE(Global::currentCh, 0);
            QCOMPARE(run.top()->property("screenData"), QVariant(0));
            QCOMPARE(Global::history.last(), (HistoryEntry { 39, 0 }));
            QVERIFY(planprogress::isCompleted(0, 0, 1) && !planprogress::isCompleted(0, 0, 2));
            run.pop();
            QCOMPARE(run.top()->objectName(), u"RPDetailsView"_qs);
            QCOMPARE(run.view<RPDetailsView>()->selectedDay(), 0);
            QCOMPARE(run.passageButton(u"toggleButton"_qs, 1)->property("iconName").toString(), u"checkbox-checked"_qs);
        }
        {
            // A new start: the plan reopens on its day with its marks.
            Run run(*f_);
            run.push(u"ReadingPlans"_qs);
            run.push(u"RPDetailsView"_qs);
            QCOMPARE(run.view<RPDetailsView>()->readingDone(), QVariantList({ false, true, false, false }));
            run.tap(run.passageButton(u"toggleButton"_qs, 1));
            QCOMPARE(run.view<RPDetailsView>()->readingDone(), QVariantList({ false, false, false, false }));
            run.tap(run.passageButton(u"toggleButton"_qs, 3));
            run.view<RPDetailsView>()->daySelected(9);
            run.pop();

            // Reset: at once and silently; the plan opens on its first day, nothing marked.
            run.tap(run.menuItem(u"resetButton"_qs));
            QCOMPARE(run.top()->objectName(), u"ReadingPlans"_qs);
            QCOMPARE(run.stored(u"plansStatus"_qs).toList().value(0).toList().size(), 365);
            run.push(u"RPDetailsView"_qs);
            QCOMPARE(run.view<RPDetailsView>()->selectedDay(), 0);
            QCOMPARE(run.view<RPDetailsView>()->readingDone(), QVariantList({ false, false, false, false }));
        }
    }

    // A verse range of a built-in plan (long chapters are read in parts): labelled with its
    // verses, it opens the reader on its chapter with its first verse at the top.
    void rangeOpensAtItsFirstVerse()
    {
        Run run(*f_);
        run.push(u"ReadingPlans"_qs);
        run.push(u"RPDetailsView"_qs);
        // The first part of a chapter that starts inside it and runs to the chapter's end.
        int day = -1, k = -1;
        QStringList parts;
        for (int d = 0; d < readingplans::numDays(0) && day < 0; ++d)
            for (int i = 0; i < readingplans::numPassages(0, d) && day < 0; ++i)
                if (const QStringList p = readingplans::passage(0, d, i); p.size() == 4 && p[2] != u"1" && p[3] == u"e")
                    std::tie(day, k, parts) = std::tuple(d, i, p);
        QVERIFY(day > 0);
        const int book = parts[0].toInt() - 1, chapter = parts[1].toInt() - 1, verse = parts[2].toInt() - 1;
        auto* view = run.view<RPDetailsView>();
        view->daySelected(day);
        QCOMPARE(view->readingLabels().at(k),
            u"WEB Book "_qs + parts[0] + u' ' + parts[1] + u':' + parts[2] + u'-'
                + QString::number(canon::verseCount(book, chapter)));

        run.tap(run.passageButton(u"readingsButton"_qs, k));
        QTRY_COMPARE(run.top()->objectName(), u"ReadBibleView"_qs);
        run.settle();
        QCOMPARE(std::tuple(Global::currentBook, Global::currentCh), std::tuple(book, chapter));
        QCOMPARE(run.top()->property("screenData"), QVariant(verse));
        auto* reader = run.view<ReadBibleView>();
        QQuickItem* scroller = run.item(u"scroller1"_qs);
        const auto atFirstVerse = [&] {
            const double top = std::round(reader->rowY(verse + 1) - units::toPixels(20));
            const double end = scroller->property("contentHeight").toDouble() - scroller->height();
            const double y = scroller->property("contentY").toDouble();
            return y > 0 && y == std::min(top, end);
        };
        QTRY_VERIFY(atFirstVerse());
        run.pop();
        QCOMPARE(run.view<RPDetailsView>()->selectedDay(), day);
    }

    // Import from the plans screen's menu; success, refusal, the 3 seconds; the new plans
    // at the end of the list, the selection kept.
    void importPlans()
    {
        writeFile(f_->options.homeDir + u"/psalms.xml"_qs, kPlanFile);
        writeFile(f_->options.homeDir + u"/PSALMS.XML"_qs, kPlanFile);
        writeFile(f_->options.homeDir + u"/broken.xml"_qs, "<plan><check>BibleReadingPlanData</check>");
        QDir().mkpath(f_->options.homeDir + u"/Empty"_qs);
        Run run(*f_);
        run.push(u"ReadingPlans"_qs);
        run.view<ReadingPlans>()->rpSelected(3);
        run.tap(run.menuItem(u"importButton"_qs));
        QTRY_COMPARE(run.top()->objectName(), u"ImportRPView"_qs);
        run.settle();
        QCOMPARE(run.item(u"actionBarTitle"_qs)->property("text").toString(), u"Select Plan to Import"_qs);
        auto* importer = run.view<ImportRPView>();
        QStringList files = importer->folders()->fileRows();
        files.sort();
        QCOMPARE(files, QStringList({ u"broken.xml"_qs, u"psalms.xml"_qs }));

        QQuickItem* status = run.item(u"statusLabel"_qs);
        importer->selectFile(importer->folders()->fileRows().indexOf(u"psalms.xml"_qs));
        run.tap(run.item(u"importButton"_qs));
        QCOMPARE(status->property("text").toString(), u"Imported reading plan: Evening Psalms"_qs);
        QCOMPARE(status->x(), run.item(u"listsGroup"_qs)->width() * 0.1);
        run.clock.advance(2000);
        run.tap(run.item(u"importButton"_qs));
        run.clock.advance(2999);
        QCOMPARE(status->property("text").toString(), u"Imported reading plan: Evening Psalms"_qs);
        run.clock.advance(1);
        QCOMPARE(status->x(), 3000.0);
        QCOMPARE(status->property("text").toString(), QString());
        QCOMPARE(run.stored(u"userPlans"_qs).toList().size(), 2);

        importer->selectFile(importer->folders()->fileRows().indexOf(u"broken.xml"_qs));
        run.tap(run.item(u"importButton"_qs));
        QCOMPARE(status->property("text").toString(), userdatafile::importFailedMessage());
        QCOMPARE(Global::userPlans.size(), 2);

        // A folder without plan files: nothing to import, nothing said.
        importer->updateFolder(importer->folders()->folderRows().indexOf(u"  Empty"_qs));
        QTRY_COMPARE(importer->folders()->currentFolder(), f_->options.homeDir + u"/Empty"_qs);
        QCOMPARE(importer->selectedFile(), -1);
        run.clock.advance(3000);
        run.tap(run.item(u"importButton"_qs));
        QCOMPARE(status->property("text").toString(), QString());

        run.pop();
        auto* plans = run.view<ReadingPlans>();
        QCOMPARE(plans->rpList().size(), 18);
        QCOMPARE(plans->rpList().last(), u"Evening Psalms"_qs);
        QCOMPARE(plans->RPIndex().last(), 17);
        QCOMPARE(plans->selectedLine(), 3);

        // The imported plan's days, with its titles and the range resolved.
        plans->rpSelected(17);
        run.tap(run.item(u"selectButton"_qs));
        QTRY_COMPARE(run.top()->objectName(), u"RPDetailsView"_qs);
        run.settle();
        QCOMPARE(run.text(u"rpText"_qs), u"Rest"_qs);
        run.view<RPDetailsView>()->daySelected(2);
        QCOMPARE(run.text(u"rpText"_qs), u"Passages for Day 3"_qs);
        QCOMPARE(run.view<RPDetailsView>()->readingLabels(), QStringList { u"WEB Book 19 119:105-176"_qs });
    }

private:
    std::unique_ptr<AppFixture> f_;
};

QTEST_MAIN(PlanScreensTest)
#include "tst_planscreens.moc"
