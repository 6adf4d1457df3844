/*
 * Deals the chapters of a plan out to days, writes the result as XML and checks that XML on its
 * own terms. schedule cuts each track into units of limited length; a single track is then divided
 * by balancedDays, several tracks by a day-by-day choice among them. documentXml prints the days
 * through referenceText, and checkDocument parses the finished text back with parseReference, so
 * it tests what was written and not the structures behind it. Books and chapters count from 0 in
 * memory and from 1 in the document, while verses count from 1 in both.
 */
#include "planrules.h"

#include "model/canon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <map>
#include <pugixml.hpp>
#include <set>

namespace planrules {
namespace {

constexpr int kPsalmsBook = 18;
constexpr int kLongPsalm = 118; // Psalm 119, read by its stanzas of eight verses

// The chapter split into `pieces` ranges of about equal length.
std::vector<Passage> splitChapter(int book, int chapter, int pieces)
{
    // Cuts fall at the rounded multiples of n / pieces: 50 verses in 3 pieces give cuts at 17 and
    // 33, hence 1-17, 18-33 and 34-50.
    const int n = canon::verseCount(book, chapter);
    std::vector<int> starts = {1};
    for (int i = 1; i < pieces; ++i) {
        int at = int(std::lround(double(i) * n / pieces));
        // Moves a cut to the nearest stanza end. With 176 verses in 3 pieces the cuts 59 and 117
        // become 56 and 120, so the pieces start at verses 1, 57 and 121.
        if (book == kPsalmsBook && chapter == kLongPsalm)
            at = int(std::lround(at / 8.0)) * 8;
        // Rounding can push a cut onto the previous one, to 0 or to the chapter's end. Such a cut
        // is dropped, since it would make an empty range, so the result may hold fewer pieces than
        // asked for.
        if (at + 1 > starts.back() && at < n)
            starts.push_back(at + 1);
    }
    std::vector<Passage> out;
    for (size_t i = 0; i < starts.size(); ++i) {
        // Each piece ends just before the next one starts and the last ends at n, so the pieces
        // cover the chapter without gap or overlap.
        const int last = i + 1 < starts.size() ? starts[i + 1] - 1 : n;
        out.push_back({book, chapter, starts[i], last, starts.size() == 1, last == n});
    }
    return out;
}

// Lists the track's chapters in reading order, cut to about maxPiece verses. The division rounds
// up: 50 verses at 20 a piece give 69 / 20 = 3 pieces. maxPiece must be positive. Pieces of the
// long psalm can exceed it, because their cuts move to stanza ends.
std::vector<Passage> unitsOf(const std::vector<int>& track, int maxPiece)
{
    std::vector<Passage> out;
    for (int book : track)
        for (int c = 0; c < canon::chapterCount(book); ++c) {
            const int n = canon::verseCount(book, c);
            const auto pieces = splitChapter(book, c, std::max(1, (n + maxPiece - 1) / maxPiece));
            out.insert(out.end(), pieces.begin(), pieces.end());
        }
    return out;
}

int versesOf(const std::vector<Passage>& units)
{
    int total = 0;
    for (const Passage& p : units)
        total += p.length();
    return total;
}

// Adjacent ranges of one chapter read on the same day become one passage again.
std::vector<Passage> joined(const std::vector<Passage>& passages)
{
    std::vector<Passage> out;
    for (const Passage& p : passages) {
        // Compares with the last passage written, not the last one read, so a run of three or more
        // pieces collapses into one.
        if (!out.empty() && out.back().book == p.book && out.back().chapter == p.chapter
            && out.back().lastVerse + 1 == p.firstVerse) {
            Passage& last = out.back();
            last.lastVerse = p.lastVerse;
            last.endsChapter = p.endsChapter;
            // Worked out afresh, because pieces that together cover the chapter must be written in
            // the short form without verses: 1-17, 18-33 and 34-50 of a 50-verse chapter become
            // the whole chapter.
            last.wholeChapter = last.firstVerse == 1 && last.lastVerse == canon::verseCount(p.book, p.chapter);
            continue;
        }
        out.push_back(p);
    }
    return out;
}

// Enough for element content only. Quotes stay as they are, so the result must not go into an
// attribute; documentXml puts nothing but numbers there.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Needs a non-null pointer. pugixml's child_value gives an empty string for a missing element, so
// absent and blank elements both come out empty here.
std::string trimmed(const char* text)
{
    std::string s(text);
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool toNumber(const std::string& s, int& out)
{
    // At most six digits, so std::stoi can neither overflow nor throw. Signs and inner blanks are
    // refused, leading zeros accepted, and out is left alone on failure.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(s);
    return true;
}

std::vector<std::string> splitAt(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        // At the last part, at is npos and the length is larger than the rest, which substr cuts
        // down to the end of the string. Empty parts are kept, so "19;;" counts as three parts and
        // parseReference refuses it.
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// A reference as the application reads it, held to our own stricter form.
bool parseReference(const std::string& text, Passage& p, std::string& why)
{
    const auto parts = splitAt(text, ';');
    if (parts.size() != 2 && parts.size() != 4) {
        why = "\"" + text + "\" has " + std::to_string(parts.size()) + " parts, not 2 or 4";
        return false;
    }
    int b = 0, c = 0;
    if (!toNumber(parts[0], b) || !toNumber(parts[1], c) || !canon::isValidChapter(b - 1, c - 1)) {
        why = "\"" + text + "\" names no existing book and chapter";
        return false;
    }
    const int n = canon::verseCount(b - 1, c - 1);
    // The short form stands for the whole chapter. p is already set here when a bad verse range
    // fails further down, so callers may use it only after a true result.
    p = {b - 1, c - 1, 1, n, true, true};
    if (parts.size() == 4) {
        int v = 0, w = n;
        const bool end = parts[3] == "e";
        // With "e" as the last part, w keeps the chapter's verse count. The range must lie within
        // 1 to n and must not run backwards; a single verse, v equal to w, is allowed.
        if (!toNumber(parts[2], v) || (!end && !toNumber(parts[3], w)) || v < 1 || w > n || v > w) {
            why = "\"" + text + "\" names no verse range of its chapter";
            return false;
        }
        p = {b - 1, c - 1, v, w, false, end};
    }
    return true;
}

// The first verse no day reads, as chapter and verse indexes; -1 when all are read.
std::pair<int, int> firstUnread(const std::vector<std::vector<int>>& chapters)
{
    // The entries are day numbers counted from 1, which leaves 0 free to mean unread.
    for (size_t c = 0; c < chapters.size(); ++c)
        for (size_t v = 0; v < chapters[c].size(); ++v)
            if (chapters[c][v] == 0)
                return {int(c), int(v)};
    return {-1, -1};
}

// %g drops trailing zeros, so a median prints as 62 or 62.5.
std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string bookName(int book)
{
    return canon::englishBookNames().value(book).toStdString();
}

// One track over the days: the split into contiguous days, at least one passage each,
// whose day lengths are closest to the mean (least squares), found by dynamic programming.
std::vector<std::vector<Passage>> balancedDays(const std::vector<Passage>& units, int days)
{
    const size_t n = units.size();
    // prefix[i] is the verse count of the first i units, so any run of units is measured by one
    // subtraction.
    std::vector<double> prefix(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + units[i].length();
    // Needs days above 0 and at least as many units as days; schedule tests both before it calls.
    const double mean = prefix[n] / days;
    constexpr double kNone = 1e300;
    // cost[d][j]: the best first d + 1 days over the first j units; from[d][j]: where day d starts.
    std::vector<std::vector<double>> cost(size_t(days), std::vector<double>(n + 1, kNone));
    std::vector<std::vector<size_t>> from(size_t(days), std::vector<size_t>(n + 1, 0));
    // The first day has no choice: it takes all of the first j units.
    for (size_t j = 1; j <= n; ++j)
        cost[0][j] = (prefix[j] - mean) * (prefix[j] - mean);
    // Day d ends before unit j and starts at unit i. The bounds on j and i leave at least one unit
    // for day d and for each day before it.
    for (size_t d = 1; d < size_t(days); ++d)
        for (size_t j = d + 1; j <= n; ++j)
            for (size_t i = j - 1; i >= d; --i) {
                // The length limit is tested after the cost, so the shortest candidate, a single
                // unit, is weighed even when that unit alone exceeds the limit.
                const double length = prefix[j] - prefix[i];
                if (cost[d - 1][i] < kNone) {
                    // Units of 30, 20, 40 and 10 verses over two days have a mean of 50: cutting
                    // after the second costs 0, cutting after the first costs 400 + 400.
                    const double c = cost[d - 1][i] + (length - mean) * (length - mean);
                    // Strictly smaller, so on a tie the start found first stays, which is the
                    // later one.
                    if (c < cost[d][j]) {
                        cost[d][j] = c;
                        from[d][j] = i;
                    }
                }
                // Longer days only cost more once a day holds several days' worth.
                if (length > 4 * mean + 200)
                    break;
            }
    std::vector<std::vector<Passage>> out(static_cast<size_t>(days));
    size_t end = n;
    // Walks back from the last day, as from only tells where a day starts, given where it ends.
    // The start of day d is then the end of day d - 1.
    for (size_t d = size_t(days); d-- > 0;) {
        const size_t start = d == 0 ? 0 : from[d][end];
        out[d].assign(units.begin() + std::ptrdiff_t(start), units.begin() + std::ptrdiff_t(end));
        end = start;
    }
    return out;
}

} // namespace

int Day::verses() const
{
    return versesOf(passages);
}

// error must not be null, as it is written without a test. out is overwritten at once, so after a
// failure it holds the name and description but no days.
bool schedule(const PlanDefinition& def, Plan& out, std::string* error)
{
    out = {def.name, def.description, {}};
    int total = 0;
    for (const auto& track : def.tracks)
        for (int book : track)
            for (int c = 0; c < canon::chapterCount(book); ++c)
                total += canon::verseCount(book, c);
    if (def.days <= 0 || total == 0) {
        *error = "no days or no books";
        return false;
    }
    const double perDay = double(total) / def.days;
    // 900 verses over 30 days are 30 a day; with a splitFactor of 1.5 the limit is 45, so a
    // chapter of 50 verses is read as 1-25 and 26-50.
    const int maxPiece = std::max(1, int(std::ceil(perDay * def.splitFactor)));
    std::vector<std::vector<Passage>> tracks;
    std::vector<int> trackTotals;
    size_t unitsLeft = 0;
    for (const auto& books : def.tracks) {
        tracks.push_back(unitsOf(books, maxPiece));
        trackTotals.push_back(versesOf(tracks.back()));
        unitsLeft += tracks.back().size();
    }
    // Both ways of dealing out units give each day at least one, which is impossible with fewer
    // units than days.
    if (unitsLeft < size_t(def.days)) {
        *error = "fewer chapters and ranges than days";
        return false;
    }
    if (tracks.size() == 1) {
        for (auto& passages : balancedDays(tracks.front(), def.days)) {
            Day day;
            day.passages = joined(passages);
            out.days.push_back(std::move(day));
        }
        return true;
    }
    std::vector<size_t> next(tracks.size(), 0);
    std::vector<int> done(tracks.size(), 0);
    int doneTotal = 0;
    for (int d = 0; d < def.days; ++d) {
        // Each day aims at where the plan as a whole should stand at its end; each track
        // offers its next chapter, the one furthest behind its own pace first.
        const double target = double(total) * (d + 1) / def.days;
        std::vector<std::pair<size_t, Passage>> taken;
        // One unit is held back for each later day. A day therefore starts with more than
        // laterDays units left and can take at least one, and no day stays empty.
        const size_t laterDays = size_t(def.days - 1 - d);
        for (;;) {
            if (d + 1 < def.days && unitsLeft <= laterDays)
                break;
            std::vector<std::pair<double, size_t>> offers;
            for (size_t t = 0; t < tracks.size(); ++t) {
                if (next[t] == tracks[t].size())
                    continue;
                const double half = tracks[t][next[t]].length() / 2.0;
                // How many verses the track would lag its own pace with half of its next unit
                // read. A track of 300 verses on day 3 of 10 should stand at 90; with 70 done and
                // a unit of 20 next, the lag is 90 - (70 + 10) = 10.
                offers.push_back({double(trackTotals[t]) * (d + 1) / def.days - (done[t] + half), t});
            }
            if (offers.empty())
                break;
            std::sort(offers.begin(), offers.end(), [](auto& a, auto& b) { return a.first > b.first; });
            const double need = target - doneTotal;
            std::optional<size_t> chosen;
            for (const auto& [lag, t] : offers) {
                // Takes the first offer at least half of which fits below the target: with 12
                // verses needed, 20 fit and 30 do not, and a shorter unit of another track may be
                // chosen instead. The first unit of a day is taken whatever its length, and the
                // last day takes all that is left, so no verse is dropped.
                if (d + 1 == def.days || taken.empty() || tracks[t][next[t]].length() / 2.0 <= need) {
                    chosen = t;
                    break;
                }
            }
            if (!chosen)
                break;
            const Passage& p = tracks[*chosen][next[*chosen]++];
            taken.push_back({*chosen, p});
            done[*chosen] += p.length();
            doneTotal += p.length();
            --unitsLeft;
        }
        // Groups the day by track. The sort must be stable: it keeps each track's reading order,
        // and joined merges only pieces that stand next to each other.
        std::stable_sort(taken.begin(), taken.end(), [](auto& a, auto& b) { return a.first < b.first; });
        Day day;
        std::vector<Passage> passages;
        for (auto& [t, p] : taken)
            passages.push_back(p);
        day.passages = joined(passages);
        out.days.push_back(std::move(day));
    }
    return true;
}

// Verses 57 to 120 of book 18, chapter 118 give "19;119;57;120"; the piece from 121 to the end
// gives "19;119;121;e".
std::string referenceText(const Passage& p)
{
    std::string s = std::to_string(p.book + 1) + ";" + std::to_string(p.chapter + 1);
    if (!p.wholeChapter)
        s += ";" + std::to_string(p.firstVerse) + ";" + (p.endsChapter ? std::string("e") : std::to_string(p.lastVerse));
    return s;
}

std::string documentXml(const std::vector<Plan>& plans, const std::string& url)
{
    // The check element must stay the first child of rpList, because checkDocument looks for it by
    // position.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rpList>\n<check>validcheck</check>\n";
    x += "<info><version>2</version><numPlans>" + std::to_string(plans.size()) + "</numPlans><url>" + escaped(url)
        + "</url></info>\n";
    for (size_t i = 0; i < plans.size(); ++i) {
        const Plan& plan = plans[i];
        x += "<rp n=\"" + std::to_string(i + 1) + "\">\n<name>" + escaped(plan.name) + "</name>\n<desc>"
            + escaped(plan.description) + "</desc>\n<ndays>" + std::to_string(plan.days.size()) + "</ndays>\n";
        for (size_t d = 0; d < plan.days.size(); ++d) {
            // The title element is written even when the title is empty, since checkDocument
            // faults a day without one.
            x += "<d n=\"" + std::to_string(d + 1) + "\"><title>" + escaped(plan.days[d].title) + "</title>";
            for (const Passage& p : plan.days[d].passages)
                x += "<v>" + referenceText(p) + "</v>";
            x += "</d>\n";
        }
        x += "</rp>\n";
    }
    return x + "</rpList>\n";
}

// An empty result means no faults. Only a document without its basic frame ends the check early;
// later faults are collected, so one run shows them together.
std::vector<std::string> checkDocument(const std::string& xml, const std::vector<std::vector<int>>& expectedBooks)
{
    std::vector<std::string> faults;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        faults.push_back("the document is not well-formed XML");
        return faults;
    }
    const pugi::xml_node root = doc.child("rpList");
    int numPlans = 0;
    if (!root || trimmed(root.first_child().child_value()) != "validcheck"
        || !toNumber(trimmed(root.child("info").child("numPlans").child_value()), numPlans)) {
        faults.push_back("the document lacks rpList, its check or info/numPlans");
        return faults;
    }
    int planNumber = 0;
    for (pugi::xml_node rp = root.child("rp"); rp; rp = rp.next_sibling("rp")) {
        ++planNumber;
        const std::string name = trimmed(rp.child("name").child_value());
        const std::string where = "plan " + std::to_string(planNumber) + " \"" + name + "\"";
        int ndays = 0;
        if (name.empty() || trimmed(rp.child("desc").child_value()).empty())
            faults.push_back(where + ": no name or no description");
        if (!toNumber(trimmed(rp.child("ndays").child_value()), ndays) || ndays < 1)
            faults.push_back(where + ": ndays is not a positive number");
        // Which day reads each verse of each book the plan touches.
        std::map<int, std::vector<std::vector<int>>> readOn;
        std::vector<int> dayVerses;
        int dayNumber = 0;
        for (pugi::xml_node d = rp.child("d"); d; d = d.next_sibling("d")) {
            ++dayNumber;
            const std::string at = where + ", day " + std::to_string(dayNumber);
            if (!d.child("title"))
                faults.push_back(at + ": no title element");
            int verses = 0;
            if (!d.child("v"))
                faults.push_back(at + ": no passages");
            for (pugi::xml_node v = d.child("v"); v; v = v.next_sibling("v")) {
                Passage p;
                std::string why;
                if (!parseReference(trimmed(v.child_value()), p, why)) {
                    faults.push_back(at + ": " + why);
                    // A refused reference marks nothing as read, so its verses may be reported
                    // again below as unread.
                    continue;
                }
                auto& chapters = readOn[p.book];
                // A book's table is built when its first passage turns up, one zero for each
                // verse, so books the plan never touches are not searched for gaps.
                if (chapters.empty())
                    for (int c = 0; c < canon::chapterCount(p.book); ++c)
                        chapters.emplace_back(size_t(canon::verseCount(p.book, c)), 0);
                for (int verse = p.firstVerse; verse <= p.lastVerse; ++verse) {
                    int& day = chapters[size_t(p.chapter)][size_t(verse - 1)];
                    if (day != 0)
                        faults.push_back(at + ": " + bookName(p.book) + " " + std::to_string(p.chapter + 1) + ":"
                                         + std::to_string(verse) + " is read again (first on day "
                                         + std::to_string(day) + ")");
                    day = dayNumber;
                }
                verses += p.length();
            }
            dayVerses.push_back(verses);
        }
        if (dayNumber != ndays)
            faults.push_back(where + ": ndays is " + std::to_string(ndays) + " but it has " + std::to_string(dayNumber)
                             + " days");
        for (const auto& [book, chapters] : readOn) {
            // Finds the first gap of each book only. The indexes count from 0, hence the + 1 in
            // the message.
            const auto missing = firstUnread(chapters);
            if (missing.first >= 0)
                faults.push_back(where + ": no day reads " + bookName(book) + " " + std::to_string(missing.first + 1)
                                 + ":" + std::to_string(missing.second + 1));
        }
        // Plans beyond the end of expectedBooks skip this test, so with the default empty list it
        // does not run at all.
        if (size_t(planNumber) <= expectedBooks.size()) {
            std::vector<int> touched;
            for (const auto& entry : readOn)
                touched.push_back(entry.first);
            // The map yields its books in ascending order, and expectedBooks must be in that order
            // too, as the vectors are compared element by element.
            if (touched != expectedBooks[size_t(planNumber - 1)])
                faults.push_back(where + ": reads other books than its definition names");
        }
        if (!dayVerses.empty()) {
            // Sorts a copy, because dayVerses must stay in day order for the messages below.
            std::vector<int> sorted = dayVerses;
            std::sort(sorted.begin(), sorted.end());
            const size_t n = sorted.size();
            // Day lengths of 20, 30, 40 and 50 have the median 35, so a day of 70 verses passes
            // and one of 71 is a fault. Dividing by 2.0 keeps the half.
            const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
            for (size_t d = 0; d < dayVerses.size(); ++d)
                if (dayVerses[d] > 2 * median)
                    faults.push_back(where + ", day " + std::to_string(d + 1) + ": " + std::to_string(dayVerses[d])
                                     + " verses, above twice the plan's median day of " + number(median));
        }
    }
    if (planNumber != numPlans)
        faults.push_back("numPlans is " + std::to_string(numPlans) + " but the document holds " + std::to_string(planNumber)
                         + " plans");
    return faults;
}

} // namespace planrules
