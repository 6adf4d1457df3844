/*
 * Keeps a folder listing and a selected file row in step: each change of the rows resets the
 * selection, and an import passes the selected row's path to a virtual hook that does nothing
 * here.
 */
#include "controls/importpicker.h"

#include "platform/assets.h"

ImportPicker::ImportPicker(QObject* parent) : QObject(parent)
{
    folders_.setListFiles(true);
    // After each rebuild the first file, if any, is the one an import takes.
    connect(&folders_, &FolderBrowser::rowsChanged, this, [this] { selectFile(folders_.fileRows().isEmpty() ? -1 : 0); });
}

void ImportPicker::selectFile(int row)
{
    // -1 means no selection and is accepted. With three files, rows 0 to 2 pass and 3 is ignored.
    if (row < -1 || row >= folders_.fileRows().size() || row == selectedFile_)
        return;
    selectedFile_ = row;
    emit selectedFileChanged();
}

void ImportPicker::initFilesList()
{
    folders_.open(Assets::current()->homeDir());
    tellUnreadable();
}

void ImportPicker::updateFolder(int row)
{
    folders_.chooseFolder(row);
    tellUnreadable();
}

void ImportPicker::tellUnreadable()
{
    if (!folders_.readable())
        showMessage(FolderBrowser::unreadableMessage());
}

void ImportPicker::importFile()
{
    const QString path = folders_.fileAt(selectedFile_);
    if (!path.isEmpty())
        importDataFile(path);
}

void ImportPicker::importDataFile(const QString&) {}
