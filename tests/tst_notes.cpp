// The notes list, the note editor, the confirmation dialog, and the history and bookmarks
// screens that reopen the reader at a place.
#include "readerfixture.h"
#include "platform/timekeeper.h"
#include "platform/units.h"
#include "views/notes/editnoteview.h"
#include "views/notes/noteslistview.h"

#include <QCborArray>
#include <QCborMap>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>
#include <qpa/qwindowsysteminterface.h>

// Checks stored notes, history and bookmarks from two sides: some tests call the view classes
// directly, and others tap and type in a real ReaderWindow. Test data goes into the lists in
// Global, the action runs, and the result is read back from screen properties, from Global and,
// where saving matters, from the record the fixture's app has stored. Tests that need the app
// create an AppFixture, write its assets and start it before they touch Global, since their own
// lists must replace what start-up put there. The static QML plugin is imported here so that the
// Kindrel types are linked into the test program.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// Book, chapter, verse and month count from zero, while the day and the year are as written:
// note(42, 2, 15, 2010, 11, 5, ...) is shown as book 43, 3:16, 2010-12-5. The body is built from
// the title, so a test can tell from the text pane alone which note is shown.
NoteDataObject note(int book, int chapter, int verse, int year, int month, int day, const QString& title)
{
    // Fields not set here keep the defaults of NoteDataObject.
    NoteDataObject n;
    n.book = book;
    n.chapter = chapter;
    n.verse = verse;
    n.year = year;
    n.month = month;
    n.day = day;
    n.title = title;
    n.note = u"body of "_qs + title;
    return n;
}

// The dialog is reached through the "confirm" property of the screen's loaded content, because a
// popup is not an ordinary child item that a search of the screen would find. The result is null
// when the content is not loaded or has no such property.
QObject* dialogOf(ReaderWindow& w)
{
    QQuickItem* content = w.top()->property("loadedContent").value<QQuickItem*>();
    return content ? content->property("confirm").value<QObject*>() : nullptr;
}

// Answers the open confirmation with one of its two buttons.
void answer(ReaderWindow& w, bool yes)
{
    // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test goes on with its next line.
    QObject* dialog = dialogOf(w);
    QVERIFY(dialog);
    // The tap has to wait until the dialog has fully opened, and the wait below for it to be
    // hidden lets the caller go straight on to tap the screen underneath.
    QTRY_VERIFY(dialog->property("opened").toBool());
    auto* content = dialog->property("contentItem").value<QQuickItem*>();
    w.tap(findItem(content, yes ? u"confirmButton"_qs : u"cancelConfirmButton"_qs));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

// The index is the position in the list as it is shown, not the note's place in Global::notes; the
// two differ as soon as the list is sorted.
QQuickItem* row(ReaderWindow& w, const QString& list, int index)
{
    return findItem(w.onTop(list), u"listRow%1"_qs.arg(index));
}

} // namespace

// Qt Test runs the private slots in order and feeds a slot from its namesake ending in _data, once
// per row. Global outlives the single test, so a test assigns the lists it depends on instead of
// relying on what an earlier one left. Fixture and window are locals, with the window declared
// later so that it is destroyed first.
class NotesTest : public QObject {
    Q_OBJECT
private slots:

