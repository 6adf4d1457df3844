/*
 * Shows a message at once and arms a timeout to clear it, announcing each change.
 */
#include "views/reader/readerstatus.h"

#include "platform/timekeeper.h"

void ReaderStatus::show(const QString& text, int clearAfterMs)
{
    text_ = text;
    shown_ = true;
    emit changed();
    clearAfter(clearAfterMs);
}

void ReaderStatus::clearAfter(int milliseconds)
{
    // The id is kept between calls, so clearing can be cancelled later.
    Timekeeper::current().arm(timeoutId_, milliseconds, this, [this] { clear(); });
}

void ReaderStatus::clear()
{
    // Nothing to clear, so no change is announced.
    if (text_.isEmpty() && !shown_)
        return;
    text_.clear();
    shown_ = false;
    emit changed();
}

void ReaderStatus::cancelClearing()
{
    if (timeoutId_ != -1)
        Timekeeper::current().cancel(timeoutId_);
}
