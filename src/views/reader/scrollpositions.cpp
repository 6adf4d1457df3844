/*
 * Holds the latest offset of each scroller and writes it to Global, followed by a save, when its
 * timeout fires or when the owner asks for it sooner.
 */
#include "views/reader/scrollpositions.h"

#include "model/global.h"
#include "platform/timekeeper.h"
#include "views/reader/appcalls.h"

namespace {

constexpr int kScrollSettleMs = 1000;

} // namespace

ScrollPositions::ScrollPositions(QObject* parent)
    : QObject(parent), text_{&Global::scroller1pos}, notes_{&Global::scroller2pos}
{
}

void ScrollPositions::textScrolled(double y)
{
    scrolled(text_, y);
}

void ScrollPositions::notesScrolled(double y)
{
    scrolled(notes_, y);
}

void ScrollPositions::scrolled(Scroller& s, double y)
{
    s.last = y;
    // The offset is read when the timeout fires, not when it is armed, so the latest one is
    // stored.
    Timekeeper::current().arm(s.timeoutId, kScrollSettleMs, this, [&s] {
        *s.stored = s.last;
        appcalls::save();
    });
}

bool ScrollPositions::storePending()
{
    Timekeeper& time = Timekeeper::current();
    bool pending = false;
    for (Scroller* s : {&text_, &notes_}) {
        // A scroller with nothing waiting keeps the offset Global already has.
        if (s->timeoutId != -1 && time.isPending(s->timeoutId)) {
            time.cancel(s->timeoutId);
            *s->stored = s->last;
            pending = true;
        }
    }
    return pending;
}
