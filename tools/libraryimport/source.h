#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

// A Zefania XML or USFX file read into books, chapters and verses as the file numbers them.
namespace libraryimport {

enum class Format { Zefania, Usfx };
const char* formatName(Format format);

inline constexpr qint64 kMaxSourceBytes = 64 * 1024 * 1024;

struct SourceVerse {
    int number = 0; // 0: text before the chapter's first verse, such as a psalm title
    int lastNumber = 0; // above `number` when the source bridges verses ("17-18")
    std::string text; // plain, white space collapsed
    int order = 0; // reading order over the whole file
};

struct SourceChapter {
    int number = 0;
    std::vector<SourceVerse> verses;
};

struct SourceBook {
    int labelNumber = 0; // Zefania's bnumber, 0 when absent
    std::string code; // USFX book id ("GEN")
    std::string name; // full and short names as the file gives them, possibly empty
    std::string shortName;
    std::vector<SourceChapter> chapters;
};

struct Source {
    Format format = Format::Zefania;
    std::string language; // as the file states it, possibly empty
    std::vector<SourceBook> books;
    std::vector<std::string> faults; // numbering that cannot be read: repeated or unreadable numbers
    int headingsLeftOut = 0; // captions and section headings, which are not verse text
};

// Reads a file of at most kMaxSourceBytes; the format is told by the root element. No entity
// of a document type is expanded and nothing the file names is opened.
std::optional<Source> readSource(const QString& path, QString* error);
std::optional<Source> parseSource(std::string bytes, QString* error);

} // namespace libraryimport
