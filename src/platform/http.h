#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <future>

class QNetworkAccessManager;

namespace http {

// The one network access manager of the application, made on first use.
QNetworkAccessManager& network();

enum class Failure {
    IoError, // the peer could not be reached, went away, stayed silent, or answered with an error status
    Other,   // anything else: TLS, protocol, redirects
};

// How a finished reply failed, from its error and its HTTP status.
Failure classify(QNetworkReply::NetworkError error, int httpStatus);

// For an https address, loads the TLS library and its defaults on a worker and then calls
// `ready` there. The first request does this itself otherwise, on the thread that makes it:
// tens of milliseconds of the user-interface thread. For plain http, or without TLS, `ready`
// is called at once on this thread and the future is empty.
std::future<void> prepareTlsAhead(const QUrl& url, std::function<void()> ready);

// A transfer that hears nothing for this long is cut off and fails as an input/output error.
inline constexpr int kIdleTimeoutMs = 30000;

} // namespace http

// One GET of raw bytes. The body is collected as it streams and refused as soon as it
// passes the limit, so an endless answer never fills memory. Reports arrive on this thread;
// after `finished` the object does nothing more.
class HttpGet : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Received, TooLarge, IoError, OtherError };
    Q_ENUM(Outcome)

    HttpGet(QUrl url, qint64 maxBytes, QObject* parent = nullptr);
    ~HttpGet() override;

    void start();
    const QByteArray& body() const { return body_; }
    QUrl url() const { return url_; }

signals:
    // Bytes held so far, and the length the server announced (-1 when it did not).
    void progress(qint64 received, qint64 total);
    void finished(HttpGet::Outcome outcome);

private:
    void readAvailable();
    void replyFinished();
    void finish(Outcome outcome);
    void armIdleTimer();

    QUrl url_;
    qint64 maxBytes_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    qint64 announced_ = -1;
    int idleTimer_ = -1;
    bool done_ = false;
};

// Whether one address answers: a HEAD request, available on a 2xx status. The first
// report is the only one; it comes once, then the monitor is stopped.
class AvailabilityMonitor : public QObject {
    Q_OBJECT
public:
    explicit AvailabilityMonitor(QUrl url, QObject* parent = nullptr);
    ~AvailabilityMonitor() override;

    void start();
    void stop();

signals:
    void statusReported(bool available);

private:
    void report(bool available);

    QUrl url_;
    QPointer<QNetworkReply> reply_;
    int idleTimer_ = -1;
    bool reported_ = false;
};
