/*
 * Translates between a book's canon index and its two spellings, and formats references for
 * messages. One constant table serves both directions: index to name is a direct lookup, name to
 * index a linear search. Out-of-range indexes and unknown names yield an empty string or -1
 * instead of failing, so callers must check for these themselves.
 */
#include "books.h"

#include <array>

namespace hebrewlib {
namespace {

struct BookName {
    const char* osis;
    const char* english;
};

// The position in this table is the canon index used everywhere else, so entries must not be
// reordered. The first 39 are the Old Testament, matching kOldTestamentBooks.
constexpr std::array<BookName, kBookCount> kBooks = { {
    { "Gen", "Genesis" },
    { "Exod", "Exodus" },
    { "Lev", "Leviticus" },
    { "Num", "Numbers" },
    { "Deut", "Deuteronomy" },
    { "Josh", "Joshua" },
    { "Judg", "Judges" },
    { "Ruth", "Ruth" },
    { "1Sam", "1 Samuel" },
    { "2Sam", "2 Samuel" },
    { "1Kgs", "1 Kings" },
    { "2Kgs", "2 Kings" },
    { "1Chr", "1 Chronicles" },
    { "2Chr", "2 Chronicles" },
    { "Ezra", "Ezra" },
    { "Neh", "Nehemiah" },
    { "Esth", "Esther" },
    { "Job", "Job" },
    { "Ps", "Psalms" },
    { "Prov", "Proverbs" },
    { "Eccl", "Ecclesiastes" },
    { "Song", "Song of Solomon" },
    { "Isa", "Isaiah" },
    { "Jer", "Jeremiah" },
    { "Lam", "Lamentations" },
    { "Ezek", "Ezekiel" },
    { "Dan", "Daniel" },
    { "Hos", "Hosea" },
    { "Joel", "Joel" },
    { "Amos", "Amos" },
    { "Obad", "Obadiah" },
    { "Jonah", "Jonah" },
    { "Mic", "Micah" },
    { "Nah", "Nahum" },
    { "Hab", "Habakkuk" },
    { "Zeph", "Zephaniah" },
    { "Hag", "Haggai" },
    { "Zech", "Zechariah" },
    { "Mal", "Malachi" },
    { "Matt", "Matthew" },
    { "Mark", "Mark" },
    { "Luke", "Luke" },
    { "John", "John" },
    { "Acts", "Acts" },
    { "Rom", "Romans" },
    { "1Cor", "1 Corinthians" },
    { "2Cor", "2 Corinthians" },
    { "Gal", "Galatians" },
    { "Eph", "Ephesians" },
    { "Phil", "Philippians" },
    { "Col", "Colossians" },
    { "1Thess", "1 Thessalonians" },
    { "2Thess", "2 Thessalonians" },
    { "1Tim", "1 Timothy" },
    { "2Tim", "2 Timothy" },
    { "Titus", "Titus" },
    { "Phlm", "Philemon" },
    { "Heb", "Hebrews" },
    { "Jas", "James" },
    { "1Pet", "1 Peter" },
    { "2Pet", "2 Peter" },
    { "1John", "1 John" },
    { "2John", "2 John" },
    { "3John", "3 John" },
    { "Jude", "Jude" },
    { "Rev", "Revelation" },
} };

} // namespace

// The result points at a string literal or the empty string, so it is never null and stays valid
// for the whole run.
const char* osisId(int book)
{
    return book >= 0 && book < kBookCount ? kBooks[size_t(book)].osis : "";
}

const char* englishName(int book)
{
    return book >= 0 && book < kBookCount ? kBooks[size_t(book)].english : "";
}

// The match is exact and case-sensitive: "Gen" gives 0, while "gen" and "Genesis" give -1.
int bookFromOsisId(std::string_view id)
{
    for (int b = 0; b < kBookCount; ++b)
        if (id == kBooks[size_t(b)].osis)
            return b;
    return -1;
}

int bookFromEnglishName(std::string_view name)
{
    for (int b = 0; b < kBookCount; ++b)
        if (name == kBooks[size_t(b)].english)
            return b;
    return -1;
}

// A bad index still has to be readable in an error message, so a default Ref comes out as "book -1
// 0:0".
QString refText(const Ref& ref)
{
    const QString book = ref.book >= 0 && ref.book < kBookCount ? QString::fromLatin1(englishName(ref.book))
                                                                : QStringLiteral("book %1").arg(ref.book);
    return QStringLiteral("%1 %2:%3").arg(book).arg(ref.chapter).arg(ref.verse);
}

} // namespace hebrewlib
