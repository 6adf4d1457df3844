#pragma once

// What the Zefania and USFX readers share: text helpers and the builder that numbers books,
// chapters and verses as a file gives them.
#include "source.h"

#include <pugixml.hpp>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace libraryimport::reading {

bool named(pugi::xml_node n, const char* name);
bool isSpace(char c);
bool isAsciiDigit(char c);
// `at`, when given, receives for each byte of `text` (and its end) its offset in the result;
// a blank's is where the run of blanks it belongs to begins.
std::string collapsed(std::string_view text, std::vector<int>* at = nullptr);
std::string lower(std::string_view text);
void plainText(pugi::xml_node node, std::string& out, std::initializer_list<const char*> skip = {});
std::string plainText(pugi::xml_node node, std::initializer_list<const char*> skip = {});
bool readStrongs(std::string_view value, std::vector<std::string>& out);
bool reddish(std::string_view css);
bool readVerseNumber(std::string_view text, int& first, int& last);
std::string where(const SourceBook& book, size_t position);
std::string verseWhere(const SourceBook& book, size_t position, int chapter, const SourceVerse& verse);

class Builder {
public:
    explicit Builder(Source& source)
        : source_(source)
    {
    }

    SourceChapter* chapter(SourceBook& book, size_t bookPosition, int number)
    {
        if (!chapterNumbers_.insert(number).second)
            fault(where(book, bookPosition) + ": chapter " + std::to_string(number) + " appears twice");
        book.chapters.push_back({ number, {} });
        verseNumbers_.clear();
        return &book.chapters.back();
    }
    void startBook()
    {
        chapterNumbers_.clear();
        verseNumbers_.clear();
    }
    SourceVerse* verse(SourceChapter& chapter, int first, int last, const SourceBook& book, size_t bookPosition)
    {
        for (int n = first; n <= last; ++n)
            if (!verseNumbers_.insert(n).second) {
                fault(where(book, bookPosition) + " chapter " + std::to_string(chapter.number) + ": verse "
                    + std::to_string(n) + " appears twice");
                break;
            }
        chapter.verses.push_back({ first, last, {}, order_++, {} });
        takeHeadings(chapter.verses.back());
        return &chapter.verses.back();
    }
    // Text before the chapter's first numbered verse.
    void opening(SourceChapter& chapter)
    {
        chapter.verses.push_back({ 0, 0, {}, order_++, {} });
        takeHeadings(chapter.verses.back());
    }
    void fault(std::string text) { source_.faults.push_back(std::move(text)); }

    // A heading stands above the verse that follows it, in this chapter or the next.
    void heading(std::string text)
    {
        if (!text.empty())
            headings_.push_back(std::move(text));
    }
    void endBook(const SourceBook& book, size_t bookPosition)
    {
        if (!headings_.empty())
            leftOut(where(book, bookPosition) + ": a heading after the last verse");
        headings_.clear();
    }
    void continueHeading(const std::string& more)
    {
        if (headings_.empty())
            headings_.push_back(more.substr(1));
        else
            headings_.back() += more;
    }
    void leftOut(std::string why) { source_.marksLeftOut.push_back(std::move(why)); }

private:
    void takeHeadings(SourceVerse& verse)
    {
        verse.marks.headings = std::move(headings_);
        headings_.clear();
    }

    Source& source_;
    std::vector<std::string> headings_;
    std::set<int> chapterNumbers_;
    std::set<int> verseNumbers_;
    int order_ = 0;
};

void readZefania(pugi::xml_node root, Source& source);
void readUsfx(pugi::xml_node root, Source& source);
// The marks of a verse whose text was collapsed: offsets moved with its bytes, spans trimmed
// of the blanks at their ends, and what holds no words dropped.
void collapseMarks(SourceVerse& verse, const std::vector<int>& at, const std::string& text);

} // namespace libraryimport::reading
