/*
 * Fetches a catalog text or commentary, checks it and writes it into the data folder. start()
 * leads through attempt() to transferFinished(), which tries a failed transfer once more, passes a
 * stored text on to fetchStudy(), or calls end(). end() updates the shared Global state for a text
 * and emits finished. BibleDownloads holds the running downloads, keeps one per index and kind,
 * and drops each when it finishes.
 */
#include "library/bibledownload.h"

#include "library/catalog.h"
#include "library/commentarychoice.h"
#include "library/downloadcheck.h"
#include "library/studydata.h"
#include "model/global.h"
#include "platform/files.h"
#include "platform/http.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDownload, "kindrel.download")

QUrl BibleDownload::textUrl(const QUrl& base, const QString& fileName)
{
    // The empty address tells attempt() to stop before a transfer, so a refused name never reaches
    // the path written to.
    if (!isPlainFileName(fileName))
        return {};
    // "a b#1.xml" becomes "a%20b%231.xml"; unencoded, the # would begin a fragment. The base needs
    // a trailing slash, or resolving replaces its last segment.
    return base.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(fileName)), QUrl::StrictMode));
}

BibleDownload::~BibleDownload() = default;

BibleDownload::BibleDownload(int catalogIndex, QUrl base, QString dataDir, QObject* parent, Kind kind)
    : QObject(parent), index_(catalogIndex), kind_(kind), base_(std::move(base)), dataDir_(std::move(dataDir))
{
    // The name is read once, so the catalog lists must be filled before a download is created. An
    // index outside them leaves the name empty.
    if (kind_ == Kind::Text)
        fileName_ = Global::bibleFileNames.value(catalogIndex);
    else if (Global::bibleList && catalogIndex >= 0 && catalogIndex < Global::bibleList->commentaries.size())
        fileName_ = Global::bibleList->commentaries.at(catalogIndex).fileName;
}

void BibleDownload::start()
{
    if (running_)
        return;
    running_ = true;
    // A download that has ended can be started again and gets its retry back; result_ keeps the
    // earlier ending until the next one.
    firstError_ = true;
    attempt();
}

void BibleDownload::attempt()
{
    received_ = 0;
    total_ = -1;
    // The counters are reset first, so a listener that reads them here does not see the failed
    // attempt's bytes.
    emit attemptStarted(!firstError_);
    const QUrl url = textUrl(base_, fileName_);
    if (url.isEmpty()) {
        qCWarning(lcDownload) << "catalog entry" << index_ << "has no plain file name; not downloaded";
        end(Result::OtherError);
        return;
    }
    // On a retry this runs inside the old transfer's finished signal, so that object must outlive
    // the call.
    if (transfer_)
        transfer_->deleteLater();
    transfer_ = new HttpGet(url, kMaxTextBytes, this);
    connect(transfer_, &HttpGet::progress, this, [this](qint64 received, qint64 total) {
        received_ = received;
        total_ = total;
        emit progress(received, total);
    });
    connect(transfer_, &HttpGet::finished, this, [this](HttpGet::Outcome o) { transferFinished(int(o)); });
    transfer_->start();
}

void BibleDownload::transferFinished(int outcomeValue)
{
    const auto outcome = HttpGet::Outcome(outcomeValue);
    switch (outcome) {
    case HttpGet::Outcome::Received: {
        const QByteArray& body = transfer_->body();
        // Checked before the write, so a rejected body does not replace a file already stored.
        const bool usable = kind_ == Kind::Text ? isUsableLibraryText(body)
                                                : commentarychoice::isUsableLibraryCommentary(body);
        if (!usable) {
            end(Result::Invalid);
            return;
        }
        QString error;
        if (!files::writeAtomically(QDir(dataDir_).filePath(fileName_), body, &error)) {
            qCWarning(lcDownload) << "cannot store" << fileName_ << ":" << error;
            end(Result::WriteFailed);
            return;
        }
        if (kind_ == Kind::Text) {
            fetchStudy();
            return;
        }
        end(Result::Stored);
        return;
    }
    case HttpGet::Outcome::TooLarge:
        end(Result::Invalid);
        return;
    case HttpGet::Outcome::IoError:
    case HttpGet::Outcome::OtherError:
        // The flag is cleared before the new attempt, so a second failure falls through to end()
        // with its own outcome. A body over the limit is not retried.
        if (firstError_) {
            firstError_ = false;
            attempt();
            return;
        }
        end(outcome == HttpGet::Outcome::IoError ? Result::IoError : Result::OtherError);
        return;
    }
}

