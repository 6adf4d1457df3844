// The application by keyboard alone: real key events on the real screens, offscreen. Tab and
// Shift+Tab reach every control of every screen with a ring that shows; Enter and Space press,
// the arrows move in lists, Escape closes what is open and answers the question No.
#include "model/records.h"
#include "platform/timekeeper.h"
#include "testsupport.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

// Receives what a link hands to the system browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

namespace {

const char* const kScreens[] = {
    "kindrelHomeView", "ReadBibleView", "BooksView", "ChaptersView", "HistoryView", "BookmarksView",
    "NotesListView", "EditNoteView", "ExportFileView", "ImportFileView", "ReadingPlans", "RPDetailsView",
    "ImportRPView", "SettingsView", "AboutView", "ManageBiblesView", "SearchView",
};

int roleOf(QQuickItem* item)
{
    return QQmlProperty(item, u"Accessible.role"_qs, qmlContext(item)).read().toInt();
}

bool isList(QQuickItem* item)
{
    return item->inherits("QQuickListView") || item->inherits("QQuickGridView");
}

// What a person operates: a button, switch, slider, drop-down, text field, or a list as a
// whole. The rows of a list are reached through the list.
bool isControl(QQuickItem* item)
{
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return true;
    static const QAccessible::Role kinds[] = {QAccessible::Button, QAccessible::CheckBox, QAccessible::Slider,
                                              QAccessible::ComboBox, QAccessible::List};
    return std::find(std::begin(kinds), std::end(kinds), QAccessible::Role(roleOf(item))) != std::end(kinds);
}

QString describe(QQuickItem* item)
{
    const QString name = QQmlProperty(item, u"Accessible.name"_qs, qmlContext(item)).read().toString();
    return (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName())
        + (name.isEmpty() ? QString() : u" \""_qs + name + u'"');
}

// The controls a sighted person sees on the screen: shown, switched on, not covered by the
// window's edge, outside every list's rows.
void collectControls(QQuickItem* item, QQuickWindow* window, QList<QQuickItem*>& out)
{
    if (!item->isVisible() || item->opacity() == 0 || !item->isEnabled())
        return;
    // Every list with rows, whatever it says of itself; an empty one is passed by.
    if (isList(item) ? item->property("count").toInt() > 0 : isControl(item)) {
        const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (shown.intersects(QRectF(QPointF(0, 0), window->size())) && item->width() > 0 && item->height() > 0)
            out << item;
    }
    if (isList(item))
        return;
    for (QQuickItem* child : item->childItems())
        collectControls(child, window, out);
}

bool ringShows(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems())
        if (child->objectName() == u"focusRing" && child->isVisible())
            return true;
    return false;
}

