/*
 * Numbers notes and keeps one highlight code per verse in a flat array, indexed by the verse's
 * ordinal in the canon.
 */
#include "model/records.h"

#include "model/canon.h"

#include <algorithm>
#include <atomic>

qint64 newNoteIdentity()
{
    // Atomic, so two threads never get the same number; the first is 1.
    static std::atomic<qint64> last{0};
    return ++last;
}

HighlightGrid::HighlightGrid() : cells_(size_t(canon::kVerseTotal), 0) {}

int HighlightGrid::at(int book, int chapter, int verse) const
{
    if (!canon::isValidVerse(book, chapter, verse))
        return 0;
    return cells_[size_t(canon::verseOrdinal(book, chapter, verse))];
}

void HighlightGrid::set(int book, int chapter, int verse, int code)
{
    // A bad place or code changes nothing; code 0 removes a highlight.
    if (!canon::isValidVerse(book, chapter, verse) || code < 0 || code > 6)
        return;
    cells_[size_t(canon::verseOrdinal(book, chapter, verse))] = std::uint8_t(code);
}

void HighlightGrid::clear()
{
    std::fill(cells_.begin(), cells_.end(), 0);
}

int HighlightGrid::highlightedCount() const
{
    return int(std::count_if(cells_.begin(), cells_.end(), [](auto c) { return c != 0; }));
}
