#include "app/workingcatalog.h"

#include "app/applog.h"
#include "app/notices.h"
#include "library/bibledownload.h"
#include "library/catalog.h"
#include "library/catalogupdate.h"
#include "model/canon.h"
#include "model/global.h"
#include "platform/assets.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/timekeeper.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {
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

WorkingCatalog::WorkingCatalog(
    const AppOptions& options, const Assets& assets, const BibleDownloads& downloads, Notices& notices, QObject* parent)
    : QObject(parent), options_(options), assets_(assets), downloads_(downloads), notices_(notices)
{
}

WorkingCatalog::~WorkingCatalog() = default;

void WorkingCatalog::read()
{
    const QString working = QDir(options_.dataDir).filePath(QLatin1StringView(kWorkingCatalog));
    const QString shipped = assets_.path(QLatin1StringView(kShippedCatalog));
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
        notices_.add(tr("The list of translations could not be read."));
        catalog = CatalogDocument{};
    }
    Global::bibleXMLVer = catalog->version;
    // Only the entries that are really there can be used, whatever the header claims.
    Global::numBibles = catalog->usableCount();
    Global::bibleList = std::make_shared<const CatalogDocument>(std::move(*catalog));
}

void WorkingCatalog::listTranslations()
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
    const QDir data(options_.dataDir);
    for (int i = 0; i < n; ++i) {
        const CatalogEntry& e = catalog.entries.at(i);
        Global::bibleNames << e.name;
        Global::bibleShortNames << e.shortName;
        Global::bibleFileNames << e.fileName;
        Global::bibleHasOT << e.hasOT;
        Global::bibleHasNT << e.hasNT;
        Global::bibleIsRTL << e.isRTL;
        Global::bibleExists << (i < 2 || (isPlainFileName(e.fileName) && QFileInfo(data.filePath(e.fileName)).isFile()));
    }
    Global::bibleListSorted = Global::bibleNames;
    Global::bibleIndexSorted.clear();
    for (int i = 0; i < n; ++i)
        Global::bibleIndexSorted << i;
    sortCatalogNames(Global::bibleListSorted, Global::bibleIndexSorted);
    nameBooks();
}

void WorkingCatalog::nameBooks()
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

void WorkingCatalog::check()
{
    auto* update = new CatalogUpdate(
        options_.libraryUrl, Global::bibleXMLVer, QDir(options_.dataDir).filePath(QLatin1StringView(kWorkingCatalog)), this);
    // Asked when the catalog arrives, so a download finished or begun meanwhile counts too.
    update->setCarryOver([this](const CatalogDocument& later) -> std::optional<QList<CatalogEntry>> {
        if (!Global::bibleList)
            return QList<CatalogEntry>{};
        return entriesToCarryOver(*Global::bibleList, later, entriesInUse(downloads_));
    });
    connect(update, &CatalogUpdate::stored, this, &WorkingCatalog::adopt);
    connect(update, &CatalogUpdate::finished, this, [this, update] {
        update->deleteLater();
        emit checkFinished();
    });
    update->start();
}

void WorkingCatalog::adopt(std::shared_ptr<const CatalogDocument> catalog)
{
    // The stored catalog replaces the one in memory at once: new translations show in this
    // run, and one it dropped cannot be downloaded now to go unlisted at the next start.
    // Every entry in use is in it at its index, carried on if need be.
    if (!catalog)
        return;
    Global::bibleXMLVer = catalog->version;
    Global::numBibles = catalog->usableCount();
    Global::bibleList = std::move(catalog);
    listTranslations();
    emit changed();
}

void WorkingCatalog::checkAfter(int delayMs)
{
    Timekeeper::current().arm(checkTimer_, delayMs, this, [this] { checkInTheBackground(); });
}

void WorkingCatalog::checkInTheBackground()
{
    // The worker posts the check back to this thread; this object's destruction waits for
    // the worker first, and a post it never ran is dropped with it.
    tlsReady_ = http::prepareTlsAhead(options_.libraryUrl, [this] {
        QMetaObject::invokeMethod(this, &WorkingCatalog::check, Qt::QueuedConnection);
    });
}
