#include "app/kindrel.h"

#include "app/dailybackup.h"
#include "app/multidpisplashscreen.h"
#include "app/startfonts.h"
#include "controls/framewatch.h"
#include "library/bibledownload.h"
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/catalogupdate.h"
#include "library/commentary.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/staterecord.h"
#include "model/statestore.h"
#include "platform/embeddedfonts.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/recordstore.h"
#include "platform/startupmarks.h"
#include "platform/timekeeper.h"
#include "skins/skinpictures.h"
#include "skins/theme.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <functional>
#include <future>
#include <vector>

Q_LOGGING_CATEGORY(lcApp, "kindrel.app")

namespace {
kindrel* theInstance = nullptr;

QUrl kMainWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/app/MainWindow.qml"));
}

QString skinOf(int theme)
{
    return QLatin1StringView(Theme::entry(theme).skin);
}

struct ScreenEntry {
    const char* name;
    const char* qml;
};

// Every screen the stack can show, by the name screens use to open it.
const ScreenEntry kScreens[] = {
    {"kindrelHomeView", "app/KindrelHomeScreen.qml"},
    {"ReadBibleView", "views/ReadBibleScreen.qml"},
    {"BooksView", "views/BooksScreen.qml"},
    {"ChaptersView", "views/ChaptersScreen.qml"},
    {"HistoryView", "views/HistoryScreen.qml"},
    {"BookmarksView", "views/BookmarksScreen.qml"},
    {"NotesListView", "views/notes/NotesListScreen.qml"},
    {"EditNoteView", "views/notes/EditNoteScreen.qml"},
    {"SettingsView", "views/SettingsScreen.qml"},
    {"ManageBiblesView", "views/ManageBiblesScreen.qml"},
    {"AboutView", "views/AboutScreen.qml"},
    {"ExportFileView", "views/exchange/ExportFileScreen.qml"},
    {"ImportFileView", "views/exchange/ImportFileScreen.qml"},
    {"ReadingPlans", "views/plans/ReadingPlansScreen.qml"},
    {"RPDetailsView", "views/plans/RPDetailsScreen.qml"},
    {"ImportRPView", "views/plans/ImportRPScreen.qml"},
    {"SearchView", "views/SearchScreen.qml"},
};
// The entries the user has: the two shipped texts, the primary and secondary choices, and
// every translation whose text is on the device or on its way.
QList<int> entriesInUse(const BibleDownloads& downloads)
{
    QList<int> used{0, 1, Global::bible1selected, Global::bible2selected};
    for (int i = 2; i < Global::bibleExists.size(); ++i) {
        if (Global::bibleExists.at(i) || downloads.running(i))
            used << i;
    }
    return used;
}
} // namespace

kindrel::kindrel(AppOptions options, ScreenInfo screen, QObject* parent)
    : QObject(parent), options_(std::move(options)), screen_(screen),
      downloads_(new BibleDownloads(options_.libraryUrl, options_.dataDir, this))
{
    theInstance = this;
}

kindrel::~kindrel()
{
    if (theInstance == this)
        theInstance = nullptr;
}

kindrel* kindrel::instance()
{
    return theInstance;
}

QString kindrel::assetPath(const QString& relative) const
{
    return QDir(options_.assetsDir).filePath(relative);
}

QString kindrel::dataPath(const QString& relative) const
{
    return QDir(options_.dataDir).filePath(relative);
}

QUrl kindrel::assetUrl(const QString& relative) const
{
    return QUrl::fromLocalFile(assetPath(relative));
}

QString kindrel::splashPicture() const
{
    return QStringLiteral("assets/images/%1.png").arg(MultiDPISplashScreen::imageName(screen_.pixels));
}

QUrl kindrel::splashImage() const
{
    if (skinPicturesProvided_)
        return QUrl(u"image://"_qs + QLatin1StringView(SkinPictures::kScheme) + u'/' + splashPicture());
    return assetUrl(splashPicture());
}

QString kindrel::appVersion() const
{
    return QStringLiteral(KINDREL_VERSION);
}

