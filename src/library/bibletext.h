#pragma once

#include "library/documentsource.h"
#include "library/positionalindex.h"
#include "library/studydata.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

// A translation's text, indexed by canon position: book -> chapter -> verse in O(1).
// Positions beyond the canon are ignored; verses a document lacks read as empty.
class BibleText {
public:
    // With the companion study document beside the file when there is one (StudyData).
    static std::unique_ptr<BibleText> load(const QString& path, QString* error = nullptr);
    static std::unique_ptr<BibleText> parse(DocumentSource source, QString* error = nullptr);

    QString verse(int book, int chapter, int verse) const;
    // The translation's study data, or null when it has none (it then reads as plain text).
    const StudyData* study() const { return study_.get(); }
    void setStudy(std::shared_ptr<const StudyData> study) { study_ = std::move(study); }
    // Every verse in canon order, read a window of the document at a time.
    template <typename F>
    void forEachVerse(F&& f) const;

    // Verses that have text, and the bytes this object holds.
    int nonEmptyVerseCount() const;
    size_t memoryBytes() const;

private:
    BibleText() = default;

    DocumentSource source_;
    std::string arena_;
    std::vector<TextSlot> slots_; // one per verse of the canon
    std::shared_ptr<const StudyData> study_;
};

template <typename F>
void BibleText::forEachVerse(F&& f) const
{
    positional::TextWindow window(source_, arena_);
    for (int ordinal = 0; ordinal < int(slots_.size()); ++ordinal)
        f(ordinal, window.stringOf(slots_[size_t(ordinal)]));
}
