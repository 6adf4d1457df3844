// The catalog entries we publish, by catalog version. A later version only appends entries:
// the stored state refers to translations by their index.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace swordexport {

struct CatalogEntry {
  std::string_view name;
  std::string_view shortName;
  std::string_view fileName;
  bool hasOT;
  bool hasNT;
  bool isRTL;
  int langCode;
  std::string_view locale;  // SWORD locale for the book names
};

// Entries of the given catalog version (13 or later); empty for an unknown version.
std::vector<CatalogEntry> catalogEntries(int version);

// A commentary the library offers for download; listed apart from the translations, so it
// takes no translation's index.
struct CommentaryEntry {
  std::string_view name;
  std::string_view shortName;
  std::string_view fileName;
  std::string_view module;  // the SWORD module it is made from
};

// The commentaries every catalog version lists, in the order the device keeps them.
std::vector<CommentaryEntry> commentaryEntries();

// Our own book names for locales whose SWORD names are missing or unusable; either list may be
// empty (use SWORD's) or hold 66 names in canon order.
struct OwnBookNames {
  std::span<const std::string_view> full;
  std::span<const std::string_view> shortNames;
};
OwnBookNames ownBookNames(std::string_view locale);

// SWORD's English names number books with Roman numerals ("II Kings") and call the last book
// "Revelation of John"; we show "2 Kings" and "Revelation".
std::string tidyBookName(std::string_view name);

}  // namespace swordexport
