/*
 * Reads the tabs' places from Global, and opens a tab by copying its place into the reading
 * position.
 */
#include "views/reader/readertabs.h"

#include "model/global.h"

namespace readertabs {

QStringList labels()
{
    QStringList labels;
    // Chapters are stored from 0, so chapter 0 is labelled 1.
    for (const TabEntry& t : std::as_const(Global::tabVerse))
        labels << Global::shortBookNames.value(t.book) + u' ' + QString::number(t.chapter + 1);
    return labels;
}

int current()
{
    return Global::currentTab;
}

bool open(int n)
{
    if (n < 0 || n >= Global::tabVerse.size())
        return false;
    Global::currentTab = n;
    Global::currentBook = Global::tabVerse[n].book;
    Global::currentCh = Global::tabVerse[n].chapter;
    // The commentary, note and notes offset belonged to the place left, so they start again at 0.
    Global::currentCommentary = 0;
    Global::currentNote = 0;
    Global::scroller1pos = Global::tabVerse[n].offset;
    Global::scroller2pos = 0;
    return true;
}

} // namespace readertabs
