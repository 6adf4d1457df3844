/*
 * Offers the commentaries found on the device and applies the chosen one. The list is a snapshot
 * taken by refresh(), and indexes passed to choose() refer to it. The choice itself lives in
 * Global as a file name, so it survives a change in the list's order.
 */
#include "views/commentarysettings.h"

#include "app/kindrel.h"
#include "model/global.h"

CommentarySettings::CommentarySettings(QObject* parent) : QObject(parent)
{
    refresh();
}

void CommentarySettings::refresh()
{
    const kindrel* app = kindrel::instance();
    offered_ = commentarychoice::onDevice(Global::bibleList.get(), app ? app->options().dataDir : QString());
    emit changed();
}

QStringList CommentarySettings::names() const
{
    QStringList names;
    for (const commentarychoice::Offered& o : offered_)
        names << o.name;
    return names;
}

int CommentarySettings::selectedIndex() const
{
    for (int i = 0; i < offered_.size(); ++i)
        if (offered_.at(i).fileName == Global::commentaryFile)
            return i;
    return 0; // a choice whose file is gone shows, and reads, as the shipped one
}

void CommentarySettings::choose(int index)
{
    if (index < 0 || index >= offered_.size())
        return;
    // Both values are set before the save and the load, so these work with the new choice.
    Global::commentaryFile = offered_.at(index).fileName;
    Global::currentCommentary = 0;
    if (kindrel* app = kindrel::instance()) {
        app->saveSharedObjectData();
        app->loadCommentary();
    }
    refresh();
}
