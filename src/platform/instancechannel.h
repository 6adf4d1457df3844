#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DataFolderLock;
class QLocalServer;
class QLocalSocket;

// What another process asks of the one that owns the data folder.
struct InstanceRequest {
    enum class Verb { Raise, DumpState, Export, Import };
    Verb verb = Verb::Raise;
    QString path; // the folder to export to, or the file to import; absolute

    QByteArray encoded() const;
    static std::optional<InstanceRequest> decode(const QByteArray& bytes);
};

// What a one-job verb prints and how it exits, in whichever process it ran.
struct JobAnswer {
    int exitCode = 1;
    QByteArray text; // for standard output on success, standard error otherwise

    QByteArray encoded() const;
    static std::optional<JobAnswer> decode(const QByteArray& bytes);
};

// The local socket over which the process that owns a data folder takes the jobs of the
// others, so one process alone ever writes the folder's state.
namespace instancechannel {

// In the data folder itself, or, where that path is too long for a local socket, under the
// user's runtime folder by a name derived from it.
QString socketPath(const QString& dataDir);

struct Asked {
    enum class Outcome {
        NobodyListens, // no owner takes requests (none, or one without a window): nothing ran
        Answered,
        NoAnswer, // it took the request but did not answer in time: it may still run it
    };
    Outcome outcome = Outcome::NobodyListens;
    JobAnswer answer;
};
Asked ask(const QString& dataDir, const InstanceRequest& request, int answerWaitMs);

// Either this process now owns the data folder (`lock`, or neither when the folder cannot
// be locked at all, so nobody can write it), or `answer` is what its owner said. While the
// owner takes no requests (a one-job run), this waits up to `waitMs` for it to finish.
struct Ownership {
    std::unique_ptr<DataFolderLock> lock;
    std::optional<JobAnswer> answer;
    Ownership();
    Ownership(Ownership&&) noexcept;
    ~Ownership();
};
Ownership takeOrHandOff(const QString& dataDir, const InstanceRequest& request, int waitMs, int answerWaitMs);

QString alreadyOpenMessage();

// A request larger than this is not one of ours.
inline constexpr qsizetype kMaxRequestBytes = 64 * 1024;

// The request at the front of what has come on a connection, taken out of it; nothing while
// it is still coming. `refused` when what came is no request of ours (too large, or not one
// this build knows): the connection is dropped.
std::optional<InstanceRequest> takeRequest(QByteArray& received, bool* refused);

} // namespace instancechannel

// Takes the requests of other processes for the owner of the data folder. Requests that come
// before the owner is ready (start-up still running) wait for it.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<JobAnswer(const InstanceRequest&)>;

    InstanceServer(QString dataDir, Handler handler, QObject* parent = nullptr);
    ~InstanceServer() override;

    bool listen(QString* error);
    void setAccepting(bool accepting);

private:
    struct Pending {
        QPointer<QLocalSocket> socket;
        InstanceRequest request;
    };
    void take(QLocalSocket* socket);
    void readFrom(QLocalSocket* socket);
    void answer(QLocalSocket* socket, const InstanceRequest& request);
    void answerWaiting();

    QString dataDir_;
    Handler handler_;
    QLocalServer* server_ = nullptr;
    bool accepting_ = false;
    QList<Pending> waiting_;
};
