#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Plain records held by Global. Places are 0-based canon indexes.

struct NoteDataObject {
    int chapter = 0;
    int book = 0;
    int verse = 0;
    int year = 2010;
    int month = 0; // 0 = January
    int day = 1;
    QString title;
    QString note;

    bool operator==(const NoteDataObject&) const = default;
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
