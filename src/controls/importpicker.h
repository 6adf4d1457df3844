#pragma once

#include "controls/folderbrowser.h"
#include "controls/statusline.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the import screens share: folders to walk, the ".xml" files of the current one, the
// file an import takes (the first after each listing), and the status line that reports.
// A screen adds what importing a file means.
class ImportPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the shared part of the import screens")
    Q_PROPERTY(FolderBrowser* folders READ folders CONSTANT)
    Q_PROPERTY(StatusLine* statusLine READ statusLine CONSTANT)
    Q_PROPERTY(int selectedFile READ selectedFile WRITE selectFile NOTIFY selectedFileChanged)
public:
    explicit ImportPicker(QObject* parent = nullptr);

    FolderBrowser* folders() { return &folders_; }
    StatusLine* statusLine() { return &status_; }
    int selectedFile() const { return selectedFile_; }
    void selectFile(int row);

    Q_INVOKABLE void initFilesList();
    Q_INVOKABLE void updateFolder(int row);
    // With no file selected, nothing happens.
    Q_INVOKABLE void importFile();
    virtual void importDataFile(const QString& path);

    static constexpr int kMessageMs = 3000;

signals:
    void selectedFileChanged();

protected:
    void showMessage(const QString& text) { status_.show(text, kMessageMs); }

private:
    void tellUnreadable();

    FolderBrowser folders_;
    StatusLine status_;
    int selectedFile_ = -1;
};