    // Stable ascending orders: equal keys keep the stored order.
    void notesListOrder_data()
    {
        // The order column holds stored indexes: entry r names the note that must appear in row r.
        QTest::addColumn<QList<NoteDataObject>>("notes");
        QTest::addColumn<int>("sortType");
        QTest::addColumn<QList<int>>("order");
        const QList<NoteDataObject> dated{note(5, 0, 0, 2024, 2, 1, u"later"_qs), note(0, 0, 0, 2023, 11, 30, u"a"_qs),
                                          note(1, 0, 0, 2024, 2, 1, u"same day"_qs), note(2, 0, 0, 2024, 1, 28, u"b"_qs),
                                          note(3, 0, 0, 2024, 2, 1, u"same day too"_qs)};
        // November 2023 sorts after no other date here, so note 1 leads (stored month 11 is
        // December), then note 3 from 2024 month 1. Notes 0, 2 and 4 share one day and stay in
        // that sequence, although their books 5, 1 and 3 are not ascending, so the verse is no
        // tie-breaker.
        QTest::newRow("by date, same day keeps stored order") << dated << 0 << QList<int>{1, 3, 0, 2, 4};
        const QList<NoteDataObject> placed{note(42, 2, 15, 2020, 0, 1, u"x"_qs), note(0, 0, 3, 2020, 0, 1, u"y"_qs),
                                           note(42, 2, 15, 2019, 0, 1, u"same verse"_qs), note(42, 0, 20, 2020, 0, 1, u"z"_qs),
                                           note(0, 1, 0, 2020, 0, 1, u"w"_qs)};
        // Book counts first, then chapter, then verse: note 4 at chapter 1 verse 0 follows note 1
        // at chapter 0 verse 3. Notes 0 and 2 share a verse, and note 2 stays second despite its
        // earlier year, so the date is no tie-breaker.
        QTest::newRow("by verse, same verse keeps stored order") << placed << 1 << QList<int>{1, 4, 3, 0, 2};
        const QList<NoteDataObject> titled{note(0, 0, 0, 2020, 0, 1, u"apple"_qs), note(0, 0, 1, 2020, 0, 1, u"Banana"_qs),
                                           note(0, 0, 2, 2020, 0, 1, QString()), note(0, 0, 3, 2020, 0, 1, u"Banana"_qs)};
        // The comparison is case-sensitive: "B" is 0x42 and "a" is 0x61, so both Bananas come
        // before apple, and the empty title comes before them all.
        QTest::newRow("by title: empty, upper case, lower case") << titled << 2 << QList<int>{2, 1, 3, 0};
        // Code units, not code points: a surrogate pair (U+1D400) sorts before U+FF21.
        const QList<NoteDataObject> wide{note(0, 0, 0, 2020, 0, 1, QString(QChar(0xFF21))),
                                         note(0, 0, 1, 2020, 0, 1, QString::fromUcs4(U"\U0001D400")),
                                         note(0, 0, 2, 2020, 0, 1, u"Ab"_qs), note(0, 0, 3, 2020, 0, 1, u"A"_qs)};
        // U+1D400 is stored as the units D835 DC00, and D835 is less than FF21. A comparison by
        // code points would put the last two rows the other way round.
        QTest::newRow("by title: UTF-16 order, prefix first") << wide << 2 << QList<int>{3, 2, 1, 0};
    }
    void notesListOrder()
    {
        QFETCH(QList<NoteDataObject>, notes);
        QFETCH(int, sortType);
        QFETCH(QList<int>, order);
        // This test starts no app, so it must supply the book names that the row texts are made
        // from.
        Global::bookNames = canon::englishBookNames();
        const NotesListView::Rows rows = NotesListView::buildRows(notes, sortType);
        QCOMPARE(rows.sortIndex, order);
        // Texts and indexes are separate lists that must stay in step, since a tap on row r is
        // turned into a note through sortIndex. The wording itself is pinned down in the next
        // test.
        for (int r = 0; r < order.size(); ++r)
            QCOMPARE(rows.texts[r], NotesListView::itemText(notes[order[r]]));
    }

