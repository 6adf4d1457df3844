/*
 * Times start-up from the window's swapped frames: each one runs the same check again, which
 * returns early until the application has started, the wanted screen has been pushed and found,
 * and its content is ready. The timer is a copy of the one main() started, so the printed time
 * counts from there.
 */
#include "app/startupprobe.h"

#include "app/kindrel.h"
#include "controls/itemlookup.h"
#include "platform/peakmemory.h"
#include "platform/startupmarks.h"
#include "views/reader/readbibleview.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

StartupProbe::StartupProbe(kindrel& app, QString screen, const QElapsedTimer& sinceMain)
    : QObject(&app), app_(app), screen_(std::move(screen)), sinceMain_(sinceMain)
{
    auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
    // Queued, so the check runs on this object's thread even when the render thread emits the
    // signal.
    connect(window, &QQuickWindow::frameSwapped, this, &StartupProbe::frameShown, Qt::QueuedConnection);
}

void StartupProbe::frameShown()
{
    if (!app_.started())
        return;
    auto* window = qobject_cast<QQuickWindow*>(app_.mainWindow());
    if (screen_ != u"kindrelHomeView" && !pushed_) {
        pushed_ = true;
        startupmarks::mark("home frame");
        app_.pushScreen(screen_);
        startupmarks::mark("screen pushed");
        // Asks for another frame: a still scene might swap none, and this check would not run
        // again.
        window->update();
        return;
    }
    QQuickItem* shown = itemlookup::first(window->contentItem(), screen_);
    if (!shown)
        return;
    if (auto* view = shown->property("view").value<ReadBibleView*>(); view && view->rebuildCount() < 2) {
        window->update();
        return;
    }
    std::printf("first frame of %s after %lld ms, peak %ld KiB, %ld page faults\n", qPrintable(screen_), sinceMain_.elapsed(),
                peakResidentKiB(), pageFaultsSoFar());
    startupmarks::mark("first frame");
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::printf("marks: %s; main thread cpu %.1f ms\n", startupmarks::summary().constData(), cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
    // _Exit() flushes no stdio buffers, so without this the lines could be lost in a pipe.
    std::fflush(stdout);
    // What the application does after this frame, measured or not, so the next start is as a user's.
    app_.rememberStartFonts();
    // The probe measures up to this frame; the teardown after it would only blur its counts.
    std::_Exit(0);
}
