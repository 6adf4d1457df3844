/*
 * Holds the selection as the tapped verse and the end it reaches to, and mirrors it in the row
 * model. select() and extendTo() set the range and then arm the time-out, which closes the
 * selection when it runs out.
 */
#include "views/reader/verseselection.h"

#include "platform/timekeeper.h"
#include "views/reader/chapterrowsmodel.h"

namespace {

constexpr int kVerseMenuMs = 5000;

} // namespace

VerseSelection::VerseSelection(ChapterRowsModel& rows, QObject* parent) : QObject(parent), rows_(rows) {}

void VerseSelection::setRange(int verse, int extent)
{
    verse_ = verse;
    extent_ = extent;
    // Rows are one ahead of verses: verses 2 to 4 underline rows 3 to 5.
    rows_.setSelectedRows(first() + 1, last() + 1);
    emit changed();
}

void VerseSelection::select(int verse)
{
    setRange(verse, verse);
    rearm();
}

void VerseSelection::extendTo(int verse)
{
    setRange(verse_ < 0 ? verse : verse_, verse);
    rearm();
}

void VerseSelection::rearm()
{
    Timekeeper::current().arm(timeoutId_, kVerseMenuMs, this, [this] { close(); });
}

void VerseSelection::close()
{
    rows_.setSelectedRows(-1, -1);
    if (verse_ == -1)
        return;
    verse_ = -1;
    extent_ = -1;
    emit changed();
}

void VerseSelection::end()
{
    cancelTimeout();
    close();
}

void VerseSelection::endIfArmed()
{
    if (timeoutId_ != -1)
        end();
}

void VerseSelection::cancelTimeout()
{
    if (timeoutId_ != -1)
        Timekeeper::current().cancel(timeoutId_);
}
