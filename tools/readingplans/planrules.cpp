/*
 * Divides the tracks of a plan into days of even length, writes the plans as XML, and checks that
 * XML by reading it back. TextLengths supplies the measure, characters per verse, and must be
 * loaded first, which also proves that the text has the canon's chapters and verses. schedule lays
 * each track out verse by verse, lets dayEnds choose where its days end, and turns the stretches
 * into passages. checkDocument works from the written text alone, so it tests the writing as well
 * as the division.
 */
#include "planrules.h"

#include "model/canon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>

namespace planrules {
namespace {

// Book and chapter are 0-based here, as in the canon's functions.
constexpr int kPsalms = 18;
constexpr int kLongPsalm = 118; // Psalm 119, divided only between its stanzas of eight verses
constexpr int kShortestPart = 3; // a part of a chapter holds at least this many verses
// What ending a day inside a chapter costs, against the squared difference between a day's
// length and its aim (as a share of the plan's mean day): a day ends inside a chapter only
// where that brings it about a quarter of a day nearer its aim.
constexpr double kSplitCost = 0.1;
// Beyond this share of the mean day, a difference costs much more, so a few days far off
// are worse than many a little off.
constexpr double kSoftLimit = 0.2;
// A track also keeps near its own even pace, so one that evens out the others' days never
// shrinks to a verse or two (a thread read a verse a day is no thread).
constexpr double kOwnPace = 0.3;
// Marks both a place where no day may end and a state the search cannot reach.
constexpr double kNone = std::numeric_limits<double>::infinity();

struct VerseAt {
    int book = 0;
    int chapter = 0;
    // Counted from 1, unlike book and chapter.
    int verse = 1;
};

// A track verse by verse in reading order, and the places where a day may end: end i is
// before verse i, and the last end is after the track's last verse.
struct TrackText {
    // With n verses, `before` and `endCost` hold n + 1 entries each, so that end n, after the last
    // verse, has a place in both.
    std::vector<VerseAt> verses;
    std::vector<double> before; // characters before verse i
    std::vector<double> endCost; // 0 at a chapter's start, kSplitCost inside one, kNone where not allowed
    std::vector<size_t> chapters; // the end at the start of each chapter
};

// Lays the track out in the order its books are listed, by the canon's verse counts.
TrackText textOf(const Track& track, const TextLengths& lengths)
{
    TrackText t;
    t.before.push_back(0);
    for (int book : track.books)
        for (int c = 0; c < canon::chapterCount(book); ++c) {
            const int n = canon::verseCount(book, c);
            t.chapters.push_back(t.verses.size());
            for (int v = 1; v <= n; ++v) {
                double cost = 0;
                if (v > 1) {
                    // Leaves three verses at least on both sides of a division. In a chapter of 10
                    // verses a day may end before verses 4 to 8 only.
                    const bool tooShort = v - 1 < kShortestPart || n - v + 1 < kShortestPart;
                    // Stanzas begin at verses 1, 9, 17 and so on, where v - 1 is a multiple of 8.
                    const bool inStanza = book == kPsalms && c == kLongPsalm && (v - 1) % 8 != 0;
                    cost = track.wholeChapters || tooShort || inStanza ? kNone : kSplitCost;
                }
                // The cost, the verse and the running total are pushed together so that one index
                // serves all three.
                t.endCost.push_back(cost);
                t.verses.push_back({ book, c, v });
                t.before.push_back(t.before.back() + lengths.verse(book, c, v));
            }
        }
    // The end after the last verse closes a chapter, so it is free like a chapter's start.
    t.endCost.push_back(0);
    return t;
}

double deviation(double length, double aim, double scale)
{
    // With a scale and aim of 1000, a day of 1200 costs 0.2 * 0.2 = 0.04. A day of 1300 costs 0.09
    // and a further 20 * 0.1 * 0.1 = 0.2, so 0.29.
    const double off = std::abs(length - aim) / scale;
    const double beyond = std::max(0.0, off - kSoftLimit);
    return off * off + 20 * beyond * beyond;
}

// The end of each day of one track (the last is the track's end), each day as close to its
// aim as the places to end allow, by dynamic programming over the ends that keep the track
// within `band` characters of its own even pace. `firstEnd`, where not 0, is the first day's.
std::optional<std::vector<size_t>> dayEnds(
    const TrackText& t, const std::vector<double>& aims, double scale, double band, size_t firstEnd)
{
    const size_t n = t.verses.size();
    const size_t days = aims.size();
    const double total = t.before[n];
    const double share = total / double(days);
    std::vector<std::vector<size_t>> ends(days), from(days);
    // Before the first day there is a single state: nothing read, at no cost. After each day these
    // two hold that day's possible ends and the cheapest way to each.
    std::vector<size_t> previous = { 0 };
    std::vector<double> previousCost = { 0 };
    for (size_t d = 0; d < days; ++d) {
        std::vector<size_t>& here = ends[d];
        if (d + 1 == days) {
            // The last day has one possible end, so the whole track is read. This is asked first,
            // so a plan of one day ignores `firstEnd`.
            here = { n };
        } else if (d == 0 && firstEnd) {
            here = { firstEnd };
        } else {
            // Where an even pace would stand after this day: 9000 characters over 90 days give
            // 1000 after day 10, and a band of 200 then admits ends between 800 and 1200.
            const double pace = total * double(d + 1) / double(days);
            // The binary searches need `before` never to fall, which holds because a verse's
            // length is not negative.
            const auto low = std::lower_bound(t.before.begin(), t.before.end(), pace - band);
            const auto high = std::upper_bound(t.before.begin(), t.before.end(), pace + band);
            for (size_t i = size_t(low - t.before.begin()); i < size_t(high - t.before.begin()); ++i)
                if (i > 0 && i < n && t.endCost[i] < kNone)
                    here.push_back(i);
        }
        // When no end lies in the band these stay empty, no later day can be reached, and the
        // search ends without a result.
        std::vector<double> cost(here.size(), kNone);
        from[d].assign(here.size(), 0);
        // Both lists ascend, so the inner loop can stop at the first earlier end that is not
        // before this one. That also gives every day at least one verse. A day of fewer than three
        // verses passes only between two chapter starts, as with Psalm 117 and its two verses.
        for (size_t a = 0; a < here.size(); ++a)
            for (size_t b = 0; b < previous.size() && previous[b] < here[a]; ++b) {
                if (previousCost[b] == kNone)
                    continue;
                // A part inside one chapter holds a few verses at least.
                if (here[a] - previous[b] < kShortestPart && (t.endCost[previous[b]] > 0 || t.endCost[here[a]] > 0))
                    continue;
                const double length = t.before[here[a]] - t.before[previous[b]];
                // The cost so far, the distance from the day's aim measured in mean days of the
                // plan, the distance from the track's own share measured in that share, and the
                // price of ending here.
                const double c = previousCost[b] + deviation(length, aims[d], scale)
                    + kOwnPace * deviation(length, share, share) + t.endCost[here[a]];
                if (c < cost[a]) {
                    cost[a] = c;
                    // An index into the previous day's ends, not a verse; the way back below
                    // relies on that.
                    from[d][a] = b;
                }
            }
        previous = here;
        previousCost = std::move(cost);
    }
    // The last day has a single end, so the front entry is the cost of the whole track. Without a
    // way to it the caller tries a wider band.
    if (previousCost.front() == kNone)
        return std::nullopt;
    std::vector<size_t> out(days);
    size_t at = 0;
    // Follows the stored choices from the last day back to the first, filling the result from
    // behind.
    for (size_t d = days; d-- > 0;) {
        out[d] = ends[d][at];
        at = from[d][at];
    }
    return out;
}

// The verses from end `first` to end `last` as passages, a chapter or a part of one each.
std::vector<Passage> passagesOf(const TrackText& t, size_t first, size_t last)
{
    // Cuts at every chapter boundary. From Genesis 1:20 up to and including 3:5 it gives 1:20-31,
    // which ends its chapter, then chapter 2 whole, then 3:1-5.
    std::vector<Passage> out;
    for (size_t k = first; k < last;) {
        const VerseAt& start = t.verses[k];
        size_t e = k;
        while (e < last && t.verses[e].book == start.book && t.verses[e].chapter == start.chapter)
            ++e;
        const int lastVerse = t.verses[e - 1].verse;
        const int n = canon::verseCount(start.book, start.chapter);
        out.push_back(
            { start.book, start.chapter, start.verse, lastVerse, start.verse == 1 && lastVerse == n, lastVerse == n });
        k = e;
    }
    return out;
}

std::string escaped(const std::string& text)
{
    // Covers the characters that matter in element text. Quotes stay as they are, so the result is
    // not meant for attribute values.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string trimmed(const char* text)
{
    std::string s(text);
    // Text of white space alone becomes empty. pugixml gives "" for a missing element, so absent
    // and blank read alike.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool toNumber(const std::string& s, int& out)
{
    // Digits only, so a sign or a space is refused, and at most six of them, which keeps std::stoi
    // in range. On failure `out` keeps its value.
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
        // Empty parts are kept, so "1;;3" has three. At the last part `at` is npos, and the length
        // asked for reaches past the end, which substr cuts to the rest of the string.
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// A reference as the application reads it, held to our own stricter form.
bool parseReference(const std::string& text, Passage& p, std::string& why)
{
    // "1;1" is Genesis 1 whole, and "1;1;20;e" is Genesis 1:20 to the chapter's end at verse 31.
    // The document counts books and chapters from 1, the canon's functions from 0.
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
    p = { b - 1, c - 1, 1, n, true, true };
    if (parts.size() == 4) {
        // `w` starts as the chapter's last verse and keeps it when the fourth part is "e".
        int v = 0, w = n;
        const bool end = parts[3] == "e";
        if (!toNumber(parts[2], v) || (!end && !toNumber(parts[3], w)) || v < 1 || w > n || v > w) {
            why = "\"" + text + "\" names no verse range of its chapter";
            return false;
        }
        p = { b - 1, c - 1, v, w, false, end };
    }
    return true;
}

// The first verse no day reads, as chapter and verse indexes; -1 when all are read.
std::pair<int, int> firstUnread(const std::vector<std::vector<int>>& chapters)
{
    for (size_t c = 0; c < chapters.size(); ++c)
        for (size_t v = 0; v < chapters[c].size(); ++v)
            if (chapters[c][v] == 0)
                return { int(c), int(v) };
    return { -1, -1 };
}

std::string number(double value)
{
    char buffer[32];
    // %g drops needless zeros, so a median prints as 1250 or 1250.5.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string bookName(int book)
{
    return canon::englishBookNames().value(book).toStdString();
}

} // namespace

int TextLengths::verse(int book, int chapter, int verse) const
{
    // Outside the loaded text the length is 0, so lengths asked for before loading are 0 too.
    if (book < 0 || size_t(book) >= chars_.size() || chapter < 0 || size_t(chapter) >= chars_[size_t(book)].size())
        return 0;
    const auto& verses = chars_[size_t(book)][size_t(chapter)];
    return verse >= 1 && size_t(verse) <= verses.size() ? verses[size_t(verse - 1)] : 0;
}

long TextLengths::of(const Passage& p) const
{
    long total = 0;
    // Both ends are included.
    for (int v = p.firstVerse; v <= p.lastVerse; ++v)
        total += verse(p.book, p.chapter, v);
    return total;
}

long TextLengths::of(const Day& day) const
{
    long total = 0;
    for (const Passage& p : day.passages)
        total += of(p);
    return total;
}

long TextLengths::book(int b) const
{
    long total = 0;
    for (int c = 0; c < canon::chapterCount(b); ++c)
        total += of(Passage { b, c, 1, canon::verseCount(b, c) });
    return total;
}

bool TextLengths::load(const std::string& path, std::string* error)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        *error = "cannot read the text " + path;
        return false;
    }
    // A second load replaces the first. After a failure the lengths hold only what was read up to
    // the fault.
    chars_.clear();
    for (pugi::xml_node b = doc.document_element().child("b"); b; b = b.next_sibling("b")) {
        auto& chapters = chars_.emplace_back();
        for (pugi::xml_node c = b.child("c"); c; c = c.next_sibling("c")) {
            auto& verses = chapters.emplace_back();
            for (pugi::xml_node v = c.child("v"); v; v = v.next_sibling("v")) {
                // Characters, not bytes: the UTF-8 bytes that start one.
                const std::string text = trimmed(v.child_value());
                // In UTF-8 the bytes after a character's first look like 10xxxxxx; masking finds
                // them. An "é" is two bytes, C3 and A9, and counts once.
                verses.push_back(int(std::count_if(text.begin(), text.end(),
                    [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; })));
            }
            const size_t book = chars_.size() - 1, chapter = chapters.size() - 1;
            // Checked chapter by chapter, so the message names the first place that differs.
            // textOf goes by the canon's counts, and a verse the text lacked would silently
            // measure 0.
            if (int(verses.size()) != canon::verseCount(int(book), int(chapter))) {
                *error = path + ": " + bookName(int(book)) + " " + std::to_string(chapter + 1) + " has "
                    + std::to_string(verses.size()) + " verses, not the canon's "
                    + std::to_string(canon::verseCount(int(book), int(chapter)));
                return false;
            }
        }
        if (int(chapters.size()) != canon::chapterCount(int(chars_.size() - 1))) {
            *error = path + ": " + bookName(int(chars_.size() - 1)) + " has other chapters than the canon's";
            return false;
        }
    }
    if (chars_.size() != size_t(canon::kBookCount)) {
        *error = path + ": " + std::to_string(chars_.size()) + " books, not the canon's 66";
        return false;
    }
    return true;
}

bool schedule(const PlanDefinition& def, const TextLengths& lengths, Plan& out, std::string* error)
{
    // Starts afresh; on failure the plan keeps its name and description but has no days.
    out = { def.name, def.description, {} };
    std::vector<TrackText> texts;
    double planTotal = 0;
    for (const Track& track : def.tracks) {
        texts.push_back(textOf(track, lengths));
        planTotal += texts.back().before.back();
        // Every day must read at least one verse of every track, so a shorter track cannot be
        // divided. The max() also refuses an empty track and keeps a negative number of days from
        // turning into a huge size.
        if (texts.back().verses.size() < size_t(std::max(def.days, 1))) {
            *error = "a track holds fewer verses than the plan has days";
            return false;
        }
    }
    if (def.days <= 0 || texts.empty() || planTotal <= 0) {
        *error = "no days or no text";
        return false;
    }
    const size_t days = size_t(def.days);
    // The common scale for all tracks: a difference of so many characters weighs the same in a
    // short track as in a long one.
    const double meanDay = planTotal / double(days);
    // The tracks of whole chapters first: the others, which may end a day inside a
    // chapter, then even out what those leave, each aiming at what the days still lack.
    std::vector<size_t> order(texts.size());
    for (size_t t = 0; t < order.size(); ++t)
        order[t] = t;
    // Stable, so tracks of the same kind keep the order of the definition.
    std::stable_sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return def.tracks[a].wholeChapters && !def.tracks[b].wholeChapters; });
    // What the tracks placed so far put into each day; `sharesSoFar` is what they would put there
    // at an even pace.
    std::vector<double> dayLength(days, 0);
    double sharesSoFar = 0;
    std::vector<std::vector<size_t>> ends(texts.size());
    for (size_t t : order) {
        const TrackText& text = texts[t];
        const double share = text.before.back() / double(days);
        std::vector<double> aims(days);
        // Aims at the track's share, corrected by what the day has too much or too little. With a
        // share of 1000 and 3000 due so far, a day holding 3200 gets an aim of 800. One holding
        // 3700 would get 300, but the clamp keeps every aim between 0.6 and 1.6 shares, here 600.
        for (size_t d = 0; d < days; ++d)
            aims[d] = std::clamp(share + sharesSoFar - dayLength[d], share * 0.6, share * 1.6);
        size_t firstEnd = 0;
        if (const int chapters = def.tracks[t].firstDayChapters; chapters > 0)
            firstEnd = size_t(chapters) < text.chapters.size() ? text.chapters[size_t(chapters)] : text.verses.size();
        std::optional<std::vector<size_t>> found;
        // Starts narrow, which keeps the track near its pace and the search small, and doubles
        // until the days fit. At 64 mean days it gives up.
        for (double band = std::max(2 * share, meanDay / 2); !found && band < 64 * meanDay; band *= 2)
            found = dayEnds(text, aims, meanDay, band, firstEnd);
        if (!found) {
            *error = "its days cannot each hold a part of " + bookName(def.tracks[t].books.front());
            return false;
        }
        ends[t] = std::move(*found);
        // Must follow each track at once, since the aims of the next one are worked out from these
        // sums.
        for (size_t d = 0; d < days; ++d)
            dayLength[d] += text.before[ends[t][d]] - text.before[d ? ends[t][d - 1] : 0];
        sharesSoFar += share;
    }
    for (size_t d = 0; d < days; ++d) {
        Day day;
        // Here the tracks go in the definition's order, not the order they were divided in, so
        // each day lists its passages as the plan describes them.
        for (size_t t = 0; t < texts.size(); ++t) {
            const auto passages = passagesOf(texts[t], d ? ends[t][d - 1] : 0, ends[t][d]);
            day.passages.insert(day.passages.end(), passages.begin(), passages.end());
        }
        out.days.push_back(std::move(day));
    }
    return true;
}

std::string referenceText(const Passage& p)
{
    // The counterpart of parseReference: "1;1" for a whole chapter, "1;3;1;5" for a part, and
    // "1;1;20;e" for a part that reaches the chapter's end.
    std::string s = std::to_string(p.book + 1) + ";" + std::to_string(p.chapter + 1);
    if (!p.wholeChapter)
        s += ";" + std::to_string(p.firstVerse) + ";"
            + (p.endsChapter ? std::string("e") : std::to_string(p.lastVerse));
    return s;
}

std::string documentXml(const std::vector<Plan>& plans, const std::string& url)
{
    // The check element has to stay the first child of rpList, where checkDocument looks for it.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rpList>\n<check>validcheck</check>\n";
    x += "<info><version>2</version><numPlans>" + std::to_string(plans.size()) + "</numPlans><url>" + escaped(url)
        + "</url></info>\n";
    for (size_t i = 0; i < plans.size(); ++i) {
        const Plan& plan = plans[i];
        x += "<rp n=\"" + std::to_string(i + 1) + "\">\n<name>" + escaped(plan.name) + "</name>\n<desc>"
            + escaped(plan.description) + "</desc>\n<ndays>" + std::to_string(plan.days.size()) + "</ndays>\n";
        for (size_t d = 0; d < plan.days.size(); ++d) {
            // The title element is written even when the title is empty, because checkDocument
            // reports a day without one.
            x += "<d n=\"" + std::to_string(d + 1) + "\"><title>" + escaped(plan.days[d].title) + "</title>";
            for (const Passage& p : plan.days[d].passages)
                x += "<v>" + referenceText(p) + "</v>";
            x += "</d>\n";
        }
        x += "</rp>\n";
    }
    return x + "</rpList>\n";
}

namespace {

double medianOf(std::vector<long> values)
{
    // Sorts its own copy, so the caller's list stays in the order of the days. The list must not
    // be empty. For 100, 200, 400 and 500 the median is (200 + 400) / 2 = 300.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2.0;
}

std::string trackName(const Track& track)
{
    // Names the track by its first and last book, so it needs at least one.
    std::string name = bookName(track.books.front());
    if (track.books.size() > 1)
        name += " to " + bookName(track.books.back());
    return name;
}

// A plan's days even in length: most near the median day, none far above it.
void checkEvenness(const std::string& where, const std::vector<long>& dayChars, std::vector<std::string>& faults)
{
    if (dayChars.empty())
        return;
    const double median = medianOf(dayChars);
    size_t near = 0;
    for (size_t d = 0; d < dayChars.size(); ++d) {
        // Nearness counts in both directions, but only a day far above the median is a fault by
        // itself; a very short day just lowers the share of near days. The messages spell out
        // twice, 30% and 85%, so they must change together with the constants.
        if (std::abs(double(dayChars[d]) - median) <= kNearMedian * median)
            ++near;
        if (double(dayChars[d]) > kMostAboveMedian * median)
            faults.push_back(where + ", day " + std::to_string(d + 1) + ": " + std::to_string(dayChars[d])
                + " characters, above twice the plan's median day of " + number(median));
    }
    if (double(near) < kShareNearMedian * double(dayChars.size()))
        faults.push_back(where + ": " + std::to_string(near) + " of " + std::to_string(dayChars.size())
            + " days within 30% of the median day of " + number(median) + " characters, fewer than 85%");
}

} // namespace

// Gathers all the faults it can rather than stopping at the first; only a document without its
// basic structure ends the check early. An empty result means no fault was found.
std::vector<std::string> checkDocument(
    const std::string& xml, const TextLengths& lengths, const std::vector<PlanDefinition>& definitions)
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
        // Paired by position, not by name. A plan beyond the definitions is still checked, but
        // without the comparisons that need one.
        const PlanDefinition* definition
            = size_t(planNumber) <= definitions.size() ? &definitions[size_t(planNumber - 1)] : nullptr;
        int ndays = 0;
        if (name.empty() || trimmed(rp.child("desc").child_value()).empty())
            faults.push_back(where + ": no name or no description");
        if (!toNumber(trimmed(rp.child("ndays").child_value()), ndays) || ndays < 1)
            faults.push_back(where + ": ndays is not a positive number");
        // Which day reads each verse of each book the plan touches.
        std::map<int, std::vector<std::vector<int>>> readOn;
        std::vector<long> dayChars;
        int dayNumber = 0;
        for (pugi::xml_node d = rp.child("d"); d; d = d.next_sibling("d")) {
            // Counted from the elements themselves; the `n` attributes are not read.
            ++dayNumber;
            const std::string at = where + ", day " + std::to_string(dayNumber);
            if (!d.child("title"))
                faults.push_back(at + ": no title element");
            if (!d.child("v"))
                faults.push_back(at + ": no passages");
            std::set<int> booksRead;
            long chars = 0;
            for (pugi::xml_node v = d.child("v"); v; v = v.next_sibling("v")) {
                Passage p;
                std::string why;
                if (!parseReference(trimmed(v.child_value()), p, why)) {
                    faults.push_back(at + ": " + why);
                    continue;
                }
                auto& chapters = readOn[p.book];
                // The first passage from a book lays out all its chapters as unread, so a chapter
                // that no day mentions shows up below as missing.
                if (chapters.empty())
                    for (int c = 0; c < canon::chapterCount(p.book); ++c)
                        chapters.emplace_back(size_t(canon::verseCount(p.book, c)), 0);
                for (int verse = p.firstVerse; verse <= p.lastVerse; ++verse) {
                    int& day = chapters[size_t(p.chapter)][size_t(verse - 1)];
                    if (day != 0)
                        faults.push_back(at + ": " + bookName(p.book) + " " + std::to_string(p.chapter + 1) + ":"
                            + std::to_string(verse) + " is read again (first on day " + std::to_string(day) + ")");
                    day = dayNumber;
                }
                booksRead.insert(p.book);
                // Passages that cannot be read were skipped above and add nothing to the day's
                // length.
                chars += lengths.of(p);
            }
            // With a single track, a day without passages is reported already. With several, each
            // day must read something from at least one book of every track.
            if (definition && definition->tracks.size() > 1)
                for (const Track& track : definition->tracks)
                    if (std::none_of(track.books.begin(), track.books.end(),
                            [&](int book) { return booksRead.count(book) > 0; }))
                        faults.push_back(at + ": reads nothing of " + trackName(track));
            dayChars.push_back(chars);
        }
        if (dayNumber != ndays)
            faults.push_back(
                where + ": ndays is " + std::to_string(ndays) + " but it has " + std::to_string(dayNumber) + " days");
        // Sees only books that some day touched. A book left out altogether is found by the
        // comparison with the definition below.
        for (const auto& [book, chapters] : readOn) {
            const auto missing = firstUnread(chapters);
            if (missing.first >= 0)
                faults.push_back(where + ": no day reads " + bookName(book) + " " + std::to_string(missing.first + 1)
                    + ":" + std::to_string(missing.second + 1));
        }
        if (definition) {
            std::vector<int> touched;
            // The map gives its keys in ascending order, the form booksOf returns, so the two
            // lists can be compared directly.
            for (const auto& entry : readOn)
                touched.push_back(entry.first);
            if (touched != booksOf(*definition))
                faults.push_back(where + ": reads other books than its definition names");
        }
        checkEvenness(where, dayChars, faults);
    }
    if (planNumber != numPlans)
        faults.push_back("numPlans is " + std::to_string(numPlans) + " but the document holds "
            + std::to_string(planNumber) + " plans");
    return faults;
}

} // namespace planrules
