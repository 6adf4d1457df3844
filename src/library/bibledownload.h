#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class HttpGet;

// One translation's download: a failed transfer is tried once more at once; a text is
// stored only when it is a checked library document that reads as a text, through a
// temporary file renamed into place, and brings the text's study data beside it when the
// library has some. It keeps how far it has come, so a screen that takes it up midway can
// show where it stands.
class BibleDownload : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Stored,      // written and marked present
        Invalid,     // not a readable text of our library, or larger than the limit
        IoError,     // the second transfer failed with an input/output error
        OtherError,  // the second failed otherwise, or the file name is not plain
        WriteFailed, // received and valid, but it could not be written
    };
    Q_ENUM(Result)

    static constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;

    // A translation's text, or a commentary of the catalog (its index among the commentaries).
    enum class Kind { Text, Commentary };

    // The address of a translation's text: the base followed by the percent-encoded file
    // name; empty for a name that is not a plain file name.
    static QUrl textUrl(const QUrl& base, const QString& fileName);

    BibleDownload(int catalogIndex, QUrl base, QString dataDir, QObject* parent, Kind kind = Kind::Text);
    ~BibleDownload() override;

    void start();
    int catalogIndex() const { return index_; }
    Kind kind() const { return kind_; }
    bool running() const { return running_; }
    // Whether the attempt under way is the retry.
    bool retrying() const { return !firstError_; }
    // The bytes of the attempt under way so far, and the length its server announced (-1 when not).
    qint64 received() const { return received_; }
    qint64 total() const { return total_; }
    // How it ended, once it has.
    std::optional<Result> result() const { return result_; }

signals:
    void attemptStarted(bool retry);
    void progress(qint64 received, qint64 total);
    void finished(BibleDownload::Result result);

private:
    void attempt();
    void transferFinished(int outcome);
    void end(Result result);
    void fetchStudy();

    int index_;
    Kind kind_;
    QUrl base_;
    QString dataDir_;
    QString fileName_;
    QPointer<HttpGet> transfer_;
    bool firstError_ = true;
    bool running_ = false;
    qint64 received_ = 0;
    qint64 total_ = -1;
    std::optional<Result> result_;
};

// The downloads of this run. They belong to the application rather than to the screen that
// asked for one, so a download the user started still lands when the user leaves that
// screen, and a screen opened meanwhile finds it and follows it to its end.
class BibleDownloads : public QObject {
    Q_OBJECT
public:
    BibleDownloads(QUrl base, QString dataDir, QObject* parent = nullptr);

    // Starts a download of the translation; the one already running for it, if any.
    BibleDownload* start(int catalogIndex, BibleDownload::Kind kind = BibleDownload::Kind::Text);
    // The download running for the translation, or null.
    BibleDownload* running(int catalogIndex, BibleDownload::Kind kind = BibleDownload::Kind::Text) const;
    // The last one started that still runs, or null.
    BibleDownload* latestRunning() const;

signals:
    // After the download's own report of its end; it is deleted later.
    void ended(const BibleDownload* download, int catalogIndex);

private:
    QUrl base_;
    QString dataDir_;
    QList<BibleDownload*> running_; // in the order they started
};
