/*
 * Ties a folder browser and a status line to two kinds of export, for use from QML. The screen
 * opens the browser first, then moves through folders, then exports into the current one.
 */
#pragma once

#include "controls/folderbrowser.h"
#include "controls/statusline.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The export screen: pick a folder, write the user data file into it.
class ExportFileView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FolderBrowser* folders READ folders CONSTANT)
    Q_PROPERTY(StatusLine* statusLine READ statusLine CONSTANT)
public:
    using QObject::QObject;

    FolderBrowser* folders() { return &folders_; }
    StatusLine* statusLine() { return &status_; }

    Q_INVOKABLE void initFoldersList();
    Q_INVOKABLE void updateFolder(int row);
    Q_INVOKABLE void exportDataFile();
    Q_INVOKABLE void exportNotesText();

    // How long a status message is shown, in milliseconds.
    static constexpr int kMessageMs = 3000;

private:
    void tellUnreadable();
    void showFailure(const QString& reason);

    // Held by value: the pointers given to QML last only as long as this view.
    FolderBrowser folders_;
    StatusLine status_;
};
