/*
 * Reads a Zefania XML or USFX file into one Source tree that keeps the file's own numbers.
 * readSource() loads the bytes, and parseSource() parses them and picks a reader by the root
 * element. Both readers add chapters and verses through a Builder, which notes repeated numbers as
 * faults and carries on, so a Source with faults is still returned. Verse text is gathered raw
 * from the nodes, and its white space is collapsed in one pass at the end.
 */
#include "source.h"

#include <QFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace libraryimport {
namespace {

// pugixml gives text nodes an empty name rather than null, so they can be passed here and match
// nothing.
bool named(pugi::xml_node n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// Just the four white space characters of XML: a no-break space is not among them and survives
// collapsing.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string collapsed(std::string_view text)
{
    // A run of white space is only remembered, and written as one space when another character
    // follows. Nothing is remembered while the output is empty, so both ends come out trimmed: "
    // In  the " becomes "In the".
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (char c : text) {
        if (isSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// "17" or a bridge "17-18"; false when the number cannot be read.
bool readVerseNumber(std::string_view text, int& first, int& last)
{
    // Four digits at most keep std::stoi from overflowing and throwing. Zero is refused because
    // verse number 0 marks the text before the first verse.
    auto digits = [](std::string_view s, int& value) {
        if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        value = std::stoi(std::string(s));
        return value > 0;
    };
    // Only the outer ends are trimmed, so " 17-18 " is read but "17 - 18" is not.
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
    // "17-18" gives 17 and 18, while "18-17" and "17-" are refused. first may already be set when
    // the answer is false, so the two numbers count only after true.
    return digits(text.substr(0, dash), first) && digits(text.substr(dash + 1), last) && last >= first;
}

std::string where(const SourceBook& book, size_t position)
{
    // Positions count from 0 and the label from 1: position 2 with the name Leviticus reads "book
    // 3 (Leviticus)". The code stands in when there is no name.
    std::string label = "book " + std::to_string(position + 1);
    if (!book.name.empty())
        label += " (" + book.name + ")";
    else if (!book.code.empty())
        label += " (" + book.code + ")";
    return label;
}

// Appends chapters and verses and remembers which numbers have been used, in the current book for
// chapters and in the current chapter for verses. startBook() must come before a book's first
// chapter, or the numbers of the previous book would count as repeats. One Builder serves the
// whole file, so order_ runs on across books.
class Builder {
public:
    explicit Builder(Source& source)
        : source_(source)
    {
    }

    SourceChapter* chapter(SourceBook& book, size_t bookPosition, int number)
    {
        // A repeated chapter is reported but still stored, so its text is not lost. The pointer
        // returned holds only until the next chapter is added to the book, since the vector may
        // then move its elements.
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
        // A bridge claims every number it spans: after "17-18", a verse 18 is a repeat. One fault
        // for an element is enough, hence the break, and the verse is stored in either case.
        for (int n = first; n <= last; ++n)
            if (!verseNumbers_.insert(n).second) {
                fault(where(book, bookPosition) + " chapter " + std::to_string(chapter.number) + ": verse "
                    + std::to_string(n) + " appears twice");
                break;
            }
        chapter.verses.push_back({ first, last, {}, order_++ });
        return &chapter.verses.back();
    }
    // Text before the chapter's first numbered verse.
    void opening(SourceChapter& chapter) { chapter.verses.push_back({ 0, 0, {}, order_++ }); }
    void fault(std::string text) { source_.faults.push_back(std::move(text)); }

private:
    Source& source_;
    std::set<int> chapterNumbers_;
    std::set<int> verseNumbers_;
    int order_ = 0;
};

// Zefania: the words of a verse, without its notes and cross references.
void appendZefaniaText(pugi::xml_node node, std::string& out)
{
    // Elements not named here are entered, so words inside markup are kept. A BR turns into a
    // space because the words on its two sides would otherwise run together.
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += n.value();
        else if (named(n, "BR"))
            out += ' ';
        else if (n.type() == pugi::node_element && !named(n, "NOTE") && !named(n, "XREF") && !named(n, "REMARK"))
            appendZefaniaText(n, out);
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
        // The reference holds for this pass, as source.books grows only at the start of the next
        // one.
        SourceBook& book = source.books.back();
        book.labelNumber = b.attribute("bnumber").as_int();
        book.name = collapsed(b.attribute("bname").value());
        book.shortName = collapsed(b.attribute("bsname").value());
        builder.startBook();
        std::string caption;
        for (pugi::xml_node c = b.child("CHAPTER"); c; c = c.next_sibling("CHAPTER")) {
            int number = c.attribute("cnumber").as_int();
            // A missing or unreadable cnumber comes back as 0; the chapter then takes its place in
            // the book, so the third one becomes 3.
            if (number <= 0)
                number = int(book.chapters.size()) + 1;
            SourceChapter* chapter = builder.chapter(book, position, number);
            for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling()) {
                if (named(n, "CAPTION")) {
                    ++source.headingsLeftOut;
                    // Every caption counts as left out, but the first one with text that stands
                    // before any verse of the first chapter is also kept, in case the book has no
                    // name of its own.
                    if (book.chapters.size() == 1 && chapter->verses.empty() && caption.empty())
                        caption = collapsed(n.text().get());
                    continue;
                }
                if (!named(n, "VERS"))
                    continue;
                int first = 0, last = 0;
                // Without a number the verse has no place, so its words are left out and the fault
                // tells of it.
                if (!readVerseNumber(n.attribute("vnumber").value(), first, last)) {
                    builder.fault(where(book, position) + " chapter " + std::to_string(number) + ": verse number \""
                        + n.attribute("vnumber").value() + "\" cannot be read");
                    continue;
                }
                SourceVerse* verse = builder.verse(*chapter, first, last, book, position);
                appendZefaniaText(n, verse->text);
            }
        }
        // Some files name a book only in the heading of its first chapter.
        if (book.name.empty())
            book.name = caption;
    }
}

// USFX elements whose content is not verse text.
bool isUsfxApparatus(pugi::xml_node n)
{
    // The walk does not enter these elements, so a verse marker inside one is not seen either. "h"
    // and "toc" are listed although readUsfx() takes the book's names from them, since those names
    // must not end up in a verse.
    static const char* const names[]
        = { "f", "x", "fe", "fig", "rem", "id", "ide", "mt", "s", "ms", "mr", "r", "sr", "cl", "cp", "ca", "va",
              "vp", "note", "periph", "toc", "h", "sts", "restore", "ref" };
    return std::any_of(std::begin(names), std::end(names), [&](const char* name) { return named(n, name); });
}

// Passed by reference through the whole recursion, because a USFX verse is not an element around
// its text: "v" opens it, "ve" closes it, and the words between may lie in several paragraphs. The
// verse is held as an index since the vector it points into grows.
struct UsfxState {
    SourceBook* book = nullptr;
    size_t position = 0;
    SourceChapter* chapter = nullptr; // the book's last chapter while it is read
    long verse = -1; // index into the chapter's verses, -1 between verses
    bool inTitle = false;
};

void walkUsfx(pugi::xml_node node, UsfxState& st, Builder& builder, Source& source)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            // Text ahead of the first chapter marker has no chapter to go to and is dropped.
            if (!st.chapter)
                continue;
            auto& verses = st.chapter->verses;
            long target = st.verse;
            const bool blank
                = std::all_of(n.value(), n.value() + std::strlen(n.value()), [](char c) { return isSpace(c); });
            // Blank text between verses is only layout and is skipped, while inside a verse it is
            // kept, since it may be all that parts two words. Words after the "ve" of verse 3 join
            // verse 3; words before verse 1 create an entry numbered 0. st.verse stays -1, so
            // later stray words find the same entry as the last one.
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
        if (named(n, "c")) {
            int number = n.attribute("id").as_int();
            if (number <= 0)
                number = int(st.book->chapters.size()) + 1;
            // The new chapter may move the older ones in memory, so the pointer is replaced at
            // once. The verse index belonged to the previous chapter and is reset with it.
            st.chapter = builder.chapter(*st.book, st.position, number);
            st.verse = -1;
        } else if (named(n, "v")) {
            int first = 0, last = 0;
            if (!st.chapter) {
                builder.fault(where(*st.book, st.position) + ": a verse before the first chapter");
            } else if (!readVerseNumber(n.attribute("id").value(), first, last)) {
                // st.verse is left alone here, so the words that follow an unreadable marker are
                // still gathered by the verse before it.
                builder.fault(where(*st.book, st.position) + " chapter " + std::to_string(st.chapter->number)
                    + ": verse number \"" + n.attribute("id").value() + "\" cannot be read");
            } else {
                builder.verse(*st.chapter, first, last, *st.book, st.position);
                st.verse = long(st.chapter->verses.size()) - 1;
            }
        } else if (named(n, "ve")) {
            st.verse = -1;
        } else if (named(n, "d")) {
            // With no verse current, the title's text takes the path for words outside verses: a
            // psalm title ahead of verse 1 becomes entry 0. The open verse is put back afterwards
            // so that its remaining text still reaches it.
            const long before = st.verse;
            st.verse = -1;
            st.inTitle = true;
            walkUsfx(n, st, builder, source);
            st.inTitle = false;
            st.verse = before;
        } else if (isUsfxApparatus(n)) {
            if (named(n, "s") || named(n, "ms") || named(n, "mt"))
                ++source.headingsLeftOut;
        } else {
            // Paragraphs, word markup and any element not known here are entered with the same
            // state, so a verse goes on across their borders.
            walkUsfx(n, st, builder, source);
        }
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
        // std::toupper is undefined for negative values, which a plain char can have, hence the
        // unsigned char.
        std::transform(st.book->code.begin(), st.book->code.end(), st.book->code.begin(),
            [](unsigned char c) { return char(std::toupper(c)); });
        st.book->name = collapsed(b.child_value("h"));
        // "h" has the first say on the name; only when it is empty does the first "toc" with text
        // at level 1 or 2 supply it, in file order. Level 3 gives the short name.
        for (pugi::xml_node toc = b.child("toc"); toc; toc = toc.next_sibling("toc")) {
            const int level = toc.attribute("level").as_int();
            if (level == 3 && st.book->shortName.empty())
                st.book->shortName = collapsed(toc.text().get());
            else if ((level == 2 || level == 1) && st.book->name.empty())
                st.book->name = collapsed(toc.text().get());
        }
        builder.startBook();
        walkUsfx(b, st, builder, source);
    }
}

} // namespace