void kindrel::addNotice(const QString& text)
{
    qCWarning(lcApp) << text;
    notices_ << text;
    emit noticesChanged();
}

void kindrel::init()
{
    if (initDone_)
        return;
    initDone_ = true;
    readStateAndStartDocuments();
    // A one-job verb exits before any answer could come, and a transfer still starting
    // then could crash the exit. With a window it is armed when the home screen is pushed.
    if (!options_.runsOneJob() && !window_)
        checkNewBiblesXML();
    finishDocuments();
    startupmarks::mark("documents");
    setCustomSkin();
    started_ = true;
    emit startedChanged();
    startupmarks::mark("started");
}

void kindrel::readStateAndStartDocuments()
{
    if (stateRead_)
        return;
    stateRead_ = true;
    Global::appVersion = appVersion();
    Global::scroller1pos = 0;
    Global::scroller2pos = 0;
    Global::numVerses = canon::buildVerseCountTable();
    startupmarks::mark("init");
    // The commentary depends on nothing the state holds, so it is read from the start.
    startCommentary();
    letWindowTypesLoad();
    readWorkingCatalog();
    startupmarks::mark("catalog");
    letWindowTypesLoad();
    getSharedObjectData();
    startupmarks::mark("record");
    letWindowTypesLoad();
    // The theme is known now; its picture decodes while the rest of start-up runs.
    if (skinPicturesProvided_ && Theme::isValid(Global::theme))
        SkinPictures::preload(options_.assetsDir, QLatin1StringView(Theme::entry(Global::theme).picture));
    loadBibleData();
    letWindowTypesLoad();
    startDocuments();
}

void kindrel::letWindowTypesLoad()
{
    // The loader thread's requests to this thread arrive as QEvent::User events, which this
    // application never posts itself.
    if (windowLoading_)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
}

void kindrel::readWorkingCatalog()
{
    const QString working = dataPath(QLatin1StringView(kWorkingCatalog));
    const QString shipped = assetPath(QLatin1StringView(kShippedCatalog));
    // A run that only prints the stored state writes nothing: the shipped catalog serves it.
    const bool writes = !options_.dumpState;
    if (writes)
        QDir().mkpath(options_.dataDir);
    if (writes && !QFileInfo::exists(working))
        files::copyReplacing(shipped, working, kMaxCatalogBytes);

    auto readCatalog = [&](const QString& path) -> std::optional<CatalogDocument> {
        QString error;
        const auto bytes = files::readAll(path, kMaxCatalogBytes, &error);
        std::optional<CatalogDocument> doc = bytes ? CatalogDocument::parse(*bytes, &error) : std::nullopt;
        if (!doc)
            qCWarning(lcApp) << "catalog unreadable:" << path << error;
        return doc;
    };
    std::optional<CatalogDocument> catalog
        = writes || QFileInfo::exists(working) ? readCatalog(working) : std::optional<CatalogDocument>();
    // A working catalog older than 12 predates the current layout; one that cannot be read
    // at all is only a copy of ours or of a download, so the shipped one takes its place.
    if (writes && (!catalog || catalog->version < 12)) {
        files::copyReplacing(shipped, working, kMaxCatalogBytes);
        catalog = readCatalog(working);
    }
    // A folder that cannot be written keeps no copy: the shipped catalog serves from memory.
    if (!catalog || catalog->version < 12) {
        if (std::optional<CatalogDocument> fromAssets = readCatalog(shipped))
            catalog = std::move(fromAssets);
    }
    if (!catalog) {
        addNotice(tr("The list of translations could not be read."));
        catalog = CatalogDocument{};
    }
    Global::bibleXMLVer = catalog->version;
    // Only the entries that are really there can be used, whatever the header claims.
    Global::numBibles = catalog->usableCount();
    Global::bibleList = std::make_shared<const CatalogDocument>(std::move(*catalog));
}

