#pragma once

#include "bookorder.h"
#include "schemes.h"
#include "source.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Every verse of a source moved to its King James position, and what that changed.
namespace libraryimport {

struct SchemeChoice {
    Scheme scheme = Scheme::Kjv; // the file's numbering
    bool told = false; // given by the publisher rather than read from the shape
    std::array<int, kSchemes.size()> chaptersMatching {}; // source chapters whose verse count each scheme has
    int chapters = 0;
    std::vector<std::string> exceptions; // chapters numbered by another scheme, per book
};

struct Placement {
    SchemeChoice choice;
    std::vector<std::vector<std::vector<std::string>>> verses; // [book][chapter][verse], the King James shape
    // The verses' study marks at byte offsets of their texts there; empty when the source has none.
    std::vector<std::vector<std::vector<SourceMarks>>> marks;
    std::array<bool, 2> testaments {}; // Old, New
    std::vector<bool> booksPresent;
    int books = 0, chapters = 0, sourceVerses = 0;
    int moved = 0, merged = 0, missing = 0, unplaced = 0;
    // Report lines, each naming verses by their English book names.
    std::vector<std::string> movedLines, mergedLines, missingLines, unplacedLines, spanLines;
    std::vector<std::string> faults; // what makes the source defective
    int faultCount = 0;
};

// `told` forces one scheme on every chapter; without it each chapter takes the scheme that fits
// its shape, preferring its book's and then the file's.
Placement placeVerses(const Source& source, const BookOrder& order, const Schemes& schemes,
    std::optional<Scheme> told);

} // namespace libraryimport
