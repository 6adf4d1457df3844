/*
 * Serves the fixed tables behind the published catalog: translations by catalog version,
 * downloadable commentaries, and book names for a locale. The translation and commentary lookups
 * return fresh vectors, but the strings and name lists inside them are views of constants that
 * last as long as the program. tidyBookName works apart from the tables, rewriting a SWORD book
 * name for display.
 */
#include "catalog.h"

#include <array>

namespace swordexport {

namespace {

// Position is identity here: version 13 takes the first three rows and version 14 takes all of
// them. Append new rows at the end, and give version 14 a fixed end as well, or it would grow with
// the array.
constexpr std::array<CatalogEntry, 4> kEntries{{
    {"English - World English Bible", "WEB", "WEB.xml", true, true, false, 0, "en"},
    {"English - King James Version", "KJV", "KJV.xml", true, true, false, 0, "en"},
    {"Español - Reina-Valera 1909", "RV1909", "RV1909.xml", true, true, false, 1, "es"},
    {"עברית - Westminster Leningrad Codex", "WLC", "WLC.xml", true, false, true, 2, "he"},
}};

// The names say what the commentary covers: a chooser lists them beside the shipped one.
constexpr std::array<CommentaryEntry, 2> kCommentaries{{
    {"English - Treasury of David (Psalms)", "TDavid", "TDavid_cmty.xml", "TDavid"},
    {"English - Scofield Reference Notes (1917)", "Scofield", "Scofield_cmty.xml", "Scofield"},
}};

// The Hebrew locale spells several Old Testament books unusually and has no abbreviations.
constexpr std::array<std::string_view, 39> kHebrewOld{
    "בראשית", "שמות", "ויקרא", "במדבר", "דברים", "יהושע", "שופטים", "רות",
    "שמואל א", "שמואל ב", "מלכים א", "מלכים ב", "דברי הימים א", "דברי הימים ב", "עזרא", "נחמיה",
    "אסתר", "איוב", "תהלים", "משלי", "קהלת", "שיר השירים", "ישעיהו", "ירמיהו",
    "איכה", "יחזקאל", "דניאל", "הושע", "יואל", "עמוס", "עובדיה", "יונה",
    "מיכה", "נחום", "חבקוק", "צפניה", "חגי", "זכריה", "מלאכי",
};
// Indexes 0 to 38 line up with the full names above; 39 to 65 continue with the New Testament.
constexpr std::array<std::string_view, 66> kHebrewShort{
    "בר׳", "שמ׳", "ויק׳", "במ׳", "דב׳", "יהו׳", "שופ׳", "רות",
    "שמ״א", "שמ״ב", "מל״א", "מל״ב", "דה״א", "דה״ב", "עז׳", "נחמ׳",
    "אס׳", "איוב", "תה׳", "מש׳", "קה׳", "שה״ש", "יש׳", "יר׳",
    "איכה", "יח׳", "דנ׳", "הו׳", "יואל", "עמ׳", "עו׳", "יונה",
    "מי׳", "נחום", "חב׳", "צפ׳", "חגי", "זכ׳", "מלא׳",
    "מתי", "מרק׳", "לוק׳", "יוח׳", "מה״ש", "רומ׳", "1 קור׳", "2 קור׳",
    "גל׳", "אפ׳", "פיל׳", "קול׳", "1 תס׳", "2 תס׳", "1 טימ׳", "2 טימ׳",
    "טיט׳", "פילימ׳", "עבר׳", "יעק׳", "1 פט׳", "2 פט׳", "1 יוח׳", "2 יוח׳",
    "3 יוח׳", "יהודה", "התג׳",
};

}  // namespace

std::vector<CatalogEntry> catalogEntries(int version) {
  if (version == 13) return {kEntries.begin(), kEntries.begin() + 3};
  if (version == 14) return {kEntries.begin(), kEntries.end()};
  return {};
}

std::vector<CommentaryEntry> commentaryEntries() { return {kCommentaries.begin(), kCommentaries.end()}; }

OwnBookNames ownBookNames(std::string_view locale) {
  if (locale == "he") return {kHebrewOld, kHebrewShort};
  return {};
}

std::string tidyBookName(std::string_view name) {
  // The trailing blank in each prefix keeps "Isaiah" from matching "I " and "III John" from
  // matching "II ". For "III John" the first four characters give way to "3 ".
  static constexpr std::pair<std::string_view, std::string_view> prefixes[] = {
      {"III ", "3 "}, {"II ", "2 "}, {"I ", "1 "}};
  for (const auto& [roman, digit] : prefixes)
    if (name.starts_with(roman)) return std::string(digit) + std::string(name.substr(roman.size()));
  if (name == "Revelation of John") return "Revelation";
  return std::string(name);
}

}  // namespace swordexport
