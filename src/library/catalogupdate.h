#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class AvailabilityMonitor;
class CatalogDocument;
class HttpGet;

// The background look for the catalog version after ours: one availability check of its
// address, then one GET. A catalog that passes the check replaces the working catalog
// through a temporary file renamed over it. Nothing is reported to the user.
class CatalogUpdate : public QObject {
    Q_OBJECT
public:
    static QUrl nextCatalogUrl(const QUrl& base, int currentVersion);

    CatalogUpdate(QUrl base, int currentVersion, QString workingCatalogPath, QObject* parent = nullptr);

    void start();
    QUrl url() const { return url_; }
    // Asked of a fetched catalog just before it would be stored; one it refuses is not.
    void setAcceptance(std::function<bool(const CatalogDocument&)> accepts) { accepts_ = std::move(accepts); }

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
    std::function<bool(const CatalogDocument&)> accepts_;
    QPointer<AvailabilityMonitor> monitor_;
    QPointer<HttpGet> transfer_;
};
