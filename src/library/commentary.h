#pragma once

#include "library/documentsource.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

// The verse-by-verse commentary: entries of each chapter in reading order, reached by
// book, chapter and entry position in O(1).
class Commentary {
public:
    static std::unique_ptr<Commentary> load(const QString& path, QString* error = nullptr);
    static std::unique_ptr<Commentary> parse(DocumentSource source, QString* error = nullptr);

    int entryCount(int book, int chapter) const;
    QString entry(int book, int chapter, int index) const;
    QString title() const { return title_; }

    int totalEntries() const { return int(entries_.size()); }
    size_t memoryBytes() const;

private:
    Commentary() = default;

    DocumentSource source_;
    std::string arena_;
    QString title_;
    std::vector<std::uint32_t> chapterStart_; // first entry of each canon chapter, plus a sentinel
    std::vector<TextSlot> entries_;
};
