/*
 * Waits for one swapped frame of the window the item is in, then sets shown_ for good.
 */
#include "controls/framewatch.h"

#include <QQuickWindow>

void FrameWatch::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange || shown_)
        return;
    // After a move to another window, the old one's frames must no longer count.
    disconnect(watch_);
    // Queued: a threaded render loop swaps on its own thread.
    if (data.window)
        watch_ = connect(data.window, &QQuickWindow::frameSwapped, this, &FrameWatch::frameSwapped, Qt::QueuedConnection);
}

void FrameWatch::frameSwapped()
{
    disconnect(watch_);
    shown_ = true;
    emit shownChanged();
}
