/*
 * Joins a folder browser that also lists files, a selected file row and a status line into one
 * import screen for QML. The selection follows the browser's rows, and importFile() hands the
 * selected file's path to importDataFile().
 */
#pragma once

#include "controls/folderbrowser.h"
#include "controls/statusline.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The import screen: pick a folder and one of its ".xml" files, merge it into the user's data.
class ImportFileView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FolderBrowser* folders READ folders CONSTANT)
    Q_PROPERTY(StatusLine* statusLine READ statusLine CONSTANT)
    Q_PROPERTY(int selectedFile READ selectedFile WRITE selectFile NOTIFY selectedFileChanged)
public:
    explicit ImportFileView(QObject* parent = nullptr);

    FolderBrowser* folders() { return &folders_; }
    StatusLine* statusLine() { return &status_; }
    int selectedFile() const { return selectedFile_; }
    // Takes a file row of the current folder, or -1 for none.
    void selectFile(int row);

    Q_INVOKABLE void initFilesList();
    Q_INVOKABLE void updateFolder(int row);
    Q_INVOKABLE void importFile();
    void importDataFile(const QString& path);

    // Milliseconds a status message is shown.
    static constexpr int kMessageMs = 3000;

signals:
    void selectedFileChanged();

private:
    void tellUnreadable();
    FolderBrowser folders_;
    StatusLine status_;
    // Index into the browser's file rows, not a file name, so it has meaning only for the current
    // listing.
    int selectedFile_ = -1;
};
