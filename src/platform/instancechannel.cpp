/*
 * Lets a second process hand its job to the one that owns a data folder, over a local socket both
 * find from the folder's path. The asker loops in takeOrHandOff: it tries the lock and, while
 * another holds it, sends a framed CBOR request and blocks for one framed reply. On the owner's
 * side InstanceServer works from the event loop: it gathers bytes until a request is whole, parks
 * it until accepting is switched on, then runs the handler and writes back. The lock must be held
 * before listen is called.
 */
#include "platform/instancechannel.h"

#include "platform/datafolderlock.h"

#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcInstance, "kindrel.instance")

namespace {

constexpr qsizetype kMaxAnswerBytes = qsizetype(256) << 20; // a whole state as JSON, and then some
// Has to stay the size of the quint32 that framed writes and takeFrame reads.
constexpr qsizetype kFrameHead = 4;
// The longest path a local socket takes on the systems we run on, less its terminating zero.
constexpr qsizetype kMaxSocketPathBytes = 103;

struct VerbName {
    InstanceRequest::Verb verb;
    const char* name;
};
// Read in both directions, by encoded and by decode. These strings travel between processes, so
// renaming one makes a running owner of another build refuse the request.
constexpr VerbName kVerbs[]
    = { { InstanceRequest::Verb::Raise, "raise" }, { InstanceRequest::Verb::DumpState, "dump-state" },
          { InstanceRequest::Verb::Export, "export" }, { InstanceRequest::Verb::Import, "import" } };

// Each message is its length (4 bytes, big-endian) and then its CBOR.
QByteArray framed(const QByteArray& payload)
{
    // A payload of 10 bytes becomes 00 00 00 0A and then the 10 bytes, 14 in all.
    QByteArray frame(kFrameHead, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), frame.data());
    return frame + payload;
}

// A whole message from the front of `buffer`, taken out of it; nothing while it is still
// coming. `tooLarge` is set when its length is beyond `limit`.
std::optional<QByteArray> takeFrame(QByteArray& buffer, qsizetype limit, bool* tooLarge)
{
    *tooLarge = false;
    if (buffer.size() < kFrameHead)
        return std::nullopt;
    const qsizetype length = qFromBigEndian<quint32>(buffer.constData());
    // Judged from the head alone, before the body has come, so an oversized message is never
    // gathered in full. With the request limit of 65536, a length of 65536 passes and 65537 is
    // refused.
    if (length > limit) {
        *tooLarge = true;
        return std::nullopt;
    }
    // A length of 300 needs 304 bytes in the buffer. Until then nothing is removed, so the caller
    // can append more and try again.
    if (buffer.size() < kFrameHead + length)
        return std::nullopt;
    QByteArray payload = buffer.mid(kFrameHead, length);
    buffer.remove(0, kFrameHead + length);
    return payload;
}

// The free functions here belong to no class that could supply a translation context, so they
// share this one.
QString translate(const char* text)
{
    return QCoreApplication::translate("DataFolder", text);
}

} // namespace

QByteArray InstanceRequest::encoded() const
{
    QCborMap map;
    // A verb that is absent from kVerbs would be sent without its key, and decode refuses such a
    // map; a new verb needs its row in the table.
    for (const VerbName& v : kVerbs) {
        if (v.verb == verb)
            map.insert(QStringLiteral("verb"), QLatin1StringView(v.name));
    }
    map.insert(QStringLiteral("path"), path);
    return map.toCborValue().toCbor();
}

std::optional<InstanceRequest> InstanceRequest::decode(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    const QCborValue verb = map.value(QStringLiteral("verb"));
    const QCborValue path = map.value(QStringLiteral("path"));
    // Both keys are required whatever the verb, as encoded writes the path even for verbs that do
    // not use it.
    if (!verb.isString() || !path.isString())
        return std::nullopt;
    for (const VerbName& v : kVerbs) {
        if (verb.toString() != QLatin1StringView(v.name))
            continue;
        InstanceRequest request { v.verb, path.toString() };
        // Paths come resolved from the asking process: the owner's working folder is not its.
        const bool needsPath = v.verb == Verb::Export || v.verb == Verb::Import;
        if (needsPath && !QDir::isAbsolutePath(request.path))
            return std::nullopt;
        return request;
    }
    return std::nullopt;
}

QByteArray JobAnswer::encoded() const
{
    // The text goes as a CBOR byte string, not a text string, because it is in the local 8-bit
    // encoding and need not be valid UTF-8.
    return QCborMap { { QStringLiteral("exit"), exitCode }, { QStringLiteral("text"), text } }.toCborValue().toCbor();
}

