#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AvailabilityMonitor;
class CatalogDocument;
struct CatalogEntry;
class HttpGet;

// The background look for the catalog version after ours: one availability check of its
// address, then one GET. A catalog that passes the check replaces the working catalog
// through a temporary file renamed over it, with whatever entries of ours it has to carry
// on. Nothing is reported to the user.
class CatalogUpdate : public QObject {
    Q_OBJECT
public:
    static QUrl nextCatalogUrl(const QUrl& base, int currentVersion);

    CatalogUpdate(QUrl base, int currentVersion, QString workingCatalogPath, QObject* parent = nullptr);

    void start();
    QUrl url() const { return url_; }
    // Asked of a fetched catalog just before it would be stored: the entries of ours that
    // it has to carry on, which are stored after its own; a catalog it refuses is not stored.
    using CarryOver = std::function<std::optional<QList<CatalogEntry>>(const CatalogDocument&)>;
    void setCarryOver(CarryOver carryOver) { carryOver_ = std::move(carryOver); }

signals:
    // The new working catalog, written; the document is the one read from its bytes.
    void stored(std::shared_ptr<const CatalogDocument> catalog);
    // The check is over, whatever its outcome.
    void finished();

private:
    void available(bool yes);
    void received(int outcome);

    QUrl url_;
    QString workingCatalog_;
    CarryOver carryOver_;
    QPointer<AvailabilityMonitor> monitor_;
    QPointer<HttpGet> transfer_;
};
