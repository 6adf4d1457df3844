// Renders every screen that exists into PNG files, offscreen, in each theme and at phone
// and tablet sizes, so the layouts can be looked at by eye:
//   shots <outdir> [application folder holding assets/]
#include "app/kindrel.h"
#include "controls/itemlookup.h"
#include "libraryserver.h"
#include "shotsupport.h"
#include "model/global.h"
#include "model/planprogress.h"
#include "model/readingplandata.h"
#include "platform/units.h"
#include "views/managebiblesview.h"
#include "views/notes/editnoteview.h"
#include "views/settingsview.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <tuple>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

struct ShotSize {
    const char* name;
    QSize dp; // logical pixels; one unit is 2/3 of one
};

// 540 x 960 units is a 360 x 640 dp phone.
const ShotSize kSizes[] = {
    {"phone-portrait", {360, 640}},
    {"phone-landscape", {640, 360}},
    {"tablet-portrait", {800, 1280}},
    {"tablet-landscape", {1280, 800}},
};

const char* kThemeFiles[] = {"white", "black", "lightwood", "darkwood"};

// Every screen the application will have; those not built yet are skipped.
const char* kScreenNames[] = {
    "kindrelHomeView", "ReadBibleView", "BooksView", "ChaptersView", "HistoryView", "BookmarksView",
    "NotesListView", "EditNoteView", "ExportFileView", "ImportFileView", "ReadingPlans", "RPDetailsView",
    "ImportRPView", "SettingsView", "AboutView", "ManageBiblesView", "SearchView",
};

// The two file screens with their message shown, after an export and an import.
int fileScreenShots(kindrel& app, QQuickWindow* window, QQuickItem* stack, const QString& outDir)
{
    int written = 0;
    for (const char* screen : {"ExportFileView", "ImportFileView", "ImportRPView"}) {
        const QString name = QLatin1StringView(screen);
        if (app.screenUrl(name).isEmpty())
            continue;
        app.popToFirst();
        app.pushScreen(name);
        window->resize(kSizes[0].dp);
        settle(window, stack);
        auto* top = stack->property("currentItem").value<QQuickItem*>();
        QObject* view = top ? top->property("view").value<QObject*>() : nullptr;
        if (!view)
            continue;
        // The plan import shows its success: the plan file, not the exported data, is chosen.
        if (name == u"ImportRPView")
            if (auto* folders = view->property("folders").value<QObject*>())
                view->setProperty("selectedFile", folders->property("fileRows").toStringList().indexOf(u"Evening Psalms.xml"_qs));
        QMetaObject::invokeMethod(view, name == u"ExportFileView" ? "exportDataFile" : "importFile");
        settle(window, stack);
        window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("%1-message.png").arg(name)));
        ++written;
    }
    return written;
}

QQuickItem* topScreen(QQuickItem* stack)
{
    return stack->property("currentItem").value<QQuickItem*>();
}

// Manage Bibles while a download runs (the server sends half, then waits), and after it
// failed twice (the wait ends in a dropped connection, the retry finds nothing).
int shootManageBibles(kindrel& app, QQuickWindow* window, QQuickItem* stack, testsupport::LibraryServer& server,
                      const QString& outDir, const char* themeFile)
{
    const int absent = int(Global::bibleExists.indexOf(false));
    if (absent < 0)
        return 0;
    const QString fileName = Global::bibleFileNames.value(absent);
    QByteArray body = "<bible><check>validcheck</check>";
    body += QByteArray(600 * 1000, ' ');
    body += "</bible>";
    server.put(fileName, body, {testsupport::LibraryServer::Fault::Stall, testsupport::LibraryServer::Fault::NotFound});
    app.popToFirst();
    app.pushScreen(QStringLiteral("ManageBiblesView"));
    window->resize(kSizes[0].dp);
    if (!QTest::qWaitFor([&] { return topScreen(stack) && topScreen(stack)->property("view").value<ManageBiblesView*>(); }, 5000))
        return 0;
    auto* view = topScreen(stack)->property("view").value<ManageBiblesView*>();
    view->bibleSelected(int(Global::bibleIndexSorted.indexOf(absent)));
    view->startDownload();
    if (!QTest::qWaitFor([&] { return view->fileStatusText().startsWith(u"Downloading... "_qs); }, 5000))
        std::fprintf(stderr, "shots: the download did not start\n");
    settle(window, stack);
    window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("ManageBiblesView-downloading-%1.png").arg(QLatin1StringView(themeFile))));
    server.dropStalled();
    if (!QTest::qWaitFor([&] { return !view->downloadInProgress(); }, 10000))
        std::fprintf(stderr, "shots: the download did not end\n");
    settle(window, stack);
    window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("ManageBiblesView-failed-%1.png").arg(QLatin1StringView(themeFile))));
    return 2;
}