void kindrel::openStore()
{
    state_.reset();
    store_ = std::make_unique<RecordStore>(dataPath(QLatin1StringView(kStoreFile)));
    state_ = std::make_unique<StateStore>(*store_);
    // Opening makes a store where there is none; a run that only prints the state makes nothing.
    if (options_.dumpState && !QFileInfo::exists(store_->filePath())) {
        state_.reset();
        store_.reset();
        savingOff_ = true;
        return;
    }
    const RecordStore::OpenResult result = store_->open();
    startedOver_ = !result.setAsidePath.isEmpty();
    if (!result.setAsidePath.isEmpty())
        noticeKeptAside(result.setAsidePath);
    else if (result.problem == RecordStore::Problem::Damaged)
        stopSavingForThisRun(tr("Your saved data could not be read and could not be kept aside; changes will not be kept."));
    else if (result.problem == RecordStore::Problem::Newer)
        stopSavingForThisRun(tr("Your saved data was written by a newer version of Kindrel; it is left as it is "
                                "and changes will not be kept."));
    else if (!result.ok)
        stopSavingForThisRun(tr("Your saved data cannot be read right now, so changes will not be kept. "
                                "It will be tried again at the next start."));
    else if (result.problem == RecordStore::Problem::Unavailable)
        setChangesNotSaved(true); // readable, but the disk refuses writes: said before the first change
}

void kindrel::noticeKeptAside(const QString& path)
{
    addNotice(tr("Your saved data could not be read; it was kept in %1.").arg(QDir::toNativeSeparators(path)));
}

void kindrel::keepStoreAside(const QString& reason)
{
    startedOver_ = true;
    const RecordStore::OpenResult aside = store_->setAside(reason);
    if (!aside.setAsidePath.isEmpty())
        noticeKeptAside(aside.setAsidePath);
    else
        stopSavingForThisRun(tr("Your saved data could not be read and could not be kept aside; changes will not be kept."));
}

void kindrel::stopSavingForThisRun(const QString& notice)
{
    savingOff_ = true;
    startedOver_ = true;
    addNotice(notice);
    setChangesNotSaved(true);
}

void kindrel::stopSavingOverAnotherProgram()
{
    // Saving this run's state would put the file back over what the other program wrote;
    // every later save would be refused the same way.
    savingOff_ = true;
    notSavedReason_ = tr("Changes are not being saved: another program changed your saved data while Kindrel "
                         "was open, and it is kept as that program left it. Start Kindrel again to go on from it.");
    emit notSavedReasonChanged();
    // Every screen's not-saved notice gives the cause; a start-up notice would say it twice.
    qCWarning(lcApp) << "the stored state was changed by another program; saving stops for this run";
}

