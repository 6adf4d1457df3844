#pragma once

#include "books.h"
#include "oshb.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// Moving Hebrew-numbered verses to their King James positions.
namespace hebrewlib {

using VerseCounts = std::vector<std::vector<int>>; // [book][chapter] -> verses, King James

bool isKjvVerse(const VerseCounts& kjv, const Ref& ref); // 1-based chapter and verse

// A correspondence file of lines "Genesis 31:55 = Genesis 32:1": the English (King James)
// position on the left, the Hebrew one on the right. Verse 0 on the left is a psalm title.
// Hebrew verses that are not listed keep their number.
class VerseMapping {
public:
    // Fails on a malformed line, an unknown book, an English position outside the canon, or a
    // Hebrew verse listed twice; the message names the line.
    static std::optional<VerseMapping> parse(const QByteArray& text, const VerseCounts& kjv, QString* error);

    // A known fault of a mapping file: what it lists for a Hebrew verse, and what we use.
    struct Correction {
        Ref hebrew;
        std::optional<Ref> listed; // absent: the file does not list the verse
        std::optional<Ref> corrected; // absent: the verse keeps its number
    };
    // Fails when the file no longer says what a correction expects, so a fixed package is noticed.
    bool apply(const std::vector<Correction>& corrections, const VerseCounts& kjv, QString* error);

    Ref kjvFor(const Ref& hebrew) const; // verse 0 stays 0: a title
    const std::map<Ref, Ref>& entries() const { return entries_; } // Hebrew -> English

private:
    std::map<Ref, Ref> entries_;
};

// The faults of bibledit's English.txt against the Leningrad numbering.
const std::vector<VerseMapping::Correction>& englishMappingCorrections();

// King James verses that no Hebrew verse fills: their words sit inside a neighbouring Hebrew
// verse, which cannot be split (or, Nehemiah 7:68, the Leningrad Codex lacks the verse).
const std::vector<Ref>& kjvVersesWithoutHebrew();

struct Placement {
    // [book][chapter][verse], 0-based, the King James shape; Hebrew verses joined by a space.
    std::vector<std::vector<std::vector<QString>>> verses;
    int joined = 0; // King James verses made of more than one Hebrew verse
    int moved = 0; // Hebrew verses whose number changed
    int unusedEntries = 0; // entries for books the source does not have (the New Testament)
};

// Places every verse; fails, naming each verse, when one has no place in the canon or when an
// entry for a book of the source names a verse the source lacks.
std::optional<Placement> placeVerses(
    const std::vector<SourceVerse>& source, const VerseMapping& mapping, const VerseCounts& kjv, QString* error);

// King James verses of the Old Testament left empty.
std::vector<Ref> emptyOldTestamentVerses(const Placement& placement);

} // namespace hebrewlib
