/*
 * Fills a grid of King James verses with the texts of a source and records, as counts and report
 * lines, what that changed. A Placer first chooses numberings by comparing verse counts, then
 * files every book's verses into the grid and joins those without a place to a placed neighbour.
 * Until the last step the grid holds pointers into the source; that step sorts the pieces of each
 * verse and builds the texts and marks from them. Source books with a negative canonical index are
 * skipped throughout. Grid indexes count from zero, while the chapter and verse numbers of a
 * KjvPlace count from one, with verse 0 standing for a title.
 */
#include "placement.h"

#include "books.h"
#include "model/canon.h"

#include <algorithm>
#include <map>

namespace libraryimport {
namespace {

// Limits the fault texts that are kept, while the count of faults goes on past it.
constexpr size_t kFaultsShown = 10;

std::string bookName(int book) { return hebrewlib::englishName(book); }

std::string verseRange(int first, int last)
{
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// A joined verse counts by its end, so a chapter closing with 5-7 gives 7. A chapter without
// verses gives 0.
int highestVerse(const SourceChapter& chapter)
{
    int highest = 0;
    for (const SourceVerse& v : chapter.verses)
        highest = std::max(highest, std::max(v.number, v.lastNumber));
    return highest;
}

// Compares the highest number rather than how many verses there are, so a verse absent from the
// middle of a chapter does not spoil the match, but an absent last one does.
bool fits(const Schemes& schemes, Scheme s, int book, const SourceChapter& chapter)
{
    return schemes.verseCount(s, book, chapter.number) == highestVerse(chapter);
}

// Runs of verse numbers ("3-9") in report lines, for a source chapter or a King James one.
struct RunWriter {
    std::vector<std::string>& lines;
    std::string prefix;
    // A first of 0 means that no run is open, so the verses added must be numbered from 1.
    int first = 0, last = 0;
    // Adding 3, 4 and 6 writes 3-4 when the 6 arrives and leaves 6 open.
    void add(int verse)
    {
        if (first && verse == last + 1) {
            last = verse;
            return;
        }
        flush();
        first = last = verse;
    }
    // Needed after the last add and before the prefix changes; otherwise the open run is lost or
    // gets the wrong chapter's label. With no run open it does nothing, so an extra call does no
    // harm.
    void flush()
    {
        if (first)
            lines.push_back(prefix + verseRange(first, last));
        first = last = 0;
    }
};

// How the verse numbers of one source chapter reach King James positions.
struct ChapterNumbering {
    Scheme scheme = Scheme::Kjv;
    int chapter = 0;
    int shift = 0; // verses of the chapter before that open this one
    int kept = 0; // with `nextScheme` set: the verses before the boundary the source draws late
    std::optional<Scheme> nextScheme;
    bool titled = false; // a psalm numbered like King James but for its title as verse 1

    bool opensNext(int verse) const { return nextScheme && verse > kept; }
    // With kept at 30, verse 31 is looked up as verse 1 of the next chapter. With a shift of 1,
    // that next chapter's own verse 1 is then looked up as its verse 2, so the two do not collide.
    std::optional<Mapped> map(const Schemes& schemes, int book, int verse) const
    {
        // Tested first because these verses lie past the end of this chapter in its scheme.
        if (opensNext(verse))
            return schemes.toKjv(*nextScheme, book, chapter + 1, verse - kept);
        // The title gets King James verse 0 and spans nothing further. The rest drop by one, so
        // source verse 7 becomes verse 6.
        if (titled)
            return verse == 1 ? std::optional<Mapped>(Mapped { { book, chapter, 0 }, 0 })
                              : schemes.toKjv(Scheme::Kjv, book, chapter, verse - 1);
        return schemes.toKjv(scheme, book, chapter, verse + shift);
    }
};

// One piece of source text waiting in a King James slot. A slot can receive several, and not in
// reading order, so order is what puts them right later. The pointers refer to the source, which
// must outlive the piece.
struct Part {
    int order;
    const std::string* text;
    const SourceMarks* marks;
    int chapter; // source numbering, for the report
    int verse;
};

class Placer {
public:
    // Gives the grid its full King James shape at once, so that placing can index it directly and
    // a slot left empty shows up as a missing verse.
    Placer(const Source& source, const BookOrder& order, const Schemes& schemes, std::optional<Scheme> told)
        : source_(source)
        , order_(order)
        , schemes_(schemes)
        , told_(told)
    {
        const auto& kjv = canon::verseCounts();
        parts_.resize(kjv.size());
        covered_.resize(kjv.size());
        for (size_t b = 0; b < kjv.size(); ++b) {
            parts_[b].resize(kjv[b].size());
            covered_[b].resize(kjv[b].size());
            for (size_t c = 0; c < kjv[b].size(); ++c) {
                parts_[b][c].resize(size_t(kjv[b][c]));
                covered_[b][c].assign(size_t(kjv[b][c]), false);
            }
        }
        result_.booksPresent.assign(kjv.size(), false);
    }

    // The order matters: placing a book reads the schemes chosen before, and assembling reads the
    // slots that all books have filled, since a verse may land in another book. The result is
    // moved out at the end, so a Placer is good for one run.
    Placement run()
    {
        chooseSchemes();
        for (size_t i = 0; i < source_.books.size(); ++i)
            if (order_.canonIndex[i] >= 0)
                placeBook(source_.books[i], order_.canonIndex[i], bookSchemes_[i]);
        for (const std::string& f : source_.faults)
            fault(f);
        findLeftoverMarkers();
        assemble();
        // Pushed directly, since fault() would drop the line and count it as one more. With 14
        // faults the list ends in "... and 4 more".
        if (result_.faultCount > int(kFaultsShown))
            result_.faults.push_back("... and " + std::to_string(result_.faultCount - int(kFaultsShown)) + " more");
        return std::move(result_);
    }

private:
    void fault(std::string text)
    {
        if (result_.faults.size() < kFaultsShown)
            result_.faults.push_back(std::move(text));
        ++result_.faultCount;
    }

    // Tallies the fitting chapters of the whole file first, then of each book. The file's scheme
    // has to be settled before the books, because it wins their ties. A scheme given by the caller
    // overrides both, but the tallies are still filled in for the report.
    void chooseSchemes()
    {
        SchemeChoice& choice = result_.choice;
        for (size_t i = 0; i < source_.books.size(); ++i) {
            const int b = order_.canonIndex[i];
            if (b < 0)
                continue;
            for (const SourceChapter& chapter : source_.books[i].chapters) {
                ++choice.chapters;
                for (size_t s = 0; s < kSchemes.size(); ++s)
                    choice.chaptersMatching[s] += fits(schemes_, kSchemes[s], b, chapter);
            }
        }
        choice.told = told_.has_value();
        choice.scheme = told_ ? *told_ : bestOf(choice.chaptersMatching, Scheme::Kjv);
        // Indexed by position in the source, not by canonical book. Books that are skipped below
        // keep the file's scheme.
        bookSchemes_.assign(source_.books.size(), choice.scheme);
        if (told_)
            return;
        for (size_t i = 0; i < source_.books.size(); ++i) {
            const int b = order_.canonIndex[i];
            if (b < 0)
                continue;
            std::array<int, kSchemes.size()> matching {};
            for (const SourceChapter& chapter : source_.books[i].chapters)
                for (size_t s = 0; s < kSchemes.size(); ++s)
                    matching[s] += fits(schemes_, kSchemes[s], b, chapter);
            bookSchemes_[i] = bestOf(matching, choice.scheme);
        }
    }

    // The scheme with the most matches; `preferred` wins a tie, then the earlier in the list.
    static Scheme bestOf(const std::array<int, kSchemes.size()>& matching, Scheme preferred)
    {
        // The tally is read by the enum's value, so kSchemes must list the schemes in the order of
        // their values. The strict comparison is what lets the preferred scheme survive a tie.
        Scheme best = preferred;
        for (size_t s = 0; s < kSchemes.size(); ++s)
            if (matching[s] > matching[size_t(best)])
                best = kSchemes[s];
        return best;
    }

    // A chapter keeps the file's scheme when its verse count is that scheme's. Otherwise a scheme
    // whose count it has takes over, its book's favourite first, unless the count is a coincidence:
    // that scheme would put the chapter into another King James chapter (Synodal counts the
    // psalms one apart). Nothing when no scheme fits.
    std::optional<Scheme> fittingScheme(int b, const SourceChapter& chapter, Scheme bookScheme) const
    {
        const Scheme file = result_.choice.scheme;
        if (told_ || fits(schemes_, file, b, chapter))
            return file;
        // One verse from the middle stands for the chapter when two schemes are compared, as the
        // first and last verses are the likeliest to cross a chapter boundary. A chapter of 19
        // verses is probed at 9, and one with a single verse at 1.
        const int middle = std::max(1, highestVerse(chapter) / 2);
        const std::optional<Mapped> usual = schemes_.toKjv(file, b, chapter.number, middle);
        auto takesOver = [&](Scheme s) {
            if (!fits(schemes_, s, b, chapter))
                return false;
            const std::optional<Mapped> other = schemes_.toKjv(s, b, chapter.number, middle);
            // If either scheme has no place for the probe there is nothing to contradict the verse
            // count, and the count alone decides.
            return !usual || !other || (other->first.book == usual->first.book && other->first.chapter == usual->first.chapter);
        };
        if (takesOver(bookScheme))
            return bookScheme;
        for (Scheme s : kSchemes)
            if (takesOver(s))
                return s;
        return std::nullopt;
    }

    // Works in passes over the chapters: first the scheme of each, then the boundaries between
    // neighbours, which need the schemes of both, then the verses. Verses left without a place are
    // joined at the end, when every possible neighbour in the book is known.
    void placeBook(const SourceBook& book, int b, Scheme bookScheme)
    {
        result_.booksPresent[size_t(b)] = true;
        ++result_.books;
        std::map<Scheme, std::vector<int>> otherChapters;
        // The book's verses in reading order with their places, for joining those without one.
        std::vector<std::pair<const SourceVerse*, std::optional<KjvPlace>>> verses;
        std::vector<int> chapterOf;
        // A chapter no scheme fits is numbered by its book's favourite.
        std::vector<Scheme> used;
        std::vector<bool> unfitting;
        for (const SourceChapter& chapter : book.chapters) {
            const std::optional<Scheme> s = fittingScheme(b, chapter, bookScheme);
            used.push_back(s.value_or(bookScheme));
            unfitting.push_back(!s);
        }
        const std::vector<int> moved = movedBoundaries(b, book, used);
        std::vector<int> titled;
        for (size_t ci = 0; ci < book.chapters.size(); ++ci) {
            const SourceChapter& chapter = book.chapters[ci];
            ++result_.chapters;
            const Scheme scheme = used[ci];
            if (scheme != result_.choice.scheme)
                otherChapters[scheme].push_back(chapter.number);
            if (chapter.number > schemes_.maxChapterCount(b))
                fault(bookName(b) + " " + std::to_string(chapter.number) + ": no numbering has this chapter");
            // The shift comes from the boundary before this chapter and nextScheme from the one
            // after it. The title rule is tried only when no scheme fits, so a psalm whose count a
            // scheme explains keeps that scheme.
            ChapterNumbering numbering { scheme, chapter.number, ci > 0 ? moved[ci - 1] : 0,
                schemes_.verseCount(scheme, b, chapter.number), std::nullopt, unfitting[ci] && titledPsalm(b, chapter) };
            if (moved[ci] > 0)
                numbering.nextScheme = used[ci + 1];
            if (numbering.titled)
                titled.push_back(chapter.number);
            RunWriter beyond { faultLines_, bookName(b) + " " + std::to_string(chapter.number) + ":" };
            for (const SourceVerse& v : chapter.verses) {
                // Text ahead of verse 1 carries number 0 and is not counted as a verse.
                result_.sourceVerses += v.number > 0;
                // Leaves out verses that belong to the next chapter, and chapters that were
                // already reported whole above.
                if (!numbering.opensNext(v.number) && v.number > schemes_.maxVerseCount(b, chapter.number)
                    && chapter.number <= schemes_.maxChapterCount(b))
                    beyond.add(v.number);
                verses.push_back({ &v, place(b, chapter, v, numbering) });
                chapterOf.push_back(int(ci));
            }
            beyond.flush();
        }
        // The run writer produces bare ranges such as 3-9, so the reason is added here. The list
        // is emptied for the next book.
        for (std::string& line : faultLines_)
            fault(line + ": no numbering has such verses");
        faultLines_.clear();
        auto listChapters = [&](const std::vector<int>& chapters, const std::string& how) {
            std::string line = bookName(b) + " ";
            for (size_t k = 0; k < chapters.size(); ++k)
                line += (k ? ", " : "") + std::to_string(chapters[k]);
            result_.choice.exceptions.push_back(line + ": " + how);
        };
        for (auto& [scheme, chapters] : otherChapters)
            listChapters(chapters, schemeName(scheme));
        if (!titled.empty())
            listChapters(titled, "KJV with the title as verse 1");
        joinUnplaced(b, verses, chapterOf);
    }

    // Some files end a chapter a few verses late and start the next one as many verses short
    // (the Chinese Union Version numbers 1 Chronicles 22:1 as 21:31). Per chapter, how many of its
    // last verses open the next chapter.
    std::vector<int> movedBoundaries(int b, const SourceBook& book, const std::vector<Scheme>& used) const
    {
        std::vector<int> moved(book.chapters.size(), 0);
        for (size_t ci = 0; ci + 1 < book.chapters.size(); ++ci) {
            const SourceChapter& here = book.chapters[ci];
            const SourceChapter& next = book.chapters[ci + 1];
            // Both chapters must use the same scheme and follow each other in number. A chapter
            // that already received verses from the one before cannot pass some on, so each
            // chapter takes part in one move at most.
            if (next.number != here.number + 1 || used[ci] != used[ci + 1] || (ci > 0 && moved[ci - 1]))
                continue;
            // If 31 verses stand where the scheme has 30, and 18 in the next chapter where it has
            // 19, both differences are 1 and one verse moves. Unequal differences, or more than 3,
            // are left as they are.
            const int extra = highestVerse(here) - schemes_.verseCount(used[ci], b, here.number);
            const int missing = schemes_.verseCount(used[ci], b, next.number) - highestVerse(next);
            if (extra > 0 && extra <= 3 && extra == missing)
                moved[ci] = extra;
        }
        return moved;
    }

    // Luther numbers Psalm 13 as the King James verses after its title, where the Hebrew
    // correspondence joins two of them: a psalm that no scheme fits but with one verse more than
    // King James has its title as verse 1.
    static bool titledPsalm(int b, const SourceChapter& chapter)
    {
        constexpr int kPsalms = 18;
        // Books and the chapters of the canon count from zero here, while the source's chapter
        // numbers count from one.
        return b == kPsalms && highestVerse(chapter) == canon::verseCount(b, chapter.number - 1) + 1;
    }

    // Files the verse in its slot and returns its place, or nothing when it has none; such a verse
    // is not stored yet and waits for joinUnplaced.
    std::optional<KjvPlace> place(int b, const SourceChapter& chapter, const SourceVerse& v, const ChapterNumbering& numbering)
    {
        if (v.number == 0)
            return std::nullopt;
        const std::optional<Mapped> m = numbering.map(schemes_, b, v.number);
        if (!m)
            return std::nullopt;
        const KjvPlace& to = m->first;
        const bool title = to.verse == 0;
        // A title shares the slot of verse 1, but the returned place keeps verse 0, so later users
        // have to raise it to 1 before indexing.
        const int verseIndex = title ? 0 : to.verse - 1;
        parts_[size_t(to.book)][size_t(to.chapter - 1)][size_t(verseIndex)].push_back(
            { v.order, &v.text, &v.marks, chapter.number, v.number });
        int last = m->last;
        // A joined source verse reaches as far as its last number maps, provided that is in the
        // same King James chapter; otherwise the reach of its first number stands.
        if (v.lastNumber > v.number)
            if (const std::optional<Mapped> end = numbering.map(schemes_, b, v.lastNumber);
                end && end->first.book == to.book && end->first.chapter == to.chapter)
                last = std::max(last, end->last);
        // The whole text stays at the first verse, and those after it are marked so that assemble
        // does not report them as missing. If 3-5 maps to 3-5, verses 4 and 5 are marked.
        if (last > to.verse && !title) {
            for (int k = to.verse + 1; k <= last; ++k)
                covered_[size_t(to.book)][size_t(to.chapter - 1)][size_t(k - 1)] = true;
            result_.spanLines.push_back(bookName(b) + " " + std::to_string(chapter.number) + ":"
                + verseRange(v.number, std::max(v.number, v.lastNumber)) + " holds King James "
                + bookName(to.book) + " " + std::to_string(to.chapter) + ":" + verseRange(to.verse, last));
        }
        // A title always counts as moved, because its verse 0 differs from the source's number.
        const bool moved = to.book != b || to.chapter != chapter.number || to.verse != v.number;
        if (moved) {
            ++result_.moved;
            noteMove(b, chapter.number, v.number, to);
        } else {
            flushMove();
        }
        return to;
    }

    // Consecutive moves by the same offset make one report line.
    void noteMove(int b, int chapter, int verse, const KjvPlace& to)
    {
        // Source and King James numbers must both go up by one. Verse 2 to 1 followed by 3 to 2
        // gives one line, 2-3 -> 1-2. A title stands alone, as its line has another wording.
        const bool extends = move_.active && !move_.title && to.verse != 0 && move_.book == b
            && move_.chapter == chapter && verse == move_.lastVerse + 1 && to.book == move_.to.book
            && to.chapter == move_.to.chapter && to.verse == move_.toLast + 1;
        if (extends) {
            move_.lastVerse = verse;
            move_.toLast = to.verse;
            return;
        }
        flushMove();
        move_ = { true, to.verse == 0, b, chapter, verse, verse, to, to.verse };
    }
    // Writes the run being gathered, if there is one. The target book is named only when it
    // differs from the source's.
    void flushMove()
    {
        if (!move_.active)
            return;
        std::string line = bookName(move_.book) + " " + std::to_string(move_.chapter) + ":"
            + verseRange(move_.firstVerse, move_.lastVerse) + " -> ";
        if (move_.to.book != move_.book)
            line += bookName(move_.to.book) + " ";
        line += std::to_string(move_.to.chapter) + ":";
        line += move_.title ? "1, as its title" : verseRange(move_.to.verse, move_.toLast);
        result_.movedLines.push_back(line);
        move_.active = false;
    }

    // A verse with no King James place joins the nearest placed verse of its chapter: the one
    // before it, or for text ahead of the first verse the one after it; failing both, the
    // nearest placed verse of the book.
    void joinUnplaced(int b, const std::vector<std::pair<const SourceVerse*, std::optional<KjvPlace>>>& verses,
        const std::vector<int>& chapterOf)
    {
        // Writes the book's last run of moves, since no later verse may come along to end it.
        flushMove();
        const int n = int(verses.size());
        // Walks from verse i in one direction to the first placed verse. Chapters lie together in
        // the list, so the first verse of another chapter ends a search confined to one. Returns
        // -1 when nothing is found.
        auto nearest = [&](int i, int step, bool sameChapter) -> int {
            for (int k = i + step; k >= 0 && k < n; k += step) {
                if (sameChapter && chapterOf[size_t(k)] != chapterOf[size_t(i)])
                    return -1;
                if (verses[size_t(k)].second)
                    return k;
            }
            return -1;
        };
        // Neighbouring verses joined to the same place share one report line. An anchor of -1
        // means no run is open.
        struct Run {
            int chapter = 0, first = 0, last = 0;
            int anchor = -1;
        } run;
        auto flush = [&] {
            if (run.anchor < 0)
                return;
            const KjvPlace& p = *verses[size_t(run.anchor)].second;
            const std::string what = run.first == 0 && run.last == 0 ? "the text before verse 1"
                : run.first == run.last                              ? "verse " + std::to_string(run.first)
                                                                     : "verses " + verseRange(run.first, run.last);
            result_.unplacedLines.push_back(bookName(b) + " " + std::to_string(run.chapter) + ": " + what
                + " (no King James place) joined to " + bookName(p.book) + " " + std::to_string(p.chapter) + ":"
                + std::to_string(std::max(p.verse, 1)));
            run.anchor = -1;
        };
        for (int i = 0; i < n; ++i) {
            const SourceVerse& v = *verses[size_t(i)].first;
            if (verses[size_t(i)].second)
                continue;
            const bool opening = v.number == 0;
            int anchor = opening ? nearest(i, 1, true) : nearest(i, -1, true);
            if (anchor < 0)
                anchor = opening ? nearest(i, -1, true) : nearest(i, 1, true);
            // Outside the chapter, the earlier part of the book is searched before the later part,
            // whichever kind of verse this is.
            if (anchor < 0)
                anchor = nearest(i, -1, false);
            if (anchor < 0)
                anchor = nearest(i, 1, false);
            const int chapter = book(b).chapters[size_t(chapterOf[size_t(i)])].number;
            // Reached when the book has no placed verse at all. The text is then left out of the
            // result, and the fault records it.
            if (anchor < 0) {
                fault(bookName(b) + " " + std::to_string(chapter) + ":" + std::to_string(v.number)
                    + ": no verse of the book has a King James place");
                continue;
            }
            ++result_.unplaced;
            const KjvPlace& p = *verses[size_t(anchor)].second;
            // Added after the book's placed verses, yet its order value brings it back to its
            // reading position when the slot is sorted. An anchor that is a title leads to the
            // slot of verse 1.
            parts_[size_t(p.book)][size_t(p.chapter - 1)][size_t(std::max(p.verse, 1) - 1)].push_back(
                { v.order, &v.text, &v.marks, chapter, v.number });
            if (run.anchor >= 0 && run.chapter == chapter && v.number == run.last + 1
                && *verses[size_t(run.anchor)].second == p) {
                run.last = v.number;
            } else {
                flush();
                run = { chapter, v.number, v.number, anchor };
            }
        }
        flush();
    }

    // Finds a source book by its canonical index. The caller passes an index taken from that same
    // list, so the search succeeds and the last return is not reached.
    const SourceBook& book(int b) const
    {
        for (size_t i = 0; i < source_.books.size(); ++i)
            if (order_.canonIndex[i] == b)
                return source_.books[i];
        return source_.books.front();
    }

    // Treats a backslash in a verse as markup that was not converted. Three verses are quoted and
    // the rest summed up: with five, the closing line says 5, which includes the three. This keeps
    // one cause from filling the short list of faults.
    void findLeftoverMarkers()
    {
        int found = 0;
        std::string first;
        for (size_t i = 0; i < source_.books.size(); ++i) {
            const int b = order_.canonIndex[i];
            if (b < 0)
                continue;
            for (const SourceChapter& chapter : source_.books[i].chapters)
                for (const SourceVerse& v : chapter.verses) {
                    const size_t at = v.text.find('\\');
                    if (at == std::string::npos)
                        continue;
                    if (++found <= 3)
                        fault(bookName(b) + " " + std::to_string(chapter.number) + ":" + std::to_string(v.number)
                            + ": leftover marker in \"" + v.text.substr(at, 24) + "\"");
                }
        }
        if (found > 3)
            fault(std::to_string(found) + " verses in all carry leftover markers");
    }

    // The marks of a source verse whose text begins at `offset` of the King James verse's.
    static void addMarks(SourceMarks& to, const SourceMarks& from, int offset)
    {
        to.headings.insert(to.headings.end(), from.headings.begin(), from.headings.end());
        for (SourceNote n : from.notes) {
            n.at += offset;
            to.notes.push_back(std::move(n));
        }
        for (const SourceSpan& s : from.christ)
            to.christ.push_back({ s.begin + offset, s.end + offset });
        for (SourceWord w : from.words) {
            w.begin += offset;
            w.end += offset;
            to.words.push_back(std::move(w));
        }
    }

    void assemble()
    {
        auto& out = result_.verses;
        out.resize(parts_.size());
        // Stays null when the source has no marks, which leaves the result's marks empty instead
        // of a grid of empty entries.
        std::vector<std::vector<std::vector<SourceMarks>>>* marks = nullptr;
        if (source_.hasMarks) {
            marks = &result_.marks;
            marks->resize(parts_.size());
            for (size_t b = 0; b < parts_.size(); ++b) {
                (*marks)[b].resize(parts_[b].size());
                for (size_t c = 0; c < parts_[b].size(); ++c)
                    (*marks)[b][c].resize(parts_[b][c].size());
            }
        }
        for (size_t b = 0; b < parts_.size(); ++b) {
            out[b].resize(parts_[b].size());
            const bool present = result_.booksPresent[b];
            if (present)
                result_.testaments[canon::isNewTestament(int(b)) ? 1 : 0] = true;
            RunWriter missing { result_.missingLines, {} };
            for (size_t c = 0; c < parts_[b].size(); ++c) {
                out[b][c].resize(parts_[b][c].size());
                missing.prefix = bookName(int(b)) + " " + std::to_string(c + 1) + ":";
                for (size_t v = 0; v < parts_[b][c].size(); ++v) {
                    auto& here = parts_[b][c][v];
                    std::sort(here.begin(), here.end(), [](const Part& x, const Part& y) { return x.order < y.order; });
                    std::string text;
                    for (const Part& p : here) {
                        // The space goes in before the marks are added, because the size of the
                        // text at that moment is their offset. After "abc" and the space, the next
                        // piece begins at 4. Empty pieces add no space.
                        if (!p.text->empty() && !text.empty())
                            text += ' ';
                        if (marks)
                            addMarks((*marks)[b][c][v], *p.marks, int(text.size()));
                        text += *p.text;
                    }
                    if (here.size() > 1) {
                        ++result_.merged;
                        std::string line = bookName(int(b)) + " " + std::to_string(c + 1) + ":" + std::to_string(v + 1)
                            + " <- ";
                        // A piece numbered 0 in the source is listed as a title, the others by
                        // their source numbers.
                        for (size_t k = 0; k < here.size(); ++k)
                            line += (k ? ", " : "") + std::to_string(here[k].chapter) + ":"
                                + (here[k].verse ? std::to_string(here[k].verse) : std::string("title"));
                        result_.mergedLines.push_back(line);
                    }
                    // A verse is missing when its book is present, its text is empty and no verse
                    // before it spans it. Verses of absent books are not counted here. Any other
                    // verse ends the run of missing ones.
                    if (present && text.empty() && !covered_[b][c][v]) {
                        ++result_.missing;
                        missing.add(int(v) + 1);
                    } else {
                        missing.flush();
                    }
                    out[b][c][v] = std::move(text);
                }
                // Ends the run with the chapter, since the prefix changes for the next one.
                missing.flush();
            }
        }
        // A book absent from a testament the text has is reported whole, not verse by verse.
        for (int b = 0; b < canon::kBookCount; ++b)
            if (!result_.booksPresent[size_t(b)] && result_.testaments[canon::isNewTestament(b) ? 1 : 0])
                result_.missingLines.push_back(bookName(b) + ": the whole book");
    }

    // A run of moved verses: to is the place of the first, and toLast the King James verse of the
    // latest.
    struct Move {
        bool active = false;
        bool title = false;
        int book = 0, chapter = 0, firstVerse = 0, lastVerse = 0;
        KjvPlace to;
        int toLast = 0;
    };

    const Source& source_;
    const BookOrder& order_;
    const Schemes& schemes_;
    std::optional<Scheme> told_;
    std::vector<Scheme> bookSchemes_;
    // Pieces by book, chapter and verse, in the King James shape.
    std::vector<std::vector<std::vector<std::vector<Part>>>> parts_;
    // Verses whose text may stand in an earlier verse that spans them; same shape as parts_.
    std::vector<std::vector<std::vector<bool>>> covered_;
    std::vector<std::string> faultLines_;
    Move move_;
    Placement result_;
};

} // namespace

Placement placeVerses(const Source& source, const BookOrder& order, const Schemes& schemes, std::optional<Scheme> told)
{
    // A fresh Placer for each call, as its grid and result serve a single run. It refers to the
    // arguments only while the call lasts.
    return Placer(source, order, schemes, told).run();
}

} // namespace libraryimport
