// Strong's dictionary entries, as the SWORD modules carry them in TEI, turned into the plain
// fields of our lexicon document. Nothing here touches libsword, so the rules are tested on strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace swordexport {

struct LexiconFields {
  int number = 0;              // the entry's own n attribute
  std::string word;            // in the original script
  std::string transliteration;
  std::string pronunciation;
  std::string definition;      // the meaning, without the usage list
  std::vector<std::string> usage;  // how the King James Version renders the word
};

// One raw <entryFree> entry; nothing when it has no number.
std::optional<LexiconFields> lexiconFields(std::string_view tei);

// The dictionary's usage list, split at the commas that stand outside parentheses.
std::vector<std::string> splitUsage(std::string_view list);

}  // namespace swordexport
