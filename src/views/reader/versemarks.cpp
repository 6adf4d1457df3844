/*
 * Rebuilds one chapter's flags from the bookmarks and the given notes; a verse with both holds 3,
 * the two bits together, and entries that point outside the chapter's verses are skipped.
 */
#include "views/reader/versemarks.h"

#include "model/global.h"

void VerseMarks::build(int book, int chapter, int verseCount, const QList<int>& noteIndexes)
{
    marks_.fill(None, std::max(0, verseCount));
    for (const BookmarkEntry& b : std::as_const(Global::bookmarks)) {
        if (b.book == book && b.chapter == chapter && b.verse >= 0 && b.verse < marks_.size())
            marks_[b.verse] |= Bookmark;
    }
    for (int i : noteIndexes) {
        if (i < 0 || i >= Global::notes.size())
            continue;
        const int verse = Global::notes.at(i).verse;
        if (verse >= 0 && verse < marks_.size())
            marks_[verse] |= Note;
    }
}
