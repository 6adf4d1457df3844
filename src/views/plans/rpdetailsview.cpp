/*
 * Shows one day of the plan in Global::selectedRP and records which passages are read. initRPList
 * sets the plan and its day, and each change of day goes through loadReadings, which refills the
 * labels, the read marks and the passage parts, stores the day as the plan's current one and
 * saves. Those three lists grow together, so one index k means the same passage in all of them.
 * Passages open in the reader or are queued for listening once their parts resolve to a position.
 */
#include "views/plans/rpdetailsview.h"

#include "app/kindrel.h"
#include "listening/listening.h"
#include "listening/mediasession.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/planprogress.h"
#include "model/readingplandata.h"

QVariantList RPDetailsView::readingDone() const
{
    QVariantList out;
    for (bool d : done_)
        out << d;
    return out;
}

void RPDetailsView::initRPList()
{
    // Reached through the plans screen, which loads the plans; opened on its own (a
    // restored stack, a picture of the screen) it loads them itself.
    if (!Global::readingPlans)
        readingplans::loadReadingPlans(kindrel::instance()->assetPath(QLatin1StringView(readingplans::kDocument)));
    plan_ = Global::selectedRP;
    title_ = readingplans::name(plan_);
    dayItems_.clear();
    const int days = readingplans::numDays(plan_);
    for (int d = 0; d < days; ++d)
        dayItems_ << u"Day "_qs + QString::number(d + 1);
    const std::optional<int> last = planprogress::plansDay(plan_);
    // A day the plan does not have (a damaged record) opens the first day instead.
    selectedDay_ = last && *last < days ? *last : 0;
    // A plan opened for the first time gets day 0 recorded as its current day.
    if (!last)
        planprogress::setPlansDay(plan_, 0);
    emit planChanged();
    loadReadings();
}

void RPDetailsView::daySelected(int day)
{
    if (day < 0 || day >= dayItems_.size())
        return;
    selectedDay_ = day;
    loadReadings();
}

void RPDetailsView::loadReadings()
{
    readingLabels_.clear();
    done_.clear();
    verses_.clear();
    const int d = selectedDay_;
    const int passages = readingplans::numPassages(plan_, d);
    // The day's entries are created before the loop below asks isCompleted about them.
    planprogress::createDayEntries(plan_, d, passages);
    rpText_ = readingplans::dayTitle(plan_, d);
    for (int k = 0; k < passages; ++k) {
        const QStringList parts = readingplans::passage(plan_, d, k);
        done_ << planprogress::isCompleted(plan_, d, k);
        readingLabels_ << readingplans::passageLabel(parts);
        verses_ << parts;
    }
    // A day without a title of its own gets one from its number: d = 4 gives "Passages for Day 5".
    if (rpText_.isEmpty())
        rpText_ = u"Passages for Day "_qs + QString::number(d + 1);
    planprogress::setPlansDay(plan_, d);
    emit dayChanged();
    emit doneChanged();
    kindrel::instance()->saveSharedObjectData();
}

void RPDetailsView::togglePressed(int k)
{
    if (k < 0 || k >= done_.size())
        return;
    // The mark shown is what togglePassage returns, so the screen follows the stored record.
    done_[k] = planprogress::togglePassage(plan_, selectedDay_, k);
    emit doneChanged();
    kindrel::instance()->saveSharedObjectData();
}

void RPDetailsView::buttonPressed(int k)
{
    // value() gives an empty list for a k outside the day's passages, so a bad index needs no
    // check of its own.
    const std::optional<readingplans::ReadingPosition> at = readingplans::readingPosition(verses_.value(k));
    if (!at)
        return;
    kindrel::instance()->openInReader(at->book, at->chapter, at->verse);
}

void RPDetailsView::listenToday()
{
    QList<Listening::Passage> passages;
    for (const QStringList& parts : std::as_const(verses_)) {
        const std::optional<readingplans::ReadingPosition> at = readingplans::readingPosition(parts);
        if (!at)
            continue;
        // "Genesis 1" the chapter, "Genesis 1:5" that verse, "Genesis 1:5-e" on to the end.
        int last = -1;
        // Verses count from 0 here: a fourth part of "8" gives last = 7, and three parts end on
        // the verse they start with. -1 stays for a whole chapter or an open end.
        if (parts.size() == 3)
            last = at->verse;
        else if (parts.size() >= 4 && parts.at(3) != u"e")
            last = parts.at(3).toInt() - 1;
        passages.append({at->book, at->chapter, at->verse, last});
    }
    if (passages.isEmpty())
        return;
    MediaSession::instance();
    Listening::instance()->startPassages(passages, Global::parallelMode);
    // Opens the first passage that resolved to a position, which need not be the day's first, as
    // the loop skips those that do not.
    kindrel::instance()->openInReader(passages.constFirst().book, passages.constFirst().chapter, passages.constFirst().first);
}

void RPDetailsView::goPrev()
{
    if (selectedDay_ > 0)
        daySelected(selectedDay_ - 1);
}

void RPDetailsView::goNext()
{
    if (selectedDay_ < dayItems_.size() - 1)
        daySelected(selectedDay_ + 1);
}
