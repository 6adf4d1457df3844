/*
 * Finds the verses tagged with a Strong's number by walking the study companion's chapters,
 * without an index. The scope only narrows the range of books, and the results use the word
 * search's Hit type with zero-based book, chapter and verse.
 */
#include "library/strongsearch.h"

#include "library/studydata.h"
#include "model/canon.h"

namespace strongsearch {

std::vector<SearchIndex::Hit> find(const StudyData& study, Lexicon::Key key, SearchIndex::Scope scope, int book)
{
    int first = 0, last = canon::kBookCount - 1;
    switch (scope) {
    case SearchIndex::Scope::WholeBible: break;
    // Books count from zero: 0 to 38 are the Old Testament's 39 books, and 39 is Matthew.
    case SearchIndex::Scope::OldTestament: last = 38; break;
    case SearchIndex::Scope::NewTestament: first = 39; break;
    case SearchIndex::Scope::Book:
        if (book < 0 || book >= canon::kBookCount)
            return {};
        first = last = book;
        break;
    }
    std::vector<SearchIndex::Hit> hits;
    for (int b = first; b <= last; ++b)
        for (int c = 0; c < canon::chapterCount(b); ++c) {
            const std::shared_ptr<const StudyChapter> chapter = study.chapter(b, c);
            for (int v = 0; chapter && v < int(chapter->verses.size()); ++v) {
                SearchIndex::Hit hit { b, c, v, {} };
                for (const StudyWord& w : chapter->verses[size_t(v)].words) {
                    const auto k = Lexicon::parseKey(w.strong);
                    if (!k || k->part != key.part || k->number != key.number)
                        continue;
                    // A word with two numbers comes twice with the same span: one match.
                    if (!hit.ranges.isEmpty() && hit.ranges.constLast().start == w.begin)
                        continue;
                    // Study words store an exclusive end while a Range wants a length: begin 4 and
                    // end 9 become start 4, length 5.
                    hit.ranges.append({ w.begin, w.end - w.begin });
                }
                if (!hit.ranges.isEmpty())
                    hits.push_back(std::move(hit));
            }
        }
    return hits;
}

} // namespace strongsearch
