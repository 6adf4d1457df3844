#pragma once

#include <QList>

// Which verses of the chapter shown carry a bookmark or a note of the user's, for the small
// marks beside their numbers. Built with each chapter from the notes the panel has already
// picked out of all of them, so a chapter costs one pass over the bookmarks and nothing more.
class VerseMarks {
public:
    enum Mark { None = 0, Bookmark = 1, Note = 2 };

    // The chapter of `book` and `chapter`, of `verseCount` verses; `noteIndexes` are the
    // positions in Global::notes of the chapter's notes.
    void build(int book, int chapter, int verseCount, const QList<int>& noteIndexes);
    // The marks of a 0-based verse, a combination of Mark; None outside the chapter.
    int at(int verse) const { return verse >= 0 && verse < marks_.size() ? int(marks_.at(verse)) : int(None); }

private:
    QList<unsigned char> marks_;
};
