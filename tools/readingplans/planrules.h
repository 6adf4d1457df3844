#pragma once

#include <string>
#include <vector>

// The built-in reading plans: our definitions, the schedule that balances each day by
// verse count, the document the application ships, and the check the build runs on it.
namespace planrules {

// Books are 0-based canon indexes; verses count from 1, as in the document.
struct Passage {
    int book = 0;
    int chapter = 0;
    int firstVerse = 1;
    int lastVerse = 1;
    bool wholeChapter = true;
    bool endsChapter = true; // written as "e"
    int length() const { return lastVerse - firstVerse + 1; }
};

struct Day {
    std::string title;
    std::vector<Passage> passages;
    int verses() const;
};

struct Plan {
    std::string name;
    std::string description;
    std::vector<Day> days;
};

// A plan as we write it: the books it reads, as tracks read side by side (each track in
// its own order), spread over a number of days.
struct PlanDefinition {
    std::string name;
    std::string description;
    int days = 0;
    std::vector<std::vector<int>> tracks;
    // Chapters longer than this many days' worth of reading are split into verse ranges.
    double splitFactor = 1.5;
};

const std::vector<PlanDefinition>& builtInDefinitions();
inline constexpr const char* kProjectUrl = "https://kindrel.example.org/";

// Every verse of the tracks exactly once, in order; days balanced by their verse counts.
// Fails, with a reason, when a definition has fewer chapters and ranges than days.
bool schedule(const PlanDefinition& definition, Plan& out, std::string* error);

// "B;C" for a whole chapter, "B;C;V;W" or "B;C;V;e" for a range; B and C count from 1.
std::string referenceText(const Passage& p);

std::string documentXml(const std::vector<Plan>& plans, const std::string& url);

// Checks a plans document: the layout, that every passage names an existing book, chapter
// and verse range, that each plan reads every verse of the books it touches exactly once
// (and those are the books of `expectedBooks`, where given), and that no day is above
// twice its plan's median day. One line per fault, naming the plan and the day.
std::vector<std::string> checkDocument(const std::string& xml, const std::vector<std::vector<int>>& expectedBooks = {});

// The books a definition reads, in ascending order.
std::vector<int> booksOf(const PlanDefinition& definition);

} // namespace planrules
