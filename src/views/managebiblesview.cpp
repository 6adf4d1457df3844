/*
 * Runs the screen that downloads, deletes and selects translations and commentaries. A selected
 * row becomes either a catalog index of a translation or an index into the commentaries, and
 * button states and status text are worked out from that. Downloads belong to the application, so
 * the screen only follows one: it starts or finds it, listens to its signals and shows the
 * outcome. Choices and file presence for translations are kept in Global, and a changed choice is
 * saved before its text is loaded again.
 */
#include "views/managebiblesview.h"

#include "app/kindrel.h"
#include "library/bibledownload.h"
#include "library/catalog.h"
#include "library/studydata.h"
#include "model/global.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcManageBibles, "kindrel.managebibles")

namespace {

// The shipped translations, and the one entry a later catalog adds that stays too.
bool isUndeletable(int index)
{
    // These are catalog indexes, not rows of the sorted list.
    return index == 0 || index == 1 || index == 61;
}

bool isUnreadable(int index)
{
    return Global::bibleUnreadable.contains(index);
}

// Present and readable: nothing to download.
bool usable(int index)
{
    // An index outside the list counts as not present, so usable(-1) is false.
    return Global::bibleExists.value(index, false) && !isUnreadable(index);
}

} // namespace

// Formats bytes as thousands with up to three decimals: 2000 gives "2", 1234500 gives "1234.5".
QString ManageBiblesView::kilobytes(qint64 bytes)
{
    QString text = QString::number(bytes / 1000);
    const qint64 rest = bytes % 1000;
    if (rest != 0) {
        // Padding to three digits keeps the place value: 1050 leaves a rest of 50, which becomes
        // "050" and then "1.05", not "1.5".
        QString fraction = QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
        // The loop ends before the text is empty, because a rest other than 0 has a digit other
        // than 0.
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u'.' + fraction;
    }
    return text;
}

void ManageBiblesView::initBiblesList()
{
    kindrel* app = kindrel::instance();
    // Connects once however often the screen is set up; a second connection would handle each
    // signal twice.
    if (app && !followingCatalog_) {
        followingCatalog_ = true;
        connect(app, &kindrel::catalogChanged, this, &ManageBiblesView::catalogChanged);
        // One this screen does not follow can still end while it is shown.
        connect(&app->downloads(), &BibleDownloads::ended, this, [this](const BibleDownload* download, int index) {
            const bool commentary = download->kind() == BibleDownload::Kind::Commentary;
            const bool selected = commentary ? index == commentaryIndex_ : commentaryIndex_ < 0 && index == bibleIndex_;
            // The followed download reports through its own finished signal, and while one is in
            // progress its progress text must not be overwritten.
            if (download != followed_.data() && selected && !downloadInProgress_)
                setButtonsState();
        });
    }
    bibleNames_ = Global::bibleListSorted;
    emit listChanged();
    // All off first, so that an empty list leaves no button enabled.
    primaryEnabled_ = secondaryEnabled_ = downloadEnabled_ = delEnabled_ = false;
    setStatusText();
    // Back on the screen while a download runs: its row, its progress, and in time its outcome.
    BibleDownload* running = app ? app->downloads().latestRunning() : nullptr;
    // Commentary rows come after the translations: with 60 translations, commentary 2 is row 62.
    // No running download, or one whose translation is not listed, gives -1, which selects the
    // first row below.
    const int runningRow = !running ? -1
        : running->kind() == BibleDownload::Kind::Commentary
        ? int(Global::bibleIndexSorted.size()) + running->catalogIndex()
        : int(Global::bibleIndexSorted.indexOf(running->catalogIndex()));
    if (!bibleNames_.isEmpty())
        bibleSelected(std::max(runningRow, 0));
    // Follows after the selection, because bibleSelected() writes its own file status, which the
    // progress text then replaces.
    if (running)
        follow(running);
    emit stateChanged();
}

