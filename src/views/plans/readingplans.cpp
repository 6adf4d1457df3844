/*
 * Fills the plans list and keeps the chosen row, its plan number and its text in step. RPIndex_
 * leads from a row to a plan number, as the list leaves out unreadable plans and, in the user's
 * own list, those not on it. initNotesList loads the plans before the list is built, and
 * updateRPList ends by selecting a row again where there is one. The chosen plan goes to the days
 * screen through Global::selectedRP.
 */
#include "views/plans/readingplans.h"

#include "app/kindrel.h"
#include "model/global.h"
#include "model/planprogress.h"
#include "model/readingplandata.h"

QStringList ReadingPlans::sortItems() const
{
    return {QStringLiteral("All Reading Plans"), QStringLiteral("My Reading Plans List")};
}

int ReadingPlans::sortType() const
{
    return Global::RPsortType;
}

void ReadingPlans::initNotesList()
{
    builtInUnreadable_ = !readingplans::loadReadingPlans(kindrel::instance()->assetPath(QLatin1StringView(readingplans::kDocument)));
    updateRPList();
}

void ReadingPlans::updateRPList()
{
    rpList_.clear();
    RPIndex_.clear();
    // Sort type 1 is the second entry of sortItems, the user's own list.
    const bool mineOnly = Global::RPsortType == 1;
    for (int p = 0; p < readingplans::planCount(); ++p) {
        // Rows of plans that cannot be read would be blank and open empty days.
        if (!readingplans::isAvailable(p))
            continue;
        if (mineOnly) {
            planprogress::ensureMembership(p);
            if (!planprogress::isMyPlan(p))
                continue;
        }
        rpList_ << readingplans::name(p);
        RPIndex_ << p;
    }
    emit listChanged();
    // The stored row is kept while it still fits; with three rows left, a stored 3 falls back to
    // row 0.
    if (Global::RPlistIndex >= 0 && Global::RPlistIndex < rpList_.size()) {
        rpSelected(Global::RPlistIndex);
    } else if (!rpList_.isEmpty()) {
        rpSelected(0);
    } else {
        // With no rows, -1 makes planSelected false, which stops toggling, resetting and opening.
        selectedLine_ = -1;
        currentRP_ = -1;
        rpText_ = unreadableNotice();
        emit selectionChanged();
    }
}

void ReadingPlans::updateSort(int sortType)
{
    if (sortType < 0 || sortType >= sortItems().size())
        return;
    Global::RPsortType = sortType;
    // -1 fits no row, so updateRPList selects the first one of the new list.
    Global::RPlistIndex = -1;
    updateRPList();
}

void ReadingPlans::rpSelected(int line)
{
    if (line < 0 || line >= RPIndex_.size())
        return;
    rpText_.clear();
    emit scrollToTopRequested();
    Global::RPlistIndex = line;
    selectedLine_ = line;
    // With RPIndex_ holding 0, 3, 5, row 2 is plan 5.
    currentRP_ = Global::selectedRP = RPIndex_.at(line);
    planprogress::ensureMembership(currentRP_);
    addButtonText_ = planprogress::isMyPlan(currentRP_) ? QStringLiteral("Remove From My List")
                                                        : QStringLiteral("Add To My Reading List");
    rpText_ = unreadableNotice() + readingplans::name(currentRP_) + u"\n\n"_qs + readingplans::description(currentRP_);
    emit selectionChanged();
}

QString ReadingPlans::unreadableNotice() const
{
    return builtInUnreadable_ ? tr("The built-in reading plans could not be read.") + u"\n\n"_qs : QString();
}

void ReadingPlans::toggleMyRP()
{
    if (!planSelected())
        return;
    planprogress::toggleMyRP(currentRP_);
    addButtonText_ = planprogress::isMyPlan(currentRP_) ? QStringLiteral("Remove From My Plans")
                                                        : QStringLiteral("Add To My Plans");
    emit selectionChanged();
    // A plan taken off must leave the user's own list at once; the rebuild then selects the plan
    // now standing in that row.
    if (Global::RPsortType == 1)
        updateRPList();
    kindrel::instance()->saveSharedObjectData();
}

void ReadingPlans::resetRP()
{
    if (!planSelected())
        return;
    planprogress::resetRP(currentRP_);
    kindrel::instance()->saveSharedObjectData();
}

void ReadingPlans::openSelectedPlan()
{
    if (planSelected())
        kindrel::instance()->pushScreen(QStringLiteral("RPDetailsView"));
}

void ReadingPlans::openImport()
{
    kindrel::instance()->pushScreen(QStringLiteral("ImportRPView"));
}
