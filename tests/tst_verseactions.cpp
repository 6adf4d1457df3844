// The reader's verse actions and notes panel, through the real screen where a finger
// matters and through the view object where only the sequence does.
#include "library/bibletext.h"
#include "platform/timekeeper.h"
#include "platform/units.h"
#include "readerfixture.h"

#include <QCborArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

// Exercises verse selection, the two bars it raises, highlighting, bookmarking, copying and the
// notes panel in the reader. A test builds an AppFixture, writes its assets, starts the app and
// sets up the Global state; it then either taps through a ReaderWindow or calls the view object
// from openView() directly. Time-outs run on a manual clock installed for the whole run, so a test
// steps to the exact millisecond instead of sleeping. Book, chapter and verse numbers in Global
// are zero-based, while row labels and verseClick() count verses from 1. Global outlives a single
// test, so state is set after start(), and many tests save it before the window opens.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// All three numbers are zero-based: noteAt(0, 0, 2, ...) shows in the panel as a note for verse 3
// of chapter 1. The date fields keep their defaults, so a test comparing a whole note has to fill
// them in itself.
NoteDataObject noteAt(int book, int chapter, int verse, const QString& title, const QString& body = {})
{
    NoteDataObject n;
    n.book = book;
    n.chapter = chapter;
    n.verse = verse;
    n.title = title;
    n.note = body;
    return n;
}

// Brings a verse's row to the middle of the text area, clear of the bars, for a finger.
QQuickItem* verseLabel(ReaderWindow& w, int verse)
{
    ReadBibleView* view = w.readerView();
    QQuickItem* scroller = w.item(u"scroller1"_qs);
    // Puts the row's top a third of the way down the scroller: a row at 500 in a scroller 300 tall
    // gives a contentY of 400. Verses near the start would give a negative value, which the
    // maximum with 0 prevents; such a row then sits higher than a third.
    scroller->setProperty("contentY", std::max(0.0, std::round(view->rowY(verse + 1) - scroller->height() / 3)));
    // Lets whatever the move has queued run before the label is looked up, so the item returned
    // belongs to the rows as they stand after the scroll.
    QCoreApplication::processEvents();
    return w.item(u"bible1label%1"_qs.arg(verse + 1));
}

// Takes a zero-based verse and reads the font of its label, whose name counts from 1. A label that
// does not exist counts as not underlined.
bool underlined(ReaderWindow& w, int verse)
{
    QQuickItem* label = w.item(u"bible1label%1"_qs.arg(verse + 1));
    return label && label->property("font").value<QFont>().underline();
}

} // namespace

