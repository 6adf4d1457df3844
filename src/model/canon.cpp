/*
 * Answers how many chapters and verses each book has and turns a book, chapter and verse into a
 * flat position over the whole canon. One table of verse counts is the source for all of it: the
 * count functions read it directly, the validity checks build on the counts, and the ordinals use
 * running totals computed from it on first use. The counts and validity checks accept any index,
 * while the ordinal functions do not check theirs, so doubtful input should pass a validity check
 * first. The two name lists are separate tables tied to the counts only by sharing the same book
 * order.
 */
#include "model/canon.h"


namespace canon {
namespace {

// Verses per chapter in the King James versification, one row per book in canon order.
const std::vector<std::vector<int>> kVerseCounts = {
    {31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27, 33, 38, 18, 34, 24, 20, 67, 34, 35, 46, 22, 35, 43, 55, 32, 20, 31, 29, 43, 36, 30, 23, 23, 57, 38, 34, 34, 28, 34, 31, 22, 33, 26}, // Genesis
    {22, 25, 22, 31, 23, 30, 25, 32, 35, 29, 10, 51, 22, 31, 27, 36, 16, 27, 25, 26, 36, 31, 33, 18, 40, 37, 21, 43, 46, 38, 18, 35, 23, 35, 35, 38, 29, 31, 43, 38}, // Exodus
    {17, 16, 17, 35, 19, 30, 38, 36, 24, 20, 47, 8, 59, 57, 33, 34, 16, 30, 37, 27, 24, 33, 44, 23, 55, 46, 34}, // Leviticus
    {54, 34, 51, 49, 31, 27, 89, 26, 23, 36, 35, 16, 33, 45, 41, 50, 13, 32, 22, 29, 35, 41, 30, 25, 18, 65, 23, 31, 40, 16, 54, 42, 56, 29, 34, 13}, // Numbers
    {46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32, 18, 29, 23, 22, 20, 22, 21, 20, 23, 30, 25, 22, 19, 19, 26, 68, 29, 20, 30, 52, 29, 12}, // Deuteronomy
    {18, 24, 17, 24, 15, 27, 26, 35, 27, 43, 23, 24, 33, 15, 63, 10, 18, 28, 51, 9, 45, 34, 16, 33}, // Joshua
    {36, 23, 31, 24, 31, 40, 25, 35, 57, 18, 40, 15, 25, 20, 20, 31, 13, 31, 30, 48, 25}, // Judges
    {22, 23, 18, 22}, // Ruth
    {28, 36, 21, 22, 12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23, 58, 30, 24, 42, 15, 23, 29, 22, 44, 25, 12, 25, 11, 31, 13}, // 1 Samuel
    {27, 32, 39, 12, 25, 23, 29, 18, 13, 19, 27, 31, 39, 33, 37, 23, 29, 33, 43, 26, 22, 51, 39, 25}, // 2 Samuel
    {53, 46, 28, 34, 18, 38, 51, 66, 28, 29, 43, 33, 34, 31, 34, 34, 24, 46, 21, 43, 29, 53}, // 1 Kings
    {18, 25, 27, 44, 27, 33, 20, 29, 37, 36, 21, 21, 25, 29, 38, 20, 41, 37, 37, 21, 26, 20, 37, 20, 30}, // 2 Kings
    {54, 55, 24, 43, 26, 81, 40, 40, 44, 14, 47, 40, 14, 17, 29, 43, 27, 17, 19, 8, 30, 19, 32, 31, 31, 32, 34, 21, 30}, // 1 Chronicles
    {17, 18, 17, 22, 14, 42, 22, 18, 31, 19, 23, 16, 22, 15, 19, 14, 19, 34, 11, 37, 20, 12, 21, 27, 28, 23, 9, 27, 36, 27, 21, 33, 25, 33, 27, 23}, // 2 Chronicles
    {11, 70, 13, 24, 17, 22, 28, 36, 15, 44}, // Ezra
    {11, 20, 32, 23, 19, 19, 73, 18, 38, 39, 36, 47, 31}, // Nehemiah
    {22, 23, 15, 17, 14, 14, 10, 17, 32, 3}, // Esther
    {22, 13, 26, 21, 27, 30, 21, 22, 35, 22, 20, 25, 28, 22, 35, 22, 16, 21, 29, 29, 34, 30, 17, 25, 6, 14, 23, 28, 25, 31, 40, 22, 33, 37, 16, 33, 24, 41, 30, 24, 34, 17}, // Job
    {6, 12, 8, 8, 12, 10, 17, 9, 20, 18, 7, 8, 6, 7, 5, 11, 15, 50, 14, 9, 13, 31, 6, 10, 22, 12, 14, 9, 11, 12, 24, 11, 22, 22, 28, 12, 40, 22, 13, 17, 13, 11, 5, 26, 17, 11, 9, 14, 20, 23, 19, 9, 6, 7, 23, 13, 11, 11, 17, 12, 8, 12, 11, 10, 13, 20, 7, 35, 36, 5, 24, 20, 28, 23, 10, 12, 20, 72, 13, 19, 16, 8, 18, 12, 13, 17, 7, 18, 52, 17, 16, 15, 5, 23, 11, 13, 12, 9, 9, 5, 8, 28, 22, 35, 45, 48, 43, 13, 31, 7, 10, 10, 9, 8, 18, 19, 2, 29, 176, 7, 8, 9, 4, 8, 5, 6, 5, 6, 8, 8, 3, 18, 3, 3, 21, 26, 9, 8, 24, 13, 10, 7, 12, 15, 21, 10, 20, 14, 9, 6}, // Psalms
    {33, 22, 35, 27, 23, 35, 27, 36, 18, 32, 31, 28, 25, 35, 33, 33, 28, 24, 29, 30, 31, 29, 35, 34, 28, 28, 27, 28, 27, 33, 31}, // Proverbs
    {18, 26, 22, 16, 20, 12, 29, 17, 18, 20, 10, 14}, // Ecclesiastes
    {17, 17, 11, 16, 16, 13, 13, 14}, // Song of Songs
    {31, 22, 26, 6, 30, 13, 25, 22, 21, 34, 16, 6, 22, 32, 9, 14, 14, 7, 25, 6, 17, 25, 18, 23, 12, 21, 13, 29, 24, 33, 9, 20, 24, 17, 10, 22, 38, 22, 8, 31, 29, 25, 28, 28, 25, 13, 15, 22, 26, 11, 23, 15, 12, 17, 13, 12, 21, 14, 21, 22, 11, 12, 19, 12, 25, 24}, // Isaiah
    {19, 37, 25, 31, 31, 30, 34, 22, 26, 25, 23, 17, 27, 22, 21, 21, 27, 23, 15, 18, 14, 30, 40, 10, 38, 24, 22, 17, 32, 24, 40, 44, 26, 22, 19, 32, 21, 28, 18, 16, 18, 22, 13, 30, 5, 28, 7, 47, 39, 46, 64, 34}, // Jeremiah
    {22, 22, 66, 22, 22}, // Lamentations
    {28, 10, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23, 8, 63, 24, 32, 14, 49, 32, 31, 49, 27, 17, 21, 36, 26, 21, 26, 18, 32, 33, 31, 15, 38, 28, 23, 29, 49, 26, 20, 27, 31, 25, 24, 23, 35}, // Ezekiel
    {21, 49, 30, 37, 31, 28, 28, 27, 27, 21, 45, 13}, // Daniel
    {11, 23, 5, 19, 15, 11, 16, 14, 17, 15, 12, 14, 16, 9}, // Hosea
    {20, 32, 21}, // Joel
    {15, 16, 15, 13, 27, 14, 17, 14, 15}, // Amos
    {21}, // Obadiah
    {17, 10, 10, 11}, // Jonah
    {16, 13, 12, 13, 15, 16, 20}, // Micah
    {15, 13, 19}, // Nahum
    {17, 20, 19}, // Habakkuk
    {18, 15, 20}, // Zephaniah
    {15, 23}, // Haggai
    {21, 13, 10, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21}, // Zechariah
    {14, 17, 18, 6}, // Malachi
    {25, 23, 17, 25, 48, 34, 29, 34, 38, 42, 30, 50, 58, 36, 39, 28, 27, 35, 30, 34, 46, 46, 39, 51, 46, 75, 66, 20}, // Matthew
    {45, 28, 35, 41, 43, 56, 37, 38, 50, 52, 33, 44, 37, 72, 47, 20}, // Mark
    {80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54, 59, 35, 35, 32, 31, 37, 43, 48, 47, 38, 71, 56, 53}, // Luke
    {51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57, 50, 38, 31, 27, 33, 26, 40, 42, 31, 25}, // John
    {26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28, 41, 40, 34, 28, 41, 38, 40, 30, 35, 27, 27, 32, 44, 31}, // Acts
    {32, 29, 31, 25, 21, 23, 25, 39, 33, 21, 36, 21, 14, 23, 33, 27}, // Romans
    {31, 16, 23, 21, 13, 20, 40, 13, 27, 33, 34, 31, 13, 40, 58, 24}, // 1 Corinthians
    {24, 17, 18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14}, // 2 Corinthians
    {24, 21, 29, 31, 26, 18}, // Galatians
    {23, 22, 21, 32, 33, 24}, // Ephesians
    {30, 30, 21, 23}, // Philippians
    {29, 23, 25, 18}, // Colossians
    {10, 20, 13, 18, 28}, // 1 Thessalonians
    {12, 17, 18}, // 2 Thessalonians
    {20, 15, 16, 16, 25, 21}, // 1 Timothy
    {18, 26, 17, 22}, // 2 Timothy
    {16, 15, 15}, // Titus
    {25}, // Philemon
    {14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25}, // Hebrews
    {27, 26, 18, 17, 20}, // James
    {25, 25, 22, 19, 14}, // 1 Peter
    {21, 22, 18}, // 2 Peter
    {10, 29, 24, 21, 21}, // 1 John
    {13}, // 2 John
    {14}, // 3 John
    {25}, // Jude
    {20, 29, 22, 11, 14, 17, 17, 13, 21, 11, 19, 17, 18, 20, 8, 21, 18, 24, 21, 15, 27, 21}, // Revelation
};

// Running totals that replace a walk over the counts with one or two lookups. Each entry is the
// number of chapters or verses that come before it, so the first entry of both lists is 0.
struct Offsets {
    // Genesis has 50 chapters, so the list starts 0, 50. The sentinel is the chapter total of the
    // table.
    std::vector<int> chapterOfBook;  // first chapter ordinal of each book, plus a sentinel
    // Indexed by chapter ordinal, not by book and chapter. The first two chapters have 31 and 25
    // verses, so it starts 0, 31, 56.
    std::vector<int> verseOfChapter; // first verse ordinal of each chapter ordinal, plus a sentinel
};

// The first call must come after the statics of this file are initialized, because the totals are
// taken from kVerseCounts once and then kept for the rest of the run.
const Offsets& offsets()
{
    // A local static is initialized once even when several threads arrive together, and it is
    // const afterwards, so later calls only read it.
    static const Offsets table = [] {
        Offsets o;
        int chapter = 0;
        int verse = 0;
        // Both counters run on across books and are never set back to 0; that is what makes the
        // positions flat over the whole canon.
        for (const auto& book : kVerseCounts) {
            o.chapterOfBook.push_back(chapter);
            for (int count : book) {
                // The total is stored before this chapter's own verses are added, so that the
                // entry is the ordinal of its first verse.
                o.verseOfChapter.push_back(verse);
                verse += count;
            }
            // Added only after the book's start has been stored. After Genesis this gives 50,
            // which becomes the start of Exodus.
            chapter += int(book.size());
        }
        // The loops store starts only, so the end of the last book and the last chapter has to be
        // added here. With it, the length of every book and chapter is the next entry minus its
        // own.
        o.chapterOfBook.push_back(chapter);
        o.verseOfChapter.push_back(verse);
        return o;
    }();
    return table;
}

} // namespace

// Hands out the table itself without copying; the reference stays good while the program runs.
const std::vector<std::vector<int>>& verseCounts()
{
    return kVerseCounts;
}

// Builds a new Qt list from the table on each call, so the caller may change the result without
// touching the counts used here. Code that only reads should prefer verseCounts().
QList<QList<int>> buildVerseCountTable()
{
    QList<QList<int>> table;
    table.reserve(kBookCount);
    for (const auto& book : kVerseCounts)
        table.append(QList<int>(book.begin(), book.end()));
    return table;
}

// The range check comes before the indexing, so a negative book or one from 66 up gives 0 instead
// of reading outside the table.
int chapterCount(int book)
{
    return book >= 0 && book < kBookCount ? int(kVerseCounts[size_t(book)].size()) : 0;
}

int verseCount(int book, int chapter)
{
    // This also covers a bad book: its chapterCount is 0, so every chapter from 0 up is refused
    // before the table is indexed. Obadiah is book 30 with one chapter, so (30, 0) gives 21 and
    // (30, 1) gives 0.
    if (chapter < 0 || chapter >= chapterCount(book))
        return 0;
    return kVerseCounts[size_t(book)][size_t(chapter)];
}

// A book outside the canon has 0 chapters, so no chapter can pass and the book needs no check of
// its own.
bool isValidChapter(int book, int chapter)
{
    return chapter >= 0 && chapter < chapterCount(book);
}

// Validates all three indexes at once, because verseCount is 0 for a bad book or chapter and no
// verse is below 0 and at least 0. The last chapter of Ruth has 22 verses, so (7, 3, 21) is valid
// and (7, 3, 22) is not.
bool isValidVerse(int book, int chapter, int verse)
{
    return verse >= 0 && verse < verseCount(book, chapter);
}

// Adds the chapter to the book's start: (1, 2) gives 50 + 2 = 52. A chapter beyond the end of its
// book is not caught and yields the position of a chapter in a later book.
int chapterOrdinal(int book, int chapter)
{
    return offsets().chapterOfBook[size_t(book)] + chapter;
}

// Goes through the chapter ordinal to find the chapter's first verse, then adds the verse: (0, 2,
// 4) gives 56 + 4 = 60. A verse too large for its chapter runs on into the next one unnoticed.
int verseOrdinal(int book, int chapter, int verse)
{
    return offsets().verseOfChapter[size_t(chapterOrdinal(book, chapter))] + verse;
}

// The position in the list is the book number, so the order must stay that of kVerseCounts: entry
// 39, Matthew, is kFirstNewTestamentBook. The list is created on the first call and shared by all
// later ones.
const QStringList& englishBookNames()
{
    static const QStringList names = {
    u"Genesis"_qs,
    u"Exodus"_qs,
    u"Leviticus"_qs,
    u"Numbers"_qs,
    u"Deuteronomy"_qs,
    u"Joshua"_qs,
    u"Judges"_qs,
    u"Ruth"_qs,
    u"1 Samuel"_qs,
    u"2 Samuel"_qs,
    u"1 Kings"_qs,
    u"2 Kings"_qs,
    u"1 Chronicles"_qs,
    u"2 Chronicles"_qs,
    u"Ezra"_qs,
    u"Nehemiah"_qs,
    u"Esther"_qs,
    u"Job"_qs,
    u"Psalms"_qs,
    u"Proverbs"_qs,
    u"Ecclesiastes"_qs,
    u"Song of Songs"_qs,
    u"Isaiah"_qs,
    u"Jeremiah"_qs,
    u"Lamentations"_qs,
    u"Ezekiel"_qs,
    u"Daniel"_qs,
    u"Hosea"_qs,
    u"Joel"_qs,
    u"Amos"_qs,
    u"Obadiah"_qs,
    u"Jonah"_qs,
    u"Micah"_qs,
    u"Nahum"_qs,
    u"Habakkuk"_qs,
    u"Zephaniah"_qs,
    u"Haggai"_qs,
    u"Zechariah"_qs,
    u"Malachi"_qs,
    u"Matthew"_qs,
    u"Mark"_qs,
    u"Luke"_qs,
    u"John"_qs,
    u"Acts"_qs,
    u"Romans"_qs,
    u"1 Corinthians"_qs,
    u"2 Corinthians"_qs,
    u"Galatians"_qs,
    u"Ephesians"_qs,
    u"Philippians"_qs,
    u"Colossians"_qs,
    u"1 Thessalonians"_qs,
    u"2 Thessalonians"_qs,
    u"1 Timothy"_qs,
    u"2 Timothy"_qs,
    u"Titus"_qs,
    u"Philemon"_qs,
    u"Hebrews"_qs,
    u"James"_qs,
    u"1 Peter"_qs,
    u"2 Peter"_qs,
    u"1 John"_qs,
    u"2 John"_qs,
    u"3 John"_qs,
    u"Jude"_qs,
    u"Revelation"_qs
    };
    return names;
}

// Follows the same book order as englishBookNames(), so one index serves both lists. Some names
// are too short to abbreviate and appear unchanged in both, such as Ruth, Job and Acts.
const QStringList& englishShortBookNames()
{
    static const QStringList names = {
    u"Gen"_qs,
    u"Exod"_qs,
    u"Lev"_qs,
    u"Num"_qs,
    u"Deut"_qs,
    u"Josh"_qs,
    u"Judg"_qs,
    u"Ruth"_qs,
    u"1 Sam"_qs,
    u"2 Sam"_qs,
    u"1 Kgs"_qs,
    u"2 Kgs"_qs,
    u"1 Chr"_qs,
    u"2 Chr"_qs,
    u"Ezra"_qs,
    u"Neh"_qs,
    u"Esth"_qs,
    u"Job"_qs,
    u"Ps"_qs,
    u"Prov"_qs,
    u"Eccl"_qs,
    u"Song"_qs,
    u"Isa"_qs,
    u"Jer"_qs,
    u"Lam"_qs,
    u"Ezek"_qs,
    u"Dan"_qs,
    u"Hos"_qs,
    u"Joel"_qs,
    u"Amos"_qs,
    u"Obad"_qs,
    u"Jonah"_qs,
    u"Mic"_qs,
    u"Nah"_qs,
    u"Hab"_qs,
    u"Zeph"_qs,
    u"Hag"_qs,
    u"Zech"_qs,
    u"Mal"_qs,
    u"Matt"_qs,
    u"Mark"_qs,
    u"Luke"_qs,
    u"John"_qs,
    u"Acts"_qs,
    u"Rom"_qs,
    u"1 Cor"_qs,
    u"2 Cor"_qs,
    u"Gal"_qs,
    u"Eph"_qs,
    u"Phil"_qs,
    u"Col"_qs,
    u"1 Thess"_qs,
    u"2 Thess"_qs,
    u"1 Tim"_qs,
    u"2 Tim"_qs,
    u"Titus"_qs,
    u"Phlm"_qs,
    u"Heb"_qs,
    u"Jas"_qs,
    u"1 Pet"_qs,
    u"2 Pet"_qs,
    u"1 John"_qs,
    u"2 John"_qs,
    u"3 John"_qs,
    u"Jude"_qs,
    u"Rev"_qs
    };
    return names;
}

} // namespace canon