void ManageBiblesView::catalogChanged()
{
    // The catalog update can land while the screen is open; rows must keep meaning the
    // translations they show, and the selection stays on the same translation, or goes to
    // the first row when the new catalog dropped it.
    bibleNames_ = Global::bibleListSorted;
    emit listChanged();
    // A selected commentary is not looked up again: its -1 becomes row 0 below.
    const int row = commentaryIndex_ >= 0 ? -1 : int(Global::bibleIndexSorted.indexOf(bibleIndex_));
    if (row >= 0 || !bibleNames_.isEmpty())
        bibleSelected(std::max(row, 0));
    setStatusText();
}

// Translations first, then commentaries in catalog order; bibleSelected() turns rows back into
// indexes by the same order, so the two must change together.
QStringList ManageBiblesView::rowNames() const
{
    QStringList rows = bibleNames_;
    if (Global::bibleList)
        for (const CommentaryEntry& c : Global::bibleList->commentaries)
            rows << c.name;
    return rows;
}

void ManageBiblesView::bibleSelected(int row)
{
    const int bibles = int(Global::bibleIndexSorted.size());
    const int commentaries = Global::bibleList ? int(Global::bibleList->commentaries.size()) : 0;
    // A row outside the list leaves the selection as it was.
    if (row < 0 || row >= bibles + commentaries)
        return;
    selectedRow_ = row;
    if (row >= bibles) {
        // bibleIndex_ keeps the last translation here, so code must test commentaryIndex_ first to
        // know what is selected.
        commentaryIndex_ = row - bibles;
        setButtonsState();
        return;
    }
    commentaryIndex_ = -1;
    bibleIndex_ = Global::bibleIndexSorted.at(row);
    setButtonsState();
}

bool ManageBiblesView::commentaryPresent(int index) const
{
    const kindrel* app = kindrel::instance();
    if (!app || !Global::bibleList || index < 0 || index >= Global::bibleList->commentaries.size())
        return false;
    // Asks the disk each time, unlike translations, whose presence is remembered in
    // Global::bibleExists.
    return QFileInfo(app->dataPath(Global::bibleList->commentaries.at(index).fileName)).isFile();
}

void ManageBiblesView::setCommentaryButtonsState()
{
    const bool present = commentaryPresent(commentaryIndex_);
    // A commentary cannot serve as primary or secondary bible.
    primaryEnabled_ = secondaryEnabled_ = false;
    kindrel* app = kindrel::instance();
    downloadEnabled_ = !present && !downloadInProgress_
        && !(app && app->downloads().running(commentaryIndex_, BibleDownload::Kind::Commentary));
    delEnabled_ = present;
    fileStatusText_ = present ? tr("Commentary ready to use; choose it in Settings")
                              : tr("Commentary available for download");
    emit stateChanged();
}

void ManageBiblesView::setButtonsState()
{
    if (commentaryIndex_ >= 0) {
        setCommentaryButtonsState();
        return;
    }
    // An unreadable download is on the device but not ready; a new download replaces it.
    const bool unreadable = isUnreadable(bibleIndex_);
    const bool onDevice = unreadable || Global::bibleExists.value(bibleIndex_, false);
    const bool ready = onDevice && !unreadable;
    primaryEnabled_ = secondaryEnabled_ = ready;
    // A download this screen did not start may still run: the user left and came back.
    kindrel* app = kindrel::instance();
    downloadEnabled_ = !ready && !downloadInProgress_ && !(app && app->downloads().running(bibleIndex_));
    delEnabled_ = onDevice && !isUndeletable(bibleIndex_);
    fileStatusText_ = unreadable ? tr("Downloaded file invalid")
        : ready                  ? tr("Bible ready to use")
                                 : tr("Bible available for download");
    emit stateChanged();
}

void ManageBiblesView::setStatusText()
{
    statusText_ = tr("Primary bible set to: ") + Global::bibleNames.value(Global::bible1selected) + u'\n'
        + tr("Secondary bible set to: ") + Global::bibleNames.value(Global::bible2selected) + u'\n';
    emit stateChanged();
}

void ManageBiblesView::setFileStatus(const QString& text)
{
    fileStatusText_ = text;
    emit stateChanged();
}

