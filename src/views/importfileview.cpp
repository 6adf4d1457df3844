/*
 * Drives the import screen: browse to a folder, select one of its files, import it. The browser's
 * rowsChanged signal resets the selection, so the selected row belongs to the listing on show. A
 * successful import is saved at once, and each outcome goes to the status line.
 */
#include "views/importfileview.h"

#include "app/kindrel.h"
#include "model/userdatafile.h"

ImportFileView::ImportFileView(QObject* parent) : QObject(parent)
{
    folders_.setListFiles(true);
    // After each rebuild the first file, if any, is the one an import takes.
    connect(&folders_, &FolderBrowser::rowsChanged, this, [this] { selectFile(folders_.fileRows().isEmpty() ? -1 : 0); });
}

void ImportFileView::selectFile(int row)
{
    // -1 is accepted and means no file. Out-of-range rows and the row already selected change
    // nothing and emit nothing.
    if (row < -1 || row >= folders_.fileRows().size() || row == selectedFile_)
        return;
    selectedFile_ = row;
    emit selectedFileChanged();
}

void ImportFileView::initFilesList()
{
    folders_.open(kindrel::instance()->options().homeDir);
    tellUnreadable();
}

void ImportFileView::updateFolder(int row)
{
    folders_.chooseFolder(row);
    tellUnreadable();
}

void ImportFileView::tellUnreadable()
{
    if (!folders_.readable())
        status_.show(FolderBrowser::unreadableMessage(), kMessageMs);
}

void ImportFileView::importFile()
{
    // An empty path means there is no file to import.
    const QString path = folders_.fileAt(selectedFile_);
    if (!path.isEmpty())
        importDataFile(path);
}

void ImportFileView::importDataFile(const QString& path)
{
    const auto counts = userdatafile::importFile(path);
    if (!counts) {
        status_.show(userdatafile::importFailedMessage(), kMessageMs);
        return;
    }
    kindrel::instance()->saveSharedObjectData();
    status_.show(userdatafile::importCompleteMessage(*counts), kMessageMs);
}
