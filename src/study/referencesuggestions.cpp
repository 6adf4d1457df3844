/*
 * Turns the text typed so far into rows for the go-to field, parsing it once and branching on the
 * outcome. A complete reference gives one row, and a name without numbers gives the books it
 * begins. An ambiguous name with numbers is read again against each candidate book; otherwise the
 * place read so far is offered, or nothing.
 */
#include "study/referencesuggestions.h"

namespace {

// A number still to come, or something after the place: the place as far as it is read.
bool readsAPlace(const ReferenceParser::Result& read)
{
    using Fault = ReferenceParser::Fault;
    return read.readSoFar.book >= 0 && read.readSoFar.chapter >= 0
        && (read.fault == Fault::NoVerse || read.fault == Fault::NoLastVerse || read.fault == Fault::TrailingText);
}

} // namespace

QList<ReferenceSuggestion> suggestReferences(const ReferenceParser& parser, const QString& typed, int limit)
{
    QList<ReferenceSuggestion> rows;
    const auto result = parser.parse(typed);
    if (result.ok()) {
        rows.append({ parser.format(result.reference), result.reference });
        return rows;
    }
    // Tested before the faults, so a bare name lists books whatever fault the parser gave.
    if (!result.hasNumbers) {
        for (int book : parser.booksStartingWith(typed)) {
            if (rows.size() >= limit)
                break;
            rows.append({ parser.bookName(book), { book, -1, -1, -1 } });
        }
        return rows;
    }
    using Fault = ReferenceParser::Fault;
    if (result.fault == Fault::AmbiguousBook) {
        for (int book : result.books) {
            if (rows.size() >= limit)
                break;
            // A candidate that lacks the typed chapter or verse adds no row and does not count
            // towards `limit`.
            const auto read = parser.parseFor(book, typed);
            if (read.ok())
                rows.append({ parser.format(read.reference), read.reference });
            else if (readsAPlace(read))
                rows.append({ parser.format(read.readSoFar), read.readSoFar });
        }
        return rows;
    }
    if (readsAPlace(result))
        rows.append({ parser.format(result.readSoFar), result.readSoFar });
    return rows;
}
