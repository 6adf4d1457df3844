#pragma once

#include "library/lexicon.h"
#include "library/searchindex.h"

#include <vector>

class StudyData;

// The search by Strong's number: every verse of the scope with a word tagged with the number
// (its variants, "H1254a", count as the number), the tagged words as the matches, in canon order.
// Walks the companion's chapters, so it runs on a worker like the word search.
namespace strongsearch {

std::vector<SearchIndex::Hit> find(const StudyData& study, Lexicon::Key key, SearchIndex::Scope scope, int book);

} // namespace strongsearch
