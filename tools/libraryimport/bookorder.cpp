/*
 * Matches the books of a source to canon books by finding the alignment with the highest total
 * score. fit rates one source book against one canon book, identifyBooks fills a table of best
 * totals from those ratings, and a walk back through the recorded choices yields the assignment.
 * Matched books keep canon order and no canon book is used twice, so a book that breaks the order
 * is left out or placed against its label. Both outcomes can leave a note for the report.
 */
#include "bookorder.h"

#include "books.h"
#include "model/canon.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace libraryimport {
namespace {

// The position in the array is the canon index: GEN is 0, MAT 39, REV 65. There must be one code
// per canon book, since a missing one would leave a null pointer for the comparisons to read.
constexpr std::array<const char*, canon::kBookCount> kUsfxCodes = { "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG",
    "RUT", "1SA", "2SA", "1KI", "2KI", "1CH", "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG", "ISA",
    "JER", "LAM", "EZK", "DAN", "HOS", "JOL", "AMO", "OBA", "JON", "MIC", "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL",
    "MAT", "MRK", "LUK", "JHN", "ACT", "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI",
    "TIT", "PHM", "HEB", "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD", "REV" };

// Removes what spellings commonly differ in: "1 Sam." and "1SAM" both become "1sam".
QString folded(std::string_view s)
{
    QString out;
    for (QChar c : QString::fromUtf8(s.data(), qsizetype(s.size())))
        if (!c.isSpace() && c != u'.')
            out += c.toLower();
    return out;
}

constexpr int kLeftOut = -2; // the cost of leaving a source book out

// How well a source book fits a canon book; 0 when nothing speaks for it. A label (its code,
// number or name: one piece of evidence however many agree) outweighs the number of chapters,
// which a part of a book does not have; books whose chapters fit the places around them
// outweigh their labels together.
int fit(const SourceBook& book, int b, const Schemes& schemes)
{
    // The strongest label counts, not the sum: code, number and name agreeing give 4, not 10. With
    // a fitting chapter count the total reaches 6, the highest score there is.
    int label = 0;
    if (!book.code.empty() && bookFromUsfxCode(book.code) == b)
        label = 4;
    if (book.labelNumber == b + 1)
        label = std::max(label, 3);
    const QString names[] = { folded(book.name), folded(book.shortName) };
    const QString known[] = { folded(hebrewlib::englishName(b)), folded(hebrewlib::osisId(b)),
        folded(canon::englishShortBookNames().value(b).toStdString()), folded(kUsfxCodes[size_t(b)]) };
    bool nameFits = false;
    for (const QString& n : names)
        for (const QString& k : known)
            nameFits = nameFits || (!n.isEmpty() && n == k);
    if (nameFits)
        label = std::max(label, 3);
    int score = label;
    const int chapters = int(book.chapters.size());
    bool shapeFits = false;
    for (Scheme s : kSchemes)
        shapeFits = shapeFits || schemes.chapterCount(s, b) == chapters;
    // The count of any one scheme is enough for 2 points; a count one off the canon's still earns
    // 1, so a nearly complete book without a label can be placed.
    if (shapeFits)
        score += 2;
    else if (std::abs(chapters - canon::chapterCount(b)) <= 1)
        score += 1;
    return score;
}

std::string label(const SourceBook& book, size_t position)
{
    std::string out = "book " + std::to_string(position + 1);
    if (book.labelNumber > 0)
        out += " (numbered " + std::to_string(book.labelNumber);
    else if (!book.code.empty())
        out += " (" + book.code;
    else
        out += " (unlabelled";
    if (!book.name.empty())
        out += ", \"" + book.name + "\"";
    return out + ")";
}

} // namespace

const char* usfxCode(int book) { return book >= 0 && book < canon::kBookCount ? kUsfxCodes[size_t(book)] : ""; }

int bookFromUsfxCode(std::string_view code)
{
    // The comparison is exact, so "gen" finds nothing.
    for (int b = 0; b < canon::kBookCount; ++b)
        if (code == kUsfxCodes[size_t(b)])
            return b;
    return -1;
}

BookOrder identifyBooks(const Source& source, const Schemes& schemes)
{
    // The best assignment keeping canon order: best[i][b] = the highest total for the first i
    // source books using canon books below b.
    const size_t n = source.books.size();
    constexpr int kBooks = canon::kBookCount;
    std::vector<std::array<int, kBooks + 1>> best(n + 1);
    std::vector<std::array<int, kBooks + 1>> choice(n + 1); // -1 skip the source book, -2 skip the canon book
    // Row 0 stays at 0: passing over canon books costs nothing, so a source with only a few books
    // is not penalised.
    for (auto& row : best)
        row.fill(0);
    for (size_t i = 1; i <= n; ++i) {
        for (int b = 0; b <= kBooks; ++b) {
            best[i][size_t(b)] = best[i - 1][size_t(b)] + kLeftOut;
            choice[i][size_t(b)] = -1;
            if (b == 0)
                continue;
            // Later options must be strictly better, so ties favour leaving the source book out.
            // If two books each score 6 for Genesis and nothing elsewhere, dropping the second
            // gives 6 - 2 = 4 and dropping the first -2 + 6 = 4, so the first is kept.
            if (best[i][size_t(b - 1)] > best[i][size_t(b)]) {
                best[i][size_t(b)] = best[i][size_t(b - 1)];
                choice[i][size_t(b)] = -2;
            }
            // A score of 0 is no evidence, and such a pair is never matched even where leaving the
            // book out costs more.
            const int score = fit(source.books[i - 1], b - 1, schemes);
            if (score > 0 && best[i - 1][size_t(b - 1)] + score > best[i][size_t(b)]) {
                best[i][size_t(b)] = best[i - 1][size_t(b - 1)] + score;
                choice[i][size_t(b)] = b - 1;
            }
        }
    }
    BookOrder order;
    order.canonIndex.assign(n, -1);
    size_t i = n;
    int b = kBooks;
    // Starts from the cell covering all books. In column 0 the choice is always -1, so b cannot go
    // below 0 and the walk ends.
    while (i > 0) {
        const int c = choice[i][size_t(b)];
        if (c == -2) {
            --b;
        } else if (c == -1) {
            --i;
        } else {
            order.canonIndex[i - 1] = c;
            --i;
            b = c;
        }
    }
    for (size_t k = 0; k < n; ++k) {
        const SourceBook& book = source.books[k];
        const int c = order.canonIndex[k];
        // An unknown code or a number of 0 gives -1, which means there was no label to overrule
        // and no note is due.
        const int labelled = !book.code.empty() ? bookFromUsfxCode(book.code) : book.labelNumber - 1;
        if (c < 0)
            order.notes.push_back(label(book, k) + " is none of the 66 books: left out");
        else if (labelled >= 0 && labelled != c)
            order.notes.push_back(label(book, k) + " is taken as " + hebrewlib::englishName(c)
                + " by its place among the books and its " + std::to_string(book.chapters.size()) + " chapters");
    }
    return order;
}

} // namespace libraryimport
