// Pictures of the verse actions and the notes screens in the states a user brings them to:
// a selected verse with its bars, the notes panel in both modes, the notes list in each
// order and with its confirmation open, the note editor, history and bookmarks:
//   noteshots <outdir> [application folder holding assets/]
#include "app/kindrel.h"
#include "controls/itemlookup.h"
#include "model/global.h"
#include "shotsupport.h"
#include "wordpoint.h"
#include "views/notes/editnoteview.h"
#include "views/reader/readbibleview.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <utility>

// Starts the application on scratch data, fills Global with sample notes, bookmarks, history and
// highlights, then takes one window from screen to screen and saves a PNG of each state. Settings
// go into Global first, Shots::open() pushes the screen over the home screen, the code drives its
// view object, and Shots::shoot() grabs the window. Global lasts for the whole run, so what one
// block sets reaches the next unless it is put back.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

struct Shots {
    kindrel& app;
    QQuickWindow* window;
    QQuickItem* stack;
    QString outDir;
    int written = 0;

    QQuickItem* top() const { return stack->property("currentItem").value<QQuickItem*>(); }
    QObject* view() const { return top() ? top()->property("view").value<QObject*>() : nullptr; }

    bool open(const char* screen, const QVariant& data = {})
    {
        // Back to the home screen first: the new screen then makes the depth 2. One left from the
        // last picture would make it 3, and the wait below would time out.
        app.popToFirst();
        settle(window, stack);
        app.pushScreen(QLatin1StringView(screen), data);
        const bool ok = QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2 && view(); }, 5000);
        if (!ok)
            std::fprintf(stderr, "noteshots: %s did not open\n", screen);
        settle(window, stack);
        return ok;
    }
    void shoot(const QString& name)
    {
        settle(window, stack);
        window->grabWindow().save(QDir(outDir).filePath(name + u".png"_qs));
        ++written;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin while it is constructed.
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const QString outDir = args.value(1, QStringLiteral("shots"));
    const QDir appDir(args.value(2, QStringLiteral(KINDREL_APP_DIR)));
    QDir().mkpath(outDir);

    QTemporaryDir scratch;
    const AppOptions options = shotOptions(scratch, appDir);

    kindrel app(options, ScreenInfo{QSize(540, 960), 240});
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QQuickItem* stack = showHomeScreen(app, engine, window);
    if (!stack)
        return 1;
    Shots s{app, window, stack, outDir};

    // What a user has gathered: notes on John 3 and elsewhere, bookmarks, a history.
    auto note = [](int book, int chapter, int verse, int year, int month, int day, const char* title, const char* body) {
        // The lambda takes the book first and NoteDataObject the chapter first, so the two change
        // places here.
        Global::notes << NoteDataObject{chapter, book, verse, year, month, day, QString::fromUtf8(title), QString::fromUtf8(body)};
    };
    // Book, chapter and verse count from zero: 42, 2, 15 is John 3:16 and 18, 22, 0 is Psalm 23:1.
    note(42, 2, 15, 2024, 2, 1, "God so loved", "The verse my grandmother taught me.");
    note(42, 2, 2, 2023, 10, 12, "born again", "Nicodemus comes by night; read with John 19:39.");
    note(18, 22, 0, 2025, 0, 5, "Psalm 23", "Prayed this one at the hospital.");
    note(0, 0, 2, 2022, 5, 30, "Light", "");
    Global::bookmarks = {{42, 2, 15}, {18, 22, 0}, {44, 7, 27}, {0, 0, 0}};
    // Removing an entry before appending it keeps each chapter in the history once, the latest
    // last: John 3 ends at the back.
    for (const HistoryEntry& h : {HistoryEntry{0, 0}, HistoryEntry{18, 22}, HistoryEntry{44, 7}, HistoryEntry{42, 2}})
        Global::history.removeAll(h), Global::history << h;
    Global::highlights.set(42, 2, 15, 2);
    Global::highlights.set(42, 2, 16, 5);
    Global::theme = 0;
    app.setCustomSkin();

    struct Size {
        const char* name;
        QSize dp;
    };
    for (const Size& size : {Size{"narrow", {360, 640}}, Size{"wide", {1280, 800}}}) {
        window->resize(size.dp);
        Global::setReadingPosition(42, 2);
        if (!s.open("ReadBibleView"))
            continue;
        auto* reader = qobject_cast<ReadBibleView*>(s.view());
        reader->verseClick(3);
        s.shoot(u"reader-verse-selected-%1"_qs.arg(QLatin1StringView(size.name)));
        reader->copyToClipboard();
        s.shoot(u"reader-verse-copied-%1"_qs.arg(QLatin1StringView(size.name)));
    }
    // The marks of bookmarked and annotated verses beside a selected range, on every theme:
    // John 3:14 has a bookmark, 3:16 a note and a bookmark, 3:17 a note; 3:14-16 selected.
    window->resize(360, 640);
    // Added only now, so the pictures above are without them. Verse 13 here is John 3:14, and 16
    // in the note below is 3:17.
    Global::bookmarks.append({42, 2, 13});
    note(42, 2, 16, 2024, 2, 2, "not to judge", "");
    const bool parallel = std::exchange(Global::parallelMode, false);
    const char* themes[] = {"white", "black", "lightwood", "darkwood"};
    for (int theme = 0; theme < 4; ++theme) {
        Global::theme = theme;
        app.setCustomSkin();
        Global::setReadingPosition(42, 2);
        if (!s.open("ReadBibleView"))
            continue;
        auto* reader = qobject_cast<ReadBibleView*>(s.view());
        // Two ways of counting meet here. verseClick() and extendSelection() take verse numbers
        // from one, so 14 and 16 are 3:14 and 3:16; scrollToVerse() takes an index from zero, so
        // 12 is 3:13, the verse just above the selection.
        reader->verseClick(14);
        reader->extendSelection(16);
        reader->scrollToVerse(12);
        s.shoot(u"reader-marks-range-%1"_qs.arg(QLatin1StringView(themes[theme])));
    }
    Global::parallelMode = parallel;
    Global::theme = 0;
    app.setCustomSkin();
    for (int mode : {0, 1}) {
        // 0 is the commentary and 1 the user's notes; word study below uses 2. It is set before
        // the reader opens.
        Global::noteBoxSelected = mode;
        Global::setReadingPosition(42, 2);
        Global::noteBoxSize = 40;
        if (!s.open("ReadBibleView"))
            continue;
        auto* reader = qobject_cast<ReadBibleView*>(s.view());
        reader->noteClick();
        s.shoot(mode == 0 ? u"reader-notes-commentary"_qs : u"reader-notes-user"_qs);
    }
    // Word study: a word of the KJV's Genesis 1:1 tapped, then every verse with it.
    {
        // Translation 1 is the KJV. A new number is followed by loading the text and the book
        // names, here and when 0 is put back below.
        Global::bible1selected = 1;
        Global::parallelMode = false;
        app.loadBible1();
        app.setupBibleBooknames();
        Global::noteBoxSelected = 2;
        Global::noteBoxSize = 45;
        Global::setReadingPosition(0, 0);
        if (s.open("ReadBibleView")) {
            // The earlier pictures left the reader scrolled: the tap is aimed at the first verse.
            auto* reader = qobject_cast<ReadBibleView*>(s.view());
            reader->scrollToVerse(0); // by index: the first verse
            // The point to tap comes from where the label lies, so the scrolling has to be
            // finished first.
            settle(window, stack);
            if (QQuickItem* label = itemlookup::first(s.top(), u"bible1label1"_qs))
                QTest::mouseClick(window, Qt::LeftButton, {}, pointOnWord(reader, label, u"beginning"_qs));
            settle(window, stack);
            s.shoot(u"reader-word-study"_qs);
            QMetaObject::invokeMethod(s.view(), "findEveryVerse");
            // The name is tested first: until SearchView is on top, view() is still the reader's
            // object, whose state says nothing about the search. After ten seconds without success
            // the picture is taken all the same.
            if (!QTest::qWaitFor([&] { return s.top()->objectName() == u"SearchView" && !s.view()->property("busy").toBool(); }, 10000))
                std::fprintf(stderr, "noteshots: the word's search did not finish\n");
            s.shoot(u"search-word-study"_qs);
        }
        Global::bible1selected = 0;
        app.loadBible1();
        app.setupBibleBooknames();
    }
    Global::noteBoxSelected = 0;
    Global::noteBoxSize = 25;

    // Settings at the notes panel's choice of commentary, with the Treasury downloaded.
    {
        const QString tdavid = QDir(options.dataDir).filePath(u"TDavid_cmty.xml"_qs);
        QFile::copy(appDir.filePath(u"library-built/TDavid_cmty.xml"_qs), tdavid);
        if (s.open("SettingsView")) {
            QQuickItem* scroller = itemlookup::first(s.top(), u"settingsScroller"_qs);
            QQuickItem* group = itemlookup::first(s.top(), u"commentaryGroup"_qs);
            // Mapping to the content item, not the scroller, gives a place that does not depend on
            // the current scroll. A group at 900 gives contentY 700, which leaves it 200 below the
            // top edge.
            if (scroller && group)
                scroller->setProperty("contentY", group->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y() - 200);
            s.shoot(u"settings-commentary"_qs);
        }
        QFile::remove(tdavid);
    }

    const char* orders[] = {"date", "verse", "title"};
    for (int order = 0; order < 3; ++order) {
        if (!s.open("NotesListView"))
            break;
        QMetaObject::invokeMethod(s.view(), "updateSort", Q_ARG(int, order));
        s.shoot(u"notes-list-by-%1"_qs.arg(QLatin1StringView(orders[order])));
    }
    if (s.open("NotesListView")) {
        QMetaObject::invokeMethod(s.view(), "noteSelected", Q_ARG(int, 1));
        // The question is put but not answered before the picture, so the note is not deleted and
        // the editor below can open notes.at(1).
        if (QObject* dialog = s.top()->property("loadedContent").value<QQuickItem*>()->property("confirm").value<QObject*>())
            QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, QVariant(u"Confirm delete?"_qs)));
        s.shoot(u"notes-list-confirm-delete"_qs);
    }
    if (s.open("EditNoteView", EditNoteView::dataFor(Global::notes.at(1))))
        s.shoot(u"edit-note"_qs);
    if (s.open("HistoryView"))
        s.shoot(u"history"_qs);
    if (s.open("BookmarksView"))
        s.shoot(u"bookmarks"_qs);
    window->resize(1280, 800);
    if (s.open("NotesListView"))
        s.shoot(u"notes-list-tablet-landscape"_qs);
    if (s.open("EditNoteView", EditNoteView::dataFor(Global::notes.at(0))))
        s.shoot(u"edit-note-tablet-landscape"_qs);

    // Skipped pictures show only in this count and on stderr: the exit status is 0 once the home
    // screen has come up.
    std::printf("noteshots: %d pictures in %s\n", s.written, qPrintable(QDir(outDir).absolutePath()));
    return 0;
}
