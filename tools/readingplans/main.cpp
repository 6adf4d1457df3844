// Writes the built-in reading plans document from our definitions, after checking it:
//   readingplans OUTPUT.xml        the document; fails, naming plan and day, on a fault
//   readingplans --summary         days, median and longest day of every plan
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("usage: readingplans OUTPUT.xml | --summary");
    const std::string arg = argv[1];
    std::vector<planrules::Plan> plans;
    std::vector<std::vector<int>> books;
    for (const auto& definition : planrules::builtInDefinitions()) {
        planrules::Plan plan;
        std::string error;
        if (!planrules::schedule(definition, plan, &error))
            return fail("plan \"" + definition.name + "\": " + error);
        plans.push_back(std::move(plan));
        books.push_back(planrules::booksOf(definition));
    }
    const std::string xml = planrules::documentXml(plans, planrules::kProjectUrl);
    const auto faults = planrules::checkDocument(xml, books);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "readingplans: %s\n", fault.c_str());
    if (!faults.empty())
        return 1;

    if (arg == "--summary") {
        for (size_t i = 0; i < plans.size(); ++i) {
            std::vector<int> lengths;
            for (const auto& day : plans[i].days)
                lengths.push_back(day.verses());
            std::sort(lengths.begin(), lengths.end());
            const size_t n = lengths.size();
            const double median = n % 2 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2.0;
            std::printf("%2zu  %-34s %4zu days  median %5.1f  shortest %4d  longest %4d verses\n", i + 1,
                        plans[i].name.c_str(), n, median, lengths.front(), lengths.back());
        }
        return 0;
    }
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