void kindrel::bringToFront()
{
    auto* window = qobject_cast<QWindow*>(window_.data());
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

void kindrel::setChangesNotSaved(bool notSaved)
{
    if (notSaved == changesNotSaved_)
        return;
    changesNotSaved_ = notSaved;
    if (notSaved)
        qCWarning(lcApp) << "changes are not being saved:" << (store_ ? store_->lastError() : QString());
    else
        qCInfo(lcApp) << "changes are being saved again";
    emit changesNotSavedChanged();
}

void kindrel::getSharedObjectData()
{
    openStore();
    letWindowTypesLoad();
    QCborMap record;
    std::optional<HighlightGrid> storedGrid;
    bool earlierLayout = false;
    if (!savingOff_) {
        const StateStore::Read read = state_->read();
        switch (read.status) {
        case StateStore::Status::Found:
            startTextsOnAHunch(read.record);
            earlierLayout = read.earlierLayout;
            if (std::optional<QCborMap> decoded = staterecord::decodeRecordForRestore(read.record, storedGrid)) {
                letWindowTypesLoad();
                // A record that was never seeded but holds data is kept before the seed replaces it.
                if (!decoded->contains(QLatin1StringView(staterecord::kFirstLoadComplete)) && !decoded->isEmpty())
                    keepStoreAside(QStringLiteral("record without firstLoadComplete"));
                else
                    record = std::move(*decoded);
            } else {
                keepStoreAside(QStringLiteral("record not decodable"));
            }
            break;
        case StateStore::Status::Missing:
            // A store that holds records but not ours is not a first start.
            if (!store_->holdsNoRecords())
                keepStoreAside(QStringLiteral("no record in a store that holds others"));
            break;
        case StateStore::Status::Damaged:
            keepStoreAside(read.error);
            break;
        case StateStore::Status::Unavailable:
            qCWarning(lcApp) << "stored record cannot be read now:" << read.error;
            store_->close();
            stopSavingForThisRun(tr("Your saved data cannot be read right now, so changes will not be kept. "
                                    "It will be tried again at the next start."));
            break;
        }
    }
    if (!record.contains(QLatin1StringView(staterecord::kFirstLoadComplete))) {
        loadInitialData();
    } else {
        staterecord::SplitRecord split = staterecord::splitRecord(record);
        recordExtras_ = std::move(split.extras);
        const staterecord::RestoreOutcome outcome = staterecord::readGlobal(split.known, Global::numBibles, storedGrid);
        holdChoicesBeyondTheCatalog(split.known);
        // A store of an earlier layout is written in rows at once; its one record stays
        // until the transaction that writes them all.
        if (earlierLayout)
            saveSharedObjectData();
        // Each migration is written back at once, as its own save.
        if (outcome.planMigration)
            saveSharedObjectData();
        if (outcome.audioMigration)
            saveSharedObjectData();
        if (outcome.superSizedMigration)
            saveSharedObjectData();
        if (outcome.noteMonthRepair)
            saveSharedObjectData();
    }
    const auto metrics = staterecord::buttonMetrics(screen_.pixels, screen_.densityClass, Global::superSized);
    Global::superSizeMult = metrics.multiplier;
    Global::setButtonSize(metrics.width, metrics.height);
}

void kindrel::holdChoicesBeyondTheCatalog(const QCborMap& record)
{
    heldChoices_.clear();
    const std::pair<const char*, int*> choices[] = {{"bible1selected", &Global::bible1selected},
                                                    {"bible2selected", &Global::bible2selected}};
    for (const auto& [key, member] : choices) {
        const QCborValue stored = record.value(QLatin1StringView(key));
        if (stored.isInteger() && stored.toInteger() >= Global::numBibles && stored.toInteger() <= kMaxCatalogEntries)
            heldChoices_ << HeldChoice{member, int(stored.toInteger()), *member};
    }
}

void kindrel::loadInitialData()
{
    staterecord::seedGlobal();
    recordExtras_ = QCborMap{{QLatin1StringView(staterecord::kFirstLoadComplete), 1}};
    saveSharedObjectData();
    storedStateSeeded_ = true;
}

void kindrel::saveSharedObjectData()
{
    // A run that only prints the stored state writes nothing, not even a copy.
    if (options_.dumpState)
        return;
    staterecord::storeReadingPositionInTab();
    // The state stays in memory either way; a failed save is retried by the next one.
    heldChoices_.removeIf([](const HeldChoice& held) { return *held.member != held.shown; });
    // Today's copy is taken from the stored state before this save replaces it. A run that
    // started over because the stored state could not be used writes none: the copies may be
    // all the user has.
    if (!startedOver_)
        writeDailyBackup();
    bool saved = false;
    if (store_ && !savingOff_) {
        for (const HeldChoice& held : std::as_const(heldChoices_))
            *held.member = held.stored;
        saved = state_->save(recordExtras_);
        for (const HeldChoice& held : std::as_const(heldChoices_))
            *held.member = held.shown;
        if (!saved && store_->changedElsewhere())
            stopSavingOverAnotherProgram();
    }
    setChangesNotSaved(!saved);
    if (saved && state_->lastSaveWrote())
        storedStateSeeded_ = false;
}

void kindrel::writeDailyBackup()
{
    if (!store_ || savingOff_)
        return;
    if (!backup_)
        backup_ = std::make_unique<DailyBackup>(QDir(options_.homeDir).filePath(QLatin1StringView(DailyBackup::kFolderName)));
    auto readStored = [this]() -> std::optional<QByteArray> {
        // Only a look: the save that follows builds on what this run read, not on this.
        const StateStore::Read read = state_->peek();
        return read.status == StateStore::Status::Found ? std::optional(read.record) : std::nullopt;
    };
    // A copy that cannot be written never holds up the save; the user hears of it once.
    QString error;
    if (backup_->beforeSave(Timekeeper::current().now(), readStored, storedStateSeeded_, &error) || backupFailureTold_)
        return;
    backupFailureTold_ = true;
    addNotice(tr("The daily backup of your notes could not be written to %1 (%2).")
                  .arg(QDir::toNativeSeparators(backup_->folder()), error));
}

void kindrel::updateHistory()
{
    staterecord::recordHistory();
    saveSharedObjectData();
}

QCborMap kindrel::storedRecord() const
{
    if (!store_)
        return {};
    const StateStore::Read read = state_->peek();
    if (read.status != StateStore::Status::Found)
        return {};
    const std::optional<QCborMap> decoded = staterecord::decodeRecord(read.record);
    if (!decoded)
        return {};
    // The rows' order is the store's own; the record is shown in the members' order.
    const staterecord::SplitRecord split = staterecord::splitRecord(*decoded);
    QCborMap ordered = split.extras;
    for (const QString& key : staterecord::persistedKeys()) {
        if (const QCborValue value = split.known.value(key); !value.isUndefined())
            ordered.insert(key, value);
    }
    return ordered;
}

void kindrel::loadBibleData()
{
    const CatalogDocument empty;
    const CatalogDocument& catalog = Global::bibleList ? *Global::bibleList : empty;
    const int n = std::min(Global::numBibles, catalog.usableCount());
    Global::bibleNames.clear();
    Global::bibleShortNames.clear();
    Global::bibleFileNames.clear();
    Global::bibleHasOT.clear();
    Global::bibleHasNT.clear();
    Global::bibleIsRTL.clear();
    Global::bibleExists.clear();
    for (int i = 0; i < n; ++i) {
        const CatalogEntry& e = catalog.entries.at(i);
        Global::bibleNames << e.name;
        Global::bibleShortNames << e.shortName;
        Global::bibleFileNames << e.fileName;
        Global::bibleHasOT << e.hasOT;
        Global::bibleHasNT << e.hasNT;
        Global::bibleIsRTL << e.isRTL;
        Global::bibleExists << (i < 2 || (isPlainFileName(e.fileName) && QFileInfo(dataPath(e.fileName)).isFile()));
    }
    Global::bibleListSorted = Global::bibleNames;
    Global::bibleIndexSorted.clear();
    for (int i = 0; i < n; ++i)
        Global::bibleIndexSorted << i;
    sortCatalogNames(Global::bibleListSorted, Global::bibleIndexSorted);
    setupBibleBooknames();
}

void kindrel::setupBibleBooknames()
{
    const CatalogEntry fallback;
    auto entry = [&](int index) -> const CatalogEntry& {
        if (Global::bibleList && index >= 0 && index < Global::bibleList->entries.size())
            return Global::bibleList->entries.at(index);
        return fallback;
    };
    const CatalogEntry& primary = entry(Global::bible1selected);
    const CatalogEntry& secondary = entry(Global::bible2selected);
    QStringList names, names2, shortNames;
    for (int b = 0; b < canon::kBookCount; ++b) {
        names << primary.bookTitle(b);
        names2 << secondary.bookTitle(b);
        shortNames << primary.shortBookTitle(b);
    }
    Global::bookNames = names;
    Global::bookNames2 = names2;
    Global::shortBookNames = shortNames;
}

void kindrel::openInReader(int book, int chapter, std::optional<int> verse)
{
    if (!canon::isValidChapter(book, chapter))
        return;
    Global::setReadingPosition(book, chapter);
    updateHistory();
    pushScreen(QStringLiteral("ReadBibleView"), verse ? QVariant(*verse) : QVariant());
}

void kindrel::checkNewBiblesXML()
{
    // Runs in the background; start-up goes on at once.
    auto* update = new CatalogUpdate(options_.libraryUrl, Global::bibleXMLVer, dataPath(QLatin1StringView(kWorkingCatalog)), this);
    // Asked when the catalog arrives, so a download finished or begun meanwhile counts too.
    update->setCarryOver([this](const CatalogDocument& later) -> std::optional<QList<CatalogEntry>> {
        if (!Global::bibleList)
            return QList<CatalogEntry>{};
        return entriesToCarryOver(*Global::bibleList, later, entriesInUse(*downloads_));
    });
    connect(update, &CatalogUpdate::stored, this, &kindrel::adoptCatalog);
    connect(update, &CatalogUpdate::finished, this, [this, update] {
        update->deleteLater();
        emit catalogCheckFinished();
    });
    update->start();
}

void kindrel::adoptCatalog(std::shared_ptr<const CatalogDocument> catalog)
{
    // The stored catalog replaces the one in memory at once: new translations show in this
    // run, and one it dropped cannot be downloaded now to go unlisted at the next start.
    // Every entry in use is in it at its index, carried on if need be.
    if (!catalog)
        return;
    Global::bibleXMLVer = catalog->version;
    Global::numBibles = catalog->usableCount();
    Global::bibleList = std::move(catalog);
    loadBibleData();
    emit catalogChanged();
}

struct kindrel::TextLoad {
    std::unique_ptr<BibleText> text;
    QString error;
};

kindrel::TextLoad kindrel::readTranslation(const QString& path)
{
    TextLoad load;
    load.error = QStringLiteral("no file for this translation");
    if (!path.isEmpty())
        load.text = BibleText::load(path, &load.error);
    return load;
}

void kindrel::loadCommentary()
{
    QString error;
    std::unique_ptr<Commentary> cmty = Commentary::load(assetPath(QLatin1StringView(kCommentary)), &error);
    acceptCommentary(std::move(cmty), error);
}

void kindrel::acceptCommentary(std::unique_ptr<Commentary> cmty, const QString& error)
{
    if (!cmty) {
        qCWarning(lcApp) << "commentary unreadable:" << error;
        addNotice(tr("The commentary could not be read; the notes panel shows your own notes only."));
    }
    Global::cmty = std::move(cmty);
}

QString kindrel::translationPath(int index) const
{
    if (index == 0 || index == 1)
        return assetPath(QLatin1StringView(kShippedTexts[index]));
    // From the catalog itself, as the file-name list is built from it: the hunch at start-up
    // asks before that list exists.
    const int usable = Global::bibleList ? std::min(Global::numBibles, int(Global::bibleList->usableCount())) : 0;
    if (index > 1 && index < usable && isPlainFileName(Global::bibleList->entries.at(index).fileName))
        return dataPath(Global::bibleList->entries.at(index).fileName);
    return {};
}

std::shared_ptr<const BibleText> kindrel::loadTranslation(int index)
{
    return acceptTranslation(index, readTranslation(translationPath(index)));
}

std::shared_ptr<const BibleText> kindrel::acceptTranslation(int index, TextLoad load)
{
    if (!load.text) {
        const QString name = Global::bibleShortNames.value(index, QString::number(index + 1));
        qCWarning(lcApp) << "translation" << index << "unreadable:" << load.error;
        addNotice(tr("The text of %1 could not be read.").arg(name));
        if (index >= 2)
            Global::bibleUnreadable.insert(index);
    } else {
        Global::bibleUnreadable.remove(index);
    }
    return std::shared_ptr<const BibleText>(std::move(load.text));
}

struct kindrel::DocumentLoads {
    std::future<std::pair<std::unique_ptr<Commentary>, QString>> commentary;
    std::future<TextLoad> first;
    std::future<TextLoad> second; // not valid when the same translation is on both sides
    QString firstPath, secondPath; // what the two loads read
    std::vector<std::future<TextLoad>> unwanted; // started on a guess the record did not confirm
};

void kindrel::startCommentary()
{
    if (!documents_)
        documents_ = std::make_unique<DocumentLoads>();
    if (documents_->commentary.valid())
        return;
    const QString commentaryPath = assetPath(QLatin1StringView(kCommentary));
    documents_->commentary = std::async(std::launch::async, [commentaryPath] {
        std::pair<std::unique_ptr<Commentary>, QString> result;
        result.first = Commentary::load(commentaryPath, &result.second);
        return result;
    });
}

void kindrel::startTexts(const QString& firstPath, const QString& secondPath)
{
    startCommentary();
    DocumentLoads& d = *documents_;
    auto restart = [&d](std::future<TextLoad>& load, QString& loading, const QString& wanted) {
        if (load.valid() && loading == wanted)
            return;
        // Kept, not dropped: dropping a load waits for it to end.
        if (load.valid())
            d.unwanted.push_back(std::move(load));
        loading = wanted;
        load = std::async(std::launch::async, &kindrel::readTranslation, wanted);
    };
    restart(d.first, d.firstPath, firstPath);
    // The same translation on both sides is read once and shown twice.
    if (secondPath == firstPath) {
        if (d.second.valid())
            d.unwanted.push_back(std::move(d.second));
        d.secondPath.clear();
    } else {
        restart(d.second, d.secondPath, secondPath);
    }
}

void kindrel::startDocuments()
{
    startTexts(translationPath(Global::bible1selected), translationPath(Global::bible2selected));
}

void kindrel::startTextsOnAHunch(const QByteArray& storedRecord)
{
    // The record's first keys name the two translations; their texts take longest of all
    // start-up's reading, so they begin before the rest of the record is decoded. Whatever
    // the decoding then decides is what startDocuments loads; a wrong hunch costs a read.
    const std::optional<std::pair<int, int>> choices = staterecord::peekTranslationChoices(storedRecord);
    if (!choices)
        return;
    const QString first = translationPath(choices->first), second = translationPath(choices->second);
    if (!first.isEmpty() && !second.isEmpty())
        startTexts(first, second);
}

void kindrel::finishDocuments()
{
    if (!documents_)
        return;
    const std::unique_ptr<DocumentLoads> loads = std::move(documents_);
    auto [cmty, error] = loads->commentary.get();
    acceptCommentary(std::move(cmty), error);
    Global::bible1 = acceptTranslation(Global::bible1selected, loads->first.get());
    Global::bible2 = loads->second.valid() ? acceptTranslation(Global::bible2selected, loads->second.get()) : Global::bible1;
}

void kindrel::loadBible1()
{
    Global::bible1 = loadTranslation(Global::bible1selected);
}

void kindrel::loadBible2()
{
    Global::bible2 = loadTranslation(Global::bible2selected);
}

void kindrel::setCustomSkin()
{
    if (!Theme::isValid(Global::theme))
        return;
    const QString skin = skinOf(Global::theme);
    if (skin != skinName_) {
        skinName_ = skin;
        emit skinChanged();
    }
}

QUrl kindrel::screenUrl(const QString& name) const
{
    for (const ScreenEntry& s : kScreens) {
        if (name == QLatin1StringView(s.name))
            return QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/%1").arg(QLatin1StringView(s.qml)));
    }
    return {};
}

bool kindrel::showMainWindow(QQmlApplicationEngine& engine)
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
    engine.rootContext()->setContextProperty(QStringLiteral("App"), this);
    engine.addImageProvider(QLatin1StringView(SkinPictures::kScheme), new SkinPictures(QDir(options_.assetsDir).absolutePath()));
    skinPicturesProvided_ = true;
    // The splash picture decodes on a worker too, instead of on this thread as the window loads.
    SkinPictures::preload(options_.assetsDir, splashPicture());
    // The window's types, Qt Quick Controls above all, load on the engine's loader thread
    // while this thread reads the stored state. That thread asks this one to finish each
    // module it loads; between its steps start-up answers, and nothing else.
    windowLoading_ = new QQmlComponent(&engine, kMainWindowUrl(), QQmlComponent::Asynchronous, this);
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
    startFontsRead_ = startfonts::read(startFontsPath());
    for (const QString& font : std::as_const(startFontsRead_)) {
        startfonts::warm(font);
        letWindowTypesLoad();
    }
    // The application's own font too: no label shows it, but a title that shrinks to fit
    // starts from it.
    startfonts::warm(QGuiApplication::font().toString());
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
        early << QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/skins/%1.qml").arg(skinOf(Global::theme)));
    early << screenUrl(QStringLiteral("kindrelHomeView"));
    for (const QUrl& url : early)
        new QQmlComponent(&engine, url, QQmlComponent::Asynchronous, this);
    if (engine.rootObjects().isEmpty())
        return false;
    window_ = engine.rootObjects().constFirst();
    auto* window = qobject_cast<QQuickWindow*>(window_.data());
    // The rest of start-up runs once the splash screen is on the screen.
    afterNextFrame(window, this, [this] {
        startupmarks::mark("splash frame");
        QTimer::singleShot(0, this, [this] {
            init();
            // The reader's types are asked for once the home screen's are done, and load
            // while this thread builds the home screen: asked for with them, they shared
            // that thread with them, and the home screen waited for both.
            if (QQmlEngine* engine = qmlEngine(window_)) {
                const QQmlComponent homeTypes(engine, screenUrl(QStringLiteral("kindrelHomeView")));
                new QQmlComponent(engine, screenUrl(QStringLiteral("ReadBibleView")), QQmlComponent::Asynchronous, this);
            }
            pushScreen(QStringLiteral("kindrelHomeView"));
            startupmarks::mark("home pushed");
            // Armed now rather than at the home screen's first frame: a window put away
            // meanwhile draws none, and the check would wait for the user's return.
            if (!options_.runsOneJob())
                Timekeeper::current().arm(catalogCheckTimer_, kCatalogCheckDelayMs, this, [this] { checkCatalogInTheBackground(); });
        });
    });
    return true;
}

