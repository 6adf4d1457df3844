/*
 * Builds the parts of the application, relays their signals as its own and forwards calls to them.
 * What is decided here touches several parts at once: opening the reader at a passage, changing
 * the skin, and recording the history together with a save. instance() gives the object built
 * last, until that one is destroyed.
 */
#include "app/kindrel.h"

#include "app/applog.h"
#include "app/documents.h"
#include "app/multidpisplashscreen.h"
#include "app/notices.h"
#include "app/startfonts.h"
#include "app/startupsequence.h"
#include "app/storesession.h"
#include "app/viewstack.h"
#include "app/workingcatalog.h"
#include "library/bibledownload.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/staterecord.h"
#include "platform/units.h"
#include "skins/theme.h"
#include "views/reader/readingplace.h"

#include <QDir>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcApp, "kindrel.app")

namespace {
kindrel* theInstance = nullptr;
} // namespace

// The initialisers read options_, not the parameter, which has been moved from by then; this
// relies on options_ being declared before assets_ and downloads_. The parts are handed references
// to members, so each is built after the ones it is given.
kindrel::kindrel(AppOptions options, ScreenInfo screen, QObject* parent)
    : QObject(parent), options_(std::move(options)), screen_(screen), assets_(options_.assetsDir, options_.homeDir),
      downloads_(new BibleDownloads(options_.libraryUrl, options_.dataDir, this))
{
    // Set before the parts are built, so instance() already answers while their constructors run.
    theInstance = this;
    units::setTextScale(screen_.textScale);
    notices_ = std::make_unique<Notices>();
    connect(notices_.get(), &Notices::added, this, &kindrel::noticesChanged);
    session_ = std::make_unique<StoreSession>(options_, *notices_);
    connect(session_.get(), &StoreSession::changesNotSavedChanged, this, &kindrel::changesNotSavedChanged);
    connect(session_.get(), &StoreSession::notSavedReasonChanged, this, &kindrel::notSavedReasonChanged);
    documents_ = std::make_unique<Documents>(options_, assets_, *notices_);
    catalog_ = std::make_unique<WorkingCatalog>(options_, assets_, *downloads_, *notices_);
    connect(catalog_.get(), &WorkingCatalog::changed, this, &kindrel::catalogChanged);
    connect(catalog_.get(), &WorkingCatalog::checkFinished, this, &kindrel::catalogCheckFinished);
    views_ = std::make_unique<ViewStack>();
    startFonts_ = std::make_unique<startfonts::ThisRun>(dataPath(QLatin1StringView(startfonts::kFileName)));
    // Built last because it is given references to the parts above; declared last too, so it is
    // destroyed before them.
    startup_ = std::make_unique<StartupSequence>(
        *this, options_, screen_, StartupSequence::Parts{assets_, *session_, *documents_, *catalog_, *views_, *startFonts_});
    // The theme follows the skin the application puts on.
    connect(this, &kindrel::skinChanged, &assets_, &Assets::skinApplied);
}

kindrel::~kindrel()
{
    // A later object may have taken the place, and its pointer must then stay.
    if (theInstance == this)
        theInstance = nullptr;
}

kindrel* kindrel::instance()
{
    return theInstance;
}

QString kindrel::dataPath(const QString& relative) const
{
    return QDir(options_.dataDir).filePath(relative);
}

QString kindrel::splashPicture() const
{
    return QStringLiteral("assets/images/%1.png").arg(MultiDPISplashScreen::imageName(screen_.pixels));
}

QUrl kindrel::splashImage() const
{
    return assets_.pictureUrl(splashPicture());
}

QString kindrel::appVersion() const
{
    return QStringLiteral(KINDREL_VERSION);
}

QStringList kindrel::notices() const
{
    return notices_->all();
}

void kindrel::setStarted()
{
    started_ = true;
    emit startedChanged();
}

void kindrel::init()
{
    startup_->init();
}

void kindrel::readStateAndStartDocuments()
{
    startup_->readStateAndStartDocuments();
}

bool kindrel::showMainWindow(QQmlApplicationEngine& engine)
{
    return startup_->showWindow(engine);
}

void kindrel::getSharedObjectData()
{
    startup_->restoreState();
}