std::optional<JobAnswer> JobAnswer::decode(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    const QCborValue exit = value.toMap().value(QStringLiteral("exit"));
    const QCborValue text = value.toMap().value(QStringLiteral("text"));
    if (!exit.isInteger() || !text.isByteArray())
        return std::nullopt;
    return JobAnswer { int(exit.toInteger()), text.toByteArray() };
}

namespace instancechannel {

QString alreadyOpenMessage()
{
    return translate("Kindrel is already open with this data folder");
}

// Three results: a request; nothing with `refused` false, when more bytes are needed; nothing with
// `refused` true, when the length is over the limit or a whole frame does not decode. An empty
// frame falls in the last group.
std::optional<InstanceRequest> takeRequest(QByteArray& received, bool* refused)
{
    bool tooLarge = false;
    const std::optional<QByteArray> frame = takeFrame(received, kMaxRequestBytes, &tooLarge);
    std::optional<InstanceRequest> request = frame ? InstanceRequest::decode(*frame) : std::nullopt;
    *refused = tooLarge || (frame && !request);
    return request;
}

QString socketPath(const QString& dataDir)
{
    // Owner and asker must arrive at the same path, so symbolic links are resolved first. A folder
    // that does not exist has no canonical path and falls back to its absolute one.
    const QString canonical = QFileInfo(dataDir).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir(dataDir).absolutePath() : canonical;
    const QString inFolder = QDir(folder).filePath(QStringLiteral("kindrel.socket"));
    // Measured in encoded bytes, not characters. The slash and file name add 15, so a folder path
    // of 88 bytes just fits at 103, and one of 89 goes to the runtime folder.
    if (QFile::encodeName(inFolder).size() <= kMaxSocketPathBytes)
        return inFolder;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    // The first 24 hex digits of the hash keep the name short and fixed in length, while different
    // folders still get different names.
    const QByteArray id
        = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(runtime).filePath(QStringLiteral("kindrel-%1.socket").arg(QLatin1StringView(id)));
}

// Blocks the calling thread and needs no event loop. The outcome starts as NobodyListens, so each
// early return of `asked` untouched means that.
Asked ask(const QString& dataDir, const InstanceRequest& request, int answerWaitMs)
{
    Asked asked;
    QLocalSocket socket;
    socket.connectToServer(socketPath(dataDir));
    if (!socket.waitForConnected(2000))
        return asked; // no socket, or one its owner left behind
    socket.write(framed(request.encoded()));
    // Starts only after the connection is made, so the wait for connecting, up to 2000 ms, comes
    // on top of answerWaitMs.
    QDeadlineTimer deadline(answerWaitMs);
    QByteArray buffer;
    while (true) {
        // Reading comes before the check of the connection's state: the owner disconnects right
        // after its answer, and an answer already received must still be taken.
        buffer += socket.readAll();
        bool tooLarge = false;
        if (const std::optional<QByteArray> frame = takeFrame(buffer, kMaxAnswerBytes, &tooLarge)) {
            if (const std::optional<JobAnswer> answer = JobAnswer::decode(*frame)) {
                asked.outcome = Asked::Outcome::Answered;
                asked.answer = *answer;
                return asked;
            }
            // A whole frame that is no answer ends the wait in the same way as one that is too
            // large.
            tooLarge = true;
        }
        if (tooLarge) {
            asked.outcome = Asked::Outcome::NoAnswer;
            return asked;
        }
        // An owner that goes away before it answers took nothing: its lock goes with it.
        if (socket.state() != QLocalSocket::ConnectedState)
            return asked;
        if (deadline.hasExpired()) {
            asked.outcome = Asked::Outcome::NoAnswer;
            return asked;
        }
        // This also sends whatever part of the request is still buffered. It waits in slices of at
        // most 200 ms, after which the state and the deadline are looked at again.
        socket.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
    }
}

// Defined here, where DataFolderLock is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
Ownership::Ownership() = default;
Ownership::Ownership(Ownership&&) noexcept = default;
Ownership::~Ownership() = default;

// The lock is tried before each request, so an owner that exits between two turns is succeeded by
// this process. Even with a waitMs of 0 there is one try and one request, since the deadline is
// checked only after both.
Ownership takeOrHandOff(const QString& dataDir, const InstanceRequest& request, int waitMs, int answerWaitMs)
{
    Ownership ownership;
    auto lock = std::make_unique<DataFolderLock>(dataDir);
    const QDeadlineTimer deadline(waitMs);
    while (true) {
        switch (lock->tryLock()) {
        case DataFolderLock::State::Held:
            ownership.lock = std::move(lock);
            return ownership;
        case DataFolderLock::State::Unavailable:
            // A folder that cannot even be opened cannot be written by anyone either; the
            // store says what it can of it.
            qCWarning(lcInstance) << "the data folder cannot be locked:" << lock->error();
            return ownership;
        case DataFolderLock::State::HeldElsewhere:
            break;
        }
        const Asked asked = ask(dataDir, request, answerWaitMs);
        if (asked.outcome == Asked::Outcome::Answered) {
            ownership.answer = asked.answer;
            return ownership;
        }
        // Not tried again: the owner may still run the job, and a second request could have it
        // done twice.
        if (asked.outcome == Asked::Outcome::NoAnswer) {
            const QString text = alreadyOpenMessage() + u'\n' + translate("It did not answer in time.") + u'\n';
            ownership.answer = JobAnswer { 1, text.toLocal8Bit() };
            return ownership;
        }
        if (deadline.hasExpired()) {
            const QString text = alreadyOpenMessage() + u'\n'
                + translate("It did not let go of the folder in time; nothing was done.") + u'\n';
            ownership.answer = JobAnswer { 1, text.toLocal8Bit() };
            return ownership;
        }
        // Reached only when nobody listened, so no job has been handed over and the next turn may
        // send the same request.
        QThread::msleep(50);
    }
}

} // namespace instancechannel