// Passes the setting by reference, so choose() serves both the primary and the secondary bible.
void ManageBiblesView::setBible1()
{
    choose(Global::bible1selected, &kindrel::loadBible1);
}

void ManageBiblesView::setBible2()
{
    choose(Global::bible2selected, &kindrel::loadBible2);
}

void ManageBiblesView::choose(int& selected, void (kindrel::*load)())
{
    kindrel* app = kindrel::instance();
    // The commentary test is needed because bibleIndex_ may still name a usable translation
    // selected earlier.
    if (!app || commentaryIndex_ >= 0 || !usable(bibleIndex_))
        return;
    // The order matters: the setting is changed first, then saved, and only then is the loader
    // run, which gets no index of its own.
    selected = bibleIndex_;
    app->saveSharedObjectData();
    (app->*load)();
    app->setupBibleBooknames();
    setButtonsState();
    setStatusText();
}

void ManageBiblesView::startDownload()
{
    kindrel* app = kindrel::instance();
    if (app && commentaryIndex_ >= 0) {
        const auto kind = BibleDownload::Kind::Commentary;
        // Checked here again rather than left to the button state, which may be older than the
        // file or the running download.
        if (downloadInProgress_ || commentaryPresent(commentaryIndex_) || app->downloads().running(commentaryIndex_, kind))
            return;
        firstError_ = true;
        follow(app->downloads().start(commentaryIndex_, kind));
        return;
    }
    // Tests usable() rather than mere presence, so an unreadable file can be downloaded again.
    if (!app || downloadInProgress_ || bibleIndex_ < 0 || bibleIndex_ >= Global::bibleExists.size()
        || usable(bibleIndex_) || app->downloads().running(bibleIndex_))
        return;
    firstError_ = true;
    // Kept apart from bibleIndex_, since the user can select another row while the download runs.
    indexDownloading_ = bibleIndex_;
    downloadBible();
}

void ManageBiblesView::downloadBible()
{
    kindrel* app = kindrel::instance();
    if (!app)
        return;
    // The application keeps the download: leaving this screen does not stop it.
    follow(app->downloads().start(indexDownloading_));
}

void ManageBiblesView::follow(BibleDownload* download)
{
    // Set before the signals are connected; the handler of ended compares against it to leave this
    // download to downloadFinished().
    followed_ = download;
    downloadingCommentary_ = download->kind() == BibleDownload::Kind::Commentary;
    if (!downloadingCommentary_)
        indexDownloading_ = download->catalogIndex();
    // One that ended as it started (a file name that is not plain) has only its outcome.
    if (const std::optional<BibleDownload::Result> result = download->result()) {
        downloadFinished(int(*result));
        return;
    }
    downloadInProgress_ = true;
    downloadEnabled_ = false;
    firstError_ = !download->retrying();
    auto showProgress = [this](qint64 received, qint64 total) {
        downloadEnabled_ = false;
        downloadInProgress_ = true;
        // 500 of 2000 bytes gives 0.25. Without a known total the fraction is -1, and more bytes
        // than announced still give 1.
        progressFraction_ = total > 0 ? std::min(1.0, double(received) / double(total)) : -1;
        setFileStatus(tr("Downloading... ") + kilobytes(received) + tr(" kB"));
    };
    connect(download, &BibleDownload::attemptStarted, this, [this](bool retry) {
        firstError_ = !retry;
        progressFraction_ = -1;
        setFileStatus(retry ? tr("Re-trying download...") : tr("Download starting..."));
    });
    connect(download, &BibleDownload::progress, this, showProgress);
    connect(download, &BibleDownload::finished, this, [this](BibleDownload::Result r) { downloadFinished(int(r)); });
    // A download found already running may have sent its earlier signals before this screen
    // listened, so its present state is shown now.
    if (download->received() > 0) {
        showProgress(download->received(), download->total());
    } else {
        progressFraction_ = -1;
        setFileStatus(download->retrying() ? tr("Re-trying download...") : tr("Download starting..."));
    }
}

