#pragma once

#include "controls/folderbrowser.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The folder of recorded chapters, as Settings chooses it: the folder browser opened where the
// folder is (else the home folder), how many chapters the folder shown holds, and the choice,
// saved at once. An empty choice reads every chapter aloud.
class AudioFolderChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FolderBrowser* folders READ folders CONSTANT)
    Q_PROPERTY(QString chosenLabel READ chosenLabel NOTIFY chosenChanged)
    Q_PROPERTY(bool hasChoice READ hasChoice NOTIFY chosenChanged)
    Q_PROPERTY(QString shownLabel READ shownLabel NOTIFY shownChanged)
    Q_PROPERTY(int shownChapters READ shownChapters NOTIFY shownChanged)
public:
    explicit AudioFolderChoice(QObject* parent = nullptr);

    FolderBrowser* folders() { return &folders_; }
    QString chosenLabel() const;
    bool hasChoice() const;
    QString shownLabel() const;
    int shownChapters() const { return shownChapters_; }

    // Opens the browser on the chosen folder, or the home folder.
    Q_INVOKABLE void browse();
    Q_INVOKABLE void enter(int row);
    // The folder shown becomes the choice.
    Q_INVOKABLE void chooseShown();
    Q_INVOKABLE void clear();

signals:
    void chosenChanged();
    void shownChanged();

private:
    void count();
    void choose(const QString& folder);

    FolderBrowser folders_;
    int shownChapters_ = 0;
};
