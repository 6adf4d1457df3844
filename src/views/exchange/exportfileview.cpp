/*
 * Drives the export screen: the folder browser holds the current folder, and both exports write
 * into it. Each step reports through the status line, success and failure alike. initFoldersList()
 * has to open the home folder before the other calls have a folder to work with.
 */
#include "views/exchange/exportfileview.h"

#include "app/kindrel.h"
#include "model/userdatafile.h"
#include "platform/timekeeper.h"

void ExportFileView::initFoldersList()
{
    folders_.open(kindrel::instance()->options().homeDir);
    tellUnreadable();
}

void ExportFileView::updateFolder(int row)
{
    folders_.chooseFolder(row);
    tellUnreadable();
}

void ExportFileView::tellUnreadable()
{
    // Called after each folder change, since only then can the browser say whether the folder
    // could be read.
    if (!folders_.readable())
        status_.show(FolderBrowser::unreadableMessage(), kMessageMs);
}

void ExportFileView::exportDataFile()
{
    const auto outcome = userdatafile::exportToFolder(folders_.currentFolder(), Timekeeper::current().now());
    if (outcome.ok)
        status_.show(userdatafile::exportCompleteMessage(folders_.currentFolder(), outcome.fileName), kMessageMs);
    else
        showFailure(outcome.error);
}

void ExportFileView::exportNotesText()
{
    // Same path as the data file, but with the notes as text.
    const auto outcome = userdatafile::exportNotesTextToFolder(folders_.currentFolder(), Timekeeper::current().now());
    if (outcome.ok)
        status_.show(userdatafile::notesTextCompleteMessage(folders_.currentFolder(), outcome.fileName), kMessageMs);
    else
        showFailure(outcome.error);
}

void ExportFileView::showFailure(const QString& reason)
{
    status_.show(u"\nExport failed: "_qs + reason + u"\n "_qs, kMessageMs);
}
