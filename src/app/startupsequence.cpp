#include "app/startupsequence.h"

#include "app/applog.h"
#include "app/documents.h"
#include "app/kindrel.h"
#include "app/startfonts.h"
#include "app/storesession.h"
#include "app/viewstack.h"
#include "app/workingcatalog.h"
#include "controls/framewatch.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/notesarrival.h"
#include "model/staterecord.h"
#include "platform/assets.h"
#include "platform/embeddedfonts.h"
#include "platform/startupmarks.h"
#include "skins/skinpictures.h"
#include "skins/theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>
#include <future>

namespace {
QUrl kMainWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/app/MainWindow.qml"));
}
} // namespace

StartupSequence::StartupSequence(kindrel& app, const AppOptions& options, const ScreenInfo& screen, Parts parts)
    : app_(app), options_(options), screen_(screen), parts_(parts)
{
}

void StartupSequence::init()
{
    if (initDone_)
        return;
    initDone_ = true;
    readStateAndStartDocuments();
    // A one-job verb exits before any answer could come, and a transfer still starting
    // then could crash the exit. With a window it is armed when the home screen is pushed.
    if (!options_.runsOneJob() && !parts_.views.window())
        parts_.catalog.check();
    parts_.documents.finish();
    startupmarks::mark("documents");
    // Without a window nothing is drawn first: a job or a test has every note from the start.
    // With one, the chapter's notes were looked for on a worker meanwhile.
    if (!parts_.views.window())
        notesarrival::await();
    else
        notesarrival::awaitChapter();
    startupmarks::mark("chapter notes");
    app_.setCustomSkin();
    app_.setStarted();
    startupmarks::mark("started");
}

void StartupSequence::readStateAndStartDocuments()
{
    if (stateRead_)
        return;
    stateRead_ = true;
    Global::appVersion = app_.appVersion();
    Global::scroller1pos = 0;
    Global::scroller2pos = 0;
    Global::numVerses = canon::buildVerseCountTable();
    startupmarks::mark("init");
    // The commentary depends on nothing the state holds, so it is read from the start.
    parts_.documents.startCommentary();
    letWindowTypesLoad();
    parts_.catalog.read();
    startupmarks::mark("catalog");
    letWindowTypesLoad();
    restoreState();
    startupmarks::mark("record");
    letWindowTypesLoad();
    // The theme is known now; its picture decodes while the rest of start-up runs.
    if (parts_.assets.picturesServed() && Theme::isValid(Global::theme))
        SkinPictures::preload(options_.assetsDir, QLatin1StringView(Theme::entry(Global::theme).picture));
    parts_.catalog.listTranslations();
    letWindowTypesLoad();
    parts_.documents.startChosenTexts();
}

void StartupSequence::letWindowTypesLoad()
{
    // The loader thread's requests to this thread arrive as QEvent::User events, which this
    // application never posts itself.
    if (windowLoading_)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
}

void StartupSequence::restoreState()
{
    StoreSession& session = parts_.session;
    session.open();
    letWindowTypesLoad();
    StoreSession::Stored stored = session.read(
        [this](const QByteArray& record) { parts_.documents.startTextsOnAHunch(record); }, [this] { letWindowTypesLoad(); });
    std::optional<staterecord::RestoreOutcome> outcome;
    if (stored.record.contains(QLatin1StringView(staterecord::kFirstLoadComplete))) {
        staterecord::SplitRecord split = staterecord::splitRecord(stored.record);
        session.keepExtras(std::move(split.extras));
        outcome = staterecord::readGlobal(split.known, Global::numBibles, stored.grid, stored.bookmarks);
        session.holdChoicesBeyondTheCatalog(split.known);
        session.showChapterNotes();
    } else {
        notesarrival::drop();
    }
    if (!outcome) {
        app_.loadInitialData();
    } else {
        // A store of an earlier layout is written in rows at once; its one record stays
        // until the transaction that writes them all.
        if (stored.earlierLayout)
            session.save();
        // Each migration is written back at once, as its own save.
        if (outcome->planMigration)
            session.save();
        if (outcome->audioMigration)
            session.save();
        if (outcome->superSizedMigration)
            session.save();
        if (outcome->noteMonthRepair)
            session.save();
    }
    const auto metrics = staterecord::buttonMetrics(screen_.pixels, screen_.densityClass, Global::superSized);
    Global::superSizeMult = metrics.multiplier;
    Global::setButtonSize(metrics.width, metrics.height);
}

