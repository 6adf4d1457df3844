#include "source.h"

#include "bookorder.h"

#include <QFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>

namespace libraryimport {
namespace {

bool named(pugi::xml_node n, const char* name) { return std::strcmp(n.name(), name) == 0; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `at`, when given, receives for each byte of `text` (and its end) its offset in the result;
// a blank's is where the run of blanks it belongs to begins.
std::string collapsed(std::string_view text, std::vector<int>* at = nullptr)
{
    std::string out;
    out.reserve(text.size());
    if (at)
        at->resize(text.size() + 1);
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
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The words of an element, with the children `skip` names left out.
void plainText(pugi::xml_node node, std::string& out, std::initializer_list<const char*> skip = {})
{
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

std::string plainText(pugi::xml_node node, std::initializer_list<const char*> skip = {})
{
    std::string out;
    plainText(node, out, skip);
    return collapsed(out);
}

// Strong's numbers as files write them: "7225", "H7225", "G26 G3588", "H01254a". False when a
// number cannot be read or there is none.
bool readStrongs(std::string_view value, std::vector<std::string>& out)
{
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
        if (digits == 0 || (digits < token.size() && !sense))
            return false;
        std::string_view number = token.substr(0, digits);
        while (number.size() > 1 && number.front() == '0')
            number.remove_prefix(1);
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
        for (char c : text.substr(v + 1, stop == std::string::npos ? std::string::npos : stop - v - 1))
            if (!isSpace(c))
                value += c;
        break;
    }
    if (value == "red" || value == "darkred" || value == "crimson" || value == "firebrick" || value == "maroon")
        return true;
    int r = -1, g = -1, b = -1;
    auto hex = [](std::string_view h) { return int(std::strtol(std::string(h).c_str(), nullptr, 16)); };
    const bool hexDigits = value.size() > 1
        && std::all_of(value.begin() + 1, value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (value.size() == 7 && value[0] == '#' && hexDigits) {
        r = hex(value.substr(1, 2)), g = hex(value.substr(3, 2)), b = hex(value.substr(5, 2));
    } else if (value.size() == 4 && value[0] == '#' && hexDigits) {
        r = hex(value.substr(1, 1)) * 17, g = hex(value.substr(2, 1)) * 17, b = hex(value.substr(3, 1)) * 17;
    } else if (value.rfind("rgb(", 0) == 0) {
        std::sscanf(value.c_str(), "rgb(%d,%d,%d)", &r, &g, &b);
    }
    return r >= 0x80 && g >= 0 && b >= 0 && g * 2 <= r && b * 2 <= r;
}

// "17" or a bridge "17-18"; false when the number cannot be read.
bool readVerseNumber(std::string_view text, int& first, int& last)
{
    auto digits = [](std::string_view s, int& value) {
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
    return digits(text.substr(0, dash), first) && digits(text.substr(dash + 1), last) && last >= first;
}

std::string where(const SourceBook& book, size_t position)
{
    std::string label = "book " + std::to_string(position + 1);
    if (!book.name.empty())
        label += " (" + book.name + ")";
    else if (!book.code.empty())
        label += " (" + book.code + ")";
    return label;
}

class Builder {
public:
    explicit Builder(Source& source)
        : source_(source)
    {
    }

    SourceChapter* chapter(SourceBook& book, size_t bookPosition, int number)
    {
        if (!chapterNumbers_.insert(number).second)
            fault(where(book, bookPosition) + ": chapter " + std::to_string(number) + " appears twice");
        book.chapters.push_back({ number, {} });
        verseNumbers_.clear();
        return &book.chapters.back();
    }
    void startBook()
    {
        chapterNumbers_.clear();
        verseNumbers_.clear();
    }
    SourceVerse* verse(SourceChapter& chapter, int first, int last, const SourceBook& book, size_t bookPosition)
    {
        for (int n = first; n <= last; ++n)
            if (!verseNumbers_.insert(n).second) {
                fault(where(book, bookPosition) + " chapter " + std::to_string(chapter.number) + ": verse "
                    + std::to_string(n) + " appears twice");
                break;
            }
        chapter.verses.push_back({ first, last, {}, order_++, {} });
        takeHeadings(chapter.verses.back());
        return &chapter.verses.back();
    }
    // Text before the chapter's first numbered verse.
    void opening(SourceChapter& chapter)
    {
        chapter.verses.push_back({ 0, 0, {}, order_++, {} });
        takeHeadings(chapter.verses.back());
    }
    void fault(std::string text) { source_.faults.push_back(std::move(text)); }

    // A heading stands above the verse that follows it, in this chapter or the next.
    void heading(std::string text)
    {
        if (!text.empty())
            headings_.push_back(std::move(text));
    }
    void endBook(const SourceBook& book, size_t bookPosition)
    {
        if (!headings_.empty())
            leftOut(where(book, bookPosition) + ": a heading after the last verse");
        headings_.clear();
    }
    void continueHeading(const std::string& more)
    {
        if (headings_.empty())
            headings_.push_back(more.substr(1));
        else
            headings_.back() += more;
    }
    void leftOut(std::string why) { source_.marksLeftOut.push_back(std::move(why)); }

private:
    void takeHeadings(SourceVerse& verse)
    {
        verse.marks.headings = std::move(headings_);
        headings_.clear();
    }

    Source& source_;
    std::vector<std::string> headings_;
    std::set<int> chapterNumbers_;
    std::set<int> verseNumbers_;
    int order_ = 0;
};

std::string verseWhere(const SourceBook& book, size_t position, int chapter, const SourceVerse& verse)
{
    return where(book, position) + " " + std::to_string(chapter) + ":" + std::to_string(verse.number);
}

// "19;3;2", "19;3;2;5" or "19;3;2-5": Zefania's numbers of a book (1-66), chapter and verses.
bool readZefaniaPlace(std::string_view scope, SourcePlace& place)
{
    int numbers[4] = {};
    int count = 0;
    size_t i = 0;
    while (i < scope.size() && count < 4) {
        size_t end = i;
        while (end < scope.size() && isAsciiDigit(scope[end]))
            ++end;
        if (end == i || end - i > 4)
            return false;
        numbers[count++] = std::stoi(std::string(scope.substr(i, end - i)));
        if (end < scope.size() && scope[end] != ';' && scope[end] != '-' && scope[end] != ',')
            return false;
        i = end + 1;
    }
    if (count < 3 || i < scope.size())
        return false;
    place = { numbers[0] - 1, numbers[1], numbers[2], count == 4 ? numbers[3] : numbers[2] };
    return true;
}

struct ZefaniaVerse {
    SourceVerse& verse;
    Builder& builder;
    std::string where;
};

// A cross-reference's places: `mscope` by numbers, else `fscope` as written.
void readXref(pugi::xml_node xref, SourceNote& note, ZefaniaVerse& z)
{
    const std::string_view mscope = xref.attribute("mscope").value();
    size_t i = 0;
    while (i < mscope.size()) {
        if (isSpace(mscope[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < mscope.size() && !isSpace(mscope[end]))
            ++end;
        SourcePlace place;
        const std::string_view item = mscope.substr(i, end - i);
        if (!readZefaniaPlace(item, place))
            z.builder.leftOut(z.where + ": a cross-reference to \"" + std::string(item) + "\", which cannot be read");
        else if (place.book < 0 || place.book >= 66)
            z.builder.leftOut(z.where + ": a cross-reference to \"" + std::string(item) + "\", a book outside the canon");
        else
            note.places.push_back(place);
        i = end;
    }
    if (mscope.empty()) {
        const std::string written = collapsed(xref.attribute("fscope").value());
        if (!written.empty())
            note.text += (note.text.empty() ? "" : "; ") + written;
    }
}

bool hasXref(pugi::xml_node node)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling())
        if (named(n, "XREF") || hasXref(n))
            return true;
    return false;
}

void zefaniaNote(pugi::xml_node node, ZefaniaVerse& z)
{
    SourceNote note;
    note.at = int(z.verse.text.size());
    const std::string type = lower(node.attribute("type").value());
    note.crossReference = named(node, "XREF") || hasXref(node) || type.find("cross") != std::string::npos
        || type.find("xref") != std::string::npos;
    if (named(node, "XREF")) {
        readXref(node, note, z);
    } else if (note.crossReference && hasXref(node)) {
        for (pugi::xpath_node x : node.select_nodes(".//XREF"))
            readXref(x.node(), note, z);
    } else {
        note.text = plainText(node);
    }
    if (note.text.empty() && note.places.empty())
        return;
    z.verse.marks.notes.push_back(std::move(note));
}

// Zefania: the words of a verse, without its notes and cross references, and what it marks.
void appendZefaniaText(pugi::xml_node node, ZefaniaVerse& z)
{
    std::string& out = z.verse.text;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += n.value();
        } else if (named(n, "BR")) {
            out += ' ';
        } else if (named(n, "NOTE") || named(n, "XREF")) {
            zefaniaNote(n, z);
        } else if (n.type() == pugi::node_element && !named(n, "REMARK")) {
            const int begin = int(out.size());
            appendZefaniaText(n, z);
            const int end = int(out.size());
            if ((named(n, "gr") || named(n, "GRAM")) && n.attribute("str")) {
                SourceWord word { begin, end, {} };
                if (!readStrongs(n.attribute("str").value(), word.strongs))
                    z.builder.leftOut(z.where + ": Strong's number \"" + n.attribute("str").value() + "\" cannot be read");
                else if (end > begin)
                    z.verse.marks.words.push_back(std::move(word));
            } else if (named(n, "STYLE") && reddish(n.attribute("css").value()) && end > begin) {
                z.verse.marks.christ.push_back({ begin, end });
            }
        }
    }
}

void readZefania(pugi::xml_node root, Source& source)
{
    source.format = Format::Zefania;
    source.language = collapsed(root.child("INFORMATION").child_value("language"));
    Builder builder(source);
    for (pugi::xml_node b = root.child("BIBLEBOOK"); b; b = b.next_sibling("BIBLEBOOK")) {
        const size_t position = source.books.size();
        source.books.push_back({});
        SourceBook& book = source.books.back();
        book.labelNumber = b.attribute("bnumber").as_int();
        book.name = collapsed(b.attribute("bname").value());
        book.shortName = collapsed(b.attribute("bsname").value());
        builder.startBook();
        std::string caption;
        for (pugi::xml_node c = b.child("CHAPTER"); c; c = c.next_sibling("CHAPTER")) {
            int number = c.attribute("cnumber").as_int();
            if (number <= 0)
                number = int(book.chapters.size()) + 1;
            SourceChapter* chapter = builder.chapter(book, position, number);
            for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling()) {
                if (named(n, "CAPTION")) {
                    ++source.headingsLeftOut;
                    if (book.chapters.size() == 1 && chapter->verses.empty() && caption.empty())
                        caption = collapsed(n.text().get());
                    builder.heading(plainText(n));
                    continue;
                }
                if (!named(n, "VERS"))
                    continue;
                int first = 0, last = 0;
                if (!readVerseNumber(n.attribute("vnumber").value(), first, last)) {
                    builder.fault(where(book, position) + " chapter " + std::to_string(number) + ": verse number \""
                        + n.attribute("vnumber").value() + "\" cannot be read");
                    continue;
                }
                SourceVerse* verse = builder.verse(*chapter, first, last, book, position);
                ZefaniaVerse z { *verse, builder, verseWhere(book, position, number, *verse) };
                appendZefaniaText(n, z);
            }
        }
        builder.endBook(book, position);
        // Some files name a book only in the heading of its first chapter.
        if (book.name.empty())
            book.name = caption;
    }
}

// USFX elements whose content is not verse text.
bool isUsfxApparatus(pugi::xml_node n)
{
    static const char* const names[]
        = { "f", "x", "fe", "fig", "rem", "id", "ide", "mt", "s", "ms", "mr", "r", "sr", "cl", "cp", "ca", "va",
              "vp", "note", "periph", "toc", "h", "sts", "restore", "ref" };
    return std::any_of(std::begin(names), std::end(names), [&](const char* name) { return named(n, name); });
}

struct UsfxState {
    SourceBook* book = nullptr;
    size_t position = 0;
    SourceChapter* chapter = nullptr; // the book's last chapter while it is read
    long verse = -1; // index into the chapter's verses, -1 between verses
    bool inTitle = false;
    bool titleRun = false; // the last heading was a part of the book's title, which the next one continues

    // The verse that words and notes here belong to: the open one, or the nearest before.
    long target() const
    {
        if (!chapter)
            return -1;
        return verse >= 0 ? verse : long(chapter->verses.size()) - 1;
    }
    std::string here() const
    {
        const long t = target();
        return where(*book, position) + (chapter ? " " + std::to_string(chapter->number) : std::string()) + ":"
            + (t >= 0 ? std::to_string(chapter->verses[size_t(t)].number) : std::string("before the first verse"));
    }
};

// "ISA.7.14", "ISA.7.14-16", "ISA.7.14-ISA.7.16", "ISA.7".
bool readUsfxTarget(std::string_view tgt, SourcePlace& place)
{
    auto parts = [](std::string_view ref, std::string& code, int& chapter, int& verse) {
        const size_t dot = ref.find('.');
        code = std::string(ref.substr(0, dot));
        chapter = verse = 0;
        if (dot == std::string_view::npos)
            return false;
        const std::string_view rest = ref.substr(dot + 1);
        const size_t dot2 = rest.find('.');
        auto number = [](std::string_view n, int& out) {
            if (n.empty() || n.size() > 4 || !std::all_of(n.begin(), n.end(), isAsciiDigit))
                return false;
            out = std::stoi(std::string(n));
            return out > 0;
        };
        return number(rest.substr(0, dot2), chapter) && (dot2 == std::string_view::npos || number(rest.substr(dot2 + 1), verse));
    };
    const size_t dash = tgt.find('-');
    std::string code;
    if (!parts(tgt.substr(0, dash), code, place.chapter, place.verse))
        return false;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    place.book = bookFromUsfxCode(code);
    place.lastVerse = place.verse;
    if (dash == std::string_view::npos)
        return true;
    const std::string_view end = tgt.substr(dash + 1);
    if (end.find('.') == std::string_view::npos) {
        if (end.empty() || end.size() > 4 || !std::all_of(end.begin(), end.end(), isAsciiDigit))
            return false;
        place.lastVerse = std::stoi(std::string(end));
        return true;
    }
    std::string endCode;
    int endChapter = 0;
    return parts(end, endCode, endChapter, place.lastVerse) && endChapter == place.chapter;
}

// The places of the note's <ref> elements; false when it has none.
bool usfxTargets(pugi::xml_node node, SourceNote& note, const UsfxState& st, Builder& builder)
{
    bool any = false;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (!named(n, "ref")) {
            any = usfxTargets(n, note, st, builder) || any;
            continue;
        }
        any = true;
        const char* tgt = n.attribute("tgt").value();
        SourcePlace place;
        if (!readUsfxTarget(tgt, place))
            builder.leftOut(st.here() + ": a cross-reference to \"" + tgt + "\", which cannot be read");
        else if (place.book < 0)
            builder.leftOut(st.here() + ": a cross-reference to \"" + tgt + "\", a book outside the canon");
        else
            note.places.push_back(place);
    }
    return any;
}

void usfxNote(pugi::xml_node node, UsfxState& st, Builder& builder)
{
    const long t = st.target();
    const bool cross = named(node, "x");
    if (t < 0) {
        builder.leftOut(st.here() + std::string(": a ") + (cross ? "cross-reference" : "footnote") + " outside any verse");
        return;
    }
    SourceVerse& verse = st.chapter->verses[size_t(t)];
    SourceNote note;
    note.at = int(verse.text.size());
    note.crossReference = cross;
    if (cross) {
        // Without <ref> elements, the places as written.
        if (!usfxTargets(node, note, st, builder))
            note.text = plainText(node, { "xo" });
    } else {
        // The note's own "1:1" origin is not its text.
        note.text = plainText(node, { "fr" });
    }
    if (!note.text.empty() || !note.places.empty())
        verse.marks.notes.push_back(std::move(note));
}

void walkUsfx(pugi::xml_node node, UsfxState& st, Builder& builder, Source& source);

// Words of Jesus or a word with Strong's numbers: the spans of the verses its words fall in.
void usfxSpan(pugi::xml_node n, UsfxState& st, Builder& builder, Source& source)
{
    const bool word = named(n, "w");
    SourceWord tagged;
    if (word && n.attribute("s") && !readStrongs(n.attribute("s").value(), tagged.strongs))
        builder.leftOut(st.here() + ": Strong's number \"" + n.attribute("s").value() + "\" cannot be read");
    const SourceChapter* chapter = st.chapter;
    const long first = st.target();
    const int begin = first >= 0 ? int(st.chapter->verses[size_t(first)].text.size()) : 0;
    walkUsfx(n, st, builder, source);
    const long last = st.target();
    if (!chapter || chapter != st.chapter || last < 0)
        return;
    auto& verses = st.chapter->verses;
    if (!word) {
        for (long v = std::max(first, 0L); v <= last; ++v) {
            const int from = v == first ? begin : 0, to = int(verses[size_t(v)].text.size());
            if (to > from)
                verses[size_t(v)].marks.christ.push_back({ from, to });
        }
    } else if (first == last && !tagged.strongs.empty()) {
        tagged.begin = begin;
        tagged.end = int(verses[size_t(last)].text.size());
        if (tagged.end > tagged.begin)
            verses[size_t(last)].marks.words.push_back(std::move(tagged));
    }
}

void walkUsfx(pugi::xml_node node, UsfxState& st, Builder& builder, Source& source)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            if (!st.chapter)
                continue;
            auto& verses = st.chapter->verses;
            long target = st.verse;
            const bool blank
                = std::all_of(n.value(), n.value() + std::strlen(n.value()), [](char c) { return isSpace(c); });
            if (target < 0 && (st.inTitle || !blank)) {
                // A title, or words outside any verse: they belong to the nearest verse before
                // them, or open the chapter.
                if (verses.empty())
                    builder.opening(*st.chapter);
                target = long(verses.size()) - 1;
            }
            if (target >= 0)
                verses[size_t(target)].text += n.value();
            continue;
        }
        if (n.type() != pugi::node_element)
            continue;
        const bool titlePart = named(n, "mt");
        if (named(n, "c")) {
            int number = n.attribute("id").as_int();
            if (number <= 0)
                number = int(st.book->chapters.size()) + 1;
            st.chapter = builder.chapter(*st.book, st.position, number);
            st.verse = -1;
        } else if (named(n, "v")) {
            int first = 0, last = 0;
            if (!st.chapter) {
                builder.fault(where(*st.book, st.position) + ": a verse before the first chapter");
            } else if (!readVerseNumber(n.attribute("id").value(), first, last)) {
                builder.fault(where(*st.book, st.position) + " chapter " + std::to_string(st.chapter->number)
                    + ": verse number \"" + n.attribute("id").value() + "\" cannot be read");
            } else {
                builder.verse(*st.chapter, first, last, *st.book, st.position);
                st.verse = long(st.chapter->verses.size()) - 1;
            }
        } else if (named(n, "ve")) {
            st.verse = -1;
        } else if (named(n, "d")) {
            const long before = st.verse;
            st.verse = -1;
            st.inTitle = true;
            walkUsfx(n, st, builder, source);
            st.inTitle = false;
            st.verse = before;
        } else if (named(n, "f") || named(n, "fe") || named(n, "x")) {
            usfxNote(n, st, builder);
        } else if (isUsfxApparatus(n)) {
            if (named(n, "s") || named(n, "ms") || titlePart) {
                ++source.headingsLeftOut;
                std::string heading = plainText(n);
                if (titlePart && st.titleRun && !heading.empty())
                    builder.continueHeading(" " + heading);
                else
                    builder.heading(std::move(heading));
            }
        } else if (named(n, "w") || named(n, "wj")) {
            usfxSpan(n, st, builder, source);
        } else {
            walkUsfx(n, st, builder, source);
        }
        st.titleRun = titlePart || (st.titleRun && n.type() != pugi::node_element);
    }
}

