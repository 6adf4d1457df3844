#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The folders list of the file screens: the current folder's parent and subfolders, and
// optionally its ".xml" files, in the order the platform lists them.
class FolderBrowser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentFolder READ currentFolder NOTIFY rowsChanged)
    Q_PROPERTY(QStringList folderRows READ folderRows NOTIFY rowsChanged)
    Q_PROPERTY(QStringList fileRows READ fileRows NOTIFY rowsChanged)
    Q_PROPERTY(bool listFiles READ listFiles WRITE setListFiles NOTIFY listFilesChanged)
    Q_PROPERTY(bool readable READ readable NOTIFY rowsChanged)
public:
    using QObject::QObject;

    QString currentFolder() const { return currentFolder_; }
    QStringList folderRows() const { return folderRows_; }
    QStringList foldersAvailable() const { return foldersAvailable_; }
    QStringList fileRows() const { return fileRows_; }
    QStringList filesAvailable() const { return filesAvailable_; }
    bool listFiles() const { return listFiles_; }
    void setListFiles(bool on);
    // False when the current folder could not be listed (no permission, removed meanwhile).
    bool readable() const { return readable_; }
    // The status-line text for a folder that cannot be listed.
    static QString unreadableMessage();

    // Shows `folder` and rebuilds the rows.
    Q_INVOKABLE void open(const QString& folder);
    Q_INVOKABLE void updateFoldersList();
    // A tap on a folder row; a row that does not exist changes nothing.
    Q_INVOKABLE void chooseFolder(int row);
    // The file of a file row, or an empty text.
    Q_INVOKABLE QString fileAt(int row) const;

signals:
    void rowsChanged();
    void listFilesChanged();

private:
    QString currentFolder_;
    QStringList folderRows_;
    QStringList foldersAvailable_;
    QStringList fileRows_;
    QStringList filesAvailable_;
    bool listFiles_ = false;
    bool readable_ = true;
};
