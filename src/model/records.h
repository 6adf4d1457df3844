#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

// Plain records held by Global. Places are 0-based canon indexes.

// A number no other note of this run has had.
qint64 newNoteIdentity();

struct NoteDataObject {
    int chapter = 0;
    int book = 0;
    int verse = 0;
    int year = 2010;
    int month = 0; // 0 = January
    int day = 1;
    QString title;
    QString note;
    // Which note this is while the program runs, whatever its place in Global::notes; a
    // screen that holds a note across other screens' deletions finds it by this. Not stored,
    // and not part of what makes two notes equal.
    qint64 identity = newNoteIdentity();

    bool operator==(const NoteDataObject& other) const
    {
        return chapter == other.chapter && book == other.book && verse == other.verse && year == other.year
            && month == other.month && day == other.day && title == other.title && note == other.note;
    }
};

struct BookmarkEntry {
    int book = 0;
    int chapter = 0;
    int verse = 0;
    bool operator==(const BookmarkEntry&) const = default;
};

struct HistoryEntry {
    int book = 0;
    int chapter = 0;
    bool operator==(const HistoryEntry&) const = default;
};

struct TabEntry {
    int book = 0;
    int chapter = 0;
    double offset = 0;
    bool operator==(const TabEntry&) const = default;
};

// One highlight code (0 none, 1-6 a colour) for every verse of the canon.
class HighlightGrid {
public:
    HighlightGrid();

    int at(int book, int chapter, int verse) const;
    void set(int book, int chapter, int verse, int code);
    void clear();
    int highlightedCount() const;

    // Every cell in canon order (book, chapter, verse), one byte each.
    const std::uint8_t* cells() const { return cells_.data(); }
    std::uint8_t* cells() { return cells_.data(); }

    bool operator==(const HighlightGrid&) const = default;

private:
    std::vector<std::uint8_t> cells_;
};

// What the user data file carries: the notes, the highlights and the bookmarks.
struct UserDataSet {
    QList<NoteDataObject> notes;
    HighlightGrid highlights;
    QList<BookmarkEntry> bookmarks;
};