void readUsfx(pugi::xml_node root, Source& source)
{
    source.format = Format::Usfx;
    source.language = collapsed(root.child("languageCode").text().get());
    Builder builder(source);
    for (pugi::xml_node b = root.child("book"); b; b = b.next_sibling("book")) {
        UsfxState st;
        st.position = source.books.size();
        source.books.push_back({});
        st.book = &source.books.back();
        st.book->code = b.attribute("id").value();
        std::transform(st.book->code.begin(), st.book->code.end(), st.book->code.begin(),
            [](unsigned char c) { return char(std::toupper(c)); });
        st.book->name = collapsed(b.child_value("h"));
        for (pugi::xml_node toc = b.child("toc"); toc; toc = toc.next_sibling("toc")) {
            const int level = toc.attribute("level").as_int();
            if (level == 3 && st.book->shortName.empty())
                st.book->shortName = collapsed(toc.text().get());
            else if ((level == 2 || level == 1) && st.book->name.empty())
                st.book->name = collapsed(toc.text().get());
        }
        builder.startBook();
        walkUsfx(b, st, builder, source);
        builder.endBook(*st.book, st.position);
    }
}

// The marks of a verse whose text was collapsed: offsets moved with its bytes, spans trimmed
// of the blanks at their ends, and what holds no words dropped.
void collapseMarks(SourceVerse& verse, const std::vector<int>& at, const std::string& text)
{
    SourceMarks& m = verse.marks;
    auto moved = [&](int offset) { return at[size_t(std::clamp<int>(offset, 0, int(at.size()) - 1))]; };
    auto trim = [&](int& begin, int& end) {
        begin = moved(begin);
        end = moved(end);
        while (begin < end && text[size_t(begin)] == ' ')
            ++begin;
        while (end > begin && text[size_t(end - 1)] == ' ')
            --end;
        return end > begin;
    };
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

} // namespace