// Plan days with some passages marked: the first plan's third day, and a day of the Psalms
// plan that reads part of a chapter.
int planDayShots(kindrel& app, QQuickWindow* window, QQuickItem* stack, const QString& outDir)
{
    if (app.screenUrl(QStringLiteral("RPDetailsView")).isEmpty())
        return 0;
    readingplans::loadReadingPlans(app.assetPath(QLatin1StringView(readingplans::kDocument)));
    int psalmsDay = 0;
    const int psalmsPlan = 10;
    for (int d = 0; d < readingplans::numDays(psalmsPlan) && !psalmsDay; ++d)
        for (int k = 0; k < readingplans::numPassages(psalmsPlan, d); ++k)
            if (readingplans::passage(psalmsPlan, d, k).size() == 4)
                psalmsDay = d;
    int written = 0;
    for (const auto& [plan, day, name] : {std::tuple{0, 2, "first-plan-day3"}, std::tuple{psalmsPlan, psalmsDay, "psalms-range"}}) {
        Global::selectedRP = plan;
        planprogress::setPlansDay(plan, day);
        planprogress::createDayEntries(plan, day, readingplans::numPassages(plan, day));
        planprogress::togglePassage(plan, day, 0);
        app.popToFirst();
        app.pushScreen(QStringLiteral("RPDetailsView"));
        for (const ShotSize& size : {kSizes[0], kSizes[3]}) {
            window->resize(size.dp);
            settle(window, stack);
            window->grabWindow().save(QDir(outDir).filePath(
                QStringLiteral("RPDetailsView-%1-%2.png").arg(QLatin1StringView(name), QLatin1StringView(size.name))));
            ++written;
        }
    }
    return written;
}

// The books screen's go-to field with the places it offers for a name that begins several
// books, one walked to; and with what it expected after an Enter it could not read. The
// reader's go-to panel.
int goToShots(kindrel& app, QQuickWindow* window, QQuickItem* stack, const QString& outDir, const char* themeFile)
{
    if (app.screenUrl(QStringLiteral("BooksView")).isEmpty())
        return 0;
    int written = 0;
    for (const auto& [typed, name] : {std::pair{"Jo 3", "go-to"}, std::pair{"Jude 2:1", "go-to-unread"}}) {
        app.popToFirst();
        app.pushScreen(QStringLiteral("BooksView"));
        window->resize(kSizes[0].dp);
        // The screen on top's own field; the one popped before may not be gone yet.
        auto field = [&] { return topScreen(stack) ? itemlookup::first(topScreen(stack), QStringLiteral("goToReference")) : nullptr; };
        if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2 && field(); }, 5000))
            return written;
        field()->setProperty("text", QString::fromUtf8(typed));
        auto* reference = field()->property("reference").value<QObject*>();
        if (QLatin1StringView(name) == u"go-to")
            reference->setProperty("current", 4);
        else
            QMetaObject::invokeMethod(reference, "accept");
        settle(window, stack);
        window->grabWindow().save(QDir(outDir).filePath(
            QStringLiteral("BooksView-%1-%2.png").arg(QLatin1StringView(name), QLatin1StringView(themeFile))));
        ++written;
    }
    // The reader's panel, as Ctrl+G opens it, with a psalm typed.
    app.popToFirst();
    app.pushScreen(QStringLiteral("ReadBibleView"));
    auto panel = [&] { return topScreen(stack) ? itemlookup::first(topScreen(stack), QStringLiteral("goToPanel")) : nullptr; };
    if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2 && panel(); }, 5000))
        return written;
    settle(window, stack);
    QMetaObject::invokeMethod(panel(), "show");
    if (auto* field = panel()->property("contentItem").value<QQuickItem*>())
        field->setProperty("text", QStringLiteral("Ps 23"));
    settle(window, stack);
    window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("ReadBibleView-go-to-%1.png").arg(QLatin1StringView(themeFile))));
    QMetaObject::invokeMethod(panel(), "close");
    return written + 1;
}

} // namespace

