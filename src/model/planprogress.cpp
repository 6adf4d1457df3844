/*
 * Reads and writes the progress lists in Global through a few helpers that let an index lie beyond
 * a list's end. CBOR lists are values here, so a change to the nested status copies out the plan's
 * list, then the day's, sets the flag, and puts both back from the inside out. Leaving out either
 * write-back would lose the change. Writers turn away negative indexes before they reach putAt.
 */
#include "model/planprogress.h"

#include "model/global.h"
#include "model/readingplandata.h"

#include <QCborArray>
#include <QCborValue>

namespace planprogress {
namespace {

// An entry beyond the end of a list is as absent as a hole in it.
QCborValue entryAt(const QCborArray& list, qsizetype i)
{
    return i >= 0 && i < list.size() ? list.at(i) : QCborValue(QCborValue::Undefined);
}

// Holes before `i` stay absent.
void putAt(QCborArray& list, qsizetype i, const QCborValue& value)
{
    // Fills up to and including i, so the assignment below meets an existing slot: a list of 2
    // with i = 4 grows to 5.
    while (list.size() <= i)
        list.append(QCborValue(QCborValue::Undefined));
    list[i] = value;
}

QCborArray listAt(const QCborArray& list, qsizetype i)
{
    const QCborValue v = entryAt(list, i);
    return v.isArray() ? v.toArray() : QCborArray();
}

} // namespace

bool isMyPlan(int plan)
{
    return entryAt(Global::myPlans, plan).isTrue();
}

void ensureMembership(int plan)
{
    if (plan >= 0 && !entryAt(Global::myPlans, plan).isBool())
        putAt(Global::myPlans, plan, false);
}

void toggleMyRP(int plan)
{
    if (plan >= 0)
        putAt(Global::myPlans, plan, !isMyPlan(plan));
}

std::optional<int> plansDay(int plan)
{
    const QCborValue v = entryAt(Global::plansDay, plan);
    // The range test comes before the narrowing to int, since a stored integer may be 64 bits
    // wide.
    if (!v.isInteger() || v.toInteger() < 0 || v.toInteger() > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v.toInteger());
}

void setPlansDay(int plan, int day)
{
    if (plan >= 0)
        putAt(Global::plansDay, plan, day);
}

bool isCompleted(int plan, int day, int k)
{
    return entryAt(listAt(listAt(Global::plansStatus, plan), day), k).isTrue();
}

void createDayEntries(int plan, int day, int passages)
{
    if (plan < 0 || day < 0)
        return;
    QCborArray planStatus = listAt(Global::plansStatus, plan);
    QCborArray dayStatus = listAt(planStatus, day);
    // Flags that are already true or false stay, so a second call with the same day and count
    // changes nothing.
    for (int k = 0; k < passages; ++k)
        if (!entryAt(dayStatus, k).isBool())
            putAt(dayStatus, k, false);
    putAt(planStatus, day, dayStatus);
    putAt(Global::plansStatus, plan, planStatus);
}

bool togglePassage(int plan, int day, int k)
{
    if (plan < 0 || day < 0 || k < 0)
        return false;
    QCborArray planStatus = listAt(Global::plansStatus, plan);
    QCborArray dayStatus = listAt(planStatus, day);
    const bool now = !entryAt(dayStatus, k).isTrue();
    putAt(dayStatus, k, now);
    putAt(planStatus, day, dayStatus);
    putAt(Global::plansStatus, plan, planStatus);
    return now;
}

void resetRP(int plan)
{
    if (plan < 0)
        return;
    QCborArray planStatus = listAt(Global::plansStatus, plan);
    // Taken out first, so each day's list is changed in place rather than copied.
    putAt(Global::plansStatus, plan, QCborArray());
    // Days are counted by the plan, not by the stored list, so days that had no entry get one too.
    const int days = readingplans::numDays(plan);
    for (int d = 0; d < days; ++d) {
        QCborArray dayStatus = listAt(planStatus, d);
        putAt(planStatus, d, QCborArray());
        const int passages = readingplans::numPassages(plan, d);
        for (int k = 0; k < passages; ++k)
            putAt(dayStatus, k, false);
        putAt(planStatus, d, dayStatus);
    }
    putAt(Global::plansStatus, plan, planStatus);
    setPlansDay(plan, 0);
}

} // namespace planprogress
