/*
 * Lists one folder as rows to display, each with its absolute path at the same index of a parallel
 * list. open() and a change of setListFiles() both lead to updateFoldersList(), which rebuilds all
 * the lists and emits rowsChanged() once. A tap comes back as a row number, which chooseFolder()
 * looks up in the path list and opens in turn.
 */
#include "controls/folderbrowser.h"

#include <QDir>
#include <QFileInfo>

QString FolderBrowser::unreadableMessage()
{
    return tr("\nThis folder cannot be opened.\n ");
}

void FolderBrowser::setListFiles(bool on)
{
    if (listFiles_ == on)
        return;
    listFiles_ = on;
    emit listFilesChanged();
    updateFoldersList();
}

void FolderBrowser::open(const QString& folder)
{
    // The argument may refer to an entry of foldersAvailable_, which the rebuild clears, so it has
    // to be used up before that call.
    currentFolder_ = QDir(folder).absolutePath();
    updateFoldersList();
}

void FolderBrowser::updateFoldersList()
{
    folderRows_.clear();
    foldersAvailable_.clear();
    fileRows_.clear();
    filesAvailable_.clear();
    const QDir current(currentFolder_);
    // The root has an empty name: it is never offered, so a user cannot wander into it.
    if (!current.isRoot()) {
        QDir parent = current;
        // In /data/books the row "../books" leads to /data; in /data the parent is the root, so
        // there is no such row.
        if (parent.cdUp() && !parent.dirName().isEmpty()) {
            folderRows_ << u"../"_qs + current.dirName();
            foldersAvailable_ << parent.absolutePath();
        }
    }
    const QFileInfo info(currentFolder_);
    // Listing names needs read permission, reaching the entries needs execute permission. The
    // parent row is already in place, so a user can still leave a folder that fails this.
    readable_ = info.isDir() && info.isReadable() && info.isExecutable();
    if (readable_) {
        const QFileInfoList entries = current.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                folderRows_ << u"  "_qs + entry.fileName();
                foldersAvailable_ << entry.absoluteFilePath();
            } else if (listFiles_ && entry.fileName().endsWith(u".xml")) {
                fileRows_ << entry.fileName();
                filesAvailable_ << entry.absoluteFilePath();
            }
        }
    }
    emit rowsChanged();
}

void FolderBrowser::chooseFolder(int row)
{
    if (row < 0 || row >= foldersAvailable_.size())
        return;
    open(foldersAvailable_.at(row));
}

QString FolderBrowser::fileAt(int row) const
{
    return row >= 0 && row < filesAvailable_.size() ? filesAvailable_.at(row) : QString();
}