// Settings scrolled to its Listening section, with some of it on, in a light and a dark theme.
int listeningSettingsShots(kindrel& app, QQuickWindow* window, QQuickItem* stack, const QString& outDir)
{
    if (app.screenUrl(QStringLiteral("SettingsView")).isEmpty())
        return 0;
    int written = 0;
    Global::audioNextMode = 1;
    Global::audioAutoScroll = true;
    Global::audioRate = 0.2;
    // A folder of recorded chapters in the home folder's music.
    Global::audioFilesPath = QDir(app.options().homeDir).filePath(QStringLiteral("Music/Audio Bible"));
    QDir().mkpath(Global::audioFilesPath);
    for (const char* name : {"01_Genesis_001.mp3", "01_Genesis_002.mp3", "01_Genesis_003.mp3"}) {
        QFile file(QDir(Global::audioFilesPath).filePath(QLatin1StringView(name)));
        if (!file.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "shots: cannot write %s\n", qPrintable(file.fileName()));
    }
    for (int theme : {0, 3}) {
        Global::theme = theme;
        app.setCustomSkin();
        app.popToFirst();
        app.pushScreen(QStringLiteral("SettingsView"));
        window->resize(kSizes[0].dp);
        settle(window, stack);
        QQuickItem* scroller = itemlookup::first(window->contentItem(), QStringLiteral("settingsScroller"));
        QQuickItem* heading = itemlookup::first(window->contentItem(), QStringLiteral("listeningLabel"));
        if (!scroller || !heading)
            return written;
        scroller->setProperty("contentY", heading->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y() - 20);
        settle(window, stack);
        window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("SettingsView-listening-%1.png").arg(QLatin1StringView(kThemeFiles[theme]))));
        ++written;
        // The folder of recorded chapters, chosen in its panel.
        if (QQuickItem* choose = itemlookup::first(window->contentItem(), QStringLiteral("audioFolderButton"))) {
            QMetaObject::invokeMethod(choose, "clicked");
            settle(window, stack);
            window->grabWindow().save(
                QDir(outDir).filePath(QStringLiteral("SettingsView-listening-folder-%1.png").arg(QLatin1StringView(kThemeFiles[theme]))));
            ++written;
            if (QQuickItem* panel = itemlookup::first(window->contentItem(), QStringLiteral("folderPicker")))
                QMetaObject::invokeMethod(panel, "close");
        }
    }
    Global::audioNextMode = 0;
    Global::audioAutoScroll = false;
    Global::audioRate = 0;
    Global::audioFilesPath.clear();
    return written;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const QString outDir = args.value(1, QStringLiteral("shots"));
    const QString appDir = args.value(2, QStringLiteral(KINDREL_APP_DIR));
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "shots: cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    QTemporaryDir scratch;
    AppOptions options = AppOptions::defaults();
    options.dataDir = scratch.filePath(QStringLiteral("data"));
    options.homeDir = scratch.filePath(QStringLiteral("home"));
    options.assetsDir = QDir(appDir).absolutePath();
    QDir().mkpath(options.homeDir);
    // A library of our own: it has no next catalog, and its downloads misbehave on purpose.
    testsupport::LibraryServer server;
    options.libraryUrl = server.base();
    // A home folder with something in it, for the file screens.
    for (const char* folder : {"Documents", "Music", "Pictures", "Kindrel Backups"})
        QDir().mkpath(QDir(options.homeDir).filePath(QLatin1StringView(folder)));
    // A reading plan file, for the plan import's message.
    if (QFile plan(QDir(options.homeDir).filePath(QStringLiteral("Evening Psalms.xml"))); plan.open(QIODevice::WriteOnly))
        plan.write("<plan><check>BibleReadingPlanData</check><rpName/><rpDesc/><rpNumDays/><rp><name>Evening Psalms</name>"
                   "<desc>Three evenings of psalms.</desc><ndays>3</ndays><d><title>Rest</title><v>19;4</v></d>"
                   "<d><title></title><v>19;91</v></d><d><title>Trust</title><v>19;121</v><v>19;119;105;112</v></d></rp></plan>");

    kindrel app(options, ScreenInfo{QSize(540, 960), 240});
    QQmlApplicationEngine engine;
    if (!app.showMainWindow(engine))
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
    auto* stack = window ? window->findChild<QQuickItem*>(QStringLiteral("viewStack")) : nullptr;
    if (!stack || !QTest::qWaitFor([&] { return app.started() && stack->property("depth").toInt() == 1; }, 10000)) {
        std::fprintf(stderr, "shots: the application did not reach its home screen\n");
        return 1;
    }

    // Puts a screen on top of the home screen; false for one not built yet or that did not open.
    auto open = [&](const char* screen) {
        const QString name = QLatin1StringView(screen);
        if (app.screenUrl(name).isEmpty())
            return false;
        app.popToFirst();
        if (name == u"kindrelHomeView")
            return true;
        // The editor opens on a note, as every screen that opens it gives one.
        if (name == u"EditNoteView" && !Global::notes.isEmpty())
            app.pushScreen(name, EditNoteView::dataFor(Global::notes.constFirst()));
        else
            app.pushScreen(name);
        if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 2; }, 5000)) {
            std::fprintf(stderr, "shots: %s did not open\n", screen);
            return false;
        }
        return true;
    };

    int written = 0;
    for (int theme = 0; theme < 4; ++theme) {
        Global::theme = theme;
        app.setCustomSkin();
        for (const char* screen : kScreenNames) {
            const QString name = QLatin1StringView(screen);
            if (!open(screen))
                continue;
            for (const ShotSize& size : kSizes) {
                window->resize(size.dp);
                if (!settle(window, stack))
                    std::fprintf(stderr, "shots: %s did not settle\n", screen);
                const QString file = QDir(outDir).filePath(
                    QStringLiteral("%1-%2-%3.png").arg(name, QLatin1StringView(size.name), QLatin1StringView(kThemeFiles[theme])));
                if (!window->grabWindow().save(file)) {
                    std::fprintf(stderr, "shots: cannot write %s\n", qPrintable(file));
                    return 1;
                }
                ++written;
            }
        }
        written += shootManageBibles(app, window, stack, server, outDir, kThemeFiles[theme]);
        written += goToShots(app, window, stack, outDir, kThemeFiles[theme]);
        // The home screen's view menu, open, at phone size.
        app.popToFirst();
        window->resize(kSizes[0].dp);
        settle(window, stack);
        if (auto* top = stack->property("currentItem").value<QQuickItem*>())
            QMetaObject::invokeMethod(top, "showMenu");
        settle(window, stack);
        window->grabWindow().save(QDir(outDir).filePath(
            QStringLiteral("kindrelHomeView-menu-%1.png").arg(QLatin1StringView(kThemeFiles[theme]))));
        ++written;
        if (auto* top = stack->property("currentItem").value<QQuickItem*>())
            if (auto* menu = top->property("viewMenu").value<QObject*>())
                QMetaObject::invokeMethod(menu, "close");
        // The keyboard's ring, reached by Tab: on a button over the theme's picture, on one in
        // the action bar, on a drop-down and on a list's row.
        const std::pair<const char*, int> rings[] = {
            {"kindrelHomeView", 3}, {"SettingsView", 1}, {"SettingsView", 3}, {"NotesListView", 3}};
        for (const auto& [screen, tabs] : rings) {
            if (!open(screen))
                continue;
            window->resize(kSizes[0].dp);
            settle(window, stack);
            window->requestActivate();
            if (auto* top = stack->property("currentItem").value<QQuickItem*>())
                top->forceActiveFocus();
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(window, Qt::Key_Tab);
            settle(window, stack);
            window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("%1-focus%2-%3.png")
                                                                .arg(QLatin1StringView(screen))
                                                                .arg(tabs)
                                                                .arg(QLatin1StringView(kThemeFiles[theme]))));
            ++written;
        }
    }
    // Large-button mode on a phone, as the settings switch applies it (the multiplier five
    // 81-unit buttons across 540 units give), in every theme.
    SettingsView::applySuperSize(true);
    for (int theme = 0; theme < 4; ++theme) {
        Global::theme = theme;
        app.setCustomSkin();
        for (const char* screen : kScreenNames) {
            const QString name = QLatin1StringView(screen);
            if (!open(screen))
                continue;
            window->resize(kSizes[0].dp);
            if (!settle(window, stack))
                std::fprintf(stderr, "shots: %s did not settle\n", screen);
            window->grabWindow().save(QDir(outDir).filePath(
                QStringLiteral("%1-large-buttons-%2.png").arg(name, QLatin1StringView(kThemeFiles[theme]))));
            ++written;
        }
    }
    SettingsView::applySuperSize(false);
    // A larger system scale on a phone, in the Black theme: the whole screen at 1.5 (the window
    // has two thirds of the room) and text alone at 1.5 (a font DPI of 144).
    Global::theme = 1;
    app.setCustomSkin();
    for (const auto& [kind, room, textScale] : {std::tuple{"screen", QSize(240, 427), 1.0},
                                               std::tuple{"text", QSize(360, 640), 1.5}}) {
        units::setTextScale(textScale);
        for (const char* screen : kScreenNames) {
            if (!open(screen))
                continue;
            window->resize(room);
            if (!settle(window, stack))
                std::fprintf(stderr, "shots: %s did not settle\n", screen);
            window->grabWindow().save(QDir(outDir).filePath(
                QStringLiteral("%1-scaled-%2.png").arg(QLatin1StringView(screen), QLatin1StringView(kind))));
            ++written;
        }
    }
    units::setTextScale(1);
    written += fileScreenShots(app, window, stack, outDir);
    written += planDayShots(app, window, stack, outDir);
    written += listeningSettingsShots(app, window, stack, outDir);

    // Saving refused (the table swapped for one of another shape): the notice every screen
    // shows, on the home screen and in the reader.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shots"));
        db.setDatabaseName(QDir(options.dataDir).filePath(QStringLiteral("kindrel.sqlite")));
        if (db.open()) {
            QSqlQuery(db).exec(QStringLiteral("ALTER TABLE records RENAME TO kept"));
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE records (name TEXT, value BLOB)"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shots"));
    app.saveSharedObjectData();
    for (const char* screen : {"kindrelHomeView", "ReadBibleView"}) {
        app.popToFirst();
        if (QLatin1StringView(screen) != u"kindrelHomeView")
            app.pushScreen(QLatin1StringView(screen));
        window->resize(kSizes[0].dp);
        settle(window, stack);
        window->grabWindow().save(QDir(outDir).filePath(QStringLiteral("%1-not-saved.png").arg(QLatin1StringView(screen))));
        ++written;
    }

    std::printf("shots: %d pictures in %s\n", written, qPrintable(QDir(outDir).absolutePath()));
    return 0;
}