const char* formatName(Format format) { return format == Format::Usfx ? "USFX" : "Zefania XML"; }

std::optional<Source> parseSource(std::string bytes, QString* error)
{
    if (qint64(bytes.size()) > kMaxSourceBytes) {
        *error = QStringLiteral("the file is larger than %1 MiB").arg(kMaxSourceBytes >> 20);
        return std::nullopt;
    }
    pugi::xml_document doc;
    // No document type is read, so no entity of one is ever expanded.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        bytes.data(), bytes.size(), (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype);
    if (!parsed) {
        *error = QStringLiteral("not XML: %1 at byte %2").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset);
        return std::nullopt;
    }
    Source source;
    const pugi::xml_node root = doc.document_element();
    if (named(root, "XMLBIBLE")) {
        readZefania(root, source);
    } else if (named(root, "usfx")) {
        readUsfx(root, source);
    } else {
        *error = QStringLiteral("neither Zefania XML nor USFX: the root element is <%1>").arg(QString::fromUtf8(root.name()));
        return std::nullopt;
    }
    std::vector<int> at;
    for (SourceBook& book : source.books)
        for (SourceChapter& chapter : book.chapters)
            for (SourceVerse& verse : chapter.verses) {
                if (verse.marks.empty()) {
                    verse.text = collapsed(verse.text);
                    continue;
                }
                verse.text = collapsed(verse.text, &at);
                collapseMarks(verse, at, verse.text);
                source.hasMarks = source.hasMarks || !verse.marks.empty();
            }
    if (source.books.empty()) {
        *error = QStringLiteral("the file holds no book");
        return std::nullopt;
    }
    return source;
}

std::optional<Source> readSource(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    if (file.size() > kMaxSourceBytes) {
        *error = QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(kMaxSourceBytes >> 20);
        return std::nullopt;
    }
    std::string bytes(size_t(file.size()), '\0');
    if (file.read(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parseSource(std::move(bytes), error);
}

} // namespace libraryimport
