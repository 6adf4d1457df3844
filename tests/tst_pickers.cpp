/*
 * Exercises the book and chapter pickers and the go-to-reference field, partly by calling the view
 * objects directly and partly by tapping and typing in a live window. Window tests start the app,
 * push a screen, wait for its items to appear by object name, act on them, then compare the
 * stack's depth and the position held in Global. Global is static state shared by the tests in the
 * process, so those tests reset it before they build the app. Books and chapters count from 0 in
 * Global but from 1 in labels and typed references: "ps 23:4" becomes book 18, chapter 22, verse
 * 3.
 */
#include "views/booksview.h"
#include "views/chaptersview.h"
#include "views/reader/readbibleview.h"
#include "testsupport.h"
#include "controls/units.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked in as a static plugin; without this import nothing would refer to it,
// and the engine could not find its types.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// Counts up from first while the value is at most last, so last itself appears only if the steps
// land on it: numbers(3, 3, 48) gives 3, 6, ... 48. A first above last gives an empty list. The
// step must be positive, or the loop does not end.
QStringList numbers(int first, int step, int last)
{
    QStringList out;
    for (int k = first; k <= last; k += step)
        out << QString::number(k);
    return out;
}

// Clicks the middle of an item, once it exists and the stack has stopped moving. A failed check in
// here marks the test as failed but returns only from this helper, so the caller's next lines
// still run.
void tap(QQuickWindow* window, QQuickItem* item)
{
    QVERIFY(item);
    // The stack takes no input while a screen slides in.
    QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
    QTRY_VERIFY(!stack->property("busy").toBool());
    // The click is given in window coordinates, so the item's own centre is mapped through its
    // parents first; a position taken before the slide ended would be out of date.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// Sends one key click per character to the window, which passes it to the item with active focus,
// so the field must be focused beforehand. Only Latin-1 characters can be typed this way.
void typeText(QQuickWindow* window, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Finds a row by looking two levels down: the list's children, then their children, keeping those
// that have a "text" property, which leaves out helper items without one. Past the last row it
// gives null; callers rely on that both to wait for rows to be created and to end a loop. The
// index must not be negative.
QQuickItem* listRow(QQuickItem* list, int index)
{
    // The delegates of a list, in the order they sit.
    QList<QQuickItem*> rows;
    for (QQuickItem* content : list->childItems())
        for (QQuickItem* row : content->childItems())
            if (row->property("text").isValid())
                rows << row;
    // Child items come in the order they were added, which need not be the order on screen, so the
    // rows are sorted by vertical position.
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return index < rows.size() ? rows[index] : nullptr;
}

// Several items may carry the same object name, for instance on screens lower in the stack. An
// item counts as visible only when its parents are too, so this picks the one actually shown, or
// null if there is none.
QQuickItem* shownItem(QQuickItem* root, const QString& name)
{
    for (QQuickItem* item : findItems(root, name))
        if (item->isVisible())
            return item;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row.
class PickersTest : public QObject {
    Q_OBJECT
private slots:

    void dealing_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QStringList>("column1");
        QTest::addColumn<QStringList>("column2");
        QTest::addColumn<QStringList>("column3");
        // Chapters are dealt to the columns in turn, so column c holds c, c+3, c+6 and so on. With
        // 50 chapters the last round fills two columns only: 49 and 50 end the first and second,
        // and the third stops at 48.
        QTest::newRow("Genesis, 50 chapters") << 0 << numbers(1, 3, 49) << numbers(2, 3, 50) << numbers(3, 3, 48);
        QTest::newRow("Joel, 3 chapters") << 28 << QStringList{u"1"_qs} << QStringList{u"2"_qs} << QStringList{u"3"_qs};
        // Fewer than three chapters leave the later columns empty rather than filled with blanks.
        QTest::newRow("Haggai, 2 chapters") << 36 << QStringList{u"1"_qs} << QStringList{u"2"_qs} << QStringList{};
        QTest::newRow("Jude, 1 chapter") << 64 << QStringList{u"1"_qs} << QStringList{} << QStringList{};
        QTest::newRow("Psalms, 150 chapters") << 18 << numbers(1, 3, 148) << numbers(2, 3, 149) << numbers(3, 3, 150);
    }
    void dealing()
    {
        QFETCH(int, book);
        QFETCH(QStringList, column1);
        QFETCH(QStringList, column2);
        QFETCH(QStringList, column3);
        // No app is started for this test, so the names the view uses for its title are set by
        // hand.
        Global::bookNames = canon::englishBookNames();
        ChaptersView view;
        // Until a book is given the view has a general title; initChapterLists then replaces it
        // with the book's name.
        QCOMPARE(view.title(), u"Book Chapters"_qs);
        view.initChapterLists(book);
        QCOMPARE(view.column1(), column1);
        QCOMPARE(view.column2(), column2);
        QCOMPARE(view.column3(), column3);
        QCOMPARE(view.title(), canon::englishBookNames()[book]);
    }

    void choosingAChapterFollowsTheEntryRule()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Every value the choice should change starts out different from the expected result, so a
        // reset that did not happen would show. Genesis 50 is already in the history, ahead of
        // another entry, to tell moving it from adding it twice.
        Global::history = {{0, 49}, {3, 3}};
        Global::scroller1pos = 300;
        Global::currentCommentary = 4;
        ChaptersView view;
        view.initChapterLists(0);
        // Column and row both count from 0, so the chapter index is row * 3 + column: 16 * 3 + 1 =
        // 49, which is chapter 50.
        view.readBible(1, 16); // the 17th item of the second column: chapter 50
        QCOMPARE(Global::currentBook, 0);
        QCOMPARE(Global::currentCh, 49);
        QCOMPARE(Global::scroller1pos, 0.0);
        QCOMPARE(Global::currentCommentary, 0);
        QCOMPARE(Global::history, (QList<HistoryEntry>{{3, 3}, {0, 49}})); // moved, not repeated
        // The choice must also reach the stored record, not just the state in memory.
        QCOMPARE(f.app->storedRecord().value(u"currentCh"_qs).toInteger(), 49);
        // 16 * 3 + 2 = 50 would be chapter 51 of a book with 50; such a choice is ignored and the
        // current chapter stays as it was.
        view.readBible(2, 16); // no chapter 51
        QCOMPARE(Global::currentCh, 49);
    }

    void booksListsAndSizes()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        BooksView view;
        view.initBooksLists();
        QCOMPARE(view.otBooks().size(), 39);
        QCOMPARE(view.ntBooks().size(), 27);
        // The fixture names books by their number from 1, so the split falls between 39 and 40,
        // and the New Testament's first row is book index 39.
        QCOMPARE(view.otBooks().constLast(), u"WEB Book 39"_qs);
        QCOMPARE(view.ntBooks().constFirst(), u"WEB Book 40"_qs);
        QCOMPARE(view.fontSize(), 24.0);
        Global::superSized = true;
        view.initBooksLists();
        QCOMPARE(view.fontSize(), 72.0);
    }

    // From the home screen to a chapter by taps: books, chapters, reader.
    void tapsFromBooksToTheReader()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        kindrel app(f.options, ScreenInfo{});
        app.init();
        // Declared after app and so destroyed before it, which means the engine and its objects go
        // while the app still exists.
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"BooksView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"NTBooksList"_qs));
        QQuickItem* nt = findItem(window->contentItem(), u"NTBooksList"_qs);
        // The list can exist before its rows do, so the first row is waited for separately.
        QTRY_VERIFY(listRow(nt, 0));
        QCOMPARE(listRow(nt, 0)->property("text").toString(), u"WEB Book 40"_qs);
        tap(window, listRow(nt, 0));

        QTRY_VERIFY(findItem(window->contentItem(), u"ChaptersView"_qs));
        QQuickItem* chapters = findItem(window->contentItem(), u"ChaptersView"_qs);
        // The first New Testament row is row 0 of its own list, yet the chapters screen must get
        // the index within the whole Bible, 39.
        QCOMPARE(chapters->property("view").value<ChaptersView*>()->book(), 39);
        QTRY_COMPARE(findItem(chapters, u"actionBarTitle"_qs)->property("text").toString(), u"WEB Book 40"_qs);
        QQuickItem* column2 = findItem(chapters, u"chapterList2"_qs);
        QTRY_VERIFY(listRow(column2, 1));
        // Row 1 of the second column is 1 * 3 + 1 = 4 counted from 0, hence currentCh 4 below.
        tap(window, listRow(column2, 1)); // chapter 5

        QTRY_VERIFY(findItem(window->contentItem(), u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, 39);
        QCOMPARE(Global::currentCh, 4);
        QCOMPARE(Global::history.last(), (HistoryEntry{39, 4}));
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        // Home, books, chapters and reader: each picker stays on the stack under the screen it
        // opened.
        QCOMPARE(stack->property("depth").toInt(), 4);
    }

    // The reference field by keyboard alone: Tab to it, type, walk the suggestions, Enter;
    // what it cannot read stays on the screen with what it expected, Escape empties the
    // field and then leaves the screen.
    void goToReferenceByKeyboard()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        kindrel app(f.options, ScreenInfo{});
        app.init();
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        window->requestActivate();
        // Key clicks and active focus depend on the window being active, so nothing is typed
        // before this has succeeded.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"BooksView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"goToField"_qs));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QQuickItem* field = findItem(window->contentItem(), u"goToField"_qs);
        QQuickItem* rows = findItem(window->contentItem(), u"goToSuggestions"_qs);
        QQuickItem* reason = findItem(window->contentItem(), u"goToReason"_qs);
        // Reads the labels afresh at each call, which lets QTRY_COMPARE poll it while the list
        // changes. Hidden rows are skipped, since an item can remain after its suggestion is gone.
        auto suggestions = [&] {
            QStringList labels;
            for (QQuickItem* row : findItems(rows, u"goToSuggestion"_qs))
                if (row->isVisible())
                    labels << row->property("text").toString();
            return labels;
        };

        // In reading order: the action bar's back button, then the field.
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(QQmlProperty(field, u"Accessible.name"_qs, qmlContext(field)).read().toString(), u"Go to reference"_qs);
        // Matches Joshua, Job, Joel, Jonah and John, listed in Bible order.
        typeText(window, u"Jo"_qs);
        // The fixture's names are its own; the books they stand for are typed in English.
        QTRY_COMPARE(suggestions(), (QStringList{ u"WEB Book 6"_qs, u"WEB Book 18"_qs, u"WEB Book 29"_qs,
                                                 u"WEB Book 32"_qs, u"WEB Book 43"_qs }));
        QVERIFY(rows->isVisible());
        for (QQuickItem* row : findItems(rows, u"goToSuggestion"_qs))
            QCOMPARE(QQmlProperty(row, u"Accessible.name"_qs, qmlContext(row)).read().toString(), row->property("text").toString());
        // Nothing is selected at first: Down goes to the first row, Down to the second, Up back to
        // the first, and Down to the second again, so both directions are covered.
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Up);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return); // the second book: Job
        // Choosing a suggestion that is only a book completes the field instead of opening a
        // screen. The trailing space lets the chapter be typed straight on, as the next step does.
        QTRY_COMPARE(field->property("text").toString(), u"WEB Book 18 "_qs);
        QCOMPARE(stack->property("depth").toInt(), 2);
        typeText(window, u"38:4"_qs);
        QTRY_COMPARE(suggestions(), QStringList{ u"WEB Book 18 38:4"_qs });

        // Unreadable: nothing opens, and the screen says what it expected.
        QTest::keyClick(window, Qt::Key_Backspace);
        QTest::keyClick(window, Qt::Key_Backspace);
        // The two Backspaces took off "4" and ":", leaving "WEB Book 18 38", so the field now
        // reads chapter 3899, far beyond the 42 the book has.
        typeText(window, u"99"_qs);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(reason->isVisible());
        QCOMPARE(reason->property("text").toString(), u"WEB Book 18 has chapters 1 to 42"_qs);
        QCOMPARE(stack->property("depth").toInt(), 2);

        // Escape empties the field first, then leaves the screen.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(field->property("text").toString(), QString());
        QVERIFY(!reason->isVisible());
        QCOMPARE(stack->property("depth").toInt(), 2);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);

        // Enter on the text as typed opens the reader at the verse; a range's first one.
        app.pushScreen(u"BooksView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"goToField"_qs));
        QTRY_VERIFY(!stack->property("busy").toBool());
        // The earlier books screen has been left, so the field is looked up again on the new one;
        // pointers into the old screen, including rows and reason, must not be used from here on.
        field = findItem(window->contentItem(), u"goToField"_qs);
        field->forceActiveFocus();
        // No suggestion is selected with the arrows this time, so Enter reads the text itself,
        // here in lower case and with a shortened book name.
        typeText(window, u"1 cor 13:4-7"_qs);
        QTest::keyClick(window, Qt::Key_Enter);
        QTRY_VERIFY(findItem(window->contentItem(), u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, 45);
        QCOMPARE(Global::currentCh, 12);
        QCOMPARE(Global::history.last(), (HistoryEntry{ 45, 12 }));
        // The screen's data is the verse counted from 0: of verses 4 to 7 the first is used,
        // giving 3.
        QCOMPARE(stack->property("currentItem").value<QQuickItem*>()->property("screenData"), QVariant(3));
    }

    // A tap on a suggestion opens its place; a chapter alone opens with no verse.
    void goToReferenceByTap()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        kindrel app(f.options, ScreenInfo{});
        app.init();
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.pushScreen(u"BooksView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"goToField"_qs));
        QQuickItem* field = findItem(window->contentItem(), u"goToField"_qs);
        // Setting the text directly needs neither focus nor an active window, and still brings up
        // the suggestions.
        field->setProperty("text", u"Ps 119"_qs);
        QQuickItem* rows = findItem(window->contentItem(), u"goToSuggestions"_qs);
        QTRY_VERIFY(rows->isVisible());
        QQuickItem* row = findItem(rows, u"goToSuggestion"_qs);
        QVERIFY(row);
        QCOMPARE(row->property("text").toString(), u"WEB Book 19 119"_qs);
        tap(window, row);
        QTRY_VERIFY(findItem(window->contentItem(), u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, 18);
        QCOMPARE(Global::currentCh, 118);
        // With no verse in the reference the data is null, which keeps it apart from 0, the first
        // verse.
        QVERIFY(findItem(window->contentItem(), u"viewStack"_qs)->property("currentItem").value<QQuickItem*>()->property("screenData").isNull());
    }

    // In the reader, Ctrl+G and the menu's item open the go-to field over the text; a place
    // typed opens the reader there over this one, as the pickers do, so Back returns to it.
    void goToReferenceFromTheReader()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        kindrel app(f.options, ScreenInfo{});
        app.init();
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QQuickItem* stack = findItem(window->contentItem(), u"viewStack"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        app.openInReader(0, 0);
        QTRY_VERIFY(findItem(window->contentItem(), u"ReadBibleView"_qs));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(stack->property("depth").toInt(), 2);
        // Looks the frame up at each call, since it may not exist until the panel is first opened;
        // a missing frame counts as closed.
        auto panelOpen = [&] {
            QQuickItem* frame = findItem(window->contentItem(), u"goToPanelFrame"_qs);
            return frame && frame->isVisible();
        };
        QVERIFY(!panelOpen());

        QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(panelOpen());
        QQuickItem* field = findItem(window->contentItem(), u"goToField"_qs);
        // Opening the panel must put the focus in the field by itself; the typing below relies on
        // it.
        QTRY_VERIFY(field->hasActiveFocus());
        typeText(window, u"ps 23:4"_qs);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        QCOMPARE(Global::currentBook, 18);
        QCOMPARE(Global::currentCh, 22);
        QCOMPARE(stack->property("currentItem").value<QQuickItem*>()->property("screenData"), QVariant(3));
        QTRY_VERIFY(!panelOpen());

        // Back returns to the reader the user came from.
        QTRY_VERIFY(!stack->property("busy").toBool());
        // The panel is closed by now, so Escape acts on the reader and pops it. The wait for the
        // slide comes first because the stack takes no input until it ends.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);

        // The menu's item opens the same field; Escape empties it, then closes it, and the
        // reader stays.
        QTRY_VERIFY(!stack->property("busy").toBool());
        QQuickItem* reader = stack->property("currentItem").value<QQuickItem*>();
        QMetaObject::invokeMethod(reader, "showMenu");
        QQuickItem* item = nullptr;
        // The menu's item may appear only after the call, so each poll looks it up again and keeps
        // the result in item for the tap.
        QTRY_VERIFY((item = findItem(window->contentItem(), u"goToButton"_qs)) && item->isVisible());
        tap(window, item);
        QTRY_VERIFY(panelOpen());
        field = findItem(window->contentItem(), u"goToField"_qs);
        QTRY_VERIFY(field->hasActiveFocus());
        // The panel opens empty again; the reference typed earlier is not kept.
        QCOMPARE(field->property("text").toString(), QString());
        typeText(window, u"xyz"_qs);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(field->property("text").toString(), QString());
        QVERIFY(panelOpen());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!panelOpen());
        QCOMPARE(stack->property("depth").toInt(), 2);
    }

    // Back after a jump (a reference typed in the reader or on the books screen) brings the
    // reader beneath back to the chapter and offset it was left at; after the pickers it shows
    // the chapter they chose, also when a jump came and went before them.
    void backAfterAJump_data()
    {
        // Each row is a small script. "back" presses Escape, "books" opens the book list, "book N"
        // taps row N from 0, "chapter N" taps the top of column N from 1, and "type" or "ctrl+g"
        // enters a reference. Book and chapter are the expected indices from 0, and depth counts
        // home as 1.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<bool>("atOffsetLeft");
        QTest::addColumn<int>("depth");
        const QString books = u"books"_qs, back = u"back"_qs, exodus = u"book 1"_qs, second = u"chapter 2"_qs;
        // Every script starts in the reader at Genesis 3, depth 2. The jump makes it 3 and Back
        // returns to 2, with Genesis 3 at its old offset.
        QTest::newRow("the reader's field") << QStringList{u"ctrl+g ps 23:4"_qs, back} << 0 << 2 << true << 2;
        QTest::newRow("the books screen's field") << QStringList{books, u"type ps 23"_qs, back, back} << 0 << 2 << true << 2;
        // Books, chapters and a second reader take the depth from 2 to 5; three Backs uncover the
        // first reader, which now shows Exodus 2 from the top.
        QTest::newRow("the pickers") << QStringList{books, exodus, second, back, back, back} << 1 << 1 << false << 2;
        QTest::newRow("the pickers after a jump")
            << QStringList{books, u"type ps 23"_qs, back, exodus, second, back, back, back} << 1 << 1 << false << 2;
        // Only the jump is undone here: the pickers reach depth 5, the jump 6, and Back lands on
        // the reader they opened, not on the first one.
        QTest::newRow("a jump after the pickers")
            << QStringList{books, exodus, second, u"ctrl+g ps 23"_qs, back} << 1 << 1 << false << 5;
    }
    void backAfterAJump()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(bool, atOffsetLeft);
        QFETCH(int, depth);
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        w.withoutSlides();
        w.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        // A screen counts as settled when it is on top under the expected name and its content has
        // loaded. It returns false on timeout, so callers wrap it in QVERIFY and the test stops
        // there.
        auto settled = [&](const QString& name) {
            return QTest::qWaitFor([&] {
                return w.top()->objectName() == name && w.top()->property("loadedContent").value<QObject*>();
            });
        };
        w.app.openInReader(0, 2);
        QVERIFY(settled(u"ReadBibleView"_qs));
        QQuickItem* text = findItem(w.top(), u"scroller1"_qs);
        // The text must be more than 300 taller than its view, or an offset of 300 would lie past
        // the end and could not be held.
        QTRY_VERIFY(text->property("contentHeight").toDouble() > text->height() + 300);
        // Scrolled just now: the offset is still settling when the jump comes.
        text->setProperty("contentY", 300.0);

        for (const QString& step : std::as_const(steps)) {
            // Everything after the first space, so "ctrl+g ps 23:4" yields "ps 23:4" with its
            // inner space kept; one-word steps yield an empty string.
            const QString arg = step.section(u' ', 1);
            if (step == u"back") {
                QTest::keyClick(w.window, Qt::Key_Escape);
            } else if (step == u"books") {
                w.tap(findItem(w.top(), u"bookButton"_qs));
                QVERIFY(settled(u"BooksView"_qs));
            } else if (step.startsWith(u"book ")) {
                QQuickItem* list = findItem(w.top(), u"OTBooksList"_qs);
                QTRY_VERIFY(listRow(list, arg.toInt()));
                w.tap(listRow(list, arg.toInt()));
                QVERIFY(settled(u"ChaptersView"_qs));
            } else if (step.startsWith(u"chapter ")) {
                // Dealt to the columns in turn: chapter k is the first row of column k.
                QQuickItem* list = findItem(w.top(), u"chapterList"_qs + arg);
                QTRY_VERIFY(listRow(list, 0));
                w.window->grabWindow(); // the columns placed side by side
                w.tap(listRow(list, 0));
                QVERIFY(settled(u"ReadBibleView"_qs));
            } else {
                const bool inReader = step.startsWith(u"ctrl+g ");
                if (inReader)
                    QTest::keyClick(w.window, Qt::Key_G, Qt::ControlModifier);
                // The reader's field lies in a panel over the screens, the books screen's in it.
                QQuickItem* field = nullptr;
                QTRY_VERIFY(field = shownItem(w.window->contentItem(), u"goToField"_qs));
                field->forceActiveFocus();
                typeText(w.window, arg);
                QTest::keyClick(w.window, Qt::Key_Return);
                // Coming from the reader, the top screen already has the right name and loaded
                // content, so settled() alone would pass before the jump. Waiting for the book
                // first rules that out. It also means references in the scripts must be to Psalms,
                // and not typed from a reader already there.
                QTRY_COMPARE(Global::currentBook, 18);
                QVERIFY(settled(u"ReadBibleView"_qs));
            }
            // "back" has no wait in its own branch; this one holds the next step until the top
            // screen has content.
            QTRY_VERIFY(w.top()->property("loadedContent").value<QObject*>());
        }
        QCOMPARE(w.top()->objectName(), u"ReadBibleView"_qs);
        QCOMPARE(w.stack->property("depth").toInt(), depth);
        QCOMPARE(Global::currentBook, book);
        QCOMPARE(Global::currentCh, chapter);
        const double offset = atOffsetLeft ? 300 : 0;
        QCOMPARE(Global::scroller1pos, offset);
        QTRY_COMPARE(findItem(w.top(), u"scroller1"_qs)->property("contentY").toDouble(), offset);
        // Coming back counts as a visit: the chapter shown must be the newest history entry again,
        // even though the jump had put its own there.
        QCOMPARE(Global::history.last(), (HistoryEntry{book, chapter}));
    }

    // Large-button text on a phone: names that fit keep the large size, longer ones shrink
    // to fit their column; none is cut short.
    void largeTextShowsWholeNamesOnAPhone()
    {
        AppFixture f;
        f.writeShippedAssets();
        Global::reset();
        kindrel app(f.options, ScreenInfo{});
        app.init();
        Global::superSized = true;
        QQmlApplicationEngine engine;
        QVERIFY(app.showMainWindow(engine));
        auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(360, 640);
        QTRY_VERIFY(findItem(window->contentItem(), u"kindrelHomeView"_qs));
        // 72 is the size the books view reports when superSized is set; here it is converted to
        // the whole pixels a QFont holds.
        const int large = qRound(Units::toPixels(72));

        auto checkRows = [&](QQuickItem* list) {
            QTRY_VERIFY(listRow(list, 2));
            for (int i = 0; QQuickItem* row = listRow(list, i); ++i) {
                // Rows that start below the list's visible height are not checked.
                if (row->y() > list->height())
                    break;
                // The row's own font stays large even when a long name is drawn smaller, so
                // shrinking has to happen in the label inside it.
                QCOMPARE(row->property("font").value<QFont>().pixelSize(), large);
                const QList<QQuickItem*> texts = row->findChildren<QQuickItem*>();
                int labels = 0;
                for (QQuickItem* t : texts) {
                    // Only text items have a "truncated" property, so it serves to pick the labels
                    // out of the row's children.
                    if (!t->property("truncated").isValid())
                        continue;
                    ++labels;
                    QVERIFY2(!t->property("truncated").toBool(), qPrintable(row->property("text").toString()));
                }
                // Guards against a row with no label found, for which the loop above would pass
                // without checking anything.
                QVERIFY(labels > 0);
            }
        };
        app.pushScreen(u"BooksView"_qs);
        QTRY_VERIFY(findItem(window->contentItem(), u"NTBooksList"_qs));
        checkRows(findItem(window->contentItem(), u"OTBooksList"_qs));
        checkRows(findItem(window->contentItem(), u"NTBooksList"_qs));

        app.pushScreen(u"ChaptersView"_qs, 18); // Psalms: three-digit chapters
        QTRY_VERIFY(findItem(window->contentItem(), u"chapterList3"_qs));
        QQuickItem* chapters = findItem(window->contentItem(), u"ChaptersView"_qs);
        QTRY_VERIFY(listRow(findItem(chapters, u"chapterList3"_qs), 0));
        QQuickItem* scroller = findItem(chapters, u"scrollerVGroup"_qs);
        // Scrolls as far down as the content allows, where the three-digit chapters are.
        scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
        for (const char* name : {"chapterList1", "chapterList2", "chapterList3"})
            checkRows(findItem(chapters, QLatin1StringView(name)));
        Global::superSized = false;
    }
};

// Supplies main() with an application object for the tests. The class is declared in a .cpp file,
// so its generated meta-object code has to be included after it.
QTEST_MAIN(PickersTest)
#include "tst_pickers.moc"
