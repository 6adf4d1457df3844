/*
 * Holds per-module tables of verse division and the routine that brings a book's raw slots into
 * KJV positions. A caller looks up a module's entries with renumberings and passes each one, with
 * the book's chapters, to applyRenumbering. That routine flattens the chapter range into one list
 * of verses, cutting, joining and dropping slots on the way, then deals the list back out over the
 * same slots. The tables are compile-time constants, so the spans handed out stay valid for the
 * whole run.
 */
#include "modules.h"

#include <algorithm>
#include <array>

#include "cleanup.h"

namespace swordexport {

namespace {

// spaRV1909eb declares KJV versification but keeps the Spanish verse division in these
// passages; the word positions were found by matching the Strong's numbers of both texts.
constexpr std::array<WordSplit, 1> kNum13{{{13, 33, 23, "H7200"}}};
constexpr std::array<WordSplit, 1> kNum30{{{30, 16, 6, "H0428"}}};
constexpr std::array<WordSplit, 1> kSam24{{{24, 22, 9, "H1732"}}};
constexpr std::array<WordSplit, 1> kSam20{{{20, 25, 5, "H5896"}}};
constexpr std::array<WordSplit, 1> kChr33{{{33, 10, 6, "H3068"}}};
constexpr std::array<WordSplit, 1> kJob35{{{35, 15, 8, "H0347"}}};
// Eight cuts in one slot give nine verses, so eight other slots in Job 38-40 must come up empty
// for the counts to agree.
constexpr std::array<WordSplit, 8> kJob39{{{39, 30, 6, "H7931"}, {39, 30, 13, "H8033"},
                                           {39, 30, 19, "H1931"}, {39, 30, 25, "H6030"},
                                           {39, 30, 29, "H3250"}, {39, 30, 37, "H6030"},
                                           {39, 30, 41, "H2005"}, {39, 30, 48, "H0259"}}};
constexpr std::array<WordSplit, 1> kHos12{{{12, 14, 7, "H3707"}}};
constexpr std::array<WordSplit, 1> kJonah2{{{2, 10, 9, "H0559"}}};
constexpr std::array<WordSplit, 1> kActs19{{{19, 40, 16, "G2532"}}};
constexpr std::array<WordSplit, 1> kCor13{{{13, 12, 5, "G3956"}}};
constexpr std::array<WordSplit, 1> kKgs22{{{22, 53, 17, "H5647"}}};
// Joining 22:44 to the slot before it removes one verse and the cut in 22:53 adds one, so the
// chapter's total is unchanged.
constexpr std::array<VerseSlot, 1> kKgs22Joins{{{22, 44}}};
constexpr std::array<WordSplit, 1> kChr21{{{21, 30, 10, "H1732"}}};
constexpr std::array<VerseSlot, 1> kChr21Joins{{{21, 16}}};

// The chapter range must take in both the merged slots and the empty ones that balance them, since
// verses move only within one entry's range.
constexpr std::array<Renumbering, 13> kSpanish{{
    {"Num", 12, 13, kNum13},
    {"Num", 29, 30, kNum30},
    {"1Sam", 23, 24, kSam24},
    {"2Sam", 20, 20, kSam20},
    {"1Kgs", 22, 22, kKgs22, kKgs22Joins},
    {"1Chr", 21, 21, kChr21, kChr21Joins},
    {"2Chr", 33, 33, kChr33},
    {"Job", 35, 35, kJob35},
    {"Job", 38, 40, kJob39},
    {"Hos", 11, 12, kHos12},
    {"Jonah", 1, 2, kJonah2},
    {"Acts", 19, 19, kActs19},
    {"2Cor", 13, 13, kCor13},
}};

constexpr std::array<std::string_view, 4> kWebEmpty{
    "Luke.17.36", "Acts.8.37", "Acts.15.34", "Acts.24.7",
};

}  // namespace

// The name must match exactly; any other module gets an empty span, meaning there is nothing to
// renumber.
std::span<const Renumbering> renumberings(std::string_view module) {
  if (module == "spaRV1909eb") return kSpanish;
  return {};
}

std::span<const std::string_view> emptyVerses(std::string_view module) {
  if (module == "engWEB2015eb") return kWebEmpty;
  return {};
}

// The slots are only read until the final loop, so every error return leaves chapters as it was.
std::optional<std::string> applyRenumbering(const Renumbering& r,
                                            std::vector<std::vector<std::string>>& chapters) {
  const std::string where = std::string(r.book) + " " + std::to_string(r.firstChapter) + "-" +
                            std::to_string(r.lastChapter);
  if (r.firstChapter < 1 || r.lastChapter < r.firstChapter ||
      r.lastChapter > static_cast<int>(chapters.size()))
    return where + ": chapters outside the book";
  std::vector<std::string> verses;
  // Counts all slots in the range, empty ones included, as the number of verses needed at the end.
  size_t positions = 0;
  for (int c = r.firstChapter; c <= r.lastChapter; ++c) {
    auto& slots = chapters[c - 1];
    positions += slots.size();
    for (int v = 1; v <= static_cast<int>(slots.size()); ++v) {
      std::string raw = slots[v - 1];
      std::vector<const WordSplit*> cuts;
      for (const WordSplit& s : r.splits)
        if (s.chapter == c && s.verse == v) cuts.push_back(&s);
      // Cut from the last word back, so the word positions of the earlier cuts stay valid.
      std::sort(cuts.begin(), cuts.end(), [](auto* a, auto* b) { return a->word > b->word; });
      std::vector<std::string> pieces;
      for (const WordSplit* s : cuts) {
        auto parts = splitBeforeWord(raw, s->word, s->lemma);
        if (!parts)
          return std::string(r.book) + "." + std::to_string(c) + "." + std::to_string(v) +
                 ": no word " + std::to_string(s->word) + " with Strong's number " +
                 std::string(s->lemma) + " to split at";
        // Each tail goes in front of the later ones, which restores reading order: cuts at 25 and
        // 6 leave words 0-5, 6-24 and 25 onward.
        pieces.insert(pieces.begin(), std::move(parts->second));
        raw = std::move(parts->first);
      }
      pieces.insert(pieces.begin(), std::move(raw));
      const bool joins = std::any_of(r.joins.begin(), r.joins.end(), [&](const VerseSlot& j) {
        return j.chapter == c && j.verse == v;
      });
      if (joins) {
        // A join needs an earlier verse collected within this range, and the slot itself must not
        // have been cut.
        if (verses.empty() || pieces.size() != 1)
          return std::string(r.book) + "." + std::to_string(c) + "." + std::to_string(v) +
                 ": nothing to join the slot to";
        verses.back() += " " + pieces.front();
        continue;
      }
      for (auto& piece : pieces)
        if (!verseText(piece).empty()) verses.push_back(std::move(piece));
    }
  }
  // Equal counts keep the index below within verses and ensure that no verse is left over.
  if (verses.size() != positions)
    return where + ": " + std::to_string(verses.size()) + " verses for " +
           std::to_string(positions) + " KJV positions";
  size_t next = 0;
  for (int c = r.firstChapter; c <= r.lastChapter; ++c)
    for (auto& slot : chapters[c - 1]) slot = std::move(verses[next++]);
  return std::nullopt;
}

}  // namespace swordexport
