#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QTimer;

// Time as the application sees it: the local clock and one-shot timers. Tests install a
// manual one and advance it, so a 5000 ms time-out takes no time at all.
//
// A timer is an integer handle, -1 until first armed; arming it again cancels the pending
// run first, so a burst of events yields one action. An action tied to a context object
// does nothing once that object is gone.
class Timekeeper {
public:
    virtual ~Timekeeper() = default;

    static Timekeeper& current();
    static void install(Timekeeper* keeper); // nullptr restores the real clock

    virtual QDateTime now() const = 0;
    virtual void arm(int& handle, int milliseconds, QObject* context, std::function<void()> action) = 0;
    virtual void cancel(int handle) = 0;
    virtual bool isPending(int handle) const = 0;

    // Runs `action` once the current event has been handled (before the next frame).
    void defer(QObject* context, std::function<void()> action);

protected:
    int nextHandle_ = 0;
};

class SystemTimekeeper final : public Timekeeper {
public:
    QDateTime now() const override;
    void arm(int& handle, int milliseconds, QObject* context, std::function<void()> action) override;
    void cancel(int handle) override;
    bool isPending(int handle) const override;

private:
    std::map<int, QPointer<QTimer>> timers_;
};

class ManualTimekeeper final : public Timekeeper {
public:
    explicit ManualTimekeeper(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0)));

    QDateTime now() const override { return now_; }
    void setNow(const QDateTime& now) { now_ = now; }
    void arm(int& handle, int milliseconds, QObject* context, std::function<void()> action) override;
    void cancel(int handle) override;
    bool isPending(int handle) const override;

    // Moves the clock forward, running every action that falls due, in due order.
    void advance(int milliseconds);
    int pendingCount() const;

private:
    struct Pending {
        qint64 due;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> action;
    };
    QDateTime now_;
    qint64 elapsed_ = 0;
    std::map<int, Pending> pending_;
};
