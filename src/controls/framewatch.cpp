#include "controls/framewatch.h"

#include <QQuickWindow>
#include <memory>

// A threaded render loop reports frames from its own thread, so more reports can wait in
// the queue by the time the first is answered; disconnecting does not withdraw them. The
// action is taken out on its first run, and later reports find nothing to run.
void afterNextFrame(QQuickWindow* window, QObject* context, std::function<void()> action)
{
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, context, [pending, connection] {
        QObject::disconnect(*connection);
        if (const std::function<void()> run = std::exchange(*pending, nullptr))
            run();
    });
}

void FrameWatch::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange || shown_)
        return;
    disconnect(watch_);
    // Queued: a threaded render loop swaps on its own thread.
    if (data.window)
        watch_
            = connect(data.window, &QQuickWindow::frameSwapped, this, &FrameWatch::frameSwapped, Qt::QueuedConnection);
}

void FrameWatch::frameSwapped()
{
    disconnect(watch_);
    // A report queued behind the first one.
    if (shown_)
        return;
    shown_ = true;
    emit shownChanged();
}