void kindrel::loadInitialData()
{
    staterecord::seedGlobal();
    session_->seed();
}

void kindrel::saveSharedObjectData()
{
    session_->save();
}

bool kindrel::changesNotSaved() const
{
    return session_->changesNotSaved();
}

QString kindrel::notSavedReason() const
{
    return session_->notSavedReason();
}

QCborMap kindrel::storedRecord() const
{
    return session_->storedRecord();
}

RecordStore* kindrel::store() const
{
    return session_->store();
}

StateStore* kindrel::stateStore() const
{
    return session_->stateStore();
}

void kindrel::updateHistory()
{
    // Recorded before the save, so that the save can include the new entry.
    staterecord::recordHistory();
    saveSharedObjectData();
}

void kindrel::loadBibleData()
{
    catalog_->listTranslations();
}

void kindrel::setupBibleBooknames()
{
    WorkingCatalog::nameBooks();
}

void kindrel::checkNewBiblesXML()
{
    catalog_->check();
}

void kindrel::adoptCatalog(std::shared_ptr<const CatalogDocument> catalog)
{
    catalog_->adopt(std::move(catalog));
}

QString kindrel::translationPath(int index) const
{
    return documents_->translationPath(index);
}

void kindrel::loadCommentary()
{
    documents_->loadCommentary();
}

void kindrel::loadBible1()
{
    // The file is read before the assignment, so the old text stays in place meanwhile; an
    // unreadable file leaves null.
    Global::bible1 = documents_->loadTranslation(Global::bible1selected);
}

void kindrel::loadBible2()
{
    Global::bible2 = documents_->loadTranslation(Global::bible2selected);
}

// An invalid theme leaves the skin as it is. The signal goes out only when the name differs, so
// moving between two themes that share a skin is silent; skinName_ is set first because receivers
// read it through the property.
void kindrel::setCustomSkin()
{
    if (!Theme::isValid(Global::theme))
        return;
    const QString skin = QLatin1StringView(Theme::entry(Global::theme).skin);
    if (skin != skinName_) {
        skinName_ = skin;
        emit skinChanged();
    }
}

void kindrel::openInReader(int book, int chapter, std::optional<int> verse)
{
    openReader(book, chapter, verse, false);
}

void kindrel::jumpInReader(int book, int chapter, std::optional<int> verse)
{
    openReader(book, chapter, verse, true);
}

// The order matters. An invalid chapter returns before anything changes. readerLeaving goes out
// while the old position still stands, so that receivers can store what belongs to it, and the
// return place is also taken before setReadingPosition() moves on. The new position is then
// recorded and saved, and the reader is pushed last, when the position is already set.
void kindrel::openReader(int book, int chapter, std::optional<int> verse, bool jump)
{
    if (!canon::isValidChapter(book, chapter))
        return;
    emit readerLeaving();
    // Back reaches the nearest reader beneath: it keeps the place a jump left until it is built
    // again, and any other opening drops one kept from before.
    views_->setOnNearest(u"ReadBibleView"_qs, u"returnPlace"_qs, jump ? ReadingPlace::currentWithOffset() : QVariant());
    Global::setReadingPosition(book, chapter);
    updateHistory();
    // Tests whether a verse was given, not its value: 0 would be passed on, while no verse gives
    // an invalid QVariant.
    pushScreen(QStringLiteral("ReadBibleView"), verse ? QVariant(*verse) : QVariant());
}

QUrl kindrel::screenUrl(const QString& name) const
{
    return ViewStack::screenUrl(name);
}

QObject* kindrel::mainWindow() const
{
    return views_->window();
}

void kindrel::pushScreen(const QString& name, const QVariant& data)
{
    views_->push(name, data);
}

void kindrel::popScreen()
{
    views_->pop();
}

void kindrel::popToFirst()
{
    views_->popToFirst();
}

void kindrel::bringToFront()
{
    views_->bringToFront();
}

void kindrel::rememberStartFonts()
{
    // The cast gives null for no window as well as for one of another type, and remember() is then
    // handed null.
    auto* window = qobject_cast<QQuickWindow*>(views_->window());
    startFonts_->remember(window ? window->contentItem() : nullptr);
}
