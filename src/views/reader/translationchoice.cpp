/*
 * Keeps the two choices of translation as positions in one filtered list and carries a new choice
 * through to the app's globals. build() fills names and catalog indexes side by side, so one
 * position means the same translation in both. It has to run before a choice is made: choose()
 * refuses each position while the list is empty.
 */
#include "views/reader/translationchoice.h"

#include "model/global.h"
#include "views/reader/appcalls.h"

void TranslationChoice::build()
{
    names_.clear();
    catalogIndexes_.clear();
    first_ = 0;
    second_ = 0;
    for (int i : std::as_const(Global::bibleIndexSorted)) {
        if (!Global::bibleExists.value(i))
            continue;
        // A chosen translation that is not on the device leaves its position at 0, the top of the
        // list.
        if (i == Global::bible1selected)
            first_ = int(names_.size());
        if (i == Global::bible2selected)
            second_ = int(names_.size());
        names_ << Global::bibleShortNames.value(i);
        catalogIndexes_ << i;
    }
}

bool TranslationChoice::chooseFirst(int position)
{
    return choose(first_, Global::bible1selected, false, position);
}

bool TranslationChoice::chooseSecond(int position)
{
    return choose(second_, Global::bible2selected, true, position);
}

// Save, then load the chosen text and rename the books: the order a change of translation keeps.
bool TranslationChoice::choose(int& listIndex, int& selected, bool second, int position)
{
    if (position < 0 || position >= catalogIndexes_.size())
        return false;
    listIndex = position;
    selected = catalogIndexes_.at(position);
    appcalls::save();
    appcalls::loadChosenText(second);
    return true;
}

bool TranslationChoice::parallel()
{
    return Global::parallelMode;
}

QString TranslationChoice::toggleParallelLabel()
{
    return Global::parallelMode ? u"Parallel Off"_qs : u"Parallel On"_qs;
}

void TranslationChoice::toggleParallel()
{
    Global::parallelMode = !Global::parallelMode;
    appcalls::save();
}

bool TranslationChoice::changedSinceShown(ChapterLayoutKind layout)
{
    // The layout starts unset, so the first call reports a change.
    if (shownLayout_ == layout && shownFirst_ == first_ && shownSecond_ == second_)
        return false;
    shownLayout_ = layout;
    shownFirst_ = first_;
    shownSecond_ = second_;
    return true;
}
