#pragma once

#include "app/appoptions.h"
#include "app/kindrel.h"
#include "controls/itemlookup.h"
#include "model/global.h"
#include "views/reader/readbibleview.h"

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

// The application's window with the reader pushed over the home screen, as a user opens it.
struct ReaderWindow : AppWindow {
    ReadBibleView* open(int book, int chapter, bool sideBySide, bool parallel)
    {
        if (!AppWindow::open([&] {
                Global::currentBook = book;
                Global::currentCh = chapter;
                Global::parallelMode = parallel;
                Global::sidebysideMode = sideBySide;
            }))
            return nullptr;
        // Start-up pushes the home screen after its first frame; the reader goes on top of it.
        QQuickItem* stack = nullptr;
        [[maybe_unused]] const bool home = QTest::qWaitFor(
            [&] {
                stack = itemlookup::first(window->contentItem(), QStringLiteral("viewStack"));
                return app->started() && stack && stack->property("depth").toInt() == 1;
            },
            5000);
        app->pushScreen(QStringLiteral("ReadBibleView"));
        ReadBibleView* view = nullptr;
        [[maybe_unused]] const bool opened = QTest::qWaitFor(
            [&] {
                QQuickItem* s = itemlookup::first(window->contentItem(), QStringLiteral("ReadBibleView"));
                view = s ? s->property("view").value<ReadBibleView*>() : nullptr;
                return view && view->rebuildCount() >= 2 && s->isVisible() && !stack->property("busy").toBool();
            },
            5000);
        QTest::qWait(50);
        return view;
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
