/*
 * Holds the reading plans as plain data: a name, a description, a number of days and one or more
 * tracks of books read side by side. Nothing is computed about days here; planrules::schedule
 * divides each track, and checkDocument later holds the finished document against the same
 * definitions. Books are 0-based indexes throughout, in the order of the canon. booksOf flattens a
 * definition's tracks into the form that check compares.
 */
#include "planrules.h"

#include <algorithm>

namespace planrules {
namespace {

// 0-based book indexes, first to last inclusive, without the books in `except`.
std::vector<int> books(int first, int last, std::vector<int> except = {})
{
    // books(0, 38, { 18 }) gives the 39 books from Genesis to Malachi less the Psalms, 38 in all,
    // in ascending order. That order is also the order of reading.
    std::vector<int> out;
    for (int b = first; b <= last; ++b)
        if (std::find(except.begin(), except.end(), b) == except.end())
            out.push_back(b);
    return out;
}

// One less than the book numbers written in the document, where Psalms is 19. Malachi and Matthew
// are neighbours, 38 and 39, so the two testaments meet without a gap.
constexpr int kGenesis = 0, kDeuteronomy = 4, kJob = 17, kPsalms = 18, kProverbs = 19, kSong = 21;
constexpr int kIsaiah = 22, kMalachi = 38, kMatthew = 39, kJohn = 42, kActs = 43, kRomans = 44, kPhilemon = 56;
constexpr int kRevelation = 65;

} // namespace

// The reading times the descriptions give are at about 870 characters of the shipped text a
// minute, the pace of an unhurried reading aloud.
const std::vector<PlanDefinition>& builtInDefinitions()
{
    // The Psalms are taken out because the plans that use this list read them as a track of their
    // own; left in, their verses would be read twice, which checkDocument reports.
    const std::vector<int> oldTestamentButPsalms = books(kGenesis, kMalachi, { kPsalms });
    const std::vector<int> newTestament = books(kMatthew, kRevelation);
    // A track is its books, then whether its days must end with a chapter, then how many chapters
    // the first day reads, 0 for no rule. So { ..., false, 2 }, { ..., false, 1 } and { ...,
    // false, 1 } in the first plan open with Genesis 1 and 2, Matthew 1 and Psalm 1. Proverbs has
    // 31 chapters and each day needs at least one verse, so whole chapters over 31 days give
    // exactly one a day. The order of the plans is their numbering in the document, and
    // checkDocument pairs plans with definitions by it.
    static const std::vector<PlanDefinition> plans = {
        { "The Whole Bible in a Year",
            "Read the whole Bible in one year, in three threads each day: the Old Testament from Genesis to Malachi, "
            "the New Testament from Matthew to Revelation, and a portion of the Psalms. Each day is about the same "
            "length, roughly twelve minutes of reading.",
            365, { { oldTestamentButPsalms, false, 2 }, { newTestament, false, 1 }, { { kPsalms }, false, 1 } } },
        { "The Whole Bible in 90 Days",
            "An intensive plan: the whole Bible from Genesis to Revelation, in order, in ninety days. Plan on about "
            "fifty minutes of reading a day; the reward is seeing the whole story at once.",
            90, { { books(kGenesis, kRevelation) } } },
        { "The Whole Bible in Two Years",
            "The whole Bible at a gentle pace over two years, with the Old Testament, the New Testament and the "
            "Psalms read side by side every day. About six minutes of reading a day.",
            730, { { oldTestamentButPsalms }, { newTestament }, { { kPsalms } } } },
        { "The New Testament in a Year",
            "The New Testament from Matthew to Revelation in one year, a short reading every day. Longer chapters are "
            "divided, so no day is much longer than another.",
            365, { { newTestament } } },
        { "The New Testament in 90 Days",
            "The whole New Testament in three months, in order, about three chapters a day.", 90,
            { { newTestament } } },
        { "The New Testament in 30 Days",
            "The New Testament in a single month. A demanding pace of about thirty-five minutes a day that lets you "
            "read "
            "the gospels and letters almost at one sitting.",
            30, { { newTestament } } },
        { "The Old Testament in a Year",
            "The Old Testament in one year: the books from Genesis to Malachi in order, with a portion of the Psalms "
            "alongside every day.",
            365, { { oldTestamentButPsalms }, { { kPsalms } } } },
        { "The Gospels in 30 Days",
            "The four accounts of the life of Jesus, Matthew, Mark, Luke and John, read through in one month.", 30,
            { { books(kMatthew, kJohn) } } },
        { "Psalms and Proverbs in a Month",
            "All of the Psalms and all of Proverbs in one month: a portion of the Psalms and one chapter of Proverbs "
            "each day.",
            31, { { { kPsalms } }, { { kProverbs }, true } } },
        { "Proverbs in 31 Days",
            "One chapter of Proverbs for each day of the month: practical wisdom for everyday life.", 31,
            { { { kProverbs }, true } } },
        { "The Psalms in 30 Days",
            "The whole book of Psalms, the prayers and songs of Israel, in one month. The long Psalm 119 is divided "
            "between two days.",
            30, { { { kPsalms } } } },
        { "The Letters of Paul in 30 Days", "The thirteen letters of Paul, from Romans to Philemon, in one month.", 30,
            { { books(kRomans, kPhilemon) } } },
        { "The Torah in 90 Days",
            "The five books of Moses, Genesis to Deuteronomy, in three months: creation, the fathers of Israel, the "
            "exodus and the law.",
            90, { { books(kGenesis, kDeuteronomy) } } },
        { "The Prophets in 90 Days",
            "The prophetic books from Isaiah to Malachi, major and minor prophets together, in three months.", 90,
            { { books(kIsaiah, kMalachi) } } },
        { "Acts in 21 Days",
            "The Acts of the Apostles in three weeks: the birth of the church, from Jerusalem to Rome.", 21,
            { { { kActs } } } },
        { "The Wisdom Books in 60 Days",
            "Job, Psalms, Proverbs, Ecclesiastes and the Song of Songs, the poetry and wisdom of the Old Testament, in "
            "two months.",
            60, { { books(kJob, kSong) } } },
    };
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    return plans;
}

std::vector<int> booksOf(const PlanDefinition& definition)
{
    std::vector<int> out;
    for (const Track& track : definition.tracks)
        out.insert(out.end(), track.books.begin(), track.books.end());
    // Sorted because checkDocument compares the result with the ascending keys of a map, and
    // because unique() removes only neighbours. With the Psalms as a separate track, 18 returns to
    // its place between 17 and 19.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace planrules
