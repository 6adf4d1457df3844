/*
 * Helpers that turn raw XML text and attribute values into clean values for the readers. Text is
 * gathered uncollapsed, and collapsed then reduces its white space and can record where each byte
 * went; collapseMarks uses that record to move the marks of the same verse. The functions that
 * read numbers report bad input by returning false, and bound the digits before converting, so
 * that no conversion overflows. The label functions give messages one common way to name a place.
 */
#include "sourcereading.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace libraryimport::reading {

bool named(pugi::xml_node n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// Just the four white space characters of XML. A no-break space is not among them and stays in the
// text.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string collapsed(std::string_view text, std::vector<int>* at)
{
    std::string out;
    out.reserve(text.size());
    if (at)
        at->resize(text.size() + 1);
    // A blank is held back until the next visible byte, which drops blanks at both ends. The seven
    // bytes "  a  b " become "a b", and the map reads 0,0,0,1,1,2,3,3, its last value being for
    // the end of the text.
    bool space = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isSpace(c)) {
            if (at)
                (*at)[i] = int(out.size());
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        if (at)
            (*at)[i] = int(out.size());
        out += c;
    }
    if (at)
        at->back() = int(out.size());
    return out;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 127 may be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The words of an element, with the children `skip` names left out.
void plainText(pugi::xml_node node, std::string& out, std::initializer_list<const char*> skip)
{
    // Appends without collapsing. A line break element becomes a blank so that the words around it
    // do not join, and the skip list holds at every depth because it is passed down.
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += n.value();
        else if (named(n, "BR"))
            out += ' ';
        else if (n.type() == pugi::node_element
            && std::none_of(skip.begin(), skip.end(), [&](const char* name) { return named(n, name); }))
            plainText(n, out, skip);
    }
}

std::string plainText(pugi::xml_node node, std::initializer_list<const char*> skip)
{
    std::string out;
    plainText(node, out, skip);
    return collapsed(out);
}

// Strong's numbers as files write them: "7225", "H7225", "G26 G3588", "H01254a". False when a
// number cannot be read or there is none.
bool readStrongs(std::string_view value, std::vector<std::string>& out)
{
    // Collected aside, so that out is left untouched when a later number turns out unreadable.
    std::vector<std::string> numbers;
    size_t i = 0;
    while (i < value.size()) {
        if (isSpace(value[i]) || value[i] == ',' || value[i] == ';' || value[i] == '/') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < value.size() && !isSpace(value[end]) && value[end] != ',' && value[end] != ';' && value[end] != '/')
            ++end;
        std::string_view token = value.substr(i, end - i);
        i = end;
        std::string prefix;
        if (token.front() == 'H' || token.front() == 'h' || token.front() == 'G' || token.front() == 'g') {
            prefix = char(std::toupper(static_cast<unsigned char>(token.front())));
            token.remove_prefix(1);
        }
        size_t digits = 0;
        while (digits < token.size() && isAsciiDigit(token[digits]))
            ++digits;
        // A letter after the digits tells apart senses of one number ("1254a").
        const bool sense = token.size() == digits + 1 && std::isalpha(static_cast<unsigned char>(token.back()));
        // "H01254a" has five digits and one sense letter, which is accepted but not kept: the
        // result is "H1254". Two letters after the digits would fail.
        if (digits == 0 || (digits < token.size() && !sense))
            return false;
        std::string_view number = token.substr(0, digits);
        while (number.size() > 1 && number.front() == '0')
            number.remove_prefix(1);
        // The length test comes first and keeps stoi within range. Numbers from 1 to 32767 pass.
        if (number.size() > 5 || std::stoi(std::string(number)) == 0 || std::stoi(std::string(number)) >= 0x8000)
            return false;
        numbers.push_back(prefix + std::string(number));
    }
    if (numbers.empty())
        return false;
    out = std::move(numbers);
    return true;
}

