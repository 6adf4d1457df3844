// Selecting a range of verses: Shift and a tap, a long press, Shift and the arrows extend the
// selection from the verse tapped; copy, highlight and bookmark then act on every verse of it.
#include "platform/timekeeper.h"
#include "readerfixture.h"

#include <QCborArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QStyleHints>
#include <QtQml/qqmlextensionplugin.h>

// Drives the reader two ways and compares the selection it reports with a table of expected
// ranges. The tests of taps, long presses and keys build a whole window and send it mouse and key
// events. The copy, highlight and bookmark tests call the view's methods directly, without a
// window. Both ways set the global reading position first, and then open the reader. One
// hand-driven clock is installed for the whole run, so hold times and the closing of the bars are
// reached by advancing it. Verses are 0-based in the tables and in what the view reports, but
// 1-based in label names and click calls.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// The middle of a verse's text on the window, its row brought to the middle of the text area.
QPoint pointOnVerse(ReaderWindow& w, int verse)
{
    // Scrolls as a side effect, so the point holds only until the next scroll. The row's top goes
    // a third of the way down the view, except that early verses stop at offset 0.
    QQuickItem* scroller = w.item(u"scroller1"_qs);
    scroller->setProperty("contentY", std::max(0.0, std::round(w.readerView()->rowY(verse + 1) - scroller->height() / 3)));
    // The label's place is read after the scroll has been handled and a frame drawn; mapped
    // earlier, it could still be the old one.
    QCoreApplication::processEvents();
    w.drawFrame();
    QQuickItem* label = w.item(u"bible1label%1"_qs.arg(verse + 1));
    return label->mapToScene(QPointF(label->width() / 2, label->height() / 2)).toPoint();
}

// A label that is not found counts as not underlined, so it passes for a verse outside the range
// and fails for one inside it.
bool underlined(ReaderWindow& w, int verse)
{
    QQuickItem* label = w.item(u"bible1label%1"_qs.arg(verse + 1));
    return label && label->property("font").value<QFont>().underline();
}

// Read from the platform's style hints, so "hold" and "press" land exactly on and 1 ms under the
// interval in force.
int holdMs()
{
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}

} // namespace

