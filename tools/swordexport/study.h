// What a raw OSIS verse holds beside its words (headings, notes, cross-references, the words of
// Christ, the translators' added words, Strong's numbers), placed in the plain text our text
// documents carry. Nothing here touches libsword: references are resolved by a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace swordexport {

struct StudyPlace {
  int book = 0, chapter = 0, verse = 0;  // 0-based, canon order
};

struct StudyRange {
  StudyPlace first, last;
};

// Offsets and spans count UTF-16 code units of the verse's plain text, as the reader sees it.
struct StudyNote {
  int at = 0;  // the marker stands before this offset
  bool crossReference = false;
  std::string text;  // a footnote's words; empty for a list of references
  std::vector<StudyRange> places;
};

struct StudySpan {
  int begin = 0, end = 0;
};

struct StudyWord {
  int begin = 0, end = 0;
  std::uint16_t strong = 0;  // the number, bit 15 set for Greek
};

struct StudyVerse {
  std::vector<std::string> headings;
  std::vector<StudyNote> notes;
  std::vector<StudySpan> christ, added;
  std::vector<StudyWord> words;
  bool empty() const {
    return headings.empty() && notes.empty() && christ.empty() && added.empty() && words.empty();
  }
};

// Places named by a cross-reference's text ("Isaiah 57:15; 66:2"); empty when it names none.
using ReferenceResolver = std::function<std::vector<StudyRange>(std::string_view text)>;

// The study data of one verse whose plain text (verseText of the same entry) is `text`. Pieces
// the plain text drops are skipped; a piece of a word that cannot be placed is told in
// `unplaced` (counted, so the build can refuse a module that changed).
StudyVerse studyOf(std::string_view osis, std::string_view text, const ReferenceResolver& resolve,
                   int* unplaced = nullptr);

// The headings an introduction slot gives the first verse after it: the book's main title
// (after the book's own division, so a module's preface is left out) and section titles.
std::vector<std::string> headingsOfIntroduction(std::string_view osis, bool bookSlot);

// "strong:H0430 strong:G3588" -> its numbers in order (H430, G3588); others are dropped.
std::vector<std::uint16_t> strongNumbers(std::string_view lemma);

// The binary companion document (see src/library/studyformat.h) of a whole canon of verses,
// indexed [book][chapter][verse].
std::string writeStudyDocument(const std::vector<std::vector<std::vector<StudyVerse>>>& verses);

}  // namespace swordexport
