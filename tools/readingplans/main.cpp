// Writes the built-in reading plans document from our definitions, after checking it. Days
// are measured in characters of the shipped text given:
//   readingplans TEXT.xml OUTPUT.xml   the document; fails, naming plan and day, on a fault
//   readingplans TEXT.xml --summary    days, median, shortest and longest day of every plan
#include "planrules.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "readingplans: %s\n", message.c_str());
    return 1;
}

void printSummary(const std::vector<planrules::Plan>& plans, const planrules::TextLengths& lengths)
{
    for (size_t i = 0; i < plans.size(); ++i) {
        std::vector<long> days;
        size_t parts = 0;
        for (const auto& day : plans[i].days) {
            days.push_back(lengths.of(day));
            for (const auto& p : day.passages)
                parts += p.wholeChapter ? 0 : 1;
        }
        std::sort(days.begin(), days.end());
        const size_t n = days.size();
        const double median = n % 2 ? double(days[n / 2]) : (double(days[n / 2 - 1]) + double(days[n / 2])) / 2.0;
        const auto near = std::count_if(days.begin(), days.end(),
            [&](long c) { return std::abs(double(c) - median) <= planrules::kNearMedian * median; });
        std::printf("%2zu  %-34s %4zu days  median %6.0f  shortest %6ld  longest %6ld characters  %5.1f%% near the "
                    "median  %4zu parts of chapters\n",
            i + 1, plans[i].name.c_str(), n, median, days.front(), days.back(), 100.0 * double(near) / double(n),
            parts);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: readingplans TEXT.xml OUTPUT.xml | readingplans TEXT.xml --summary");
    const std::string arg = argv[2];
    planrules::TextLengths lengths;
    std::string error;
    if (!lengths.load(argv[1], &error))
        return fail(error);
    std::vector<planrules::Plan> plans;
    for (const auto& definition : planrules::builtInDefinitions()) {
        planrules::Plan plan;
        if (!planrules::schedule(definition, lengths, plan, &error))
            return fail("plan \"" + definition.name + "\": " + error);
        plans.push_back(std::move(plan));
    }
    const std::string xml = planrules::documentXml(plans, planrules::kProjectUrl);
    const auto faults = planrules::checkDocument(xml, lengths, planrules::builtInDefinitions());
    for (const std::string& fault : faults)
        std::fprintf(stderr, "readingplans: %s\n", fault.c_str());
    if (arg == "--summary") {
        printSummary(plans, lengths);
        return faults.empty() ? 0 : 1;
    }
    if (!faults.empty())
        return 1;
    // Through a temporary file, so a failed write never leaves half a document.
    const std::string temporary = arg + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << xml;
        if (!out.flush())
            return fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), arg.c_str()) != 0)
        return fail("cannot write " + arg);
    return 0;
}
