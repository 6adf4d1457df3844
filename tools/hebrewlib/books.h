#pragma once

#include <QString>

#include <compare>
#include <string_view>

// Book names as the Hebrew sources spell them, by canon index (0 = Genesis .. 65 = Revelation).
namespace hebrewlib {

inline constexpr int kBookCount = 66;
inline constexpr int kOldTestamentBooks = 39;

// A verse as a source numbers it: canon book index, 1-based chapter and verse. Verse 0 is a
// psalm title in the English numbering of the mapping files.
struct Ref {
    int book = -1;
    int chapter = 0;
    int verse = 0;
    auto operator<=>(const Ref&) const = default;
};

const char* osisId(int book); // "Gen", as the book files are named
const char* englishName(int book); // "Genesis", as the mapping files name books
int bookFromOsisId(std::string_view id); // -1 when unknown
int bookFromEnglishName(std::string_view name); // -1 when unknown

QString refText(const Ref& ref); // "Genesis 32:1"

} // namespace hebrewlib
