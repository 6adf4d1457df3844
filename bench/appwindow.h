#pragma once

#include "app/appoptions.h"
#include "app/kindrel.h"
#include "model/global.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

// The application with its main window shown offscreen at 360 x 640, on a state of its own
// in a temporary folder, started as far as its home screen.
struct AppWindow {
    QTemporaryDir dir;
    std::unique_ptr<kindrel> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;

    // `beforeWindow` sets what the window is to open on, once the stored state is read.
    bool open(const std::function<void()>& beforeWindow = {})
    {
        AppOptions o;
        o.dataDir = dir.filePath(QStringLiteral("data"));
        o.assetsDir = QFileInfo(QStringLiteral(KINDREL_ASSETS)).absolutePath();
        o.homeDir = dir.filePath(QStringLiteral("home"));
        Global::reset();
        app = std::make_unique<kindrel>(o, ScreenInfo{});
        app->init();
        if (beforeWindow)
            beforeWindow();
        engine = std::make_unique<QQmlApplicationEngine>();
        if (!app->showMainWindow(*engine))
            return false;
        window = qobject_cast<QQuickWindow*>(app->mainWindow());
        window->resize(360, 640);
        return QTest::qWaitFor([&] { return app->started(); }, 5000);
    }
};

// The main function's work for a benchmark program that shows windows: they are drawn
// offscreen, under a GUI application.
inline int runOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
