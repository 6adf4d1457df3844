// The marks beside the verse numbers of bookmarked and annotated verses, through the real
// reader: they follow every change at once, and the note mark opens its note.
#include "app/userdatacommands.h"
#include "platform/timekeeper.h"
#include "views/notes/editnoteview.h"
#include "readerfixture.h"

#include <QDir>
#include <QFile>

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

NoteDataObject noteAt(int verse, const QString& title)
{
    NoteDataObject n;
    n.verse = verse; // Genesis 1
    n.title = title;
    return n;
}

// What the row of a verse shows beside its number: "", "bookmark", "note" or "both".
QString markOf(ReaderWindow& w, int verse)
{
    QQuickItem* marks = w.item(u"verseMarks%1"_qs.arg(verse + 1));
    if (!marks || !marks->isVisible())
        return {};
    return marks->property("mark").toString();
}

// A tap at the middle of a verse's mark.
void tapMark(ReaderWindow& w, int verse)
{
    QQuickItem* marks = w.item(u"verseMarks%1"_qs.arg(verse + 1));
    QVERIFY(marks && marks->isVisible());
    w.drawFrame();
    QTest::mouseClick(w.window, Qt::LeftButton, {},
                      marks->mapToScene(QPointF(marks->width() / 2, marks->height() / 2)).toPoint());
}

} // namespace

class VerseMarksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Timekeeper::install(&clock_); }
    void cleanupTestCase() { Timekeeper::install(nullptr); }

    // Each way a mark comes or goes, seen in the rows at once: the reader's own bookmark, a
    // note added and one deleted in the editor, a bookmark deleted on its screen, an import
    // handed to the open window.
    void marksFollowChanges()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(0, 0);
        Global::bookmarks = {{0, 0, 1}, {0, 1, 0}}; // Genesis 1:2, and 2:1 of another chapter
        Global::notes = {noteAt(2, u"on verse 3"_qs)};
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        QCOMPARE(markOf(w, 0), QString());
        QCOMPARE(markOf(w, 1), u"bookmark"_qs);
        QCOMPARE(markOf(w, 2), u"note"_qs);

        ReadBibleView* view = w.readerView();
        view->verseClick(1);
        w.drawFrame(); // the bar's buttons have their places once a frame has laid them out
        w.tap(w.item(u"bookmarkButton"_qs));
        QCOMPARE(markOf(w, 0), u"bookmark"_qs);

        // A note on verse 2 through the bar and the editor: both marks there on return.
        view->verseClick(2);
        w.drawFrame();
        w.tap(w.item(u"addnoteButton"_qs));
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        w.tap(w.onTop(u"backButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(markOf(w, 1), u"both"_qs);

        // The note on verse 3 deleted in the editor.
        f.app->pushScreen(u"EditNoteView"_qs, EditNoteView::dataFor(Global::notes.first()));
        QVERIFY(w.waitForTop(u"EditNoteView"_qs));
        w.tap(w.onTop(u"delButton"_qs));
        QObject* dialog = w.top()->property("loadedContent").value<QQuickItem*>()->property("confirm").value<QObject*>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        w.tap(findItem(dialog->property("contentItem").value<QQuickItem*>(), u"confirmButton"_qs));
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(markOf(w, 2), QString());
        QCOMPARE(markOf(w, 1), u"both"_qs);

        // The bookmark on verse 1 deleted on the bookmarks screen.
        f.app->pushScreen(u"BookmarksView"_qs);
        QVERIFY(w.waitForTop(u"BookmarksView"_qs));
        QMetaObject::invokeMethod(w.topView(), "select", Q_ARG(int, int(Global::bookmarks.indexOf(BookmarkEntry{0, 0, 0}))));
        QMetaObject::invokeMethod(w.topView(), "delBookmark");
        QVERIFY(!Global::bookmarks.contains(BookmarkEntry{0, 0, 0}));
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(markOf(w, 0), QString());

        // Another start hands this window a file with a bookmark on verse 5 and a note on 6.
        const QString file = QDir(f.options.homeDir).filePath(u"marks.xml"_qs);
        writeFile(file, "<dataList><check>kindreluserdata</check><notesList><note><content>Imported</content>"
                        "<year>2026</year><month>0</month><day>3</day><book>0</book><chapter>0</chapter>"
                        "<verse1>5</verse1><verse2>5</verse2></note></notesList><bookmarksList><bookmarkitem>"
                        "<book>0</book><chapter>0</chapter><verse>4</verse></bookmarkitem></bookmarksList></dataList>");
        ReadBibleView* before = w.topReader();
        const int builds = before->rebuildCount();
        QCOMPARE(answerRequest(*f.app, InstanceRequest{InstanceRequest::Verb::Import, file}).exitCode, 0);
        QCOMPARE(markOf(w, 4), u"bookmark"_qs);
        QCOMPARE(markOf(w, 5), u"note"_qs);
        QCOMPARE(w.topReader(), before);
        QCOMPARE(before->rebuildCount(), builds); // told in place, the chapter is not built again
    }

    // A tap on the note mark shows that verse's note in the panel, switched on and to the user's
    // notes, and selects nothing; the verse's text beside it still selects. By keyboard, with
    // the verse selected, Ctrl+Shift+N.
    void noteMarkOpensTheNote()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(0, 0);
        Global::notes = {noteAt(4, u"first on 5"_qs), noteAt(1, u"on 2"_qs), noteAt(4, u"second on 5"_qs)};
        Global::bookmarks = {{0, 0, 4}, {0, 0, 2}};
        Global::notesToggle = false;
        Global::noteBoxSelected = 0;
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        QVERIFY(!w.item(u"scroller2"_qs)->isVisible());

        // A bookmark alone has nothing to open: a tap there is a tap on its verse.
        tapMark(w, 2);
        QCOMPARE(view->verseSelected(), 2);
        view->verseClick(3);

        tapMark(w, 4);
        QTRY_VERIFY(w.item(u"scroller2"_qs)->isVisible());
        QCOMPARE(view->noteBoxSelected(), 1);
        QCOMPARE(view->noteText(), u"User Note for Verse 5\n\nfirst on 5\n\n\n"_qs);
        QCOMPARE(view->verseSelected(), -1);
        QVERIFY(Global::notesToggle);
        QVERIFY(f.app->storedRecord().value(u"notesToggle"_qs).toBool());

        tapMark(w, 1);
        QCOMPARE(view->noteText(), u"User Note for Verse 2\n\non 2\n\n\n"_qs);
        w.tap(w.item(u"bible1label5"_qs));
        QCOMPARE(view->verseSelected(), 4);
        QCOMPARE(view->noteText(), u"User Note for Verse 2\n\non 2\n\n\n"_qs);

        w.screen()->forceActiveFocus();
        QTest::keyClick(w.window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view->noteText(), u"User Note for Verse 5\n\nfirst on 5\n\n\n"_qs);
        QCOMPARE(w.topName(), u"ReadBibleView"_qs); // no new note, no editor
        QCOMPARE(Global::notes.size(), 3);
    }

    // Without their pictures (the icons missing or damaged) the marks stand under the numbers
    // as signs, as the buttons' icons give way to theirs, each within its row; with them, the
    // pictures and the bare numbers.
    void marksFallBackToSigns_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::newRow("pictures missing") << false;
        QTest::newRow("pictures shipped") << true;
    }
    void marksFallBackToSigns()
    {
        QFETCH(bool, pictures);
        AppFixture f;
        f.writeShippedAssets();
        if (pictures) {
            for (const QString& folder : {u"icons"_qs, u"icons/dark"_qs}) {
                QVERIFY(QDir().mkpath(f.asset(u"assets/"_qs + folder)));
                const QDir built(QStringLiteral(KINDREL_ASSETS) + u'/' + folder);
                for (const QString& name : built.entryList({u"mark-*.svg"_qs}, QDir::Files))
                    QVERIFY(QFile::copy(built.filePath(name), f.asset(u"assets/"_qs + folder + u'/' + name)));
            }
        }
        f.start();
        Global::setReadingPosition(0, 0);
        Global::notes = {noteAt(0, u"on 1"_qs), noteAt(2, u"on 3"_qs)};
        Global::bookmarks = {{0, 0, 0}, {0, 0, 1}};
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        const QStringList signs{u"\u2691\u270e"_qs, u"\u2691"_qs, u"\u270e"_qs, QString()};
        for (int verse = 0; verse < signs.size(); ++verse) {
            QQuickItem* number = w.item(u"vNumlabel%1"_qs.arg(verse + 1));
            QQuickItem* marks = w.item(u"verseMarks%1"_qs.arg(verse + 1));
            const QString shown = QString::number(verse + 1);
            if (pictures || signs[verse].isEmpty()) {
                QCOMPARE(number->property("text").toString(), shown);
                // A verse without marks has no picture made at all.
                QCOMPARE(marks && !marks->property("source").toUrl().isEmpty(), !signs[verse].isEmpty());
                continue;
            }
            QCOMPARE(number->property("text").toString(), shown + u'\n' + signs[verse]);
            QVERIFY(marks->property("source").toUrl().isEmpty());
            // Neither wrapped in the number's column nor reaching out of the row.
            QCOMPARE(number->property("lineCount").toInt(), 2);
            QVERIFY(number->y() + number->height() <= number->parentItem()->height());
        }
    }

    // A screen reader hears the marks in the verse's name, and hears them change.
    void rowsSayTheirMarks()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(0, 0);
        Global::parallelMode = false;
        Global::notes = {noteAt(0, u"n"_qs)};
        Global::bookmarks = {{0, 0, 0}, {0, 0, 1}};
        auto view = openView();
        QCOMPARE(view->rows()->spokenRow(1), u"WEB Book 1 1:1, bookmarked, with a note. WEB 1:1:1"_qs);
        QCOMPARE(view->rows()->spokenRow(2), u"WEB Book 1 1:2, bookmarked. WEB 1:1:2"_qs);
        QCOMPARE(view->rows()->spokenRow(3), u"WEB Book 1 1:3. WEB 1:1:3"_qs);
        view->verseClick(3);
        view->addBookmark();
        QCOMPARE(view->rows()->spokenRow(3), u"WEB Book 1 1:3, bookmarked. WEB 1:1:3"_qs);
    }

private:
    ManualTimekeeper clock_;
};

QTEST_MAIN(VerseMarksTest)
#include "tst_versemarks.moc"
