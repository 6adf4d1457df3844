/*
 * Arms a timer when a press begins and sets a flag if it runs out; takeHeld() reads and clears
 * that flag, so a long press is reported only once.
 */
#include "views/reader/versepress.h"

#include "platform/timekeeper.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <utility>

void VersePress::pressed(double y, std::function<void(double)> held)
{
    held_ = false;
    const int holdMs = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    Timekeeper::current().arm(timeoutId_, holdMs, this, [this, y, held = std::move(held)] {
        held_ = true;
        held(y);
    });
}

void VersePress::ended()
{
    if (timeoutId_ != -1)
        Timekeeper::current().cancel(timeoutId_);
}

bool VersePress::takeHeld()
{
    return std::exchange(held_, false);
}