InstanceServer::InstanceServer(QString dataDir, Handler handler, QObject* parent)
    : QObject(parent)
    , dataDir_(std::move(dataDir))
    , handler_(std::move(handler))
{
}

InstanceServer::~InstanceServer() = default;

// Call it only while holding the folder's lock: it removes whatever socket is at the path, which
// would cut a live owner off from new askers.
bool InstanceServer::listen(QString* error)
{
    const QString path = instancechannel::socketPath(dataDir_);
    // Only the folder's owner listens, so a socket already there is one a crashed owner left.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        *error = server_->errorString();
        qCWarning(lcInstance) << "other processes cannot hand their jobs here:" << *error;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several connections, so the queue is emptied each time.
        while (QLocalSocket* socket = server_->nextPendingConnection())
            take(socket);
    });
    return true;
}

void InstanceServer::take(QLocalSocket* socket)
{
    // Deleted later, not at once, because the signal can come from inside one of the socket's own
    // calls, such as the abort in readFrom.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // Bytes that came before readyRead was connected would raise no new signal, so they are looked
    // for once by hand.
    readFrom(socket);
}

void InstanceServer::readFrom(QLocalSocket* socket)
{
    // What has come so far of a request split over several reads.
    const char* key = "requestSoFar";
    // The partial request is kept as a property of the socket, so it goes away with the connection
    // and needs no table here.
    QByteArray received = socket->property(key).toByteArray() + socket->readAll();
    bool refused = false;
    const std::optional<InstanceRequest> request = instancechannel::takeRequest(received, &refused);
    if (refused) {
        socket->abort();
        return;
    }
    if (!request) {
        socket->setProperty(key, received);
        return;
    }
    // One request a connection: what follows it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->setProperty(key, QVariant());
    if (!accepting_) {
        // The request waits beside a guarded pointer, which turns null if the asker leaves and its
        // socket is deleted.
        waiting_.append({ socket, *request });
        return;
    }
    answer(socket, *request);
}

void InstanceServer::answer(QLocalSocket* socket, const InstanceRequest& request)
{
    // One that stopped waiting told its user so; its job is not done behind its back.
    if (!socket || socket->state() != QLocalSocket::ConnectedState)
        return;
    // If the handler lets events run, the asker can disconnect and its socket be deleted
    // meanwhile; the guarded pointer shows that before anything is written.
    const QPointer<QLocalSocket> asker(socket);
    const JobAnswer answer = handler_(request);
    if (!asker)
        return;
    asker->write(framed(answer.encoded()));
    asker->disconnectFromServer(); // after what was written has gone
}

// Switching it on answers the parked requests within this call, in the order they came, so the
// handler must be ready beforehand.
void InstanceServer::setAccepting(bool accepting)
{
    accepting_ = accepting;
    if (accepting_)
        answerWaiting();
}

void InstanceServer::answerWaiting()
{
    // The list is emptied before any handler runs, so a request parked or a nested call made
    // during one cannot alter the list being walked or answer an entry twice.
    const QList<Pending> waiting = std::exchange(waiting_, {});
    for (const Pending& p : waiting) {
        if (p.socket)
            answer(p.socket, p.request);
    }
}