void kindrel::checkCatalogInTheBackground()
{
    // The worker posts the check back to this thread; this object's destruction waits for
    // the worker first, and a post it never ran is dropped with it.
    tlsReady_ = http::prepareTlsAhead(options_.libraryUrl, [this] {
        QMetaObject::invokeMethod(this, &kindrel::checkNewBiblesXML, Qt::QueuedConnection);
    });
}

QString kindrel::startFontsPath() const
{
    return dataPath(QLatin1StringView(startfonts::kFileName));
}

void kindrel::rememberStartFonts()
{
    auto* window = qobject_cast<QQuickWindow*>(window_.data());
    if (startFontsRemembered_ || !window)
        return;
    startFontsRemembered_ = true;
    // The home screen stays beneath the reader, so both are walked.
    const QStringList inUse = startfonts::inUse(window->contentItem());
    auto asSet = [](const QStringList& list) { return QSet<QString>(list.cbegin(), list.cend()); };
    if (inUse.isEmpty() || asSet(inUse) == asSet(startFontsRead_))
        return;
    QString error;
    if (!startfonts::write(startFontsPath(), inUse, &error))
        qCInfo(lcApp) << "the fonts for the next start are not kept:" << error;
}

void kindrel::pushScreen(const QString& name, const QVariant& data)
{
    const QUrl url = screenUrl(name);
    if (!window_ || url.isEmpty()) {
        qCWarning(lcApp) << "no such screen" << name;
        return;
    }
    QMetaObject::invokeMethod(window_, "pushScreen", Q_ARG(QVariant, QVariant(url)), Q_ARG(QVariant, data));
}

void kindrel::popScreen()
{
    if (window_)
        QMetaObject::invokeMethod(window_, "popScreen");
}

void kindrel::popToFirst()
{
    if (window_)
        QMetaObject::invokeMethod(window_, "popToFirst");
}
