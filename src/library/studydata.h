#pragma once

#include "library/documentsource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

// 0-based canon positions.
struct StudyPlace {
    int book = 0, chapter = 0, verse = 0;
};

struct StudyRange {
    StudyPlace first, last;
};

// A part of a verse's text, in UTF-16 code units of the text the translation's document gives
// (QString indices): [begin, end).
struct StudySpan {
    int begin = 0, end = 0;
};

// One tagged word and its Strong's number ("H7225", "G3588"). A word with two numbers comes
// twice with the same span.
struct StudyWord {
    int begin = 0, end = 0;
    QString strong;
};

struct StudyNote {
    int at = 0; // its marker stands before this offset of the verse's text
    bool crossReference = false;
    QString text; // a footnote's words; empty for a list of places
    QList<StudyRange> places;
};

struct StudyVerse {
    QStringList headings; // shown above the verse, in order
    QList<StudyNote> notes;
    QList<StudySpan> christ; // the words of Christ
    QList<StudySpan> added;  // the translators' added words
    QList<StudyWord> words;  // in text order
    bool isEmpty() const
    {
        return headings.isEmpty() && notes.isEmpty() && christ.isEmpty() && added.isEmpty() && words.isEmpty();
    }
};

struct StudyChapter {
    std::vector<StudyVerse> verses; // the chapter's verse count, or empty when it has nothing
};

// A translation's companion study document ("WEB.xml" -> "WEB.study"): only its chapter table
// is held; a chapter is read and decoded when asked for, and the last few are kept. A damaged
// chapter reads as empty, so a hostile file costs its study data, never the text.
// Safe to call from any thread.
class StudyData {
public:
    static QString companionPath(const QString& textPath);
    // Null when there is no file (error empty) or when it is not a study document.
    static std::unique_ptr<StudyData> load(const QString& path, QString* error = nullptr);
    static std::unique_ptr<StudyData> parse(DocumentSource source, QString* error = nullptr);

    // What the translation's companion carries anywhere.
    bool hasHeadings() const;
    bool hasNotes() const;
    bool hasWordsOfChrist() const;
    bool hasAddedWords() const;
    bool hasStrongs() const;

    std::shared_ptr<const StudyChapter> chapter(int book, int chapter) const;
    StudyVerse verse(int book, int chapter, int verse) const;
    QList<StudyWord> words(int book, int chapter, int verse) const;
    // The numbers of the word under a character offset of the verse's text (a tap), in order.
    QStringList strongsAt(int book, int chapter, int verse, int offset) const;

    size_t memoryBytes() const;

private:
    StudyData() = default;
    std::shared_ptr<const StudyChapter> decode(int ordinal) const;

    struct Block {
        std::uint32_t offset = 0, length = 0;
    };
    DocumentSource source_;
    std::vector<Block> table_;
    std::uint32_t flags_ = 0;

    static constexpr int kKept = 4;
    mutable std::mutex mutex_;
    mutable std::array<std::pair<int, std::shared_ptr<const StudyChapter>>, kKept> kept_{};
    mutable int nextKept_ = 0;
};