const char* formatName(Format format) { return format == Format::Usfx ? "USFX" : "Zefania XML"; }

std::optional<Source> parseSource(std::string bytes, QString* error)
{
    // Checked here as well because callers can come with bytes that did not pass through
    // readSource(). The shift by 20 turns bytes into MiB: 67108864 becomes 64.
    if (qint64(bytes.size()) > kMaxSourceBytes) {
        *error = QStringLiteral("the file is larger than %1 MiB").arg(kMaxSourceBytes >> 20);
        return std::nullopt;
    }
    // The tree is parsed inside bytes and its strings point there, so bytes must stay alive and
    // unchanged while doc is in use. White space nodes are kept on request, since pugixml drops
    // them by default and words in neighbouring elements would then join.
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
    // Collapsing waits until a verse is whole, because a space at the edge of one piece may be
    // what separates it from the next.
    for (SourceBook& book : source.books)
        for (SourceChapter& chapter : book.chapters)
            for (SourceVerse& verse : chapter.verses)
                verse.text = collapsed(verse.text);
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
    // The size is tested before the buffer is allocated, so a huge file costs no memory.
    if (file.size() > kMaxSourceBytes) {
        *error = QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(kMaxSourceBytes >> 20);
        return std::nullopt;
    }
    std::string bytes(size_t(file.size()), '\0');
    // Fewer bytes than the size promised count as a failure, so a partly read file is not parsed.
    if (file.read(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parseSource(std::move(bytes), error);
}

} // namespace libraryimport
