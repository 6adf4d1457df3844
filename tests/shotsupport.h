#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Waits until a picture of the window would show the settled screen.
inline bool settle(QQuickWindow* window, QQuickItem* stack)
{
    // Two real frames: the first lays out, the second shows what was fitted after it.
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    if (!QTest::qWaitFor([&] { return frames.count() >= 1 && !stack->property("busy").toBool(); }, 5000))
        return false;
    window->update();
    if (!QTest::qWaitFor([&] { return frames.count() >= 2; }, 2000))
        return false;
    // Deferred rebuilds after a resize land within a few frames more.
    QTest::qWait(150);
    window->update();
    return QTest::qWaitFor([&] { return frames.count() >= 3; }, 2000);
}
