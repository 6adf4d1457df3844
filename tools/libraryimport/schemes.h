#pragma once

#include "versification.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Verse numbering schemes a source may follow, with their shapes and the way each of their
// verses reaches a King James position.
namespace libraryimport {

enum class Scheme { Kjv, Hebrew, Nrsv, Synodal, Vulgate };
inline constexpr std::array<Scheme, 5> kSchemes { Scheme::Kjv, Scheme::Hebrew, Scheme::Nrsv, Scheme::Synodal,
    Scheme::Vulgate };

const char* schemeName(Scheme scheme); // as the report and --versification spell it
std::optional<Scheme> schemeFromName(std::string_view name); // also "Leningrad", "Luther", "Vulg"

// A King James place: book 0-65, chapter and verse from 1; verse 0 is the title before verse 1.
struct KjvPlace {
    int book = -1;
    int chapter = 0;
    int verse = 0;
    bool operator==(const KjvPlace&) const = default;
};

// Where one source verse goes: nothing when the King James numbering has no place for it;
// `last` beyond `first.verse` when the source verse holds several King James verses.
struct Mapped {
    KjvPlace first;
    int last = 0;
};

class Schemes {
public:
    // `englishMapping` is the Hebrew-English correspondence (bibledit's mapping/English.txt).
    static std::optional<Schemes> load(const QByteArray& englishMapping, QString* error);

    int chapterCount(Scheme scheme, int book) const;
    int verseCount(Scheme scheme, int book, int chapter) const; // chapter from 1; 0 outside
    // The largest numbers any scheme we know gives; above them a source is defective.
    int maxChapterCount(int book) const;
    int maxVerseCount(int book, int chapter) const;

    std::optional<Mapped> toKjv(Scheme scheme, int book, int chapter, int verse) const;

private:
    Schemes() = default;
    using Shape = std::vector<std::vector<int>>; // [book][chapter - 1] -> verses
    std::array<Shape, kSchemes.size()> shapes_;
    Shape widest_;
    std::optional<hebrewlib::VerseMapping> hebrew_;
};

} // namespace libraryimport