// The item that holds the focus as a control: a list's row stands for its list.
QQuickItem* focusedControl(QQuickWindow* window)
{
    QQuickItem* item = window->activeFocusItem();
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (isList(p) && p->activeFocusOnTab())
            return p;
    return item;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fixture_.writeShippedAssets();
        Global::reset();
        app_ = std::make_unique<WindowedApp>(fixture_.options);
        QVERIFY(app_->start());
        app_->withoutSlides();
        app_->window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app_->window));
        // Rows in every list.
        Global::bookmarks << BookmarkEntry{42, 2, 15};
        Global::history << HistoryEntry{18, 22};
    }
    void init() { QTest::failOnWarning(QRegularExpression(u"ReferenceError|TypeError|focus ring"_qs)); }

    // Tab goes through every control of the screen, each once, in the order a reader meets
    // them, and comes round; each shows its ring where the screen shows it. Shift+Tab goes
    // back the same way.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char* screen : kScreens)
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, screen);
        if (app_->app.screenUrl(screen).isEmpty())
            QSKIP("not built yet");
        QVERIFY(app_->open(screen));
        QQuickWindow* window = app_->window;
        QList<QQuickItem*> controls;
        collectControls(app_->top(), window, controls);
        QVERIFY(!controls.isEmpty());

        QList<QQuickItem*> forward;
        QStringList faults;
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem* at = focusedControl(window);
            if (!at || (!forward.isEmpty() && at == forward.first()))
                break;
            if (forward.contains(at)) {
                faults << u"comes back to %1 before the round ends"_qs.arg(describe(at));
                break;
            }
            forward << at;
            const QRectF shown = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
            if (!shown.intersects(QRectF(QPointF(0, 0), window->size())))
                faults << u"%1 has the focus out of sight at %2,%3"_qs.arg(describe(at)).arg(shown.x()).arg(shown.y());
            else if (!ringShows(window->activeFocusItem()))
                faults << u"%1 shows no ring"_qs.arg(describe(at));
        }
        for (QQuickItem* c : controls)
            if (!forward.contains(c))
                faults << u"%1 is not reached"_qs.arg(describe(c));
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_qs + faults.join(u'\n')));

        QList<QQuickItem*> backward;
        for (qsizetype i = 0; i < forward.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
            backward.prepend(focusedControl(window));
        }
        QCOMPARE(backward, forward);
    }

    // Enter and Space press a button, flip a switch and open a drop-down, whose list the
    // arrows walk; Escape closes the list unchanged, a choice closes it changed; the focus
    // goes back to the field either way. The arrows move a slider.
    void pressesAndLists()
    {
        QVERIFY(app_->open(u"kindrelHomeView"_qs));
        QVERIFY(tabTo(u"readButton"_qs));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(app_->top()->objectName(), u"ReadBibleView"_qs);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(app_->top()->objectName(), u"kindrelHomeView"_qs);
        QVERIFY(tabTo(u"settingsButton"_qs));
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_COMPARE(app_->top()->objectName(), u"SettingsView"_qs);

        const bool superSized = Global::superSized;
        QVERIFY(tabTo(u"superSizeSwitch"_qs));
        QTest::keyClick(window(), Qt::Key_Space);
        QCOMPARE(Global::superSized, !superSized);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(Global::superSized, superSized);

        const int theme = Global::theme;
        QVERIFY(tabTo(u"themesDD"_qs));
        QQuickItem* themes = focused();
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_VERIFY(themes->property("isOpen").toBool());
        QQuickItem* rows = themes->property("list").value<QQuickItem*>();
        QVERIFY(rows->hasActiveFocus());
        QCOMPARE(rows->property("currentIndex").toInt(), theme);
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(rows->property("currentIndex").toInt(), theme + 1);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!themes->property("isOpen").toBool());
        QCOMPARE(Global::theme, theme);
        QCOMPARE(app_->top()->objectName(), u"SettingsView"_qs);
        QCOMPARE(focused(), themes);
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_VERIFY(themes->property("isOpen").toBool());
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Enter);
        QTRY_VERIFY(!themes->property("isOpen").toBool());
        QCOMPARE(Global::theme, theme + 1);
        QCOMPARE(focused(), themes);

        const int fontSize = Global::fontSize;
        QVERIFY(tabTo(u"fontSizeSlider"_qs));
        QTest::keyClick(window(), Qt::Key_Right);
        QCOMPARE(Global::fontSize, fontSize + 1);
        QTest::keyClick(window(), Qt::Key_Left);
        QTest::keyClick(window(), Qt::Key_Left);
        QCOMPARE(Global::fontSize, fontSize - 1);
        Global::theme = theme;
        app_->app.setCustomSkin();
    }

    // The view menu opened by keyboard takes the focus on its first item; the arrows go round
    // its items, Escape closes it and gives the focus back to the menu button.
    void viewMenu()
    {
        QVERIFY(app_->open(u"kindrelHomeView"_qs));
        QVERIFY(tabTo(u"menuButton"_qs));
        QQuickItem* button = focused();
        QTest::keyClick(window(), Qt::Key_Return);
        QObject* menu = app_->top()->property("viewMenu").value<QObject*>();
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(focused()->objectName(), u"searchButton"_qs);
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(focused()->objectName(), u"exportButton"_qs);
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        QCOMPARE(focused()->objectName(), u"importButton"_qs);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("opened").toBool());
        QCOMPARE(focused(), button);
        QCOMPARE(app_->top()->objectName(), u"kindrelHomeView"_qs);
        // A tap opens it without taking the focus, and so without a ring.
        app_->top()->forceActiveFocus();
        QQuickItem* page = focused();
        app_->tap(button);
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(focused(), page);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("opened").toBool());
    }

    // The reader keeps the keys where the user is: bars that go by their time-out while one of
    // their buttons has the focus give it to the chapter, and Left and Right in an open
    // translation list move in the list; closed, they turn the chapter again.
    void readerKeepsTheKeys()
    {
        ManualTimekeeper clock;
        Timekeeper::install(&clock);
        struct Uninstall {
            ~Uninstall() { Timekeeper::install(nullptr); }
        } uninstall;
        Global::currentBook = 0;
        Global::currentCh = 0;
        QVERIFY(app_->open(u"ReadBibleView"_qs));
        QObject* reader = app_->top()->property("view").value<QObject*>();
        QTRY_VERIFY(reader && reader->property("rebuildCount").toInt() > 0);
        QQuickItem* chapter = findItem(app_->top(), u"scroller1"_qs);
        QTRY_VERIFY(findItem(app_->top(), u"verseRow1"_qs));
        app_->top()->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(reader->property("verseSelected").toInt(), 0);
        QVERIFY(tabTo(u"bookmarkButton"_qs));
        clock.advance(10000);
        QTRY_VERIFY(!reader->property("verseMenuShown").toBool());
        QVERIFY(chapter->hasActiveFocus());

        QVERIFY(tabTo(u"bible1DD"_qs));
        QQuickItem* list = focused();
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(list->property("isOpen").toBool());
        QQuickItem* rows = list->property("list").value<QQuickItem*>();
        const int row = rows->property("currentIndex").toInt();
        const int last = rows->property("count").toInt() - 1;
        QVERIFY(last > 0);
        const Qt::Key away = row < last ? Qt::Key_Right : Qt::Key_Left;
        QTest::keyClick(window(), away);
        QCOMPARE(rows->property("currentIndex").toInt(), row < last ? row + 1 : row - 1);
        QTest::keyClick(window(), away == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(rows->property("currentIndex").toInt(), row);
        QCOMPARE(Global::currentCh, 0);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!list->property("isOpen").toBool());
        QCOMPARE(app_->top()->objectName(), u"ReadBibleView"_qs);
        QTest::keyClick(window(), Qt::Key_Right);
        QTRY_COMPARE(Global::currentCh, 1);
    }

    // The links in the About screen's credits are reached by Tab one by one, each with its
    // ring and named by its words, and Enter or Space opens the one that has the focus.
    void aboutLinks()
    {
        writeFile(fixture_.asset(u"assets/credits/texts.md"_qs),
                  "# Texts\n\nFrom [the first edition](https://one.example/a) and, on a longer line after it, "
                  "from https://two.example/b as published.\n");
        BrowserCatcher browser;
        QDesktopServices::setUrlHandler(u"https"_qs, &browser, "open");
        struct Unset {
            ~Unset() { QDesktopServices::unsetUrlHandler(u"https"_qs); }
        } unset;
        QVERIFY(app_->open(u"AboutView"_qs));
        QVERIFY(tabTo(u"textLink"_qs));
        QQuickItem* first = focused();
        QCOMPARE(QQmlProperty(first, u"Accessible.name"_qs, qmlContext(first)).read().toString(), u"the first edition"_qs);
        QVERIFY(ringShows(first));
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(u"https://one.example/a"_qs)});
        QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem* second = focused();
        QCOMPARE(second->objectName(), u"textLink"_qs);
        QCOMPARE(QQmlProperty(second, u"Accessible.name"_qs, qmlContext(second)).read().toString(), u"https://two.example/b"_qs);
        QTest::keyClick(window(), Qt::Key_Space);
        QCOMPARE(browser.opened.size(), 2);
        QCOMPARE(browser.opened.last(), QUrl(u"https://two.example/b"_qs));
        // Each sits on its words: a tap where the ring is opens the same link.
        QQuickItem* credits = findItem(app_->top(), u"creditsLabel"_qs);
        QString link;
        const QPointF middle = second->mapToItem(credits, QPointF(second->width() / 2, second->height() / 2));
        QMetaObject::invokeMethod(credits, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, middle.x()), Q_ARG(qreal, middle.y()));
        QCOMPARE(link, u"https://two.example/b"_qs);
    }

    // The references in the notes panel are Tab stops too, as the About screen's links are:
    // each named by its words, Enter opens the reader at its place, Space the next one.
    void notesPanelLinks()
    {
        QByteArray commentary = commentaryXml();
        commentary.replace("<verse>Note 1:2</verse>", "<verse>Note 1:2, as in John 3:16 and Ps 23:1.</verse>");
        writeFile(fixture_.asset(u"assets/CMTY_osis.xml"_qs), commentary);
        app_->app.loadCommentary();
        struct Restore {
            AppFixture& f;
            kindrel& app;
            ~Restore()
            {
                writeFile(f.asset(u"assets/CMTY_osis.xml"_qs), commentaryXml());
                app.loadCommentary();
                Global::setReadingPosition(0, 0);
            }
        } restore{fixture_, app_->app};
        Global::notesToggle = true;
        Global::noteBoxSelected = 0;
        Global::setReadingPosition(0, 1);
        QVERIFY(app_->open(u"ReadBibleView"_qs));
        QQuickItem* note = findItem(app_->top(), u"noteLabel"_qs);
        QTRY_COMPARE(findItems(note, u"textLink"_qs).size(), 2);

        QVERIFY(tabTo(u"textLink"_qs));
        QQuickItem* first = focused();
        QCOMPARE(QQmlProperty(first, u"Accessible.name"_qs, qmlContext(first)).read().toString(), u"John 3:16"_qs);
        QCOMPARE(roleOf(first), int(QAccessible::Link));
        QVERIFY(ringShows(first));
        // It sits on its words: the text's own link is under its middle.
        QString link;
        const QPointF middle = first->mapToItem(note, QPointF(first->width() / 2, first->height() / 2));
        QMetaObject::invokeMethod(note, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, middle.x()), Q_ARG(qreal, middle.y()));
        QCOMPARE(link, u"ref:42.2.15"_qs);
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(QQmlProperty(focused(), u"Accessible.name"_qs, qmlContext(focused())).read().toString(), u"Ps 23:1"_qs);
        QTest::keyClick(window(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focused(), first);

        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(app_->stack->property("depth").toInt(), 3);
        QCOMPARE(Global::currentBook, 42);
        QCOMPARE(Global::currentCh, 2);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(app_->stack->property("depth").toInt(), 2);
        QCOMPARE(Global::currentCh, 1);
        QCOMPARE(Global::currentBook, 0);

        QVERIFY(tabTo(u"textLink"_qs));
        QTest::keyClick(window(), Qt::Key_Tab);
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_COMPARE(app_->stack->property("depth").toInt(), 3);
        QCOMPARE(Global::currentBook, 18);
        QCOMPARE(Global::currentCh, 22);
    }

    // The delete question: Escape answers No, Enter on Yes answers Yes; Tab keeps to its two
    // buttons while it is open.
    void confirmation()
    {
        Global::notes = {NoteDataObject{0, 0, 0, 2010, 0, 1, u"first"_qs, u"a"_qs},
                         NoteDataObject{2, 42, 15, 2010, 11, 5, u"second"_qs, u"b"_qs}};
        QVERIFY(app_->open(u"NotesListView"_qs));
        // The list's first row is current as the list takes the focus; Down and Enter select
        // the second.
        QVERIFY(tabTo(u"notesList"_qs));
        QQuickItem* list = focused();
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(list->property("selectedIndex").toInt(), 1);
        QVERIFY(tabTo(u"delButton"_qs));
        QTest::keyClick(window(), Qt::Key_Return);
        QObject* dialog = app_->top()->property("loadedContent").value<QQuickItem*>()->property("confirm").value<QObject*>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(focused()->objectName(), u"confirmButton"_qs);
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), u"cancelConfirmButton"_qs);
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), u"confirmButton"_qs);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("opened").toBool());
        QCOMPARE(Global::notes.size(), 2);
        QCOMPARE(app_->top()->objectName(), u"NotesListView"_qs);
        QCOMPARE(focused()->objectName(), u"delButton"_qs);

        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("opened").toBool());
        QCOMPARE(Global::notes.size(), 1);
        QCOMPARE(Global::notes.first().title, u"first"_qs);
    }

    // A user's day with the keyboard alone, on a start of its own with the clock held still:
    // home, Read Bible, the book and chapter pickers to John 3, verse 16 selected, highlighted,
    // a note added, typed and saved, My Notes, the note deleted with the question answered by
    // Enter.
    void aDayByKeyboard()
    {
        auto clock = std::make_unique<ManualTimekeeper>();
        Timekeeper::install(clock.get());
        struct Uninstall {
            ~Uninstall() { Timekeeper::install(nullptr); }
        } uninstall;
        AppFixture fixture;
        fixture.writeShippedAssets();
        Global::reset();
        WindowedApp day(fixture.options);
        QVERIFY(day.start());
        day.withoutSlides();
        day.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(day.window));
        QQuickWindow* w = day.window;
        const auto key = [w](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w, k, m); };
        const auto focusedName = [w] {
            QQuickItem* at = focusedControl(w);
            return at ? at->objectName() : QString();
        };
        const auto tabTo = [&](const QString& name) {
            for (int i = 0; i < 60 && focusedName() != name; ++i)
                key(Qt::Key_Tab);
            return focusedName() == name;
        };
        const auto onTop = [&](const QString& name) {
            return QTest::qWaitFor([&] { return day.top() && day.top()->objectName() == name; });
        };

        QVERIFY(tabTo(u"readButton"_qs));
        key(Qt::Key_Return);
        QVERIFY(onTop(u"ReadBibleView"_qs));
        QVERIFY(tabTo(u"bookButton"_qs));
        key(Qt::Key_Return);
        QVERIFY(onTop(u"BooksView"_qs));
        QVERIFY(tabTo(u"NTBooksList"_qs));
        for (int i = 0; i < 3; ++i) // Matthew, Mark, Luke, John
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        QVERIFY(onTop(u"ChaptersView"_qs));
        QVERIFY(tabTo(u"chapterList3"_qs)); // chapters go round the three columns: 3 heads the third
        key(Qt::Key_Return);
        QVERIFY(onTop(u"ReadBibleView"_qs));
        QCOMPARE(Global::currentBook, 42);
        QCOMPARE(Global::currentCh, 2);

        // The chapter moves by a line, a screen and to its ends, wherever the focus is on it.
        QObject* reader = day.top()->property("view").value<QObject*>();
        QTRY_VERIFY(reader && reader->property("rebuildCount").toInt() > 0);
        QQuickItem* chapter = findItem(day.top(), u"scroller1"_qs);
        const auto at = [chapter] { return chapter->property("contentY").toReal(); };
        key(Qt::Key_Down);
        const qreal line = at();
        QVERIFY(line > 0);
        key(Qt::Key_PageDown);
        QVERIFY(at() > line + chapter->height() / 2);
        key(Qt::Key_End);
        QVERIFY(at() >= chapter->property("contentHeight").toReal() - chapter->height() - 1);
        key(Qt::Key_Up);
        QVERIFY(at() < chapter->property("contentHeight").toReal() - chapter->height() - 1);
        key(Qt::Key_Home);
        QCOMPARE(at(), 0.0);

        // Enter selects the verse at its top, Ctrl+Down walks on to verse 16.
        day.top()->forceActiveFocus();
        key(Qt::Key_Return);
        QCOMPARE(reader->property("verseSelected").toInt(), 0);
        for (int i = 0; i < 15; ++i)
            key(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(reader->property("verseSelected").toInt(), 15);
        key(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(Global::highlights.at(42, 2, 15), 1);
        key(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(Global::highlights.at(42, 2, 15), 0);
        key(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(Global::highlights.at(42, 2, 15), 3);
        const qsizetype marks = Global::bookmarks.size();
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Global::bookmarks.size(), marks + 1);
        QCOMPARE(Global::bookmarks.last().verse, 15);
        key(Qt::Key_C, Qt::ControlModifier);
        QVERIFY2(QGuiApplication::clipboard()->text().contains(u"43:3:16"_qs), qPrintable(QGuiApplication::clipboard()->text()));
        const qsizetype notes = Global::notes.size();
        key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(onTop(u"EditNoteView"_qs));

        QVERIFY(tabTo(u"noteTitle"_qs));
        for (char c : std::string_view("Loved"))
            QTest::keyClick(w, c);
        QVERIFY(tabTo(u"noteContent"_qs));
        for (char c : std::string_view("the world"))
            QTest::keyClick(w, c);
        QVERIFY(tabTo(u"saveButton"_qs));
        key(Qt::Key_Return);
        QTRY_COMPARE(Global::notes.size(), notes + 1);
        const qsizetype added = Global::notes.size() - 1;
        QCOMPARE(Global::notes.at(added).title, u"Loved"_qs);
        QCOMPARE(Global::notes.at(added).note, u"the world"_qs);
        QCOMPARE(Global::notes.at(added).book, 42);
        QCOMPARE(Global::notes.at(added).verse, 15);

        // Escape back to the reader, its home button, then My Notes; the note's row by the
        // arrows, deleted by Enter twice.
        key(Qt::Key_Escape);
        QVERIFY(onTop(u"ReadBibleView"_qs));
        QVERIFY(tabTo(u"homeButton"_qs));
        key(Qt::Key_Return);
        QVERIFY(onTop(u"kindrelHomeView"_qs));
        QVERIFY(tabTo(u"notesButton"_qs));
        key(Qt::Key_Return);
        QVERIFY(onTop(u"NotesListView"_qs));
        QVERIFY(tabTo(u"notesList"_qs));
        QQuickItem* list = focusedControl(w);
        for (int i = 0; i < 10 && !w->activeFocusItem()->property("text").toString().contains(u"Loved"_qs); ++i)
            key(Qt::Key_Down);
        QVERIFY(w->activeFocusItem()->property("text").toString().contains(u"Loved"_qs));
        key(Qt::Key_Return);
        QVERIFY(list->property("selectedIndex").toInt() >= 0);
        QVERIFY(tabTo(u"delButton"_qs));
        key(Qt::Key_Return);
        QTRY_COMPARE(focusedName(), u"confirmButton"_qs);
        key(Qt::Key_Return);
        QTRY_COMPARE(Global::notes.size(), notes);
        for (const NoteDataObject& n : Global::notes)
            QVERIFY(n.title != u"Loved"_qs);
    }

private:
    QQuickWindow* window() const { return app_->window; }
    QQuickItem* focused() const { return focusedControl(app_->window); }
    // Tabs on until the control of that name has the focus; false when a whole round misses it.
    bool tabTo(const QString& name)
    {
        for (int i = 0; i < 100; ++i) {
            if (focused() && focused()->objectName() == name)
                return true;
            QTest::keyClick(app_->window, Qt::Key_Tab);
        }
        return false;
    }

    AppFixture fixture_;
    std::unique_ptr<WindowedApp> app_;
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
