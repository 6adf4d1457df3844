#include "library/catalogupdate.h"

#include "library/catalog.h"
#include "library/downloadcheck.h"
#include "platform/files.h"
#include "platform/http.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCatalogUpdate, "kindrel.catalogupdate")

QUrl CatalogUpdate::nextCatalogUrl(const QUrl& base, int currentVersion)
{
    // From version 7 the name asked for is "biblesFlex8.xml".
    return base.resolved(QUrl(QStringLiteral("biblesFlex%1.xml").arg(currentVersion + 1)));
}

CatalogUpdate::CatalogUpdate(QUrl base, int currentVersion, QString workingCatalogPath, QObject* parent)
    : QObject(parent), url_(nextCatalogUrl(base, currentVersion)), workingCatalog_(std::move(workingCatalogPath))
{
}

void CatalogUpdate::start()
{
    // Both pointers turn null once their objects are deleted, which waits for the event loop;
    // until then another start() is ignored.
    if (monitor_ || transfer_)
        return;
    monitor_ = new AvailabilityMonitor(url_, this);
    connect(monitor_, &AvailabilityMonitor::statusReported, this, &CatalogUpdate::available);
    monitor_->start();
}

void CatalogUpdate::available(bool yes)
{
    // Stopped at its first report, so one check begins at most one transfer.
    monitor_->stop();
    monitor_->deleteLater();
    if (!yes) {
        emit finished();
        return;
    }
    transfer_ = new HttpGet(url_, kMaxCatalogBytes, this);
    connect(transfer_, &HttpGet::finished, this, [this](HttpGet::Outcome o) { received(int(o)); });
    transfer_->start();
}

void CatalogUpdate::received(int outcome)
{
    transfer_->deleteLater();
    const QByteArray body = transfer_->body();
    if (HttpGet::Outcome(outcome) != HttpGet::Outcome::Received || !isCheckedLibraryDocument(body)) {
        emit finished();
        return;
    }
    // A checked document that is not a catalog we can read would cost the user every entry
    // of the working catalog at the next start, so it is not stored either.
    QString error;
    std::optional<CatalogDocument> catalog = CatalogDocument::parse(body, &error);
    if (!catalog) {
        qCInfo(lcCatalogUpdate) << url_.toDisplayString() << "is not a catalog:" << error;
        emit finished();
        return;
    }
    // A text on the device keeps its entry: one the fetched catalog drops is written on
    // after its own entries, so it stays listed, chosen and deletable at the next start.
    QByteArray bytes = body;
    if (carryOver_) {
        const std::optional<QList<CatalogEntry>> carried = carryOver_(*catalog);
        if (!carried) {
            qCWarning(lcCatalogUpdate) << url_.toDisplayString()
                                       << "gives a translation in use another file; not stored";
            emit finished();
            return;
        }
        if (!carried->isEmpty()) {
            bytes = withEntriesAppended(body, *carried);
            catalog = CatalogDocument::parse(bytes, &error);
            if (!catalog) {
                qCWarning(lcCatalogUpdate) << "the catalog with our entries carried on is unreadable:" << error;
                emit finished();
                return;
            }
            qCInfo(lcCatalogUpdate) << url_.toDisplayString() << "drops" << carried->size()
                                    << "entries of ours; carried on";
        }
    }
    if (!files::writeAtomically(workingCatalog_, bytes, &error)) {
        qCWarning(lcCatalogUpdate) << "cannot store the new catalog:" << error;
        emit finished();
        return;
    }
    emit stored(std::make_shared<const CatalogDocument>(std::move(*catalog)));
    emit finished();
}