// The clock is installed before the first test and taken out after the last, while the member it
// points to is still alive.
class VerseRangeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Timekeeper::install(&clock_); }
    void cleanupTestCase() { Timekeeper::install(nullptr); }

    // Steps a user takes on Genesis 1 (verses 0-based): "tap N", "shift-tap N", "hold N" (a
    // finger held the press-and-hold time), "press N" (held 1 ms less), "shift-down",
    // "shift-up", "ctrl-down", "wait MS"; then the range selected, underlined row by row.
    void extendingTheSelection_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The expected range is first to last whatever the direction of the gesture; -1 and -1
        // mean that nothing is selected.
        QTest::newRow("shift-tap below") << QStringList{u"tap 2"_qs, u"shift-tap 5"_qs} << 2 << 5;
        QTest::newRow("shift-tap above") << QStringList{u"tap 5"_qs, u"shift-tap 2"_qs} << 2 << 5;
        QTest::newRow("shift-tap with nothing selected") << QStringList{u"shift-tap 3"_qs} << 3 << 3;
        // The verse tapped first stays the fixed end: 2-5 shrinks to 2-2 and does not become 2-5
        // with a new start.
        QTest::newRow("shift-tap back on the tapped verse")
            << QStringList{u"tap 2"_qs, u"shift-tap 5"_qs, u"shift-tap 2"_qs} << 2 << 2;
        QTest::newRow("a tap in the range lets it go") << QStringList{u"tap 2"_qs, u"shift-tap 5"_qs, u"tap 4"_qs} << -1 << -1;
        QTest::newRow("a tap beyond it selects one verse") << QStringList{u"tap 2"_qs, u"shift-tap 5"_qs, u"tap 7"_qs} << 7 << 7;
        QTest::newRow("long press") << QStringList{u"tap 2"_qs, u"hold 5"_qs} << 2 << 5;
        QTest::newRow("long press with nothing selected") << QStringList{u"hold 5"_qs} << 5 << 5;
        QTest::newRow("long press on the selected verse keeps it") << QStringList{u"tap 2"_qs, u"hold 2"_qs} << 2 << 2;
        // One millisecond short of the hold time, the press replaces the selection, giving 5-5
        // where a hold gives 2-5.
        QTest::newRow("a shorter press is a tap") << QStringList{u"tap 2"_qs, u"press 5"_qs} << 5 << 5;
        QTest::newRow("shift-down twice") << QStringList{u"tap 2"_qs, u"shift-down"_qs, u"shift-down"_qs} << 2 << 4;
        // From 2, down gives 2-3, up gives 2-2, and the second up crosses the tapped verse to give
        // 1-2.
        QTest::newRow("shift-up past the tapped verse")
            << QStringList{u"tap 2"_qs, u"shift-down"_qs, u"shift-up"_qs, u"shift-up"_qs} << 1 << 2;
        QTest::newRow("shift-down with nothing selected") << QStringList{u"shift-down"_qs} << 0 << 0;
        QTest::newRow("ctrl-down goes on after the range") << QStringList{u"tap 2"_qs, u"shift-tap 4"_qs, u"ctrl-down"_qs} << 5 << 5;
        // The extension at 4000 ms restarts the count: 4999 ms later, 8999 ms after the tap, the
        // range still stands. One more millisecond, in the next row, clears it along with the
        // bars.
        QTest::newRow("an extension gives the bars their 5000 ms again")
            << QStringList{u"tap 2"_qs, u"wait 4000"_qs, u"shift-tap 5"_qs, u"wait 4999"_qs} << 2 << 5;
        QTest::newRow("... and then they close")
            << QStringList{u"tap 2"_qs, u"wait 4000"_qs, u"shift-tap 5"_qs, u"wait 5000"_qs} << -1 << -1;
    }
    void extendingTheSelection()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, first);
        QFETCH(int, last);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(0, 0);
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        // Key events sent to the window go to the item with active focus, so the arrow steps need
        // the screen to have it.
        w.screen()->forceActiveFocus();
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            // A verse index for taps and presses, milliseconds for "wait". Arrow steps have no
            // second word, which gives 0, and they don't use it.
            const int n = words.value(1).toInt();
            if (words[0] == u"tap" || words[0] == u"shift-tap") {
                // The point is worked out as an argument, so the scroll in pointOnVerse is over
                // before the click is sent.
                QTest::mouseClick(w.window, Qt::LeftButton, words[0] == u"tap" ? Qt::KeyboardModifiers{} : Qt::ShiftModifier,
                                  pointOnVerse(w, n));
            } else if (words[0] == u"hold" || words[0] == u"press") {
                // Taken once and used for both press and release: a second call would scroll the
                // text under the held finger.
                const QPoint at = pointOnVerse(w, n);
                QTest::mousePress(w.window, Qt::LeftButton, {}, at);
                // The time passes between press and release, so a full interval runs out while the
                // button is still down.
                clock_.advance(words[0] == u"hold" ? holdMs() : holdMs() - 1);
                QTest::mouseRelease(w.window, Qt::LeftButton, {}, at);
            } else if (words[0] == u"wait") {
                clock_.advance(n);
            } else {
                // Whatever is not matched above ends here as an arrow key, Shift and Down unless
                // the word says "ctrl" or "up". A new kind of step needs its own branch before
                // this one.
                const Qt::KeyboardModifiers modifier = words[0].startsWith(u"ctrl") ? Qt::ControlModifier : Qt::ShiftModifier;
                QTest::keyClick(w.window, words[0].endsWith(u"up") ? Qt::Key_Up : Qt::Key_Down, modifier);
            }
        }
        QCOMPARE(view->selectionFirst(), first);
        QCOMPARE(view->selectionLast(), last);
        // The verse menu and the button bar must show exactly when something is selected,
        // including after the timed close.
        QCOMPARE(view->verseMenuShown(), first >= 0);
        QCOMPARE(w.item(u"buttonsBarGroup"_qs)->isVisible(), first >= 0);
        // Indexes 0 to 8 take in each range in the table and at least one verse past its end, so
        // an underline that spills over is caught.
        for (int v = 0; v <= 8; ++v) {
            // The steps leave the text wherever pointOnVerse scrolled it, so each check starts
            // from the top.
            w.item(u"scroller1"_qs)->setProperty("contentY", 0);
            QCoreApplication::processEvents();
            QVERIFY2(underlined(w, v) == (v >= first && v <= last && first >= 0), qPrintable(u"verse index %1"_qs.arg(v)));
        }
    }

    // A finger held on a verse but moving, sideways or down, is a swipe or a scroll: the
    // chapter turns or moves, and nothing is selected when the hold time passes.
    void aMovingFingerIsNoLongPress_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::newRow("swipe") << QPoint(-200, 0);
        QTest::newRow("scroll") << QPoint(0, -200);
    }
    void aMovingFingerIsNoLongPress()
    {
        QFETCH(QPoint, move);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(1, 0);
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        QQuickItem* scroller = w.item(u"scroller1"_qs);
        const QPoint start = pointOnVerse(w, 8);
        // Read after pointOnVerse, which scrolls; taken before it, that scroll would count as the
        // finger's.
        const double top = scroller->property("contentY").toDouble();
        QTest::mousePress(w.window, Qt::LeftButton, {}, start);
        // Ten moves of 20 pixels make a drag of 200 in all, rather than a single jump.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w.window, start + move * i / 10, 10);
        // The button is still down and the finger has already moved, so a hold still pending would
        // fire now.
        clock_.advance(holdMs());
        QCOMPARE(view->verseSelected(), -1);
        QTest::mouseRelease(w.window, Qt::LeftButton, {}, start + move, 10);
        // The release must not count as a tap either.
        QCOMPARE(view->verseSelected(), -1);
        // The swipe to the left turns from chapter index 0 to 1. The scroll has to cover more than
        // half of the finger's 200 pixels.
        if (move.x() != 0)
            QCOMPARE(Global::currentCh, 1);
        else
            QVERIFY(scroller->property("contentY").toDouble() > top + 100);
    }

    // The copied text of a range: its reference, then each translation's verses as one
    // paragraph, the second after a line break as for one verse.
    void copyingARange_data()
    {
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("from"); // the verse tapped (0-based), then the one extended to
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single layout") << false << 0 << 42 << 15 << 17
                                       << u"WEB Book 43 3:16-18\nWEB 43:3:16 WEB 43:3:17 WEB 43:3:18"_qs;
        QTest::newRow("extended upwards") << false << 0 << 42 << 17 << 15
                                          << u"WEB Book 43 3:16-18\nWEB 43:3:16 WEB 43:3:17 WEB 43:3:18"_qs;
        QTest::newRow("two translations") << true << 0 << 42 << 15 << 17
                                          << u"WEB Book 43 3:16-18\nWEB 43:3:16 WEB 43:3:17 WEB 43:3:18\n"
                                             "KJV 43:3:16 KJV 43:3:17 KJV 43:3:18"_qs;
        // Verse 20 is emptied in WEB by the test body, so its paragraph goes from 19 to 21 with a
        // single space, while KJV keeps all three.
        QTest::newRow("across a verse with no text") << true << 0 << 42 << 18 << 20
                                                     << u"WEB Book 43 3:19-21\nWEB 43:3:19 WEB 43:3:21\n"
                                                        "KJV 43:3:19 KJV 43:3:20 KJV 43:3:21"_qs;
        // The first translation has no text for this book, yet its paragraph keeps its place as an
        // empty line.
        QTest::newRow("only the second has the testament") << true << kNewTestamentOnly << 0 << 15 << 17
                                                           << u"RV1909 Book 1 3:16-18\n\nWEB 1:3:16 WEB 1:3:17 WEB 1:3:18"_qs;
        QTest::newRow("one verse, as before") << true << 0 << 42 << 15 << 15 << u"WEB Book 43 3:16\nWEB 43:3:16\nKJV 43:3:16"_qs;
    }
    void copyingARange()
    {
        QFETCH(bool, parallel);
        QFETCH(int, first);
        QFETCH(int, book);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);
        AppFixture f;
        writeReaderAssets(f);
        QByteArray web = textXml("WEB");
        // Changed and written before the app starts, so that the text it loads already has the
        // gap.
        web.replace("<v>WEB 43:3:20</v>", "<v></v>");
        writeFile(f.asset(u"assets/WEB.xml"_qs), web);
        f.start();
        Global::parallelMode = parallel;
        Global::sidebysideMode = true;
        Global::bible1selected = first;
        // The second translation always differs from the first: 1 beside 0, and 0 beside anything
        // else.
        Global::bible2selected = first == 0 ? 1 : 0;
        f.app->loadBible1();
        f.app->loadBible2();
        f.app->setupBibleBooknames();
        Global::setReadingPosition(book, 2);
        // Known text put there first, so a copy that does nothing shows up as a mismatch.
        QGuiApplication::clipboard()->setText(u"left over"_qs);
        auto view = openView();
        // The calls take 1-based verses: 15 and 17 in the table become 16 and 18. When both are
        // equal, the range stays one verse.
        view->verseClick(from + 1);
        view->extendSelection(to + 1);
        view->copyToClipboard();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(view->statusText(), u"\nText copied to clipboard\n "_qs);
    }

    // Highlight and bookmark reach every verse of the range, each as if it were selected alone;
    // a note goes to the range's first verse.
    void highlightingAndBookmarkingARange()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(0, 0);
        // One bookmark lies inside the range to come and one in another book, to show what happens
        // to each.
        Global::bookmarks = {{0, 0, 3}, {5, 1, 2}};
        auto view = openView();
        // Clicking verse 5 and extending back to 3 gives indexes 2 to 4.
        view->verseClick(5);
        view->extendSelection(3);
        view->setHighlight(2);
        // Indexes 1 and 5 are the neighbours on either side and must keep 0.
        const QList<int> codes{Global::highlights.at(0, 0, 1), Global::highlights.at(0, 0, 2), Global::highlights.at(0, 0, 3),
                               Global::highlights.at(0, 0, 4), Global::highlights.at(0, 0, 5)};
        QCOMPARE(codes, (QList<int>{0, 2, 2, 2, 0}));
        QCOMPARE(view->selectionFirst(), 2); // still selected, for another colour
        QCOMPARE(view->selectionLast(), 4);

        view->addBookmark();
        // Verse index 3 was bookmarked already and appears once, now in order between 2 and 4. The
        // other book's entry stays in front.
        const QList<BookmarkEntry> expected{{5, 1, 2}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}};
        QCOMPARE(Global::bookmarks, expected);
        QCOMPARE(view->statusText(), u"\nBookmarks added for verses 3-5\n "_qs);
        for (int v = 2; v <= 4; ++v)
            QVERIFY(view->marksOf(v) & VerseMarks::Bookmark);
        QCOMPARE(f.app->storedRecord().value(u"bookmarks"_qs).toArray().size(), 4);

        const qsizetype notes = Global::notes.size();
        view->addNote();
        QCOMPARE(Global::notes.size(), notes + 1);
        // The note takes index 2, the start of the range, although the click was on index 4.
        QCOMPARE(Global::notes.last().verse, 2);

        // The view is destroyed before the app starts again, and the values below are compared
        // after that restart.
        view.reset();
        f.start(); // all of it saved
        QCOMPARE(Global::highlights.at(0, 0, 4), 2);
        QCOMPARE(Global::bookmarks, expected);
    }

private:
    // Never set back between rows, so time adds up over the run; the tests rely on advances, not
    // on absolute times.
    ManualTimekeeper clock_;
};

QTEST_MAIN(VerseRangeTest)
#include "tst_verserange.moc"
