#pragma once

#include "schemes.h"
#include "source.h"

#include <string>
#include <vector>

// Which canon book each book of a source is. Labels are not trusted alone: files in circulation
// carry wrong book numbers, so a book is placed by its position among the others, its label and
// its number of chapters together.
namespace libraryimport {

struct BookOrder {
    std::vector<int> canonIndex; // per source book; -1 for a book outside the 66
    std::vector<std::string> notes; // labels overruled, books left out
};

BookOrder identifyBooks(const Source& source, const Schemes& schemes);

// The USFX code of a canon book ("GEN"); -1 from bookFromUsfxCode for an unknown code.
const char* usfxCode(int book);
int bookFromUsfxCode(std::string_view code);

} // namespace libraryimport
