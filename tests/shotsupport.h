#pragma once

#include "app/kindrel.h"
#include "controls/itemlookup.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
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

// Folders for a picture run: private storage and home in a scratch folder, assets from the
// application folder.
inline AppOptions shotOptions(const QTemporaryDir& scratch, const QDir& appDir)
{
    AppOptions options = AppOptions::defaults();
    options.dataDir = scratch.filePath(QStringLiteral("data"));
    options.homeDir = scratch.filePath(QStringLiteral("home"));
    options.assetsDir = appDir.absolutePath();
    QDir().mkpath(options.dataDir);
    QDir().mkpath(options.homeDir);
    return options;
}

// Shows the main window and waits for the home screen; the view stack, or null.
inline QQuickItem* showHomeScreen(kindrel& app, QQmlApplicationEngine& engine, QQuickWindow*& window)
{
    if (!app.showMainWindow(engine))
        return nullptr;
    window = qobject_cast<QQuickWindow*>(app.mainWindow());
    QQuickItem* stack = window ? itemlookup::first(window->contentItem(), QStringLiteral("viewStack")) : nullptr;
    if (!stack || !QTest::qWaitFor([&] { return app.started() && stack->property("depth").toInt() == 1; }, 10000))
        return nullptr;
    return stack;
}
