// Pure text rules that turn a SWORD module's raw OSIS entries into the plain text our
// documents carry. Nothing here touches libsword, so every rule can be tested on a string.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace swordexport {

struct Tag {
  std::string_view name;
  std::string_view attrs;
  bool closing = false;
  bool empty = false;  // <x/>
};

// Reads the tag that starts at osis[pos] == '<'; returns the index after '>' or npos.
size_t readTag(std::string_view osis, size_t pos, Tag& tag);
// The value of attribute `key` in a tag's attributes, empty when absent.
std::string_view attr(std::string_view attrs, std::string_view key);

// Character data between tags as the plain text has it: entities decoded, leftovers scrubbed,
// white space collapsed and trimmed.
std::string plainPiece(std::string_view osis);

// A Bible verse: words only, one line. Footnotes, headings, speakers and line-group markers go;
// canonical psalm titles stay in front of the verse; divine-name markup is dropped but its words
// are kept as written; pilcrows and stray USFM character markers are removed.
std::string verseText(std::string_view osis);

// A commentary entry: paragraphs, headings and outline rows each end up on their own line,
// separated by single line feeds. Verse-number leftovers such as "#(18)" keep only the number.
std::string commentaryText(std::string_view osis);

// A commentary entry too long to lay out at once (the Treasury's whole psalm in one entry) as
// several, each beginning at a line that opens a section ("Verse 3.", "EXPOSITION") once the
// piece before has some length; a short entry comes back whole.
std::vector<std::string> splitLongEntry(const std::string& text, size_t longBytes = 64 * 1024);

// Raw OSIS up to (not including) an appended glossary division, which some modules hang off the
// last verse of the canon.
std::string_view cutGlossary(std::string_view osis);

// Splits a raw entry at the first pre-verse milestone that follows some verse text: the text
// module places a displaced passage behind such a milestone inside another verse.
std::optional<std::pair<std::string_view, std::string_view>> splitAtPreverse(std::string_view osis);

// The closing doxology of Romans as one plain sentence, divided into its three verses
// (16:25 | 16:26 | 16:27). Empty when the sentence does not have the expected shape.
std::optional<std::array<std::string, 3>> splitRomansDoxology(std::string_view text);

// Splits raw OSIS before its wordIndex-th (0-based) <w> element, which must carry the given
// Strong's lemma; empty when it does not, so a changed source cannot be split silently.
std::optional<std::pair<std::string, std::string>> splitBeforeWord(std::string_view osis,
                                                                   int wordIndex,
                                                                   std::string_view lemma);

// Why a finished text is not clean (markup, entities, Strong's numbers, pilcrows, USFM markers,
// control characters; a line feed only where allowLineFeeds is false), or nothing if it is.
std::optional<std::string> leftover(std::string_view text, bool allowLineFeeds);

// Collapses white space runs to one blank; with keepLineFeeds each line is trimmed, runs of line
// feeds become one, and no line is empty.
std::string collapseWhiteSpace(std::string_view text, bool keepLineFeeds);

// Replaces the five XML entities and numeric character references by their characters.
std::string decodeEntities(std::string_view text);

}  // namespace swordexport