// A css colour files give the words of Christ: a red name, or #rgb, #rrggbb or rgb() whose red
// outweighs the rest.
bool reddish(std::string_view css)
{
    const std::string text = lower(css);
    std::string value;
    for (size_t at = text.find("color"); at != std::string::npos; at = text.find("color", at + 5)) {
        if (at > 0 && (std::isalpha(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-'))
            continue; // background-color
        size_t v = text.find(':', at);
        if (v == std::string::npos)
            return false;
        const size_t stop = text.find(';', v);
        // Blanks are removed so that "rgb(200, 0, 0)" has the single form the comparisons below
        // expect.
        for (char c : text.substr(v + 1, stop == std::string::npos ? std::string::npos : stop - v - 1))
            if (!isSpace(c))
                value += c;
        break;
    }
    if (value == "red" || value == "darkred" || value == "crimson" || value == "firebrick" || value == "maroon")
        return true;
    int r = -1, g = -1, b = -1;
    auto hex = [](std::string_view h) { return int(std::strtol(std::string(h).c_str(), nullptr, 16)); };
    // The length test also protects begin() + 1, which would be invalid for an empty value.
    const bool hexDigits = value.size() > 1
        && std::all_of(value.begin() + 1, value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (value.size() == 7 && value[0] == '#' && hexDigits) {
        r = hex(value.substr(1, 2)), g = hex(value.substr(3, 2)), b = hex(value.substr(5, 2));
    } else if (value.size() == 4 && value[0] == '#' && hexDigits) {
        // One hex digit stands for itself doubled, and times 17 does that: "c" is 12, giving 204,
        // the same as "cc".
        r = hex(value.substr(1, 1)) * 17, g = hex(value.substr(2, 1)) * 17, b = hex(value.substr(3, 1)) * 17;
    } else if (value.rfind("rgb(", 0) == 0) {
        // A channel that sscanf cannot read stays at -1 and fails the test below. That happens
        // with percentages, where reading stops at the first percent sign.
        std::sscanf(value.c_str(), "rgb(%d,%d,%d)", &r, &g, &b);
    }
    // Red must be at least 128 and at least twice each other channel. #cc3333 passes, as 51
    // doubled is 102 against 204; #ff8000 fails, as 128 doubled is 256 against 255.
    return r >= 0x80 && g >= 0 && b >= 0 && g * 2 <= r && b * 2 <= r;
}

// "17" or a bridge "17-18"; false when the number cannot be read.
bool readVerseNumber(std::string_view text, int& first, int& last)
{
    auto digits = [](std::string_view s, int& value) {
        // Zero is refused below because verse number 0 marks text before the first verse.
        if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        value = std::stoi(std::string(s));
        return value > 0;
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!digits(text, first))
            return false;
        last = first;
        return true;
    }
    // "17-18" gives 17 and 18, while "18-17" and "17 - 18" fail, as blanks are trimmed only at the
    // outer ends. On failure first and last may already have been changed, so callers should use
    // them only after true.
    return digits(text.substr(0, dash), first) && digits(text.substr(dash + 1), last) && last >= first;
}

std::string where(const SourceBook& book, size_t position)
{
    // The position counts from 0 and is shown from 1.
    std::string label = "book " + std::to_string(position + 1);
    if (!book.name.empty())
        label += " (" + book.name + ")";
    else if (!book.code.empty())
        label += " (" + book.code + ")";
    return label;
}

std::string verseWhere(const SourceBook& book, size_t position, int chapter, const SourceVerse& verse)
{
    return where(book, position) + " " + std::to_string(chapter) + ":" + std::to_string(verse.number);
}

void collapseMarks(SourceVerse& verse, const std::vector<int>& at, const std::string& text)
{
    SourceMarks& m = verse.marks;
    // The map must come from the same collapse that produced text. Offsets outside it are clamped
    // to its ends, its last entry being the end of the text.
    auto moved = [&](int offset) { return at[size_t(std::clamp<int>(offset, 0, int(at.size()) - 1))]; };
    // Returns false when nothing but blanks was covered. In "a  b" a span from 1 to 4 first moves
    // to 1 to 3 of "a b", then loses its leading blank and ends as 2 to 3.
    auto trim = [&](int& begin, int& end) {
        begin = moved(begin);
        end = moved(end);
        while (begin < end && text[size_t(begin)] == ' ')
            ++begin;
        while (end > begin && text[size_t(end - 1)] == ' ')
            --end;
        return end > begin;
    };
    // A note is a point without a length, so it is moved but never dropped.
    for (SourceNote& n : m.notes)
        n.at = moved(n.at);
    m.christ.erase(std::remove_if(m.christ.begin(), m.christ.end(), [&](SourceSpan& s) { return !trim(s.begin, s.end); }),
        m.christ.end());
    m.words.erase(std::remove_if(m.words.begin(), m.words.end(), [&](SourceWord& w) { return !trim(w.begin, w.end); }),
        m.words.end());
    // A word inside another came back first.
    std::stable_sort(m.words.begin(), m.words.end(), [](const SourceWord& a, const SourceWord& b) { return a.begin < b.begin; });
    std::sort(m.christ.begin(), m.christ.end(), [](const SourceSpan& a, const SourceSpan& b) { return a.begin < b.begin; });
}

} // namespace libraryimport::reading
