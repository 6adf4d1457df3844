#include "platform/http.h"
#include "platform/timekeeper.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A bare server on 127.0.0.1 that counts the connections it is given and those that ended,
// and answers every request one way: a body without end, or a few bytes and then nothing.
class TcpPeer : public QObject {
public:
    enum class Answer { Endless, AnnounceHuge, Stall, Silent };

    explicit TcpPeer(Answer answer)
        : answer_(answer)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                accept(socket);
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/kindrel/x.xml").arg(server_.serverPort())); }

    int connections = 0;
    int closed = 0;
    int requests = 0;

private:
    void accept(QTcpSocket* socket)
    {
        ++connections;
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++closed;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // One request per connection is all a client gets here.
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            ++requests;
            if (answer_ == Answer::Silent)
                return;
            if (answer_ == Answer::Stall) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n<bible>");
                return;
            }
            if (answer_ == Answer::AnnounceHuge) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n<bible>");
                return;
            }
            socket->write("HTTP/1.1 200 OK\r\n\r\n");
            QPointer<QTcpSocket> guard(socket);
            auto sendMore = [guard] {
                if (guard && guard->state() == QAbstractSocket::ConnectedState && guard->bytesToWrite() < kPiece)
                    guard->write(QByteArray(kPiece, ' '));
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, sendMore);
            sendMore();
        });
    }

    static constexpr qint64 kPiece = 64 * 1024;
    Answer answer_;
    QTcpServer server_;
};

// The fake clock for one test, taken away again however the test ends.
struct FakeClock {
    FakeClock() { Timekeeper::install(&clock); }
    ~FakeClock() { Timekeeper::install(nullptr); }
    ManualTimekeeper clock;
};

// How one GET ends; OtherError also when it does not end within ten seconds.
HttpGet::Outcome fetch(const QUrl& url, qint64 maxBytes)
{
    HttpGet get(url, maxBytes);
    QSignalSpy finished(&get, &HttpGet::finished);
    get.start();
    if (!finished.wait(10000))
        return HttpGet::Outcome::OtherError;
    return finished.first().first().value<HttpGet::Outcome>();
}

} // namespace

Q_DECLARE_METATYPE(TcpPeer::Answer)

class HttpTest : public QObject {
    Q_OBJECT
private slots:
    // A refused answer gives its connection back: the pool holds only a few per host, so
    // refusals that kept theirs would leave no way to the server at all.
    void refusedTransfersCloseTheirConnections_data()
    {
        QTest::addColumn<TcpPeer::Answer>("answer");
        QTest::newRow("a body without end") << TcpPeer::Answer::Endless;
        QTest::newRow("a length past the limit") << TcpPeer::Answer::AnnounceHuge;
    }
    void refusedTransfersCloseTheirConnections()
    {
        QFETCH(TcpPeer::Answer, answer);
        TcpPeer peer(answer);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(fetch(peer.url(), 512 * 1024), HttpGet::Outcome::TooLarge);
        QCOMPARE(fetch(peer.url(), 512 * 1024), HttpGet::Outcome::TooLarge);
        QCOMPARE(peer.requests, 7);
        QTRY_COMPARE(peer.closed, 7);
    }

    // A transfer that stalls is cut off at its time-out, and its connection with it.
    void stalledTransferClosesAtItsTimeOut()
    {
        FakeClock fake;
        TcpPeer peer(TcpPeer::Answer::Stall);
        {
            HttpGet get(peer.url(), 1024 * 1024);
            QSignalSpy finished(&get, &HttpGet::finished);
            QSignalSpy progress(&get, &HttpGet::progress);
            get.start();
            QVERIFY(progress.wait(10000));
            fake.clock.advance(http::kIdleTimeoutMs - 1);
            QTest::qWait(50);
            QCOMPARE(peer.closed, 0);
            QVERIFY(finished.isEmpty());
            fake.clock.advance(1);
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().value<HttpGet::Outcome>(), HttpGet::Outcome::IoError);
            // The object is still here: the connection closes because the transfer ended.
            QTRY_COMPARE(peer.closed, 1);
        }
    }

    // The check whether the server answers at all gives up its connection with its time-out.
    void silentAvailabilityCheckClosesAtItsTimeOut()
    {
        FakeClock fake;
        TcpPeer peer(TcpPeer::Answer::Silent);
        AvailabilityMonitor monitor(peer.url());
        QSignalSpy reported(&monitor, &AvailabilityMonitor::statusReported);
        monitor.start();
        QTRY_COMPARE(peer.requests, 1);
        fake.clock.advance(http::kIdleTimeoutMs);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().first().toBool(), false);
        QTRY_COMPARE(peer.closed, 1);
    }
};

QTEST_MAIN(HttpTest)
#include "tst_http.moc"
