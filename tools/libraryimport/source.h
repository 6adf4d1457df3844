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

// A place a cross-reference names, as the file numbers it; book 0-65 (-1 for none).
struct SourcePlace {
    int book = -1;
    int chapter = 0, verse = 0, lastVerse = 0;
};

// What a verse carries beside its words, at byte offsets of its text: what the study companion
// is made of.
struct SourceNote {
    int at = 0; // the marker stands before this offset
    bool crossReference = false;
    std::string text; // a footnote's words; for a cross-reference, the places as written
    std::vector<SourcePlace> places; // the places it names by number
};

struct SourceSpan {
    int begin = 0, end = 0;
};

struct SourceWord {
    int begin = 0, end = 0;
    std::vector<std::string> strongs; // "H7225", "G26", or "7225" where the testament decides
};

struct SourceMarks {
    std::vector<std::string> headings; // above the verse, in order
    std::vector<SourceNote> notes;
    std::vector<SourceSpan> christ;
    std::vector<SourceWord> words;
    bool empty() const { return headings.empty() && notes.empty() && christ.empty() && words.empty(); }
};

struct SourceVerse {
    int number = 0; // 0: text before the chapter's first verse, such as a psalm title
    int lastNumber = 0; // above `number` when the source bridges verses ("17-18")
    std::string text; // plain, white space collapsed
    int order = 0; // reading order over the whole file
    SourceMarks marks;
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
    bool hasMarks = false; // some verse carries study marks
    std::vector<std::string> marksLeftOut; // study marks that could not be read, and why
};

// Reads a file of at most kMaxSourceBytes; the format is told by the root element. No entity
// of a document type is expanded and nothing the file names is opened.
std::optional<Source> readSource(const QString& path, QString* error);
std::optional<Source> parseSource(std::string bytes, QString* error);

} // namespace libraryimport
