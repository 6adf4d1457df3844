/*
 * Backs the setting for the recordings folder. What is shown and what is chosen are kept apart:
 * the browser holds the folder shown, counted again after browse() and enter(), while the choice
 * lives in Global::audioFilesPath. chooseShown() and clear() both end in choose(), which stores,
 * saves and announces it.
 */
#include "listening/audiofolderchoice.h"

#include "app/kindrel.h"
#include "listening/audiofiles.h"
#include "model/global.h"

#include <QDir>
#include <QFileInfo>

AudioFolderChoice::AudioFolderChoice(QObject* parent) : QObject(parent) {}

QString AudioFolderChoice::chosenLabel() const
{
    return hasChoice() ? QDir::toNativeSeparators(Global::audioFilesPath) : tr("None: every chapter is read aloud");
}

bool AudioFolderChoice::hasChoice() const
{
    return !Global::audioFilesPath.isEmpty();
}

QString AudioFolderChoice::shownLabel() const
{
    if (!folders_.readable())
        return FolderBrowser::unreadableMessage().trimmed();
    if (shownChapters_ == 0)
        return tr("No recorded chapters in this folder");
    // Without a translation loaded, %n's plural forms would read "chapter(s)".
    return shownChapters_ == 1 ? tr("1 recorded chapter in this folder")
                               : tr("%1 recorded chapters in this folder").arg(shownChapters_);
}

void AudioFolderChoice::browse()
{
    QString start = Global::audioFilesPath;
    // A chosen folder that no longer exists also falls back to the home folder.
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        const kindrel* app = kindrel::instance();
        start = app ? app->options().homeDir : QDir::homePath();
    }
    folders_.open(start);
    count();
}

void AudioFolderChoice::enter(int row)
{
    folders_.chooseFolder(row);
    count();
}

void AudioFolderChoice::chooseShown()
{
    if (folders_.readable())
        choose(folders_.currentFolder());
}

void AudioFolderChoice::clear()
{
    choose(QString());
}

void AudioFolderChoice::count()
{
    // This counts chapters and not files, since scan() keeps one file per chapter. An unreadable
    // folder counts as 0.
    shownChapters_ = folders_.readable() ? int(audiofiles::scan(folders_.currentFolder()).size()) : 0;
    emit shownChanged();
}

void AudioFolderChoice::choose(const QString& folder)
{
    // Choosing the same folder again neither saves nor signals.
    if (Global::audioFilesPath == folder)
        return;
    Global::audioFilesPath = folder;
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
    emit chosenChanged();
}
