#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQuickWindow;

// Runs `action` once, after the window's next frame; nothing runs once `context` is gone.
void afterNextFrame(QQuickWindow* window, QObject* context, std::function<void()> action);

// Turns `shown` true once its window has put a frame on the screen since the item joined
// it: what a screen's first frame does not need (text beyond the visible part, rows for a
// later scroll) can wait for it, so the screen appears sooner.
class FrameWatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit FrameWatch(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

    bool shown() const { return shown_; }

signals:
    void shownChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void frameSwapped();

    bool shown_ = false;
    QMetaObject::Connection watch_;
};
