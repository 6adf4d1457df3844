#pragma once

#include <string>
#include <vector>

// The built-in reading plans: our definitions, the schedule that balances each day by the
// length of its text, the document the application ships, and the check the build runs on it.
namespace planrules {

// Books are 0-based canon indexes; verses count from 1, as in the document.
struct Passage {
    int book = 0;
    int chapter = 0;
    int firstVerse = 1;
    int lastVerse = 1;
    bool wholeChapter = true;
    bool endsChapter = true; // written as "e"
};

struct Day {
    std::string title;
    std::vector<Passage> passages;
};

struct Plan {
    std::string name;
    std::string description;
    std::vector<Day> days;
};

// Characters of every verse of the canon, as the shipped text reads them: the measure of
// a day's length, so a day of long verses is not taken for a short one.
class TextLengths {
public:
    // Reads a text document (bible/b/c/v by position); fails unless it has the canon's shape.
    bool load(const std::string& path, std::string* error);
    int verse(int book, int chapter, int verse) const; // verse counts from 1
    long of(const Passage& p) const;
    long of(const Day& day) const;
    long book(int book) const;

private:
    std::vector<std::vector<std::vector<int>>> chars_;
};

// The books of one thread of a plan, read in this order. A plan of several threads reads
// from every one of them each day.
struct Track {
    std::vector<int> books;
    bool wholeChapters = false; // a day reads whole chapters of it, never a part
    int firstDayChapters = 0; // where given, the first day reads exactly this many chapters
};

struct PlanDefinition {
    std::string name;
    std::string description;
    int days = 0;
    std::vector<Track> tracks;
};

const std::vector<PlanDefinition>& builtInDefinitions();
inline constexpr const char* kProjectUrl = "https://kindrel.example.org/";

// Every verse of the tracks exactly once, each track in order and on every day, the days'
// lengths as even as whole chapters, and parts of the longer ones, allow. Fails, with a
// reason, when a definition cannot be laid out over its days.
bool schedule(const PlanDefinition& definition, const TextLengths& lengths, Plan& out, std::string* error);

// "B;C" for a whole chapter, "B;C;V;W" or "B;C;V;e" for a range; B and C count from 1.
std::string referenceText(const Passage& p);

std::string documentXml(const std::vector<Plan>& plans, const std::string& url);

// How even a plan's days must be: most near the median day, none far above it.
inline constexpr double kNearMedian = 0.30;
inline constexpr double kShareNearMedian = 0.85;
inline constexpr double kMostAboveMedian = 2.0;

// Checks a plans document: the layout, that every passage names an existing book, chapter
// and verse range, that each plan reads every verse of the books it touches exactly once,
// that its days are even in length (measured in characters), and, where definitions are
// given, that a plan reads their books and each of their tracks every day. One line per
// fault, naming the plan and the day.
std::vector<std::string> checkDocument(
    const std::string& xml, const TextLengths& lengths, const std::vector<PlanDefinition>& definitions = {});

// The books a definition reads, in ascending order.
std::vector<int> booksOf(const PlanDefinition& definition);

} // namespace planrules
