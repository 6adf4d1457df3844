#pragma once

#include "library/documentbuffer.h"

#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A translation's text, indexed by canon position: book -> chapter -> verse in O(1).
// Positions beyond the canon are ignored; verses a document lacks read as empty.
class BibleText {
public:
    static std::unique_ptr<BibleText> load(const QString& path, QString* error = nullptr);
    static std::unique_ptr<BibleText> parse(DocumentBuffer buffer, QString* error = nullptr);

    QString verse(int book, int chapter, int verse) const;
    std::string_view verseUtf8(int book, int chapter, int verse) const;

    // Verses that have text, and the bytes this object holds.
    int nonEmptyVerseCount() const;
    size_t memoryBytes() const;

private:
    BibleText() = default;

    DocumentBuffer buffer_;
    std::string arena_;
    std::vector<TextSlot> slots_; // one per verse of the canon
};
