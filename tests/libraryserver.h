#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QMap>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>
#include <sys/socket.h>
#include <utility>

namespace testsupport {

// A download library on 127.0.0.1 that misbehaves on request: each file has a list of
// faults, one per request, the last repeating.
class LibraryServer : public QAbstractHttpServer {
public:
    enum class Fault {
        Serve,        // the whole body with its length
        NotFound,     // 404
        ResetMidBody, // the length, half the body, then a connection reset
        Stall,        // the length, half the body, then silence
        HeadersOnly,  // the length, then silence
        Silent,       // no answer at all, not even to HEAD
        Endless,      // no length; 1 MiB pieces until the peer goes away (at most 256)
        AnnounceHuge, // a length past any limit, then silence
        Held,         // HEAD answered; the GET waits for release(), then gets the whole body
    };

    LibraryServer() { port_ = listen(QHostAddress::LocalHost, 0); }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/kindrel/").arg(port_)); }
    void put(const QString& name, QByteArray body, QList<Fault> faults = {Fault::Serve})
    {
        files_[name] = File{std::move(body), std::move(faults), 0};
    }
    // Ends every stalled answer with a closed connection.
    void dropStalled()
    {
        for (const QPointer<QTcpSocket>& socket : std::exchange(stalled_, {}))
            if (socket)
                socket->abort();
    }
    // Answers every held GET with its whole body.
    void release()
    {
        for (const auto& [socket, body] : std::exchange(held_, {}))
            if (socket)
                reply(socket, "200 OK", QByteArray::number(body.size()), body);
    }
    // "GET name" or "HEAD name" for every request, in order.
    QStringList requests;
    qint64 endlessBytesSent = 0;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        const QString path = request.url().path();
        const QString prefix = QStringLiteral("/kindrel/");
        const QString name = path.startsWith(prefix) ? path.mid(prefix.size()) : path;
        const bool head = request.method() == QHttpServerRequest::Method::Head;
        requests << (head ? u"HEAD "_qs : u"GET "_qs) + name;
        auto it = files_.find(name);
        if (it == files_.end()) {
            reply(socket, "404 Not Found", "0", {});
            return true;
        }
        File& file = *it;
        const Fault fault = file.faults.value(std::min<qsizetype>(file.served, file.faults.size() - 1), Fault::Serve);
        if (!head)
            ++file.served;
        const QByteArray length = QByteArray::number(file.body.size());
        if (fault == Fault::Silent || (fault == Fault::HeadersOnly && !head)) {
            if (fault == Fault::HeadersOnly)
                socket->write(headers("200 OK", length));
            stalled_ << QPointer<QTcpSocket>(socket);
        } else if (fault == Fault::Held && !head) {
            held_ << std::pair{QPointer<QTcpSocket>(socket), file.body};
        } else if (fault == Fault::NotFound) {
            reply(socket, "404 Not Found", "0", {});
        } else if (head || fault == Fault::Serve) {
            reply(socket, "200 OK", length, head ? QByteArray() : file.body);
        } else if (fault == Fault::ResetMidBody || fault == Fault::Stall) {
            socket->write(headers("200 OK", length) + file.body.left(file.body.size() / 2));
            socket->flush();
            if (fault == Fault::Stall)
                stalled_ << QPointer<QTcpSocket>(socket);
            if (fault == Fault::ResetMidBody) {
                socket->waitForBytesWritten(2000);
                const linger hard{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                socket->abort();
            }
        } else if (fault == Fault::AnnounceHuge) {
            socket->write(headers("200 OK", QByteArray::number(qint64(65) * 1024 * 1024)));
        } else if (fault == Fault::Endless) {
            socket->write(QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"));
            QPointer<QTcpSocket> guard(socket);
            auto sendMore = [this, guard] {
                if (!guard || guard->state() != QAbstractSocket::ConnectedState || endlessBytesSent >= 256 * kMiB
                    || guard->bytesToWrite() > kMiB)
                    return;
                guard->write(QByteArray(kMiB, ' '));
                endlessBytesSent += kMiB;
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, sendMore);
            sendMore();
        }
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override { reply(socket, "404 Not Found", "0", {}); }

private:
    static constexpr qint64 kMiB = 1024 * 1024;
    struct File {
        QByteArray body;
        QList<Fault> faults;
        int served = 0;
    };

    static QByteArray headers(const char* status, const QByteArray& length)
    {
        return "HTTP/1.1 " + QByteArray(status) + "\r\nContent-Type: application/xml\r\nContent-Length: " + length
            + "\r\nConnection: close\r\n\r\n";
    }
    static void reply(QTcpSocket* socket, const char* status, const QByteArray& length, const QByteArray& body)
    {
        socket->write(headers(status, length) + body);
        socket->disconnectFromHost();
    }

    quint16 port_ = 0;
    QMap<QString, File> files_;
    QList<QPointer<QTcpSocket>> stalled_;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> held_;
};

} // namespace testsupport