void ManageBiblesView::downloadFinished(int resultValue)
{
    const auto result = BibleDownload::Result(resultValue);
    // Cleared before setButtonsState(), which keeps Download disabled while it is set.
    downloadInProgress_ = false;
    progressFraction_ = -1;
    switch (result) {
    case BibleDownload::Result::Stored:
        // setButtonsState() writes a file status of its own, so the outcome has to be set after
        // it, here and for an invalid file.
        setButtonsState();
        setFileStatus(tr("Download complete"));
        return;
    case BibleDownload::Result::Invalid:
        setButtonsState();
        setFileStatus(tr("Downloaded file invalid"));
        return;
    case BibleDownload::Result::IoError:
    case BibleDownload::Result::OtherError:
    case BibleDownload::Result::WriteFailed:
        firstError_ = false;
        setFileStatus(result == BibleDownload::Result::IoError ? tr("Download failed: ioError") : tr("Download Failed"));
        // The button acts on the row selected now, which may not be the one that failed, so the
        // present selection is checked as well.
        if (commentaryIndex_ >= 0)
            downloadEnabled_ = !commentaryPresent(commentaryIndex_);
        else if (downloadingCommentary_)
            downloadEnabled_ = !usable(bibleIndex_);
        else
            downloadEnabled_ = !usable(indexDownloading_) && !usable(bibleIndex_);
        emit stateChanged();
        return;
    }
}

void ManageBiblesView::delCommentary()
{
    kindrel* app = kindrel::instance();
    if (!app || !commentaryPresent(commentaryIndex_))
        return;
    const QString fileName = Global::bibleList->commentaries.at(commentaryIndex_).fileName;
    if (!QFile::remove(app->dataPath(fileName)))
        qCInfo(lcManageBibles) << "could not delete" << fileName;
    // The panel shows the shipped commentary again at once.
    if (Global::commentaryFile == fileName) {
        // Reset before the save and the load, so that neither works with the deleted file's name.
        Global::commentaryFile.clear();
        Global::currentCommentary = 0;
        app->saveSharedObjectData();
        app->loadCommentary();
    }
    setButtonsState();
    setFileStatus(tr("Commentary deleted"));
}

void ManageBiblesView::delBible()
{
    if (commentaryIndex_ >= 0) {
        delCommentary();
        return;
    }
    kindrel* app = kindrel::instance();
    if (!app || bibleIndex_ < 0 || isUndeletable(bibleIndex_) || !Global::bibleExists.value(bibleIndex_, false))
        return;
    const QString fileName = Global::bibleFileNames.value(bibleIndex_);
    // Only a plain file name is joined to the data path and removed.
    if (isPlainFileName(fileName) && !QFile::remove(app->dataPath(fileName)))
        qCInfo(lcManageBibles) << "could not delete" << fileName; // found again at the next start
    // The companion file goes with its translation; the result is ignored.
    if (isPlainFileName(fileName))
        QFile::remove(StudyData::companionPath(app->dataPath(fileName)));
    // The index is within the list here: outside it, value() above would have given false and
    // returned.
    Global::bibleExists[bibleIndex_] = false;
    Global::bibleUnreadable.remove(bibleIndex_);
    // Both answers are taken before the settings change, because the loads further down still
    // depend on them.
    const bool primary = Global::bible1selected == bibleIndex_;
    const bool secondary = Global::bible2selected == bibleIndex_;
    if (primary || secondary) {
        // Falls back to index 0, which isUndeletable() keeps from being deleted here.
        if (primary)
            Global::bible1selected = 0;
        if (secondary)
            Global::bible2selected = 0;
        // One save covers both settings when the translation was primary and secondary at once;
        // the loads follow it.
        app->saveSharedObjectData();
        if (primary)
            app->loadBible1();
        if (secondary)
            app->loadBible2();
        app->setupBibleBooknames();
    }
    // The buttons come first, since their update would replace the closing message.
    setButtonsState();
    setStatusText();
    setFileStatus(tr("Bible deleted"));
}
