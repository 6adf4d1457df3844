#pragma once

#include <QList>
#include <QStringList>
#include <vector>

// The one model of the Bible's shape: 66 books, their chapters and verses, all 0-based.
namespace canon {

inline constexpr int kBookCount = 66;
inline constexpr int kFirstNewTestamentBook = 39;
inline constexpr int kChapterTotal = 1189;
inline constexpr int kVerseTotal = 31102;

const std::vector<std::vector<int>>& verseCounts();
QList<QList<int>> buildVerseCountTable();

int chapterCount(int book);              // 0 for a book outside the canon
int verseCount(int book, int chapter);   // 0 for a chapter outside the canon
bool isValidChapter(int book, int chapter);
bool isValidVerse(int book, int chapter, int verse);

inline bool isOldTestament(int book) { return book < kFirstNewTestamentBook; }
inline bool isNewTestament(int book) { return book > kFirstNewTestamentBook - 1; }

// Flat positions over the whole canon; the arguments must be valid.
int chapterOrdinal(int book, int chapter); // 0 .. kChapterTotal - 1
int verseOrdinal(int book, int chapter, int verse); // 0 .. kVerseTotal - 1

// Fallback names where a catalog entry lacks its own.
const QStringList& englishBookNames();
const QStringList& englishShortBookNames();

} // namespace canon
