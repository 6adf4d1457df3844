/*
 * Runs GET and HEAD requests through one shared network manager and reports each result by a
 * single signal. HttpGet gathers the body piece by piece under a size cap; an excess, a silence
 * and the reply's own end all meet in finish(). AvailabilityMonitor asks only for the headers and
 * ends in report(). Both keep an idle timer beside the reply, and let go of the two together
 * before they signal.
 */
#include "platform/http.h"

#include "platform/timekeeper.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

Q_LOGGING_CATEGORY(lcHttp, "kindrel.http")

namespace http {

QNetworkAccessManager& network()
{
    // The manager is a child of the application object and dies with it; the pointer then reads
    // null, so a later call builds a new one instead of returning a dangling reference.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// For https `ready` runs on the worker, otherwise on the caller's thread before this returns, with
// a future that is not valid(). A future from std::async waits for its worker when destroyed, so a
// caller that discards it blocks here.
std::future<void> prepareTlsAhead(const QUrl& url, std::function<void()> ready)
{
#if QT_CONFIG(ssl)
    if (url.scheme() == u"https")
        return std::async(std::launch::async, [ready = std::move(ready)] {
            if (QSslSocket::supportsSsl())
                QSslConfiguration::defaultConfiguration();
            ready();
        });
#else
    Q_UNUSED(url);
#endif
    ready();
    return {};
}

Failure classify(QNetworkReply::NetworkError error, int httpStatus)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
        return Failure::IoError;
    default:
        break;
    }
    // Qt names the common statuses (404, 403, 500, ...) as errors of their own; whatever the
    // name, an error status from the server is an input/output error.
    if (httpStatus >= 400)
        return Failure::IoError;
    // A failure with no error status lands here, such as a failed TLS handshake with status 0.
    return Failure::Other;
}

namespace {

QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

int statusOf(const QNetworkReply* reply)
{
    // Without an HTTP response the attribute is missing and this gives 0, which fails the callers'
    // 200 to 299 test.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Ends a transfer of `owner` and closes its connection. Only the owner's connections are
// cut: the reply's own wiring to Qt's network thread carries the abort, and a reply
// disconnected from everything keeps its connection open, one of the few a host gets.
void drop(QPointer<QNetworkReply>& reply, const QObject* owner)
{
    if (!reply)
        return;
    // Must come before abort(), which emits finished() at once and would call back into the owner.
    reply->disconnect(owner);
    reply->abort();
    // Deleted later because this can run inside one of the reply's own signals.
    reply->deleteLater();
    reply = nullptr;
}

} // namespace
} // namespace http

namespace {
constexpr qint64 kReadAheadBytes = 256 * 1024;
}

HttpGet::HttpGet(QUrl url, qint64 maxBytes, QObject* parent) : QObject(parent), url_(std::move(url)), maxBytes_(maxBytes) {}

HttpGet::~HttpGet()
{
    Timekeeper::current().cancel(idleTimer_);
    http::drop(reply_, this);
}

void HttpGet::start()
{
    if (reply_ || done_)
        return;
    reply_ = http::network().get(http::requestFor(url_));
    // Without a bound Qt reads ahead into memory as fast as the peer sends, whatever we refuse.
    reply_->setReadBufferSize(kReadAheadBytes);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // -1 stands for an unannounced length; the cap then rests on readAvailable() alone.
        announced_ = length.isValid() ? length.toLongLong() : -1;
        if (announced_ > maxBytes_)
            finish(Outcome::TooLarge);
    });
    connect(reply_, &QNetworkReply::readyRead, this, &HttpGet::readAvailable);
    connect(reply_, &QNetworkReply::finished, this, &HttpGet::replyFinished);
    armIdleTimer();
}

void HttpGet::armIdleTimer()
{
    Timekeeper::current().arm(idleTimer_, http::kIdleTimeoutMs, this, [this] {
        qCInfo(lcHttp) << "no answer in time from" << url_.toDisplayString();
        finish(Outcome::IoError);
    });
}

void HttpGet::readAvailable()
{
    if (done_ || !reply_)
        return;
    const qint64 waiting = reply_->bytesAvailable();
    if (waiting <= 0)
        return;
    // Checked before reading: with a cap of 1000 and 900 bytes held, 100 waiting are taken, while
    // 101 end the transfer unread.
    if (body_.size() + waiting > maxBytes_) {
        finish(Outcome::TooLarge);
        return;
    }
    body_ += reply_->readAll();
    // Each piece starts the wait afresh, so the limit is on silence, not on the whole transfer.
    armIdleTimer();
    emit progress(body_.size(), announced_);
}

void HttpGet::replyFinished()
{
    // Takes the bytes still waiting at the end. This may itself finish as TooLarge and clear
    // reply_, hence the test that follows.
    readAvailable();
    if (done_ || !reply_)
        return;
    const QNetworkReply::NetworkError error = reply_->error();
    const int status = http::statusOf(reply_);
    if (error == QNetworkReply::NoError && status >= 200 && status < 300) {
        finish(Outcome::Received);
        return;
    }
    qCInfo(lcHttp) << "transfer of" << url_.toDisplayString() << "failed:" << error << status;
    finish(http::classify(error, status) == http::Failure::IoError ? Outcome::IoError : Outcome::OtherError);
}

void HttpGet::finish(Outcome outcome)
{
    if (done_)
        return;
    done_ = true;
    Timekeeper::current().cancel(idleTimer_);
    http::drop(reply_, this);
    emit finished(outcome);
}

AvailabilityMonitor::AvailabilityMonitor(QUrl url, QObject* parent) : QObject(parent), url_(std::move(url)) {}

AvailabilityMonitor::~AvailabilityMonitor()
{
    stop();
}

void AvailabilityMonitor::start()
{
    // After stop() without a report a new request can start; after a report none does.
    if (reply_ || reported_)
        return;
    reply_ = http::network().head(http::requestFor(url_));
    connect(reply_, &QNetworkReply::finished, this, [this] {
        // Status and error are read before report(), whose stop() clears reply_.
        const int status = http::statusOf(reply_);
        report(reply_->error() == QNetworkReply::NoError && status >= 200 && status < 300);
    });
    Timekeeper::current().arm(idleTimer_, http::kIdleTimeoutMs, this, [this] { report(false); });
}

void AvailabilityMonitor::stop()
{
    Timekeeper::current().cancel(idleTimer_);
    http::drop(reply_, this);
}

void AvailabilityMonitor::report(bool available)
{
    if (reported_)
        return;
    reported_ = true;
    stop();
    emit statusReported(available);
}