bool StartupSequence::showWindow(QQmlApplicationEngine& engine)
{
    // Registering the fonts is mostly fontconfig's first start; it runs beside the reading of
    // the stored state and is done before any text is laid out.
    // The application's font is given by the family it stands for: asked for under a generic
    // name, each of the screens' fonts is looked up and made twice, once under each name.
    const QString appFamily = QGuiApplication::font().family();
    auto fonts = std::async(std::launch::async, [appFamily] {
        const bool registered = embeddedfonts::registerAll();
        return std::make_pair(registered, embeddedfonts::installedFamilyFor(appFamily));
    });
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("App"), &app_);
    engine.addImageProvider(QLatin1StringView(SkinPictures::kScheme), new SkinPictures(QDir(options_.assetsDir).absolutePath()));
    parts_.assets.servePicturesAs(QLatin1StringView(SkinPictures::kScheme));
    // The splash picture decodes on a worker too, instead of on this thread as the window loads.
    SkinPictures::preload(options_.assetsDir, app_.splashPicture());
    // The window's types, Qt Quick Controls above all, load on the engine's loader thread
    // while this thread reads the stored state. That thread asks this one to finish each
    // module it loads; between its steps start-up answers, and nothing else.
    windowLoading_ = new QQmlComponent(&engine, kMainWindowUrl(), QQmlComponent::Asynchronous, &app_);
    readStateAndStartDocuments();
    while (fonts.wait_for(std::chrono::microseconds(200)) != std::future_status::ready)
        letWindowTypesLoad();
    const auto [registered, installedFamily] = fonts.get();
    if (!registered)
        qCWarning(lcApp) << "embedded fonts unavailable; the platform's fonts are used";
    if (!installedFamily.isEmpty() && installedFamily != appFamily) {
        QFont font = QGuiApplication::font();
        font.setFamily(installedFamily);
        QGuiApplication::setFont(font);
    }
    startupmarks::mark("fonts");
    // The fonts the last start's first screens used get their engines here, while the loader
    // thread may still be busy with the window's types; this thread answers it between them.
    parts_.fonts.ready([this] { letWindowTypesLoad(); });
    startupmarks::mark("fonts readied");
    engine.load(kMainWindowUrl());
    startupmarks::mark("main window");
    // Loading made the application engine add a file selector, which is asked about every
    // address from now on, on both threads; no folder here is chosen by platform or locale.
    for (QQmlAbstractUrlInterceptor* interceptor : engine.urlInterceptors())
        engine.removeUrlInterceptor(interceptor);
    // The theme's skin and the first two screens load there too while the splash screen shows.
    QList<QUrl> early;
    if (Theme::isValid(Global::theme))
        early << QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/skins/%1.qml").arg(QLatin1StringView(Theme::entry(Global::theme).skin)));
    early << ViewStack::screenUrl(QStringLiteral("kindrelHomeView"));
    for (const QUrl& url : early)
        new QQmlComponent(&engine, url, QQmlComponent::Asynchronous, &app_);
    if (engine.rootObjects().isEmpty())
        return false;
    parts_.views.setWindow(engine.rootObjects().constFirst());
    auto* window = qobject_cast<QQuickWindow*>(parts_.views.window());
    // The rest of start-up runs once the splash screen is on the screen.
    afterNextFrame(window, &app_, [this] {
        startupmarks::mark("splash frame");
        QTimer::singleShot(0, &app_, [this] {
            init();
            // The reader's types are asked for once the home screen's are done, and load
            // while this thread builds the home screen: asked for with them, they shared
            // that thread with them, and the home screen waited for both.
            if (QQmlEngine* engine = qmlEngine(parts_.views.window())) {
                const QQmlComponent homeTypes(engine, ViewStack::screenUrl(QStringLiteral("kindrelHomeView")));
                new QQmlComponent(engine, ViewStack::screenUrl(QStringLiteral("ReadBibleView")), QQmlComponent::Asynchronous, &app_);
            }
            parts_.views.push(QStringLiteral("kindrelHomeView"));
            startupmarks::mark("home pushed");
            // Armed now rather than at the home screen's first frame: a window put away
            // meanwhile draws none, and the check would wait for the user's return.
            if (!options_.runsOneJob())
                parts_.catalog.checkAfter(kindrel::kCatalogCheckDelayMs);
        });
    });
    return true;
}
