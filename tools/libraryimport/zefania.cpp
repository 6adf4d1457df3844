/*
 * Reads nested book, chapter and verse elements into the source, one verse at a time. Unlike a
 * milestone format, each verse element holds its own text, so a recursive pass over it gathers
 * words, notes and marks together, and no verse stays open across elements. Notes and marks are
 * offsets into the verse text as it grows, so text must be appended in document order. Builder
 * opens the chapters and verses, and collects faults and whatever was left out.
 */
#include "sourcereading.h"

#include "bookorder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Zefania XML: BOOK, CHAPTER and VERS elements, notes, cross-references and Strong's tags inside.
namespace libraryimport::reading {
namespace {

// "19;3;2", "19;3;2;5" or "19;3;2-5": Zefania's numbers of a book (1-66), chapter and verses.
bool readZefaniaPlace(std::string_view scope, SourcePlace& place)
{
    // Reads up to four runs of digits parted by ";", "-" or ",". "19;3;2-5" gives 19, 3, 2 and 5,
    // so book index 18, chapter 3, verses 2 to 5.
    int numbers[4] = {};
    int count = 0;
    size_t i = 0;
    while (i < scope.size() && count < 4) {
        size_t end = i;
        while (end < scope.size() && isAsciiDigit(scope[end]))
            ++end;
        // An empty run, as in "19;;2", is refused, and so is one of more than four digits, which
        // keeps std::stoi in range.
        if (end == i || end - i > 4)
            return false;
        numbers[count++] = std::stoi(std::string(scope.substr(i, end - i)));
        if (end < scope.size() && scope[end] != ';' && scope[end] != '-' && scope[end] != ',')
            return false;
        i = end + 1;
    }
    // Needs at least book, chapter and verse. Anything left after the fourth number also makes the
    // place unreadable.
    if (count < 3 || i < scope.size())
        return false;
    // Without a fourth number the last verse is the first. The book's range is left to the caller,
    // and number 0 becomes -1.
    place = { numbers[0] - 1, numbers[1], numbers[2], count == 4 ? numbers[3] : numbers[2] };
    return true;
}

// What the recursive readers share while one verse is read: the verse they fill, the builder for
// messages, and the verse's place in words for those messages.
struct ZefaniaVerse {
    SourceVerse& verse;
    Builder& builder;
    std::string where;
};

// A cross-reference's places: `mscope` by numbers, else `fscope` as written.
void readXref(pugi::xml_node xref, SourceNote& note, ZefaniaVerse& z)
{
    // Holds places parted by white space: "19;3;2 23;7;14" is two. Each is judged alone, so an
    // unreadable one is reported and the rest are kept.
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
    // The written form serves only when there is no `mscope` at all; places that were there but
    // left out do not bring it back. Several references in one note are joined with "; ".
    if (mscope.empty()) {
        const std::string written = collapsed(xref.attribute("fscope").value());
        if (!written.empty())
            note.text += (note.text.empty() ? "" : "; ") + written;
    }
}

bool hasXref(pugi::xml_node node)
{
    // Looks at every depth, since a reference may stand inside formatting within the note.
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
    // The element itself, a reference inside it or its type can make a note a cross-reference. One
    // known by its type alone has no XREF to read, so it keeps its text below.
    note.crossReference = named(node, "XREF") || hasXref(node) || type.find("cross") != std::string::npos
        || type.find("xref") != std::string::npos;
    if (named(node, "XREF")) {
        readXref(node, note, z);
    } else if (note.crossReference && hasXref(node)) {
        // With references inside, only their places or written scopes are kept, not the words
        // around them.
        for (pugi::xpath_node x : node.select_nodes(".//XREF"))
            readXref(x.node(), note, z);
    } else {
        note.text = plainText(node);
    }
    // A note left with neither text nor places, for instance because all its places were left out,
    // is not stored.
    if (note.text.empty() && note.places.empty())
        return;
    z.verse.marks.notes.push_back(std::move(note));
}

// Zefania: the words of a verse, without its notes and cross references, and what it marks.
void appendZefaniaText(pugi::xml_node node, ZefaniaVerse& z)
{
    // The recursion appends to this same string, so offsets taken at any depth are offsets into
    // the whole verse.
    std::string& out = z.verse.text;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += n.value();
        } else if (named(n, "BR")) {
            // A line break becomes a space, or the words on either side would run together.
            out += ' ';
        } else if (named(n, "NOTE") || named(n, "XREF")) {
            zefaniaNote(n, z);
        } else if (n.type() == pugi::node_element && !named(n, "REMARK")) {
            // The lengths before and after the recursion bound the element's words: after "In the
            // ", a tagged "beginning" gives 7 to 16. Unknown elements keep their text here without
            // a mark, while REMARK is dropped whole.
            const int begin = int(out.size());
            appendZefaniaText(n, z);
            const int end = int(out.size());
            if ((named(n, "gr") || named(n, "GRAM")) && n.attribute("str")) {
                SourceWord word { begin, end, {} };
                // Unreadable numbers cost only the mark; the words are already in the verse.
                if (!readStrongs(n.attribute("str").value(), word.strongs))
                    z.builder.leftOut(z.where + ": Strong's number \"" + n.attribute("str").value() + "\" cannot be read");
                else if (end > begin)
                    z.verse.marks.words.push_back(std::move(word));
            } else if (named(n, "STYLE") && reddish(n.attribute("css").value()) && end > begin) {
                // Words of Jesus have no element of their own here and are known by the colour in
                // the style.
                z.verse.marks.christ.push_back({ begin, end });
            }
        }
    }
}

} // namespace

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
            // A missing or unreadable number reads as 0, and the chapter then takes the next by
            // count.
            if (number <= 0)
                number = int(book.chapters.size()) + 1;
            SourceChapter* chapter = builder.chapter(book, position, number);
            for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling()) {
                if (named(n, "CAPTION")) {
                    ++source.headingsLeftOut;
                    // Only the first filled caption before any verse of the book's first chapter
                    // can stand in for the book's name. Later captions are just headings.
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
                    // Without a number there is no verse to hold the words, so the element's text
                    // is passed over once the fault is noted.
                    continue;
                }
                // The verse must exist before its text is read, as the reader below holds a
                // reference to it and takes its place for messages.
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

} // namespace libraryimport::reading
