#include "controls/statusline.h"

#include "platform/timekeeper.h"

// The pending clearing is tied to this object, so it does nothing once the screen is gone.
void StatusLine::show(const QString& message, int milliseconds)
{
    text_ = message;
    emit changed();
    Timekeeper::current().arm(timeoutId_, milliseconds, this, [this] { clear(); });
}

void StatusLine::clear()
{
    Timekeeper::current().cancel(timeoutId_);
    if (text_.isEmpty())
        return;
    text_.clear();
    emit changed();
}