    // The view is used without a window here: initNotesList alone repairs the data, builds the
    // rows and leaves the selection empty.
    void itemTextAndMonthRepair()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Month 12 is out of range for a month that counts from zero. It is appended after
        // start-up, so it stands at index 1, behind the note that is already there.
        Global::notes.append(note(42, 2, 15, 2009, 12, 5, u"old data"_qs));
        NotesListView view;
        view.initNotesList();
        // The appended note comes first because rows are in date order and 2009 precedes 2010. Its
        // month is lowered to 11 and shown as 12; left alone it would be shown as 13.
        QCOMPARE(view.notesDP(), (QStringList{u"WEB Book 43 3:16 (2009-12-5) - old data"_qs,
                                              u"WEB Book 1 1:1 (2010-1-1) - How to Use Notes"_qs}));
        QCOMPARE(Global::notes[1].month, 11);
        // The test makes no save call of its own, so a repaired month in the record proves that
        // building the list also stored the repair.
        const QCborArray stored = f.app->storedRecord().value(u"notes"_qs).toArray();
        QCOMPARE(stored.at(1).toMap().value(u"month"_qs).toInteger(), 11);
        // Nothing is selected the first time after start-up.
        QCOMPARE(view.selectedNote(), -1);
        QCOMPARE(view.noteText(), QString());
    }

    // A title longer than any row shows is cut at a whole character, in the rows and the
    // pane, so a title of a million characters costs what a line costs.
    void itemTextCutsWhatNoRowShows_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // With 999 plain letters in front, the next character begins on the last unit before the
        // cut at 1000 and can straddle it.
        const QString line(999, u'w');
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("short: as it is") << u"Light"_qs << u"Light"_qs;
        // The limit itself is allowed: 1000 units stay whole with no ellipsis, which appears only
        // once something has been left out.
        QTest::newRow("exactly the length: as it is") << QString(1000, u'w') << QString(1000, u'w');
        QTest::newRow("a million characters") << QString(1000 * 1000, u'w') << QString(1000, u'w') + u"\u2026"_qs;
        // The emoji takes units 999 and 1000 counted from zero. Cutting at 1000 would leave half a
        // surrogate pair, so the cut moves back to 999.
        QTest::newRow("an emoji across the cut goes whole") << line + emoji + u"tail"_qs << line + u"\u2026"_qs;
        // The letter and its two marks fill units 999 to 1001, so the letter would fit but its
        // marks would not all do so. The whole group is dropped, because a letter without its
        // marks is a different character.
        QTest::newRow("a letter's marks go with it") << line + u"e\u0301\u0301"_qs << line + u"\u2026"_qs;
        // The 1501 units form a single character as a reader sees it, so moving back to its start
        // would leave nothing. The cut falls at 1000 units instead: the letter and 999 marks.
        QTest::newRow("one endless character: cut between code points")
            << u"e"_qs + QString(1500, QChar(0x0301)) << u"e"_qs + QString(999, QChar(0x0301)) + u"\u2026"_qs;
    }
    void itemTextCutsWhatNoRowShows()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Replaces the whole list, so the note supplied at start-up does not add a second row.
        Global::notes = { note(0, 0, 0, 2020, 0, 1, title) };
        NotesListView view;
        view.initNotesList();
        // The limit applies to the title alone; the place and date in front of it are not counted.
        QCOMPARE(view.notesDP(), QStringList { u"WEB Book 1 1:1 (2020-1-1) - "_qs + shown });
        view.noteSelected(0);
        // Only the pane's title line is cut. The body contains the same long title and must come
        // through whole.
        QCOMPARE(view.noteText(), shown + u"\nbody of "_qs + title);
        // The note itself keeps its whole title.
        QCOMPARE(Global::notes[0].title, title);
    }

    // A row keeps its text size on a phone and cuts what does not fit at its end.
    void notesListRowsKeepTheirTextSize()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // The title is far wider than a row in a window 360 pixels wide, so the row has to either
        // shrink its text or cut it.
        Global::notes
            = { note(18, 22, 0, 2024, 11, 31, u"The Lord is my shepherd, and what that meant to me this winter"_qs) };
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        f.app->pushScreen(u"NotesListView"_qs);
        QVERIFY(w.waitForTop(u"NotesListView"_qs));
        QQuickItem* label = nullptr;
        // QTRY_VERIFY evaluates its expression again on each attempt, so the assignment inside it
        // repeats the search until the row exists. Afterwards label points to the item that was
        // found.
        QTRY_VERIFY((label = findItem(row(w, u"notesList"_qs, 0), u"rowLabel"_qs)));
        QTRY_VERIFY(label->property("truncated").toBool());
        // "font" holds the size asked for and "fontInfo" the size in use. Text that was shrunk to
        // fit would leave the first unchanged and lower the second, so both are compared with each
        // other and then with the design size.
        const int size = label->property("font").value<QFont>().pixelSize();
        QCOMPARE(label->property("fontInfo").toMap().value(u"pixelSize"_qs).toInt(), size);
        QCOMPARE(size, units::fontPixels(24));
    }

    // Through the home screen's button, as a user: select, order, cancel and confirm a delete, read.
    void notesListScreen()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // The stored order is zeal, Light, Psalm. By date the rows are Light, zeal, Psalm, and by
        // title Light, Psalm, zeal, so stored indexes and row numbers differ in most of the steps
        // below.
        Global::notes = {note(42, 2, 15, 2024, 2, 1, u"zeal"_qs), note(0, 0, 2, 2022, 5, 30, u"Light"_qs),
                         note(18, 22, 0, 2025, 0, 5, u"Psalm"_qs)};
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        // The window starts in the reader, so the stack is cut back to the home screen to enter
        // the list by its button.
        f.app->popToFirst();
        QVERIFY(w.waitForTop(u"kindrelHomeView"_qs));
        w.tap(w.onTop(u"notesButton"_qs));
        QVERIFY(w.waitForTop(u"NotesListView"_qs));
        QCOMPARE(w.top()->property("title").toString(), u"User Notes"_qs);
        auto* view = qobject_cast<NotesListView*>(w.topView());
        QCOMPARE(view->selectedNote(), -1);

        // With nothing selected, read and a confirmed delete do nothing.
        w.tap(w.onTop(u"readButton"_qs));
        QCOMPARE(w.topName(), u"NotesListView"_qs);
        w.tap(w.onTop(u"delButton"_qs));
        // The question is asked even with nothing selected; confirming it must then leave all
        // three notes in place.
        answer(w, true);
        QCOMPARE(Global::notes.size(), 3);

        w.tap(row(w, u"notesList"_qs, 2)); // by date: Psalm is last
        QCOMPARE(view->selectedNote(), 2);
        QCOMPARE(w.onTop(u"noteText"_qs)->property("text").toString(), u"Psalm\nbody of Psalm"_qs);

        // Row 0 by title is Light, stored at index 1. Sorting therefore drops the earlier choice
        // of Psalm and refreshes the text pane as well.
        view->updateSort(2); // by title: the first row is selected and shown
        QCOMPARE(view->selectedRow(), 0);
        QCOMPARE(view->selectedNote(), 1);
        QCOMPARE(w.onTop(u"noteText"_qs)->property("text").toString(), u"Light\nbody of Light"_qs);

        w.tap(w.onTop(u"delButton"_qs));
        // The back key does not leave a screen whose question is open; it waits for an answer.
        QTRY_VERIFY(dialogOf(w)->property("opened").toBool());
        QTest::keyClick(w.window, Qt::Key_Back);
        QVERIFY(dialogOf(w)->property("opened").toBool());
        QCOMPARE(w.top()->objectName(), u"NotesListView"_qs);
        answer(w, false);
        QCOMPARE(Global::notes.size(), 3);
        // Light is still selected after the cancelled delete, so this one removes stored index 1
        // and Psalm moves from 2 to 1.
        w.tap(w.onTop(u"delButton"_qs));
        answer(w, true);
        QCOMPARE(Global::notes.size(), 2);
        QCOMPARE(Global::notes[1].title, u"Psalm"_qs);
        QCOMPARE(f.app->storedRecord().value(u"notes"_qs).toArray().size(), 2);
        // The selection is cleared after a delete, not passed to the neighbouring row, so a second
        // confirmed delete cannot take another note.
        QCOMPARE(view->selectedNote(), -1);
        QCOMPARE(w.onTop(u"noteText"_qs)->property("text").toString(), QString());

        // The rows are now Psalm (stored 1) and zeal (stored 0), so a row number used as a stored
        // index would open the wrong note.
        w.tap(row(w, u"notesList"_qs, 1)); // by title: "zeal" after "Psalm"
        w.tap(w.onTop(u"readButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, 42);
        QCOMPARE(Global::currentCh, 2);
        QCOMPARE(w.topReader()->navigationVerse(), QVariant(15));
        // Reading a note also adds its chapter to the history, as the newest entry.
        QCOMPARE(Global::history.last(), (HistoryEntry{42, 2}));

        // Back on the list, the remembered row is selected again.
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"NotesListView"_qs));
        // The view is looked up again instead of using the pointer taken before the reader covered
        // the list, because a screen may be rebuilt when it returns.
        QCOMPARE(qobject_cast<NotesListView*>(w.topView())->selectedRow(), 1);
    }

    void editorSaveReadAndDelete()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::notes = {note(0, 0, 0, 2010, 0, 1, u"first"_qs), note(42, 2, 15, 2010, 11, 5, u"title"_qs)};
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        // The editor is given a value describing the note, made by dataFor, and not an index into
        // Global::notes.
        f.app->pushScreen(u"EditNoteView"_qs, EditNoteView::dataFor(Global::notes.at(1)));
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        // U+2068 and U+2069 enclose the book name as an isolated run, so its writing direction
        // cannot affect the verse and date behind it.
        QCOMPARE(w.top()->property("title").toString(), u"Edit Note for \u2068WEB Book 43\u2069 3:16 (2010-12-5)"_qs);
        QCOMPARE(w.onTop(u"scriptureText"_qs)->property("text").toString(), u"WEB Book 43 3:16 - WEB 43:3:16"_qs);
        QQuickItem* title = w.onTop(u"noteTitle"_qs);
        QQuickItem* body = w.onTop(u"noteContent"_qs);
        QCOMPARE(title->property("text").toString(), u"title"_qs);
        title->setProperty("text", u"new title"_qs);
        body->setProperty("text", u"new body"_qs);
        // Saving twice must be harmless: the editor stays open and the note is replaced in place
        // at index 1. The count of two checked further down shows that no copy was added.
        w.tap(w.onTop(u"saveButton"_qs));
        w.tap(w.onTop(u"saveButton"_qs));
        QCOMPARE(w.topName(), u"EditNoteView"_qs);
        QCOMPARE(Global::notes[1].title, u"new title"_qs);
        QCOMPARE(f.app->storedRecord().value(u"notes"_qs).toArray().at(1).toMap().value(u"note"_qs).toString(),
                 u"new body"_qs);

        // Read keeps what was typed: coming back rebuilds from the stored note, which has it.
        w.onTop(u"noteTitle"_qs)->setProperty("text", u"typed before reading"_qs);
        w.tap(w.onTop(u"readButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(w.topReader()->navigationVerse(), QVariant(15));
        QCOMPARE(Global::currentBook, 42);
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        QCOMPARE(w.onTop(u"noteTitle"_qs)->property("text").toString(), u"typed before reading"_qs);

        // A cancelled delete changes nothing and stays in the editor, which is why the button can
        // be tapped again at once; the confirmed one leaves for the reader.
        w.tap(w.onTop(u"delButton"_qs));
        answer(w, false);
        QCOMPARE(Global::notes.size(), 2);
        w.tap(w.onTop(u"delButton"_qs));
        answer(w, true);
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::notes.size(), 1);
        QCOMPARE(Global::notes[0].title, u"first"_qs);
        QCOMPARE(f.app->storedRecord().value(u"notes"_qs).toArray().size(), 1);
    }

    // Typing is never lost, however the user leaves the editor.
    // A right-to-left book name in the editor's title stays one piece in its place: the
    // verse and the date after it read left to right, as the sentence does.
    void titlesKeepARightToLeftNameApart_data()
    {
        QTest::addColumn<QString>("bookName");
        QTest::newRow("Hebrew") << u"\u05EA\u05D4\u05D9\u05DC\u05D9\u05DD"_qs;
        QTest::newRow("Arabic") << u"\u0627\u0644\u0645\u0632\u0627\u0645\u064A\u0631"_qs;
        // A control row: the same position checks must hold for a name that needs no special
        // treatment.
        QTest::newRow("left to right") << u"Psalms"_qs;
    }
    void titlesKeepARightToLeftNameApart()
    {
        QFETCH(QString, bookName);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Book 18 is the one the note below refers to, so both texts pick up the replaced name.
        Global::bookNames[18] = bookName;
        Global::notes = { note(18, 22, 0, 2024, 11, 31, u"shepherd"_qs) };
        EditNoteView view;
        view.initNote(EditNoteView::dataFor(Global::notes.at(0)));
        // The editor's title and the notes list's row: a sentence around the name, whose
        // parts after it read left to right after it, and which stays a left-to-right line.
        const struct {
            // The fixed text expected before and after the name. Any isolating marks lie between
            // these parts and are left out of the position checks.
            QString text, before, after;
        } sentences[] = {
            { view.title(), u"Edit Note for "_qs, u" 23:1 (2024-12-31)"_qs },
            { NotesListView::itemText(Global::notes.at(0)), QString(), u" 23:1 (2024-12-31) - shepherd"_qs },
        };
        for (const auto& [title, before, after] : sentences) {
            QVERIFY2(title.startsWith(before) && title.endsWith(after), qPrintable(title));
            QVERIFY(title.contains(bookName));
            // The list row has no text before the name, so a Hebrew name could otherwise make the
            // whole line count as right to left.
            QVERIFY2(!title.isRightToLeft(), qPrintable(title));

            // Where each character lands on the line, as the labels lay it out.
            QTextLayout layout(title, QFont());
            QTextOption option;
            // Auto takes the base direction from the text itself. A fixed left-to-right setting
            // would hide a line that had turned round.
            option.setTextDirection(Qt::LayoutDirectionAuto);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            // Wide enough to keep the text on one line; positions after a line break could not be
            // compared with those before it.
            line.setLineWidth(10000);
            layout.endLayout();
            const int nameStart = int(title.indexOf(bookName));
            const int nameEnd = nameStart + int(bookName.size());
            // Gives the left edge of character i. In right-to-left text the cursor position after
            // a character lies to its left, so the smaller of the two positions is the edge in
            // either direction.
            auto left = [&](int i) { return std::min(line.cursorToX(i), line.cursorToX(i + 1)); };
            // The starting values lie outside any real position, so the first character of the
            // name replaces both. nameRight ends up as the left edge of the rightmost character,
            // which is comparable with left(i) below.
            qreal nameLeft = 1e9, nameRight = -1e9;
            for (int i = nameStart; i < nameEnd; ++i) {
                nameLeft = std::min(nameLeft, left(i));
                nameRight = std::max(nameRight, left(i));
            }
            for (int i = 0; i < int(before.size()); ++i)
                QVERIFY2(left(i) < nameLeft, qPrintable(QString::number(i)));
            // Digits following a Hebrew name join its right-to-left run unless the name is
            // isolated, and " 23:1" would then be drawn to the left of the name. Each character
            // must lie right of the name and also right of the one before it.
            for (int i = int(title.size() - after.size()); i < title.size(); ++i) {
                QVERIFY2(left(i) > nameRight, qPrintable(title + u' ' + QString::number(i)));
                // The last character has no successor to compare with.
                if (i + 1 < title.size())
                    QVERIFY2(left(i) < left(i + 1), qPrintable(title + u' ' + QString::number(i)));
            }
        }
    }

    void editorKeepsTypingOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("way");
        // The row name doubles as the value that selects the branch in the test, so a new way out
        // needs an entry here and a branch there; an unmatched name falls through to closing the
        // window.
        for (const char* way : {"back key", "escape", "back button", "read", "sent to the background", "window closed"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void editorKeepsTypingOnEveryWayOut()
    {
        QFETCH(QString, way);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::notes = {note(0, 0, 0, 2010, 0, 1, u"first"_qs), note(42, 2, 15, 2010, 11, 5, u"title"_qs)};
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        f.app->pushScreen(u"EditNoteView"_qs, EditNoteView::dataFor(Global::notes.at(1)));
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        w.tap(w.onTop(u"noteTitle"_qs));
        // The tap puts the cursor wherever it lands in the text, so End is needed for the typed
        // letters to be appended.
        QTest::keyClick(w.window, Qt::Key_End);
        // A string_view leaves out the terminating zero, which a loop over the literal itself
        // would send as a key press.
        for (char c : std::string_view(" typed"))
            QTest::keyClick(w.window, c);
        w.tap(w.onTop(u"noteContent"_qs));
        QTest::keyClick(w.window, Qt::Key_End);
        for (char c : std::string_view(" more"))
            QTest::keyClick(w.window, c);
        // Checked before leaving, so that a failure to type is not mistaken for a failure to save.
        QCOMPARE(w.onTop(u"noteTitle"_qs)->property("text").toString(), u"title typed"_qs);

        if (way == u"back key" || way == u"escape") {
            QTest::keyClick(w.window, way == u"escape" ? Qt::Key_Escape : Qt::Key_Back);
            QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        } else if (way == u"back button") {
            w.tap(w.onTop(u"backButton"_qs));
            QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        } else if (way == u"read") {
            w.tap(w.onTop(u"readButton"_qs));
            QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        } else if (way == u"sent to the background") {
            // Reports the state change as the platform would. Flushing delivers it at once, and
            // the editor has to save although it stays on top and no screen changes.
            QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationSuspended);
            QWindowSystemInterface::flushWindowSystemEvents();
            QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationSuspended);
        } else {
            // Closing the last window would otherwise ask the application to quit while later
            // tests still need it. The setting stays in force for the rest of the run.
            QGuiApplication::setQuitOnLastWindowClosed(false);
            w.window->close();
        }
        QCOMPARE(Global::notes[1].title, u"title typed"_qs);
        // Memory alone is not enough: after suspension or closing, the process may end without
        // another chance to save.
        const QCborMap stored = f.app->storedRecord().value(u"notes"_qs).toArray().at(1).toMap();
        QCOMPARE(stored.value(u"title"_qs).toString(), u"title typed"_qs);
        QCOMPARE(stored.value(u"note"_qs).toString(), u"body of title more"_qs);
    }

    // The editor keeps to its own note while it is covered and other notes are deleted.
    void editorHoldsItsNoteWhileCovered()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        // The editor opens on index 1, "mine". Once "lower" is deleted, "mine" moves to 0 and
        // "higher" to 1, so an editor that remembered its index would show and delete "higher".
        Global::notes = {note(42, 2, 14, 2010, 0, 1, u"lower"_qs), note(42, 2, 15, 2010, 0, 2, u"mine"_qs),
                         note(42, 2, 16, 2010, 0, 3, u"higher"_qs)};
        f.app->saveSharedObjectData();
        f.app->pushScreen(u"EditNoteView"_qs, EditNoteView::dataFor(Global::notes.at(1)));
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        // Kept only to prove below that the same editor comes back. The stack grows to reader,
        // editor, reader, second editor before it shrinks again.
        QQuickItem* editor = w.top();
        w.tap(w.onTop(u"readButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));

        // From the reader, as its notes panel does: another editor deletes the note before it.
        f.app->pushScreen(u"EditNoteView"_qs, EditNoteView::dataFor(Global::notes.at(0)));
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        QCOMPARE(w.onTop(u"noteTitle"_qs)->property("text").toString(), u"lower"_qs);
        w.tap(w.onTop(u"delButton"_qs));
        answer(w, true);
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        QCOMPARE(w.top(), editor);
        QCOMPARE(w.top()->property("title").toString(), u"Edit Note for \u2068WEB Book 43\u2069 3:16 (2010-1-2)"_qs);
        QCOMPARE(w.onTop(u"noteTitle"_qs)->property("text").toString(), u"mine"_qs);

        // The decisive step: "higher" must be what remains, which shows that the delete looked up
        // the note and not its old position.
        w.tap(w.onTop(u"delButton"_qs));
        answer(w, true);
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::notes.size(), 1);
        QCOMPARE(Global::notes.at(0).title, u"higher"_qs);
    }

    // A note deleted while its editor was covered: the editor says so, does nothing to the
    // other notes, and goes back.
    void editorWhoseNoteIsGoneGoesBack_data()
    {
        QTest::addColumn<bool>("byBackKey");
        QTest::newRow("after the message") << false;
        QTest::newRow("back key at once") << true;
    }
    void editorWhoseNoteIsGoneGoesBack()
    {
        QFETCH(bool, byBackKey);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Manual time makes the delay exact without waiting for it. Locals are destroyed in
        // reverse order: the window goes first, then the clock is uninstalled, then it is freed,
        // so the installed pointer does not outlive its object.
        auto clock = std::make_unique<ManualTimekeeper>();
        Timekeeper::install(clock.get());
        struct Uninstall {
            ~Uninstall() { Timekeeper::install(nullptr); }
        } uninstall;
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        Global::notes = {note(0, 0, 0, 2010, 0, 1, u"other"_qs), note(42, 2, 15, 2010, 0, 2, u"mine"_qs)};
        // Taken once and handed to both editors, so they refer to the same note. The second
        // deletes it while the first lies covered.
        const QVariant mine = EditNoteView::dataFor(Global::notes.at(1));
        f.app->pushScreen(u"EditNoteView"_qs, mine);
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        w.tap(w.onTop(u"readButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        f.app->pushScreen(u"EditNoteView"_qs, mine);
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        w.tap(w.onTop(u"delButton"_qs));
        answer(w, true);
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));

        QCOMPARE(w.top()->property("title").toString(), u"Edit Note"_qs);
        QQuickItem* status = w.onTop(u"statusLabel"_qs);
        QVERIFY(status);
        QCOMPARE(status->property("text").toString(), u"This note has been deleted."_qs);
        QCOMPARE(w.onTop(u"noteTitle"_qs)->property("text").toString(), QString());
        // With its note gone, the editor must treat all three buttons as idle. The one remaining
        // note is now at index 0, where a careless delete or save would hit it.
        w.tap(w.onTop(u"delButton"_qs));
        w.tap(w.onTop(u"saveButton"_qs));
        w.tap(w.onTop(u"readButton"_qs));
        QCOMPARE(w.topName(), u"EditNoteView"_qs);
        QCOMPARE(Global::notes.size(), 1);
        QCOMPARE(Global::notes.at(0).title, u"other"_qs);

        if (byBackKey) {
            QTest::keyClick(w.window, Qt::Key_Back);
        } else {
            // One millisecond short of the delay the message must still be there, and the next one
            // takes the editor away.
            clock->advance(EditNoteView::kGoneMessageMs - 1);
            QCOMPARE(w.topName(), u"EditNoteView"_qs);
            clock->advance(1);
        }
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        // Only this editor went: the reader that opened it stays.
        clock->advance(EditNoteView::kGoneMessageMs);
        QCOMPARE(w.topName(), u"ReadBibleView"_qs);
        QCOMPARE(Global::notes.size(), 1);
    }

    void confirmDialog()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        QQmlComponent component(w.engine());
        // The dialog is created on its own from a line of QML, with the window's engine supplying
        // the module. create() hands ownership to the caller, hence the unique_ptr.
        component.setData("import Kindrel\nConfirmDialog {}", QUrl());
        std::unique_ptr<QObject> dialog(component.create());
        QVERIFY2(dialog, qPrintable(component.errorString()));
        // The signal is named by text because it belongs to a QML type that has no C++ class here
        // to take a member pointer from.
        QSignalSpy changes(dialog.get(), SIGNAL(messageChanged()));
        dialog->setProperty("message", u"Confirm delete?"_qs);
        // Setting the same message again must not emit a second change, so the count stays at one.
        dialog->setProperty("message", u"Confirm delete?"_qs);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(dialog->property("width").toDouble(), units::toPixels(400));
        QCOMPARE(dialog->property("modal").toBool(), true);
        auto* background = dialog->property("background").value<QQuickItem*>();
        // This QColor constructor ignores the alpha bits and gives an opaque colour, so a
        // see-through background would fail too.
        QCOMPARE(background->property("color").value<QColor>(), QColor(0x898989));
    }

    void historyReopensAChapter()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        // Oldest first. Assigned once the window is up, so it replaces whatever opening the reader
        // may have recorded.
        Global::history = {{0, 0}, {18, 22}, {44, 7}, {42, 2}};
        f.app->pushScreen(u"HistoryView"_qs);
        QVERIFY(w.waitForTop(u"HistoryView"_qs));
        QCOMPARE(w.top()->property("title").toString(), u"History"_qs);
        // The screen lists the newest chapter first, so row r stands for stored entry 3 - r.
        QCOMPARE(w.topView()->property("rows").toStringList(),
                 (QStringList{u"WEB Book 43 3"_qs, u"WEB Book 45 8"_qs, u"WEB Book 19 23"_qs, u"WEB Book 1 1"_qs}));
        // A position other than zero makes it visible that opening the chapter resets it to the
        // top.
        Global::scroller1pos = 500;
        w.tap(row(w, u"historyList"_qs, 3)); // the oldest
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, 0);
        QCOMPARE(Global::currentCh, 0);
        QCOMPARE(Global::scroller1pos, 0.0);
        // A history entry has no verse, so the reader receives an invalid QVariant and not verse
        // 0.
        QCOMPARE(w.topReader()->navigationVerse(), QVariant());
        // The chapter was already in the list: it moves to the newest place without being added
        // twice, so the count stays four and it heads the rows on return.
        QCOMPARE(Global::history.size(), 4);
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"HistoryView"_qs));
        QCOMPARE(w.topView()->property("rows").toStringList().first(), u"WEB Book 1 1"_qs);
        QCOMPARE(w.topView()->property("rows").toStringList().size(), 4);

        // The screen is popped and pushed anew, so the rows are built from the empty list.
        Global::history.clear();
        f.app->popScreen();
        f.app->pushScreen(u"HistoryView"_qs);
        QVERIFY(w.waitForTop(u"HistoryView"_qs));
        QCOMPARE(w.topView()->property("rows").toStringList(), QStringList());
    }

    void bookmarksReadAndDelete()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Bookmarks are listed in stored order, neither sorted nor reversed, so here row and index
        // agree.
        Global::bookmarks = {{0, 0, 0}, {18, 22, 3}, {44, 7, 27}, {42, 2, 15}, {1, 1, 1}};
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        f.app->pushScreen(u"BookmarksView"_qs);
        QVERIFY(w.waitForTop(u"BookmarksView"_qs));
        QObject* view = w.topView();
        QCOMPARE(view->property("rows").toStringList().first(), u"WEB Book 1 1:1"_qs);
        QCOMPARE(view->property("selectedRow").toInt(), 0);

        w.tap(row(w, u"bookmarksList"_qs, 2));
        QCOMPARE(view->property("selectedRow").toInt(), 2);
        QCOMPARE(w.topName(), u"BookmarksView"_qs); // a tap only selects
        // Unlike notes, a bookmark is deleted at once, with no question to answer. Row 2 is {44,
        // 7, 27}; afterwards the selection falls back to row 0.
        w.tap(w.onTop(u"delButton"_qs));
        const QList<BookmarkEntry> left{{0, 0, 0}, {18, 22, 3}, {42, 2, 15}, {1, 1, 1}};
        QCOMPARE(Global::bookmarks, left);
        QCOMPARE(f.app->storedRecord().value(u"bookmarks"_qs).toArray().size(), 4);
        QCOMPARE(view->property("selectedRow").toInt(), 0);

        // The same row number now means {42, 2, 15}, which moved up from 3 to 2.
        w.tap(row(w, u"bookmarksList"_qs, 2));
        w.tap(w.onTop(u"readButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, 42);
        QCOMPARE(Global::currentCh, 2);
        QCOMPARE(w.topReader()->navigationVerse(), QVariant(15));
        // Scrolled to the verse: its row just under the top of the text area.
        QTRY_COMPARE(w.onTop(u"scroller1"_qs)->property("contentY").toDouble(),
                     std::round(w.topReader()->rowY(16) - units::toPixels(20)));

        // The only bookmark deleted: an empty list, nothing selected, buttons idle.
        Global::bookmarks = {{3, 3, 3}};
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"BookmarksView"_qs));
        view = w.topView();
        w.tap(w.onTop(u"delButton"_qs));
        QVERIFY(Global::bookmarks.isEmpty());
        QCOMPARE(view->property("selectedRow").toInt(), -1);
        // With the selection at -1 there is no entry to use, so both buttons must leave the screen
        // as it is.
        w.tap(w.onTop(u"readButton"_qs));
        w.tap(w.onTop(u"delButton"_qs));
        QCOMPARE(w.topName(), u"BookmarksView"_qs);
    }

    // The reader's menu reaches both lists.
    void readerMenuOpensHistoryAndBookmarks()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        // The pop at the end of each round brings back the reader, which the next round waits for
        // before opening the menu again.
        for (const QString& item : {u"historyButton"_qs, u"bookmarksButton"_qs}) {
            QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
            w.tap(w.onTop(u"menuButton"_qs));
            // The menu is a popup, so its buttons are searched for under its own contentItem and
            // only once it has opened.
            QObject* menu = w.top()->property("viewMenu").value<QObject*>();
            QTRY_VERIFY(menu->property("opened").toBool());
            w.tap(findItem(menu->property("contentItem").value<QQuickItem*>(), item));
            QVERIFY(w.waitForTop(item == u"historyButton" ? u"HistoryView"_qs : u"BookmarksView"_qs));
            f.app->popScreen();
        }
    }

    void actionBarHasHomeByDefault()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        QQmlComponent component(w.engine());
        // Two bars side by side: one without navigationItems, which must show the default home
        // button, and one with an item of its own, which replaces it.
        component.setData("import QtQuick\nimport Kindrel\nItem { width: 360; height: 80\n"
                          "  ActionBar { objectName: \"bare\"; width: 360 }\n"
                          "  ActionBar { objectName: \"own\"; width: 360; navigationItems: [ Item { width: 10 } ] } }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* item = qobject_cast<QQuickItem*>(root.get());
        QVERIFY(findItem(findItem(item, u"bare"_qs), u"defaultHomeButton"_qs)->isVisible());
        QQuickItem* unwanted = findItem(findItem(item, u"own"_qs), u"defaultHomeButton"_qs);
        // Either result is accepted, a button that was not created or one that is hidden, since
        // the user sees no difference.
        QVERIFY(!unwanted || !unwanted->isVisible());
    }
};

// Supplies main() with an application object and runs the slots. The moc output is included below
// because a Q_OBJECT class defined in a source file needs it in the same file.
QTEST_MAIN(NotesTest)
#include "tst_notes.moc"
