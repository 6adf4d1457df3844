/*
 * Walks each book's element tree once, in document order, and turns its chapter and verse
 * milestones into chapters and verses. Because a milestone only marks a point, the place reached
 * is kept in one UsfxState per book, shared by the walk and its helpers. Text goes to the open
 * verse or the nearest one before it; notes and marks store offsets into that verse's text, so
 * they depend on being met in reading order. Builder receives what is opened, left out or faulty,
 * between startBook and endBook for each book.
 */
#include "sourcereading.h"

#include "bookorder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// USFX: books of chapter and verse milestones, with footnotes, cross-references, words and words of Jesus.
namespace libraryimport::reading {
namespace {

// USFX elements whose content is not verse text.
bool isUsfxApparatus(pugi::xml_node n)
{
    // An element named here is dropped with everything inside it. The walk takes f, fe and x as
    // notes before it asks this list, and it still reports the headings s, ms and mt.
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
    // Set while a <d> is walked, so that blank text between its words is kept.
    bool inTitle = false;
    bool titleRun = false; // the last heading was a part of the book's title, which the next one continues

    // The verse that words and notes here belong to: the open one, or the nearest before.
    long target() const
    {
        // With no verse open the last verse of the chapter is taken: after three verses that is
        // index 2. A chapter with no verses yet gives 0 - 1 = -1, which callers must test before
        // indexing.
        if (!chapter)
            return -1;
        return verse >= 0 ? verse : long(chapter->verses.size()) - 1;
    }
    std::string here() const
    {
        // Chapter 3 with verse 16 open adds " 3:16" to the book's own place.
        const long t = target();
        return where(*book, position) + (chapter ? " " + std::to_string(chapter->number) : std::string()) + ":"
            + (t >= 0 ? std::to_string(chapter->verses[size_t(t)].number) : std::string("before the first verse"));
    }
};

// "ISA.7.14", "ISA.7.14-16", "ISA.7.14-ISA.7.16", "ISA.7".
bool readUsfxTarget(std::string_view tgt, SourcePlace& place)
{
    // Splits one reference: "ISA.7.14" gives ISA, 7 and 14, and "ISA.7" gives verse 0, which
    // stands for the whole chapter. A code without a chapter is refused.
    auto parts = [](std::string_view ref, std::string& code, int& chapter, int& verse) {
        const size_t dot = ref.find('.');
        code = std::string(ref.substr(0, dot));
        chapter = verse = 0;
        if (dot == std::string_view::npos)
            return false;
        const std::string_view rest = ref.substr(dot + 1);
        const size_t dot2 = rest.find('.');
        auto number = [](std::string_view n, int& out) {
            // At most four digits, so std::stoi cannot overflow.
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
    // An unknown code still counts as readable; the negative book tells usfxTargets to report it
    // as outside the canon.
    place.book = bookFromUsfxCode(code);
    // Without a range the place ends where it starts.
    place.lastVerse = place.verse;
    if (dash == std::string_view::npos)
        return true;
    const std::string_view end = tgt.substr(dash + 1);
    // An end without a dot is a verse of the same chapter: "ISA.7.14-16" gives lastVerse 16.
    if (end.find('.') == std::string_view::npos) {
        if (end.empty() || end.size() > 4 || !std::all_of(end.begin(), end.end(), isAsciiDigit))
            return false;
        place.lastVerse = std::stoi(std::string(end));
        return true;
    }
    std::string endCode;
    int endChapter = 0;
    // A full reference as the end writes its verse straight into lastVerse. A place holds one
    // chapter, so "ISA.7.14-ISA.8.2" is refused.
    return parts(end, endCode, endChapter, place.lastVerse) && endChapter == place.chapter;
}

// The places of the note's <ref> elements; false when it has none.
bool usfxTargets(pugi::xml_node node, SourceNote& note, const UsfxState& st, Builder& builder)
{
    bool any = false;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (!named(n, "ref")) {
            // The recursive call stands first in the ||, so it runs even when a <ref> was found
            // already; the other way round, later places would be skipped.
            any = usfxTargets(n, note, st, builder) || any;
            continue;
        }
        // An unreadable <ref> counts too: it is reported, and usfxNote does not fall back to the
        // note's text.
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
    // The note sits at the length its verse has now. After "In the beginning" that is 16, and
    // words read later come after it.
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
    // A cross-reference whose places were all left out has neither text nor places and is not
    // stored.
    if (!note.text.empty() || !note.places.empty())
        verse.marks.notes.push_back(std::move(note));
}

// Declared early because usfxSpan and walkUsfx call each other.
void walkUsfx(pugi::xml_node node, UsfxState& st, Builder& builder, Source& source);

// Words of Jesus or a word with Strong's numbers: the spans of the verses its words fall in.
void usfxSpan(pugi::xml_node n, UsfxState& st, Builder& builder, Source& source)
{
    // Serves both <w> and <wj>: it notes where the verse text ends, lets the walk append the
    // content, then marks what was added.
    const bool word = named(n, "w");
    SourceWord tagged;
    if (word && n.attribute("s") && !readStrongs(n.attribute("s").value(), tagged.strongs))
        builder.leftOut(st.here() + ": Strong's number \"" + n.attribute("s").value() + "\" cannot be read");
    // Compared again after the walk: when the content opened another chapter, the remembered verse
    // index and offset no longer fit, and nothing is marked.
    const SourceChapter* chapter = st.chapter;
    const long first = st.target();
    const int begin = first >= 0 ? int(st.chapter->verses[size_t(first)].text.size()) : 0;
    walkUsfx(n, st, builder, source);
    const long last = st.target();
    if (!chapter || chapter != st.chapter || last < 0)
        return;
    auto& verses = st.chapter->verses;
    if (!word) {
        // Words of Jesus may cross verses. Begun at offset 10 of verse index 4 and ended in index
        // 6, they mark index 4 from 10 and the other two from 0, each to the end of its text. A
        // start before the chapter's first verse, -1, counts from index 0.
        for (long v = std::max(first, 0L); v <= last; ++v) {
            const int from = v == first ? begin : 0, to = int(verses[size_t(v)].text.size());
            if (to > from)
                verses[size_t(v)].marks.christ.push_back({ from, to });
        }
    } else if (first == last && !tagged.strongs.empty()) {
        // A word is marked only when it began and ended in the same verse and has numbers, since
        // its single pair of offsets belongs to one text.
        tagged.begin = begin;
        tagged.end = int(verses[size_t(last)].text.size());
        if (tagged.end > tagged.begin)
            verses[size_t(last)].marks.words.push_back(std::move(tagged));
    }
}

// Handles one level of children and calls itself for elements without a meaning of their own, such
// as paragraphs, so milestones count at whatever depth they stand.
void walkUsfx(pugi::xml_node node, UsfxState& st, Builder& builder, Source& source)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            if (!st.chapter)
                continue;
            auto& verses = st.chapter->verses;
            long target = st.verse;
            // Blank text between verses is layout and is dropped. Inside an open verse or a title
            // it may separate two words, so it is kept.
            const bool blank
                = std::all_of(n.value(), n.value() + std::strlen(n.value()), [](char c) { return isSpace(c); });
            if (target < 0 && (st.inTitle || !blank)) {
                // A title, or words outside any verse: they belong to the nearest verse before
                // them, or open the chapter.
                if (verses.empty())
                    builder.opening(*st.chapter);
                // The size is read after opening(), so that a verse added there becomes the
                // target.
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
            // as_int() gives 0 for a missing or unreadable number; the chapter then takes the next
            // by count, 4 after three chapters.
            if (number <= 0)
                number = int(st.book->chapters.size()) + 1;
            st.chapter = builder.chapter(*st.book, st.position, number);
            // The old index belonged to the previous chapter's verses, so no verse is open until
            // the next <v>.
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
            // The open verse is set aside while the title is read, then restored for the words
            // that follow.
            const long before = st.verse;
            st.verse = -1;
            st.inTitle = true;
            walkUsfx(n, st, builder, source);
            st.inTitle = false;
            st.verse = before;
        } else if (named(n, "f") || named(n, "fe") || named(n, "x")) {
            usfxNote(n, st, builder);
        } else if (isUsfxApparatus(n)) {
            // Only these three are counted and handed on as headings; the other apparatus goes
            // without a message.
            if (named(n, "s") || named(n, "ms") || titlePart) {
                ++source.headingsLeftOut;
                std::string heading = plainText(n);
                // Two <mt> in a row, "The Gospel" and "of John", become the one heading "The
                // Gospel of John".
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
        // Text and comments between elements never reach this line, so white space between two
        // <mt> keeps the title running; any other element ends it.
        st.titleRun = titlePart || (st.titleRun && n.type() != pugi::node_element);
    }
}

} // namespace

void readUsfx(pugi::xml_node root, Source& source)
{
    source.format = Format::Usfx;
    source.language = collapsed(root.child("languageCode").text().get());
    Builder builder(source);
    for (pugi::xml_node b = root.child("book"); b; b = b.next_sibling("book")) {
        UsfxState st;
        // Taken before the push, so it is the new book's index.
        st.position = source.books.size();
        source.books.push_back({});
        st.book = &source.books.back();
        st.book->code = b.attribute("id").value();
        std::transform(st.book->code.begin(), st.book->code.end(), st.book->code.begin(),
            [](unsigned char c) { return char(std::toupper(c)); });
        // <h> is preferred. Only when it is empty does the first filled <toc> of level 1 or 2, in
        // document order, give the name; level 3 gives the short name.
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

} // namespace libraryimport::reading
