#pragma once

#include "placement.h"
#include "schemes.h"

#include <string>
#include <vector>

// The study companion of an imported text ("NAME.xml" -> "NAME.study", the document the SWORD
// tool writes too): the headings, footnotes, cross-references, words of Christ and Strong's
// numbers of the source, at UTF-16 offsets of the verses the text document holds.
namespace libraryimport {

struct Companion {
    std::string bytes; // empty when the source marks nothing: the text has no companion
    int headings = 0, footnotes = 0, crossReferences = 0, strongs = 0, christVerses = 0;
    std::vector<std::string> leftOut; // what could not be placed, and why
};

// `bookTitles` and `shortBookTitles` (66 each) are the names a written cross-reference may use
// beside the usual ones; places are read in the file's numbering and moved as its verses were.
Companion makeCompanion(const Placement& placement, const Schemes& schemes, const std::vector<std::string>& bookTitles,
    const std::vector<std::string>& shortBookTitles);

} // namespace libraryimport