void BibleDownload::fetchStudy()
{
    // The text's study data, when the library has it: a companion named after the text. Kept
    // only when it reads as one; an earlier text's companion would not fit this text.
    const QString name = QFileInfo(fileName_).completeBaseName() + u".study"_qs;
    const QString path = QDir(dataDir_).filePath(name);
    if (transfer_)
        transfer_->deleteLater();
    transfer_ = new HttpGet(textUrl(base_, name), kMaxDocumentBytes, this);
    connect(transfer_, &HttpGet::finished, this, [this, path](HttpGet::Outcome outcome) {
        const QByteArray& body = transfer_->body();
        // The companion gets a single attempt. A lost connection removes the old one just as an
        // unreadable body does, and the download still ends as Stored because the text is already
        // written.
        const bool usable = outcome == HttpGet::Outcome::Received
            && StudyData::parse(DocumentSource::fromBytes({body.constData(), size_t(body.size())})) != nullptr;
        QString error;
        if (!usable || !files::writeAtomically(path, body, &error)) {
            if (usable)
                qCWarning(lcDownload) << "cannot store" << path << ":" << error;
            QFile::remove(path);
        }
        end(Result::Stored);
    });
    transfer_->start();
}

void BibleDownload::end(Result result)
{
    // State and the Global lists are settled before finished goes out, so its handlers read the
    // final values.
    running_ = false;
    result_ = result;
    if (transfer_)
        transfer_->deleteLater();
    // Stored, the translation is present; rejected, it is not. A failed transfer or write
    // leaves whatever was there before.
    if (kind_ == Kind::Text && index_ >= 0 && index_ < Global::bibleExists.size()) {
        if (result == Result::Stored) {
            Global::bibleExists[index_] = true;
            Global::bibleUnreadable.remove(index_); // the checked download replaced the file
        } else if (result == Result::Invalid)
            Global::bibleExists[index_] = false;
    }
    emit finished(result);
}

BibleDownloads::BibleDownloads(QUrl base, QString dataDir, QObject* parent)
    : QObject(parent), base_(std::move(base)), dataDir_(std::move(dataDir))
{
}

BibleDownload* BibleDownloads::start(int catalogIndex, BibleDownload::Kind kind)
{
    // Texts and commentaries are numbered in separate lists, so the same index can mean one of
    // each; the kind is part of the match.
    if (BibleDownload* download = running(catalogIndex, kind))
        return download;
    auto* download = new BibleDownload(catalogIndex, base_, dataDir_, this, kind);
    running_ << download;
    connect(download, &BibleDownload::finished, this, [this, download] {
        // Removed before ended is emitted, so a handler that calls start() for the same entry gets
        // a new download, not this one.
        running_.removeOne(download);
        emit ended(download, download->catalogIndex());
        download->deleteLater();
    });
    // An unusable name ends the download inside this call, so the connection has to exist already.
    // The pointer returned is still valid then, as deletion waits for the event loop.
    download->start();
    return download;
}

BibleDownload* BibleDownloads::running(int catalogIndex, BibleDownload::Kind kind) const
{
    for (BibleDownload* download : running_)
        if (download->catalogIndex() == catalogIndex && download->kind() == kind)
            return download;
    return nullptr;
}

BibleDownload* BibleDownloads::latestRunning() const
{
    return running_.isEmpty() ? nullptr : running_.constLast();
}
