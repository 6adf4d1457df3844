// What we know about each source module: the verses it leaves empty and the passages it numbers
// differently from the King James Version. Kept as data, so a change in a module fails the build.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace swordexport {

// A module slot that holds more than one KJV verse is cut before its `word`-th (0-based) <w>
// element, which must carry the Strong's number `lemma`.
struct WordSplit {
  int chapter;  // 1-based, the module's slot
  int verse;
  int word;
  std::string_view lemma;
};

// A module slot that continues the verse of the slot before it.
struct VerseSlot {
  int chapter;  // 1-based
  int verse;
};

// Chapters of one book whose verse division differs from the KJV although the module declares
// KJV versification: the module merges verses into one slot, divides others in two, and leaves
// slots empty. The merged slots are cut as listed, the divided ones joined, empty slots are
// dropped, and the resulting verses fill the KJV positions of the chapters in order.
struct Renumbering {
  std::string_view book;  // OSIS id
  int firstChapter;       // 1-based, inclusive
  int lastChapter;
  std::span<const WordSplit> splits;
  std::span<const VerseSlot> joins = {};
};

std::span<const Renumbering> renumberings(std::string_view module);

// OSIS references ("Luke.17.36") of KJV positions the module has no text for.
std::span<const std::string_view> emptyVerses(std::string_view module);

// Applies one renumbering to a book's raw slots (chapters and verses 0-based, KJV shaped).
// Returns why it cannot be applied, or nothing on success.
std::optional<std::string> applyRenumbering(const Renumbering& r,
                                            std::vector<std::vector<std::string>>& chapters);

}  // namespace swordexport
