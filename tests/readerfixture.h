#pragma once

#include "testsupport.h"
#include "platform/units.h"
#include "views/reader/readbibleview.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace testsupport {

constexpr int kNewTestamentOnly = 2; // reader catalog entry with OT "false"
constexpr int kRightToLeft = 3;      // reader catalog entry with RTL "true"

inline QList<FixtureEntry> readerEntries()
{
    QList<FixtureEntry> entries = standardEntries(4);
    entries[kNewTestamentOnly].ot = QStringLiteral("false");
    entries[kRightToLeft].rtl = QStringLiteral("true");
    return entries;
}

// The shipped pair plus a downloaded New-Testament-only text and a right-to-left one.
inline void writeReaderAssets(AppFixture& f)
{
    f.writeShippedAssets();
    writeFile(f.asset(QStringLiteral("assets/biblesFlex12.xml")), catalogXml(13, readerEntries()));
    writeFile(f.data(QStringLiteral("RV1909.xml")), textXml("RV", true));
    writeFile(f.data(QStringLiteral("WLC.xml")), textXml("WLC", true));
}

// A view object alone, without a window: the reader's behaviour is in it.
inline std::unique_ptr<ReadBibleView> openView(double widthUnits = 540, const QVariant& navigation = {})
{
    auto view = std::make_unique<ReadBibleView>();
    view->initView(navigation);
    view->setViewport(0, units::toPixels(700));
    view->resizeHandler(units::toPixels(widthUnits));
    QCoreApplication::processEvents();
    return view;
}

// The real main window with the reader pushed, offscreen, at a given size in logical pixels.
class ReaderWindow {
public:
    ReaderWindow(AppFixture& fixture, QSize size, const QVariant& navigation = {})
    {
        Global::reset();
        fixture.app = std::make_unique<kindrel>(fixture.options, ScreenInfo{});
        app = fixture.app.get();
        windowed_ = std::make_unique<WindowedApp>(*app);
        if (!windowed_->start(size))
            return;
        window = windowed_->window;
        window->requestActivate();
        // The reader goes on top of the home screen, which start-up pushes after the first frame.
        [[maybe_unused]] const bool home = QTest::qWaitFor([&] { return windowed_->stack->property("depth").toInt() == 1; }, 5000);
        app->pushScreen(QStringLiteral("ReadBibleView"), navigation);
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
    // Lays out and draws one frame: a finger reaches only what has been drawn, and a row of
    // buttons just shown has its places only once the frame has laid it out.
    void drawFrame() const { window->grabWindow(); }
    QQmlApplicationEngine* engine() const { return &windowed_->engine; }

    // The screen on top of the stack and the behaviour object its content holds.
    QQuickItem* top() const
    {
        QQuickItem* stack = item(QStringLiteral("viewStack"));
        return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    }
    QObject* topView() const { return top() ? top()->property("view").value<QObject*>() : nullptr; }
    ReadBibleView* topReader() const { return qobject_cast<ReadBibleView*>(topView()); }
    QQuickItem* onTop(const QString& name) const { return top() ? findItem(top(), name) : nullptr; }
    QString topName() const { return top() ? top()->objectName() : QString(); }
    // Waits until the named screen is on top, built and no transition runs.
    bool waitForTop(const QString& name) const
    {
        QQuickItem* stack = item(QStringLiteral("viewStack"));
        return QTest::qWaitFor([&] {
            return topName() == name && top()->property("loadedContent").value<QObject*>() && !stack->property("busy").toBool();
        }, 5000);
    }
    // A tap in the middle of an item, as a finger gives it.
    void tap(QQuickItem* target) const
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        tapItem(window, target);
    }

    kindrel* app = nullptr;
    QQuickWindow* window = nullptr;

private:
    std::unique_ptr<WindowedApp> windowed_;
};

} // namespace testsupport
