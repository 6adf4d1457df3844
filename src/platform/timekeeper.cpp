/*
 * Supplies the clock and one-shot timers, either from Qt's event loop or from a clock moved by
 * hand. Callers go through current(), which returns the installed keeper or, with none installed,
 * a shared real one. Both kinds file a run under a fresh handle in arm() and drop it before its
 * action starts, so the action may arm the same handle again.
 */
#include "platform/timekeeper.h"

#include <QTimer>

namespace {
Timekeeper* installed = nullptr;
}

Timekeeper& Timekeeper::current()
{
    static SystemTimekeeper system;
    return installed ? *installed : system;
}

void Timekeeper::install(Timekeeper* keeper)
{
    installed = keeper;
}

void Timekeeper::defer(QObject* context, std::function<void()> action)
{
    // This goes through the event loop whichever keeper is installed, so advance() alone does not
    // run it.
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

QDateTime SystemTimekeeper::now() const
{
    return QDateTime::currentDateTime();
}

void SystemTimekeeper::arm(int& handle, int milliseconds, QObject* context, std::function<void()> action)
{
    if (handle >= 0)
        cancel(handle);
    handle = nextHandle_++;
    // The context is the timer's parent: destroying it deletes the timer and nulls the QPointer
    // left in the map, which isPending() then reads as not pending.
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    // A coarse timer may fire 5% early or late: a bar meant to close at 5000 ms closed at 4772.
    timer->setTimerType(Qt::PreciseTimer);
    const int id = handle;
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, action = std::move(action)] {
        timers_.erase(id);
        timer->deleteLater();
        action();
    });
    timers_[id] = timer;
    timer->start(milliseconds);
}

void SystemTimekeeper::cancel(int handle)
{
    auto it = timers_.find(handle);
    if (it == timers_.end())
        return;
    // Stopped now: deletion waits for the event loop, and a nested loop could still fire it.
    if (QTimer* timer = it->second) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.erase(it);
}

bool SystemTimekeeper::isPending(int handle) const
{
    auto it = timers_.find(handle);
    return it != timers_.end() && it->second;
}

ManualTimekeeper::ManualTimekeeper(QDateTime start) : now_(std::move(start)) {}

void ManualTimekeeper::arm(int& handle, int milliseconds, QObject* context, std::function<void()> action)
{
    if (handle >= 0)
        cancel(handle);
    handle = nextHandle_++;
    pending_[handle] = Pending{elapsed_ + milliseconds, context, context != nullptr, std::move(action)};
}

void ManualTimekeeper::cancel(int handle)
{
    pending_.erase(handle);
}

bool ManualTimekeeper::isPending(int handle) const
{
    return pending_.count(handle) > 0;
}

int ManualTimekeeper::pendingCount() const
{
    return int(pending_.size());
}

void ManualTimekeeper::advance(int milliseconds)
{
    // With runs due at 100 and 300, advance(200) runs the first with now() moved on by 100, then
    // stops at 200. A run which that action arms for 50 ms falls due at 150 and is also run.
    const qint64 target = elapsed_ + milliseconds;
    for (;;) {
        // Earliest due first; equal times run in the order they were armed.
        auto next = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->second.due <= target && (next == pending_.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == pending_.end())
            break;
        // Taken out of the map first, because the action may itself arm or cancel timers.
        Pending p = std::move(next->second);
        pending_.erase(next);
        now_ = now_.addMSecs(p.due - elapsed_);
        elapsed_ = p.due;
        if (!p.hasContext || p.context)
            p.action();
    }
    now_ = now_.addMSecs(target - elapsed_);
    elapsed_ = target;
}