// QtTest runs the slots in the order they stand here, with initTestCase() first and
// cleanupTestCase() last, and calls a test once for each row of the matching _data slot. The clock
// is shared and runs on from one test to the next, so tests rely on the time they advance it by
// and not on its starting value.
class VerseActionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Must come before a reader is created, since the time-outs checked below move only when
        // clock_.advance() is called.
        Timekeeper::install(&clock_);
    }
    // Takes the pointer back while clock_ still exists; the clock is a member and goes away with
    // this object.
    void cleanupTestCase() { Timekeeper::install(nullptr); }

    // A finger on a verse: underline and bars; the same verse again ends it; another moves it.
    void tappingVerses()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        QQuickItem* scroller = w.item(u"scroller1"_qs);
        QQuickItem* highlighters = w.item(u"highlightersGroup"_qs);
        QQuickItem* actions = w.item(u"buttonsBarGroup"_qs);
        // A bar that is not in use is parked at y 6000, far below the window, and is not removed.
        // Its y is therefore what tells whether it is up, here and in the later tests.
        QCOMPARE(highlighters->y(), 6000.0);
        QCOMPARE(actions->y(), 6000.0);

        w.tap(verseLabel(w, 4));
        QCOMPARE(view->verseSelected(), 4);
        QVERIFY(underlined(w, 4));
        // The underline belongs to the verse's words; the number beside them, in a label of its
        // own, stays plain.
        QVERIFY(!w.item(u"vNumlabel5"_qs)->property("font").value<QFont>().underline());
        // The highlighters sit flush with the top of the text area and the actions flush with its
        // bottom, so both are measured from the scroller and not from the window.
        QCOMPARE(highlighters->y(), scroller->y());
        QCOMPARE(actions->y(), scroller->y() + scroller->height() - actions->height());

        w.tap(verseLabel(w, 4));
        QCOMPARE(view->verseSelected(), -1);
        QVERIFY(!underlined(w, 4));
        QCOMPARE(highlighters->y(), 6000.0);

        w.tap(verseLabel(w, 4));
        // 3000 of the 5000 ms are used up when another verse is tapped. If the time-out ran on
        // from the first tap, it would fire 2000 ms into the 4999 ms wait below and the selection
        // would already be gone.
        clock_.advance(3000);
        w.tap(verseLabel(w, 6));
        QCOMPARE(view->verseSelected(), 6);
        QVERIFY(underlined(w, 6));
        QVERIFY(!underlined(w, 4));
        clock_.advance(4999); // the 5000 ms start again from the second tap
        QCOMPARE(view->verseSelected(), 6);
        clock_.advance(1);
        QCOMPARE(view->verseSelected(), -1);
        QVERIFY(!underlined(w, 6));
        QCOMPARE(actions->y(), 6000.0);
    }

    // The bars and the status line run on their own clocks; only a highlight extends the bars.
    void timeOuts_data()
    {
        // Each row is a small script for timeOuts(): a word, then a number where the step needs
        // one. The number is a zero-based verse for "select", milliseconds for "wait" and a colour
        // code for "highlight".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("statusShown");
        QTest::newRow("idle 4999 ms") << QStringList{u"select 2"_qs, u"wait 4999"_qs} << 2 << false;
        QTest::newRow("idle 5000 ms") << QStringList{u"select 2"_qs, u"wait 5000"_qs} << -1 << false;
        // The highlight at 4000 ms starts a new 5000 ms, so at 4000 + 4999 = 8999 ms the verse is
        // still selected; one more millisecond, in the next row, ends it.
        QTest::newRow("highlight at 4 s keeps the bars 5 s more")
            << QStringList{u"select 2"_qs, u"wait 4000"_qs, u"highlight 2"_qs, u"wait 4999"_qs} << 2 << false;
        QTest::newRow("... and then they close")
            << QStringList{u"select 2"_qs, u"wait 4000"_qs, u"highlight 2"_qs, u"wait 5000"_qs} << -1 << false;
        // At 4000 + 1000 = 5000 ms the selection ends on its original schedule, while the
        // bookmark's message has used only 1000 of its 2000 ms and is still up.
        QTest::newRow("a bookmark does not extend them")
            << QStringList{u"select 2"_qs, u"wait 4000"_qs, u"bookmark"_qs, u"wait 1000"_qs} << -1 << true;
        QTest::newRow("bookmark message lasts 2000 ms")
            << QStringList{u"select 2"_qs, u"bookmark"_qs, u"wait 1999"_qs} << 2 << true;
        QTest::newRow("bookmark message gone after 2000 ms")
            << QStringList{u"select 2"_qs, u"bookmark"_qs, u"wait 2000"_qs} << 2 << false;
        // The copy comes at 2500 ms and the check at 4499 ms: the message is 1 ms short of its end
        // and the selection 501 ms short of its own, so both are still there.
        QTest::newRow("copy message lasts 2000 ms past the selection's 3000")
            << QStringList{u"select 2"_qs, u"wait 2500"_qs, u"copy"_qs, u"wait 1999"_qs} << 2 << true;
        QTest::newRow("a highlight clears the message at once")
            << QStringList{u"select 2"_qs, u"copy"_qs, u"highlight 1"_qs} << 2 << false;
        QTest::newRow("tapping the selected verse clears the message")
            << QStringList{u"select 2"_qs, u"copy"_qs, u"select 2"_qs} << -1 << false;
    }
    void timeOuts()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, selected);
        QFETCH(bool, statusShown);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // No window is needed here: the steps call the view's methods directly and the manual
        // clock does the waiting.
        auto view = openView();
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            // For a step of one word, such as "copy", value(1) gives an empty string and toInt()
            // gives 0, which those branches do not use.
            const int n = words.value(1).toInt();
            // verseClick() counts from 1 and verseSelected() from 0, so "select 2" clicks 3 and is
            // expected to read back as 2.
            if (words[0] == u"select")
                view->verseClick(n + 1);
            else if (words[0] == u"wait")
                clock_.advance(n);
            else if (words[0] == u"highlight")
                view->setHighlight(n);
            else if (words[0] == u"bookmark")
                view->addBookmark();
            else if (words[0] == u"copy")
                view->copyToClipboard();
        }
        QCOMPARE(view->verseSelected(), selected);
        QCOMPARE(view->statusShown(), statusShown);
        // Hiding the message has to empty its text as well as lower the flag.
        if (!statusShown)
            QCOMPARE(view->statusText(), QString());
    }

    // Each button of the highlighter bar: the stored code, the paint, the save.
    void highlightButtons_data()
    {
        // The code is what is stored for the verse and the paint is what its label's background
        // shows. Both are fixed pairs: a changed code would give highlights already saved another
        // colour.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<QColor>("paint");
        QTest::newRow("red") << u"redButton"_qs << 1 << QColor(0xFF0000);
        QTest::newRow("green") << u"greenButton"_qs << 2 << QColor(0x00FF00);
        QTest::newRow("blue") << u"blueButton"_qs << 3 << QColor(0x0000FF);
        QTest::newRow("yellow") << u"yellowButton"_qs << 4 << QColor(0xEEEE00);
        QTest::newRow("orange") << u"orangeButton"_qs << 5 << QColor(0xFFB800);
        QTest::newRow("purple") << u"purpleButton"_qs << 6 << QColor(0x340736);
        // Code 0 stands for no highlight. The background colour is then black, but its opacity is
        // 0, so nothing is painted.
        QTest::newRow("clear") << u"clearButton"_qs << 0 << QColor(Qt::black);
    }
    void highlightButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(QColor, paint);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::highlights.set(0, 0, 2, 3); // so clearing has something to clear
        f.app->saveSharedObjectData();
        {
            // The window lives in a scope of its own so that it is gone before the app is started
            // anew below. At a width of 360 the orange and purple buttons are hidden and could not
            // be tapped.
            ReaderWindow w(f, QSize(800, 1280)); // wide: all seven buttons
            QVERIFY(w.ready());
            w.tap(verseLabel(w, 2));
            w.tap(w.item(button));
            QCOMPARE(Global::highlights.at(0, 0, 2), code);
            QQuickItem* label = w.item(u"bible1label3"_qs);
            QCOMPARE(label->property("backgroundColor").value<QColor>(), paint);
            // A painted verse has its colour at an opacity of 0.3, so the text stays readable over
            // it. The value is compared with a tolerance because it is a floating-point number.
            QVERIFY(qAbs(label->property("backgroundOpacity").toDouble() - (code == 0 ? 0.0 : 0.3)) < 0.001);
            QCOMPARE(w.readerView()->verseSelected(), 2); // the user may try another colour
        }
        // Saved at once: a new start reads the code back.
        f.start();
        // The test calls no save after the tap, so the code can be read back only if it was stored
        // along the way without being asked for.
        QCOMPARE(Global::highlights.at(0, 0, 2), code);
    }

    // The bars lie over the text and the Bible lists; a tap on a bar's button is the button's alone.
    void barButtonsKeepTheirTaps()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        w.tap(w.item(u"bible1label1"_qs));
        QCOMPARE(view->verseSelected(), 0);
        for (const QString& name : {u"greenButton"_qs, u"bookmarkButton"_qs}) {
            // Drawn on each pass, so that the button's place is read from an up-to-date layout
            // after the tap before it.
            w.drawFrame();
            QQuickItem* button = w.item(name);
            // The click goes to a point of the window and not to the button item, so the scene
            // decides who receives it: the button, the text or the list beneath.
            const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
            QTest::mouseMove(w.window, centre); // a mouse passes over the button first
            QTest::mouseClick(w.window, Qt::LeftButton, {}, centre, 50);
        }
        // Both taps did their own work, green storing code 2 and the other adding the bookmark,
        // and neither leaked through: the verse is still selected, though a tap on its text would
        // have ended that, and the translation list stayed shut.
        QCOMPARE(Global::highlights.at(0, 0, 0), 2);
        QVERIFY(!Global::bookmarks.isEmpty());
        QCOMPARE(Global::bookmarks.last(), (BookmarkEntry{0, 0, 0}));
        QCOMPARE(view->verseSelected(), 0);
        QVERIFY(!w.item(u"bible1DD"_qs)->property("isOpen").toBool());
    }

    // A person tapping a verse, then a colour, again and again. Within 5000 ms of the last
    // highlight the verse is still selected, so the tap on it ends the selection and takes
    // the bar away; the next tap at the colour's place then reaches the translation list
    // beneath. Once the bar has gone by itself the same two taps select and paint.
    void aTapOnTheSelectedVerseTakesTheBarFromUnderTheNextTap()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        QQuickItem* verse = w.item(u"bible1label1"_qs);
        QQuickItem* bar = w.item(u"highlightersGroup"_qs);
        QQuickItem* list = w.item(u"bible1DD"_qs);
        // Gives a button's centre in window coordinates. It has to be called while the bar is up,
        // because the button moves away with the bar when that is parked; the two points are
        // therefore taken once and reused.
        const auto colourAt = [&](const QString& name) {
            QQuickItem* button = w.item(name);
            return button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        };

        w.tap(verse);
        const QPoint green = colourAt(u"greenButton"_qs);
        const QPoint red = colourAt(u"redButton"_qs);
        // The test rests on this overlap: the green button must lie over the translation list, or
        // the later tap at the same point could not reach the list.
        QVERIFY(list->contains(list->mapFromScene(green)));
        QTest::mouseClick(w.window, Qt::LeftButton, {}, green);
        QCOMPARE(Global::highlights.at(0, 0, 0), 2);
        QVERIFY(!list->property("isOpen").toBool());

        clock_.advance(1000);
        w.tap(verse);
        QCOMPARE(view->verseSelected(), -1);
        QCOMPARE(bar->y(), 6000.0);
        // The same point as before, now with no bar above it: the list opens and the stored
        // highlight stays at 2.
        QTest::mouseClick(w.window, Qt::LeftButton, {}, green);
        QVERIFY(list->property("isOpen").toBool());
        QCOMPARE(Global::highlights.at(0, 0, 0), 2);
        // The list has to be shut again before the second half, as it would otherwise be open when
        // the next verse and colour are tapped. Closing may take some frames, hence the wait on
        // the next line.
        QMetaObject::invokeMethod(list, "close");
        QTRY_VERIFY(!list->property("isOpen").toBool());

        w.tap(verse);
        QTest::mouseClick(w.window, Qt::LeftButton, {}, green);
        // Counted from the highlight just made, so the bar leaves at exactly this moment. The
        // verse is no longer selected either, which is why the next tap on it selects and does not
        // deselect.
        clock_.advance(5000);
        QCOMPARE(bar->y(), 6000.0);
        w.tap(verse);
        QCOMPARE(view->verseSelected(), 0);
        QTest::mouseClick(w.window, Qt::LeftButton, {}, red);
        QCOMPARE(Global::highlights.at(0, 0, 0), 1);
        QVERIFY(!list->property("isOpen").toBool());
    }

    // The narrow bar drops two buttons, but that limits only what can be chosen there. A verse
    // stored with code 5, perhaps in a wider window, must still be painted orange. Verse 2 is
    // tapped to raise the bar, and verse 1 carries the stored highlight.
    void narrowBarOmitsOrangeAndPurpleButKeepsTheirPaint()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::highlights.set(0, 0, 0, 5);
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        w.tap(verseLabel(w, 1));
        QVERIFY(w.item(u"redButton"_qs)->isVisible());
        QVERIFY(!w.item(u"orangeButton"_qs)->isVisible());
        QVERIFY(!w.item(u"purpleButton"_qs)->isVisible());
        QCOMPARE(w.item(u"bible1label1"_qs)->property("backgroundColor").value<QColor>(), QColor(0xFFB800));
    }

    // A verse has one bookmark at most. Adding {0, 0, 4} again takes it from the front and puts it
    // at the end, where the newest stand, so the list keeps two entries. Adding it once more, when
    // it is already last, changes neither the order nor the stored count.
    void bookmarkingAgainMovesItToTheNewestEnd()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::bookmarks = {{0, 0, 4}, {5, 1, 2}};
        auto view = openView();
        view->verseClick(5);
        view->addBookmark();
        const QList<BookmarkEntry> expected{{5, 1, 2}, {0, 0, 4}};
        QCOMPARE(Global::bookmarks, expected);
        QCOMPARE(view->statusText(), u"\nBookmark added for verse 5\n "_qs);
        view->addBookmark();
        QCOMPARE(Global::bookmarks, expected);
        QCOMPARE(f.app->storedRecord().value(u"bookmarks"_qs).toArray().size(), 2);
    }

    // The four shapes of the copied text, by layout and by which Bible has the testament.
    void copyToClipboard_data()
    {
        // The columns first and second are the indexes of the two chosen translations. The
        // expected text opens with a heading that uses the first translation's book name, even
        // where that translation lacks the book, followed by the verse from each translation that
        // is shown and has it.
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single layout") << false << 0 << 1 << 42 << u"WEB Book 43 3:16\nWEB 43:3:16"_qs;
        QTest::newRow("single layout, second would lack it") << false << 0 << kNewTestamentOnly << 0
                                                              << u"WEB Book 1 3:16\nWEB 1:3:16"_qs;
        QTest::newRow("parallel, second lacks it") << true << 0 << kNewTestamentOnly << 0
                                                   << u"WEB Book 1 3:16\nWEB 1:3:16"_qs;
        QTest::newRow("parallel, both have it") << true << 0 << 1 << 42 << u"WEB Book 43 3:16\nWEB 43:3:16\nKJV 43:3:16"_qs;
        // The first translation's line is left empty and not dropped, so two line breaks stand
        // between the heading and the second translation's verse.
        QTest::newRow("parallel, only the second has it") << true << kNewTestamentOnly << 0 << 0
                                                          << u"RV1909 Book 1 3:16\n\nWEB 1:3:16"_qs;
        QTest::newRow("single layout, first lacks it") << false << kNewTestamentOnly << 0 << 0 << u"RV1909 Book 1 3:16\n"_qs;
        QTest::newRow("parallel, neither has it") << true << kNewTestamentOnly << kNewTestamentOnly << 0
                                                  << u"RV1909 Book 1 3:16\n"_qs;
    }
    void copyToClipboard()
    {
        QFETCH(bool, parallel);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, book);
        QFETCH(QString, expected);
        AppFixture f;
        writeReaderAssets(f);
        f.start();
        Global::parallelMode = parallel;
        Global::sidebysideMode = true;
        Global::bible1selected = first;
        Global::bible2selected = second;
        // Setting the indexes alone loads nothing: both texts are loaded after the choice is made,
        // and the book names are set up after the texts.
        f.app->loadBible1();
        f.app->loadBible2();
        f.app->setupBibleBooknames();
        Global::setReadingPosition(book, 2);
        // The system clipboard outlives the test. Known text is put there first, so a copy that
        // does nothing cannot pass on what an earlier row left behind.
        QGuiApplication::clipboard()->setText(u"left over"_qs);
        auto view = openView();
        view->verseClick(16);
        view->copyToClipboard();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(view->statusText(), u"\nText copied to clipboard\n "_qs);
        QVERIFY(view->statusShown());
    }

    // The note is stored as soon as the button is tapped, before anything is typed, and the editor
    // opens on that entry. It takes its place from the selected verse and its date from the clock,
    // which is why the clock is set to a known day first.
    void addingANoteOpensTheEditorOnIt()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        clock_.setNow(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
        Global::setReadingPosition(42, 2);
        f.app->saveSharedObjectData();
        const qsizetype before = Global::notes.size();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        w.tap(verseLabel(w, 15));
        w.tap(w.item(u"addnoteButton"_qs));
        QCOMPARE(Global::notes.size(), before + 1);
        NoteDataObject expected = noteAt(42, 2, 15, {});
        expected.year = 2024;
        // Months are stored from 0, so March is 2, while days count from 1. The editor's title
        // adds one to the month and shows 2024-3-1.
        expected.month = 2;
        expected.day = 1;
        QCOMPARE(Global::notes.last(), expected);
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        // The characters around the book name are Unicode directional isolates. They keep a
        // right-to-left name from reordering the chapter, verse and date beside it.
        QCOMPARE(w.top()->property("title").toString(), u"Edit Note for \u2068WEB Book 43\u2069 3:16 (2024-3-1)"_qs);
        QCOMPARE(w.onTop(u"noteTitle"_qs)->property("text").toString(), QString());

        // Back without typing keeps the empty note; the reader lists it on return.
        w.tap(w.onTop(u"backButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::notes.size(), before + 1);
        ReadBibleView* view = w.topReader();
        view->noteBoxTypeChange(1);
        // The five line breaks are the usual layout with nothing in it: two after the heading, one
        // after the empty title and two after the empty body.
        QCOMPARE(view->noteText(), u"User Note for Verse 16\n\n\n\n\n"_qs);
    }

    // Stepping stops at both ends and does not wrap: going back from the first entry or on from
    // the second leaves the panel as it is. Type 0 of the panel is the commentary, which cannot be
    // edited, so the edit button is not shown.
    void commentaryStepsWithinTheChapter()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::noteBoxSelected = 0;
        Global::setReadingPosition(0, 0);
        auto view = openView();
        const QString first = u"Test Commentary\n\nNote 1:1\n\n"_qs;
        const QString second = u"Test Commentary\n\nSecond\n\n"_qs;
        QCOMPARE(view->noteText(), first);
        QVERIFY(view->stepButtonsEnabled());
        view->goPrevNote();
        QCOMPARE(view->noteText(), first);
        view->goNextNote();
        QCOMPARE(view->noteText(), second);
        view->goNextNote();
        QCOMPARE(view->noteText(), second);
        QCOMPARE(Global::currentCommentary, 1);
        QVERIFY(view->stepButtonsEnabled()); // enabled at the last entry too
        view->goPrevNote();
        QCOMPARE(view->noteText(), first);
        QVERIFY(!view->editNoteShown());
    }

    // The shipped commentary names itself in its root; one that does not gets the generic title.
    void commentaryTitleFallsBackWhenTheDocumentHasNone()
    {
        AppFixture f;
        f.writeShippedAssets();
        QByteArray untitled = commentaryXml();
        untitled.replace("<commentary title=\"Test Commentary\">", "<commentary>");
        // The order matters: the changed document is written after the standard assets, so that it
        // replaces theirs, and before start(), so that it is there when the app comes up.
        writeFile(f.asset(u"assets/CMTY_osis.xml"_qs), untitled);
        f.start();
        Global::noteBoxSelected = 0;
        auto view = openView();
        QCOMPARE(view->noteText(), u"Brellum's Concise Commentary\n\nNote 1:1\n\n"_qs);
    }

    // The panel lists only the open chapter's notes, sorted by verse, with notes on the same verse
    // in the order they were stored. Here B is stored third but stands on verse 1, so the indexes
    // come out as 2, 0, 3: B, A, C. The note of chapter 2 is left out.
    void userNotesStepInVerseOrder()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::notes = {noteAt(0, 0, 2, u"A"_qs, u"first stored"_qs), noteAt(0, 1, 0, u"other chapter"_qs),
                         noteAt(0, 0, 0, u"B"_qs, u"body of B"_qs), noteAt(0, 0, 2, u"C"_qs, u"third"_qs)};
        Global::noteBoxSelected = 1;
        Global::setReadingPosition(0, 0);
        auto view = openView();
        QCOMPARE(view->userNoteIndexes(), (QList<int>{2, 0, 3}));
        QCOMPARE(view->noteText(), u"User Note for Verse 1\n\nB\nbody of B\n\n"_qs);
        QVERIFY(view->editNoteShown());
        QVERIFY(view->editNoteEnabled());
        view->goPrevNote();
        QCOMPARE(Global::currentNote, 0);
        view->goNextNote();
        QCOMPARE(view->noteText(), u"User Note for Verse 3\n\nA\nfirst stored\n\n"_qs);
        view->goNextNote();
        // One step more than there are notes; it stays on C, the last one.
        view->goNextNote();
        QCOMPARE(view->noteText(), u"User Note for Verse 3\n\nC\nthird\n\n"_qs);
        // currentNote is a position in the chapter's sorted list and not in Global::notes: C is at
        // position 2 here though it is stored at index 3.
        QCOMPARE(Global::currentNote, 2);

        // The next chapter lists its own note; the one after has none: nothing to step or edit.
        view->goNext();
        QCOMPARE(view->noteText(), u"User Note for Verse 1\n\nother chapter\n\n\n"_qs);
        view->goNext();
        QCOMPARE(view->noteText(), u"No user notes available for this chapter.\n\n"_qs);
        QVERIFY(!view->stepButtonsEnabled());
        QVERIFY(!view->editNoteEnabled());
        view->noteBoxTypeChange(0);
        QVERIFY(!view->editNoteShown());
        QVERIFY(view->stepButtonsEnabled());
    }

    // The third of three notes deleted in the editor: back in the reader the first of two shows.
    void deletingTheShownNoteFallsBackToTheFirst()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::notes = {noteAt(0, 0, 1, u"one"_qs), noteAt(0, 0, 2, u"two"_qs), noteAt(0, 0, 3, u"three"_qs)};
        // Type 1 of the panel shows the user's notes, and two steps forward lead to the third.
        // Once that is deleted only positions 0 and 1 remain, so the remembered position 2 no
        // longer names a note and the reader has to go back to 0.
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        view->noteBoxTypeChange(1);
        view->goNextNote();
        view->goNextNote();
        QCOMPARE(Global::currentNote, 2);
        w.tap(w.item(u"noteLabel"_qs));
        QCOMPARE(w.item(u"noteButtonsGroup"_qs)->y(), w.item(u"scroller2"_qs)->y());
        w.tap(w.item(u"editNoteButton"_qs));
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        QCOMPARE(w.onTop(u"noteTitle"_qs)->property("text").toString(), u"three"_qs);
        w.tap(w.onTop(u"delButton"_qs));
        // The dialog belongs to the editor's loaded content, so it is reached through properties
        // and not by a search from the window. Its Yes button is then looked up in the dialog's
        // own content, once the dialog reports that it is open.
        QObject* dialog = w.top()->property("loadedContent").value<QQuickItem*>()->property("confirm").value<QObject*>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("message").toString(), u"Confirm delete?"_qs);
        QQuickItem* yes = dialog->property("contentItem").value<QQuickItem*>();
        w.tap(findItem(yes, u"confirmButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::notes.size(), 2);
        QCOMPARE(w.topReader()->noteText(), u"User Note for Verse 2\n\none\n\n\n"_qs);
    }

    // The bar over the notes panel: drawn heights, and hiding 4000 ms after the last touch.
    void noteButtonBar_data()
    {
        QTest::addColumn<double>("noteBoxSize");
        QTest::addColumn<double>("buttonUnits");
        QTest::newRow("panel under 150 units") << 15.0 << 50.0;
        QTest::newRow("panel of 150 units or more") << 25.0 << 65.0;
    }
    void noteButtonBar()
    {
        QFETCH(double, noteBoxSize);
        QFETCH(double, buttonUnits);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::noteBoxSize = noteBoxSize;
        Global::noteFontSize = 30;
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        // Makes sure that the chosen size really puts the panel on the side of the 150-unit limit
        // that the row is meant for; without it the height check below could be testing the wrong
        // case.
        QCOMPARE(units::fromPixels(w.item(u"scroller2"_qs)->height()) < 150, buttonUnits == 50);
        QCOMPARE(w.item(u"noteLabel"_qs)->property("font").value<QFont>().pixelSize(), units::fontPixels(30));
        QQuickItem* bar = w.item(u"noteButtonsGroup"_qs);
        QCOMPARE(bar->y(), 6000.0);
        w.tap(w.item(u"noteLabel"_qs));
        QCOMPARE(bar->y(), w.item(u"scroller2"_qs)->y());
        for (const QString& name : {u"prevNoteButton"_qs, u"nextNoteButton"_qs, u"editNoteButton"_qs, u"noteBoxDD"_qs})
            QCOMPARE(w.item(name)->height(), units::toPixels(buttonUnits));
        // Commentary mode: the edit button is hidden, the list keeps its place.
        QVERIFY(!w.item(u"editNoteButton"_qs)->isVisible());
        // The list's place is noted while the edit button is hidden and compared once it is shown,
        // so that the control does not jump when the user switches between kinds of note.
        const double listX = w.item(u"noteBoxDD"_qs)->x();
        w.readerView()->noteBoxTypeChange(1);
        QVERIFY(w.item(u"editNoteButton"_qs)->isVisible());
        QCOMPARE(w.item(u"noteBoxDD"_qs)->x(), listX);

        clock_.advance(3000);
        QQuickItem* dd = w.item(u"noteBoxDD"_qs);
        w.tap(findItem(dd, u"dropDownField"_qs)); // opening the list restarts the time-out
        QTRY_VERIFY(dd->property("isOpen").toBool());
        // The bar is still up 3000 + 3999 = 6999 ms after the first tap, which holds only because
        // opening the list started the 4000 ms again. When the bar goes a millisecond later, it
        // takes the open list with it.
        clock_.advance(3999);
        QCOMPARE(bar->y(), w.item(u"scroller2"_qs)->y());
        clock_.advance(1);
        QCOMPARE(bar->y(), 6000.0);
        QTRY_VERIFY(!dd->property("isOpen").toBool());
    }

    // The bars float over the text: nothing beneath shows through their buttons, the
    // highlighter bar spans the text area (no list's ▾ peeks out beside Clear), and the
    // note-button bar leaves the note's first line in sight.
    void floatingBarsCoverWhatLiesBeneath_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(360, 640);
        QTest::newRow("tablet") << QSize(1280, 800);
    }
    void floatingBarsCoverWhatLiesBeneath()
    {
        QFETCH(QSize, size);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::theme = 0;
        Global::noteBoxSize = 40;
        f.app->saveSharedObjectData();
        ReaderWindow w(f, size);
        QVERIFY(w.ready());
        // Raises both sets of bars, the verse bars by a selection and the note bar by a tap. Time
        // stands still unless the clock is advanced, so they remain up through both pictures.
        w.readerView()->verseClick(1);
        w.tap(w.item(u"noteLabel"_qs));
        // Orange and purple are left out because the phone's narrow bar hides them, and the wait
        // below requires each button named here to be visible.
        const QStringList buttons = { u"redButton"_qs, u"clearButton"_qs, u"bookmarkButton"_qs, u"addnoteButton"_qs,
            u"copyButton"_qs, u"prevNoteButton"_qs, u"nextNoteButton"_qs, u"noteBoxDD"_qs };
        for (const QString& name : buttons)
            QTRY_VERIFY2(w.item(name) && w.item(name)->isVisible(), qPrintable(name));

        QQuickItem* scroller = w.item(u"scroller1"_qs);
        QQuickItem* highlighters = w.item(u"highlightersGroup"_qs);
        // The bar and the text area are compared in scene coordinates, as each item's own x and y
        // count from its parent.
        const QRectF textArea = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        const QRectF bar = highlighters->mapRectToScene(QRectF(0, 0, highlighters->width(), highlighters->height()));
        QCOMPARE(bar.left(), textArea.left());
        QCOMPARE(bar.right(), textArea.right());
        QQuickItem* clear = w.item(u"clearButton"_qs);
        QCOMPARE(clear->mapToScene(QPointF(clear->width(), 0)).x(), textArea.right());

        QQuickItem* notes = w.item(u"noteLabel"_qs);
        QQuickItem* noteBar = w.item(u"noteButtonsGroup"_qs);
        // The first line begins below the label's top padding, so it is the padding that has to
        // clear the bar's lower edge.
        const double firstLine = notes->mapToScene(QPointF(0, notes->property("topPadding").toDouble())).y();
        QVERIFY2(firstLine >= noteBar->mapToScene(QPointF(0, noteBar->height())).y(), "the heading lies under the bar");

        // The same buttons over another theme's background look the same, pixel for pixel.
        auto pixels = [&] {
            QCoreApplication::processEvents();
            const QImage shot = w.window->grabWindow();
            // The picture is in device pixels while the items are measured in logical ones, so
            // each sample point is multiplied by this ratio.
            const qreal dpr = shot.devicePixelRatio();
            QList<QRgb> out;
            for (const QString& name : buttons) {
                QQuickItem* item = w.item(name);
                // Inside the border, which is drawn half transparent as the standard button's is.
                const QRectF r
                    = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(4, 4, -4, -4);
                // Takes 5 by 3 points from each button, 15 in all, in the order of the names. The
                // message below relies on this: sample 47 belongs to 47 / 15 = 3, the fourth name.
                // A change to the grid has to change that divisor too.
                for (int i = 0; i <= 4; ++i)
                    for (int j = 0; j <= 2; ++j)
                        out << shot.pixel(
                            QPointF(r.left() + r.width() * i / 4, r.top() + r.height() * j / 2).toPoint() * dpr);
            }
            return out;
        };
        const QList<QRgb> onWhite = pixels();
        Global::theme = 1;
        f.app->setCustomSkin();
        const QList<QRgb> onBlack = pixels();
        // If either bar had gone before the second picture, the samples would show the page and
        // not the buttons, and the comparison would mean nothing.
        QVERIFY(w.readerView()->verseMenuShown() && w.readerView()->noteButtonsShown());
        for (int i = 0; i < onWhite.size(); ++i)
            QVERIFY2(onWhite[i] == onBlack[i],
                qPrintable(u"%1 shows what lies beneath: %2 on white, %3 on black"_qs.arg(
                    buttons[i / 15], QColor(onWhite[i]).name(), QColor(onBlack[i]).name())));
    }

    // A reader covered by another keeps its hands off the position of the one on top.
    void coveredReaderLeavesThePositionAlone()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Zero-based, this is Psalm 119, a chapter long enough to be read far down.
        Global::setReadingPosition(18, 118);
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* covered = w.readerView();
        w.item(u"scroller1"_qs)->setProperty("contentY", 2400.0);
        // The scroll position reaches Global by way of the clock, so time has to pass before it
        // can be checked.
        clock_.advance(1000);
        QCOMPARE(Global::scroller1pos, 2400.0);

        // Genesis 1 through the book and chapter pickers, read a little way down.
        w.tap(w.onTop(u"bookButton"_qs));
        QVERIFY(w.waitForTop(u"BooksView"_qs));
        f.app->pushScreen(u"ChaptersView"_qs, 0);
        QVERIFY(w.waitForTop(u"ChaptersView"_qs));
        QMetaObject::invokeMethod(w.topView(), "readBible", Q_ARG(int, 0), Q_ARG(int, 0));
        // Both readers have the same screen name, so waiting for the name alone would not tell
        // them apart; the pointer shows that a second one is on top.
        QVERIFY(QTest::qWaitFor([&] { return w.topReader() && w.topReader() != covered; }));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QQuickItem* onTop = w.onTop(u"scroller1"_qs);
        onTop->setProperty("contentY", 300.0);
        clock_.advance(1000);
        QCOMPARE(Global::scroller1pos, 300.0);
        // Noted before the window turns: the covered reader must not lay out its chapter again
        // while it is hidden.
        const int coveredBuilds = covered->rebuildCount();

        auto turnAndWait = [&](QSize size) {
            w.window->resize(size);
            for (int i = 0; i < 3; ++i) { // a few frames, each followed by a quiet second
                // Two kinds of time pass here: the real wait lets the window handle its new size
                // and draw, and the manual advance then sets off whatever the reader has put on
                // the clock.
                QTest::qWait(50);
                clock_.advance(1000);
            }
        };
        turnAndWait(QSize(640, 360));
        // Turning the window may move the text, so the expected value is read from the top reader
        // and not assumed to be 300. Both Global and the stored record must agree with it.
        const double shown = onTop->property("contentY").toDouble();
        QCOMPARE(Global::currentBook, 0);
        QCOMPARE(Global::scroller1pos, shown);
        QCOMPARE(f.app->storedRecord().value(u"scroller1pos"_qs).toDouble(), shown);
        QCOMPARE(covered->rebuildCount(), coveredBuilds);

        // Home right after a turn: nothing of the covered reader's is left to be saved.
        w.window->resize(360, 640);
        // The clock is deliberately not advanced after this turn, so work waiting on it is still
        // waiting when the readers are closed. The 2400 of the covered reader must not come back
        // from there.
        QTest::qWait(50);
        f.app->popToFirst();
        QTRY_VERIFY(w.topName() == u"kindrelHomeView"_qs);
        QVERIFY(Global::scroller1pos != 2400.0);
        QCOMPARE(f.app->storedRecord().value(u"scroller1pos"_qs).toDouble(), Global::scroller1pos);
    }

    // A right-to-left column aligns every line, continuation lines too, to its right edge.
    void rightToLeftColumnAlignsRight()
    {
        // The right-to-left text is put in the first column and an English one in the second, so
        // one window shows both cases. The effective alignment is read because it is the one Text
        // really draws with.
        AppFixture f;
        writeReaderAssets(f);
        f.start();
        Global::parallelMode = true;
        Global::sidebysideMode = true;
        Global::bible1selected = kRightToLeft;
        Global::bible2selected = 0;
        f.app->loadBible1();
        f.app->loadBible2();
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        QQuickItem* hebrew = w.item(u"bible1label1"_qs);
        QQuickItem* english = w.item(u"bible2label1"_qs);
        QCOMPARE(hebrew->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        QCOMPARE(english->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
    }

    // A swipe that starts on the action bar turns the chapter as well as one on the text.
    void swipeOnTheActionBar()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(1, 0);
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        QQuickItem* bar = w.onTop(u"actionBar"_qs);
        const int y = int(bar->mapToScene(QPointF(0, bar->height() / 2)).y());
        // Between the navigation buttons and the menu button.
        const int x = int(w.onTop(u"actionArea"_qs)->mapToScene(QPointF(0, 0)).x()) - 10;
        QTest::mousePress(w.window, Qt::LeftButton, {}, QPoint(x, y));
        // Moves from x to 60 in ten equal steps with a pause of 10 ms each: from 260 it would pass
        // 240, 220 and so on. The pointer is dragged gradually and not in one jump, and going left
        // leads to the next chapter.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w.window, QPoint(x - (x - 60) * i / 10, y), 10);
        QTest::mouseRelease(w.window, Qt::LeftButton, {}, QPoint(60, y), 10);
        QCOMPARE(Global::currentBook, 1);
        QCOMPARE(Global::currentCh, 1);
    }

    // Highlight, bookmark and note made with a finger are all there after a new start.
    void restartKeepsWhatTheUserMade()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Starts from no notes, so that the single note counted at the end is the one written
        // here.
        Global::notes.clear();
        Global::setReadingPosition(42, 2);
        f.app->saveSharedObjectData();
        {
            // Wide enough for the purple button, and in a scope of its own so that the window is
            // gone before the new start.
            ReaderWindow w(f, QSize(800, 1280));
            QVERIFY(w.ready());
            w.tap(verseLabel(w, 15));
            w.tap(w.item(u"purpleButton"_qs));
            w.tap(w.item(u"bookmarkButton"_qs));
            w.tap(w.item(u"addnoteButton"_qs));
            QVERIFY(w.waitForTop(u"EditNoteView"_qs));
            QQuickItem* title = w.onTop(u"noteTitle"_qs);
            // Key clicks are sent to the window and go to the item with the focus, so the title
            // field has to have it before the first letter.
            title->forceActiveFocus();
            for (QChar c : u"For God so loved"_qs)
                QTest::keyClick(w.window, c.toLatin1());
            QCOMPARE(title->property("text").toString(), u"For God so loved"_qs);
            // Leaving the editor is the only thing done to keep the title; the test calls no save
            // of its own before the app starts again.
            w.tap(w.onTop(u"backButton"_qs));
            QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        }
        f.start();
        QCOMPARE(Global::highlights.at(42, 2, 15), 6);
        QCOMPARE(Global::bookmarks, (QList<BookmarkEntry>{{42, 2, 15}}));
        QCOMPARE(Global::notes.size(), 1);
        QCOMPARE(Global::notes[0].title, u"For God so loved"_qs);
        QCOMPARE(Global::notes[0].verse, 15);
    }

private:
    // Installed by address for the whole run, so it has to live as long as the tests do;
    // cleanupTestCase() withdraws it.
    ManualTimekeeper clock_;
};

QTEST_MAIN(VerseActionsTest)
#include "tst_verseactions.moc"
