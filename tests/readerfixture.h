#pragma once

#include "testsupport.h"
#include "views/readbibleview.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace testsupport {

// The real main window with the reader pushed, offscreen, at a given size in logical pixels.
class ReaderWindow {
public:
    ReaderWindow(AppFixture& fixture, QSize size, const QVariant& navigation = {})
    {
        Global::reset();
        fixture.app = std::make_unique<kindrel>(fixture.options, ScreenInfo{});
        app = fixture.app.get();
        app->init();
        engine = std::make_unique<QQmlApplicationEngine>();
        if (!app->showMainWindow(*engine))
            return;
        window = qobject_cast<QQuickWindow*>(app->mainWindow());
        window->resize(size);
        window->requestActivate();
        // The reader goes on top of the home screen, which start-up pushes after the first frame.
        [[maybe_unused]] const bool home = QTest::qWaitFor([&] {
            QQuickItem* stack = item(QStringLiteral("viewStack"));
            return app->started() && stack && stack->property("depth").toInt() == 1;
        }, 5000);
        app->pushScreen(QStringLiteral("ReadBibleView"), navigation);
    }
    ~ReaderWindow()
    {
        engine.reset();
    }

    // Waits until the reader is on top and has been built at its real width.
    bool ready()
    {
        if (!window)
            return false;
        if (!QTest::qWaitFor([&] {
                QQuickItem* stack = item(QStringLiteral("viewStack"));
                return screen() && readerView() && readerView()->rebuildCount() >= 2 && screen()->isVisible()
                    && !stack->property("busy").toBool();
            }, 5000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    QQuickItem* screen() const { return findItem(window->contentItem(), QStringLiteral("ReadBibleView")); }
    ReadBibleView* readerView() const
    {
        QQuickItem* s = screen();
        return s ? s->property("view").value<ReadBibleView*>() : nullptr;
    }
    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }

    void grab(const QString& path) const { window->grabWindow().save(path); }

    kindrel* app = nullptr;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

} // namespace testsupport
