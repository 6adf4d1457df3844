#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class BibleDownload;
class HttpGet;

// Tells of the end of every download, so a screen opened after one began can follow it.
class DownloadEndings : public QObject {
    Q_OBJECT
public:
    static DownloadEndings& instance();
signals:
    void ended(const BibleDownload* download, int catalogIndex);
};

// One translation's download: a failed transfer is tried once more at once; a text is
// stored only when it is a checked library document that reads as a text, through a temporary file renamed into
// place. It belongs to the application rather than to the screen that asked for it, so a
// download the user started still lands when the user leaves that screen.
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

    // The address of a translation's text: the base followed by the percent-encoded file
    // name; empty for a name that is not a plain file name.
    static QUrl textUrl(const QUrl& base, const QString& fileName);

    BibleDownload(int catalogIndex, QUrl base, QString dataDir, QObject* parent);
    ~BibleDownload() override;

    // Whether a download of this translation runs, started from any screen.
    static bool isRunning(int catalogIndex);

    void start();
    int catalogIndex() const { return index_; }
    bool running() const { return running_; }

signals:
    void attemptStarted(bool retry);
    void progress(qint64 received, qint64 total);
    void finished(BibleDownload::Result result);

private:
    void attempt();
    void transferFinished(int outcome);
    void end(Result result);

    int index_;
    QUrl base_;
    QString dataDir_;
    QString fileName_;
    QPointer<HttpGet> transfer_;
    bool firstError_ = true;
    bool running_ = false;
};
