#include "model/userdatafile.h"

#include "model/canon.h"
#include "model/global.h"
#include "model/hashchains.h"
#include "model/inbatches.h"
#include "model/notesarrival.h"
#include "model/xmlchars.h"

#include <QHash>
#include <QVarLengthArray>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace userdatafile {

namespace {

// The reference at `s` (just past its '&') as the character it stands for; `length` becomes
// the bytes it spans after the '&'. Nothing when it is no reference the parser would decode.
std::optional<char32_t> referenceAt(const char* s, size_t& length)
{
    static constexpr struct {
        const char* name;
        char32_t ch;
    } kNamed[] = { { "amp;", U'&' }, { "lt;", U'<' }, { "gt;", U'>' }, { "quot;", U'"' }, { "apos;", U'\'' } };
    for (const auto& named : kNamed) {
        const size_t n = std::strlen(named.name);
        if (std::strncmp(s, named.name, n) == 0) {
            length = n;
            return named.ch;
        }
    }
    if (*s != '#')
        return std::nullopt;
    const bool hex = s[1] == 'x';
    const char* p = s + (hex ? 2 : 1);
    const char* digits = p;
    std::uint64_t value = 0;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (hex && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (hex && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        // Past the last code point the value no longer matters: it stands for nothing.
        value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + std::uint64_t(digit), 0x110000);
    }
    if (p == digits || *p != ';')
        return std::nullopt;
    length = size_t(p + 1 - s);
    return char32_t(value);
}

bool isXmlSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

template <typename Bytes> void appendUtf8(Bytes& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Only space, tab, CR and LF count as surrounding white space.
QStringView withoutSurroundingSpace(QStringView text)
{
    auto isSpace = [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString withoutSurroundingSpace(const QString& text)
{
    const QStringView kept = withoutSurroundingSpace(QStringView(text));
    return kept.size() == text.size() ? text : kept.toString();
}

// The text of `node` without surrounding white space, its references decoded as the parser
// would but without a reference to U+0000 ending it: the parser's own decoding hands back
// C strings, and the rest of a note was lost at such a reference.
// With `carried`, set when the text is known to hold only characters XML carries.
QString trimmedText(const pugi::xml_node& node, bool* carried = nullptr)
{
    const pugi::xml_node textNode = node.text().data();
    const char* s = textNode.value();
    size_t begin = 0;
    size_t end = std::strlen(s);
    while (begin < end && isXmlSpace(s[begin]))
        ++begin;
    while (end > begin && isXmlSpace(s[end - 1]))
        --end;
    // Character data in a CDATA section holds no references.
    if (textNode.type() == pugi::node_cdata || !std::memchr(s + begin, '&', end - begin)) {
        if (carried) {
            if (std::optional<QString> text = xmlchars::carriedFromUtf8(QByteArrayView(s + begin, qsizetype(end - begin)))) {
                *carried = true;
                return *std::move(text);
            }
        }
        return QString::fromUtf8(s + begin, qsizetype(end - begin));
    }
    QVarLengthArray<char, 1024> out;
    out.reserve(qsizetype(end - begin));
    size_t from = begin;
    for (const char* amp; (amp = static_cast<const char*>(std::memchr(s + from, '&', end - from)));) {
        const size_t at = size_t(amp - s);
        out.append(s + from, qsizetype(at - from));
        size_t length = 0;
        const std::optional<char32_t> ch = referenceAt(amp + 1, length);
        if (ch && at + 1 + length <= end) {
            // One that XML cannot carry is dropped here; the rest of the text stays.
            if (xmlchars::canCarry(*ch))
                appendUtf8(out, *ch);
            from = at + 1 + length;
        } else {
            out.append('&');
            from = at + 1;
        }
    }
    out.append(s + from, qsizetype(end - from));
    // A reference to white space at either end counts as surrounding white space too.
    return withoutSurroundingSpace(QString::fromUtf8(out.constData(), out.size()));
}

// A decimal number cut toward zero; anything that is not a number reads as 0. Values past
// the range of int saturate, so they fail every range test instead of wrapping into one.
int numberOf(const pugi::xml_node& node)
{
    // Plain integers, nearly every value of a file, are read without a detour through text.
    const char* s = node.text().get();
    auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (isSpace(*s))
        ++s;
    const char* p = s + (*s == '-');
    long long value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits)
        value = value * 10 + (*p - '0');
    while (isSpace(*p))
        ++p;
    if (digits > 0 && *p == 0) {
        value = *s == '-' ? -value : value;
        return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    bool ok = false;
    const double real = trimmedText(node).toDouble(&ok);
    if (!ok || std::isnan(real))
        return 0;
    const double cut = std::trunc(real);
    if (cut >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (cut <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(cut);
}

bool isNamed(const char* name, std::string_view wanted)
{
    for (char ch : wanted) {
        if (*name++ != ch)
            return false;
    }
    return *name == 0;
}

// The first child of each of `names`, as pugixml's child() finds them, in one pass over the
// item's children. The file writes them in this order, so each is nearly always the one
// expected next.
template <size_t N> class Fields {
public:
    Fields(const pugi::xml_node& item, const std::array<std::string_view, N>& names)
    {
        size_t expected = 0;
        for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
            const char* name = child.name();
            size_t k = expected;
            if (k == N || !isNamed(name, names[k])) {
                k = 0;
                while (k < N && !isNamed(name, names[k]))
                    ++k;
            }
            if (k == N || nodes_[k])
                continue;
            nodes_[k] = child;
            expected = k + 1;
        }
    }

    bool complete() const
    {
        return std::all_of(nodes_.begin(), nodes_.end(), [](const pugi::xml_node& n) { return bool(n); });
    }
    int number(size_t k) const { return numberOf(nodes_[k]); }
    QString text(size_t k, bool* carried = nullptr) const { return trimmedText(nodes_[k], carried); }

private:
    std::array<pugi::xml_node, N> nodes_;
};

bool isVerse(int book, int chapter, int verse)
{
    return book >= 0 && book < canon::kBookCount && chapter >= 0 && chapter < canon::chapterCount(book) && verse >= 0
        && verse < canon::verseCount(book, chapter);
}

// Line ends as one LF each, so a note matches itself in a copy an editor saved with CRLF
// ends; the note as it stands in Global (an earlier import may have kept a CRLF) the same.
QString withLfLineEnds(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    return text;
}

// Title and body as a note of the file is compared with a kept one: only characters XML
// carries, line ends as LF.
struct NoteTexts {
    QString title;
    QString body;
};

NoteTexts comparedTexts(const NoteDataObject& n)
{
    return { withLfLineEnds(xmlchars::carriable(n.title)), withLfLineEnds(xmlchars::carriable(n.note)) };
}

// The content text the export writes for a note, as the import reads it back: only
// characters XML carries, line ends as LF, without surrounding white space. So a note with
// an empty title or body, whose CR the reading trims away, matches its own export too. Made
// in `scratch`, which keeps its room from one note to the next.
QStringView contentTextIn(QString& scratch, const NoteTexts& texts)
{
    scratch.resize(0);
    scratch.append(texts.title);
    scratch.append(u'\n');
    scratch.append(texts.body);
    return withoutSurroundingSpace(QStringView(scratch));
}

// The date and verse of a note: two notes are one only if they share them.
struct Place {
    int year, month, day, book, chapter, verse;
    bool operator==(const Place&) const = default;
};

Place placeOf(const NoteDataObject& n)
{
    return { n.year, n.month, n.day, n.book, n.chapter, n.verse };
}

size_t qHash(const Place& p, size_t seed = 0)
{
    return qHashMulti(seed, p.year, p.month, p.day, p.book, p.chapter, p.verse);
}

// A hash of a text's length and of its first and last units. Notes of equal hashes are
// compared whole, so this tells them apart well enough, and a long note costs no more.
size_t textHash(QStringView text, size_t seed)
{
    constexpr qsizetype kEnd = 16;
    auto mix = [](std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    };
    const qsizetype size = text.size();
    std::uint64_t h = mix(seed, std::uint64_t(size));
    std::uint64_t word = 0;
    // Four units to a word.
    auto add = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            word = (word << 16) | text[k].unicode();
            if ((k & 3) == 3)
                h = mix(h, word);
        }
    };
    const qsizetype headEnd = std::min(size, kEnd);
    add(0, headEnd);
    add(std::max(headEnd, size - kEnd), size);
    return size_t(mix(h, word));
}

// The two ways a note of the file is one already kept: its content text is the kept note's
// (title, CR, body as the export writes them and the import reads them back), or its title
// and body are the kept note's (as when a content text without a CR came in before).
class KeptNotes {
public:
    void reserve(qsizetype notes)
    {
        kept_.reserve(size_t(notes));
        byTexts_.reserve(notes);
    }

    // A note with its title and body as compared, and textsHash of them at its place.
    void add(const Place& place, NoteTexts texts, size_t hash)
    {
        const qsizetype entry = qsizetype(kept_.size());
        byTexts_.add(hash, entry);
        if (contentsHashed_)
            byContent_.add(contentHash(place, contentTextIn(scratch_, texts)), entry);
        kept_.push_back({ place, std::move(texts) });
    }

    // `hash` is textsHash of the note's place and texts; `content` gives the note's content
    // text as compared, asked for only when its title and body are not a kept note's.
    template <typename Content>
    bool hold(const Place& place, const NoteTexts& texts, size_t hash, const Content& content)
    {
        if (byTexts_.any(hash, [&](qsizetype e) {
                const Kept& k = kept_[size_t(e)];
                return k.place == place && k.texts.title == texts.title && k.texts.body == texts.body;
            }))
            return true;
        // The kept notes' content texts are hashed once a note first needs them: the notes of
        // a file exported from this data are found by title and body alone.
        if (!contentsHashed_) {
            byContent_.reserve(kept_.capacity());
            for (size_t e = 0; e < kept_.size(); ++e)
                byContent_.add(contentHash(kept_[e].place, contentTextIn(scratch_, kept_[e].texts)), qsizetype(e));
            contentsHashed_ = true;
        }
        const QStringView text = content();
        return byContent_.any(contentHash(place, text), [&](qsizetype e) {
            const Kept& k = kept_[size_t(e)];
            return k.place == place && contentTextIn(scratch_, k.texts) == text;
        });
    }

    static size_t textsHash(const Place& place, const NoteTexts& texts)
    {
        return textHash(texts.body, textHash(texts.title, qHash(place)));
    }

private:
    struct Kept {
        Place place;
        NoteTexts texts;
    };

    static size_t contentHash(const Place& place, QStringView content) { return textHash(content, qHash(place)); }

    std::vector<Kept> kept_;
    HashChains byTexts_;
    HashChains byContent_;
    bool contentsHashed_ = false;
    QString scratch_;
};

// A file saved by an editor that writes CRLF line ends: every LF became CRLF, and the CR
// between title and body either stayed a lone CR or became CRLF as well. Read it back as
// the file it was.
QString asWritten(QString content, bool crlfFile)
{
    if (!crlfFile)
        return content;
    qsizetype separator = -1;
    for (qsizetype i = content.indexOf(u'\r'); i >= 0; i = content.indexOf(u'\r', i + 1)) {
        if (i + 1 == content.size() || content.at(i + 1) != u'\n') {
            separator = i;
            break;
        }
    }
    qsizetype after = separator + 1;
    if (separator < 0) {
        separator = content.indexOf(u"\r\n"_qs);
        after = separator + 2;
    }
    if (separator < 0)
        return content;
    QString title = content.left(separator);
    QString body = content.mid(after);
    title.replace(u"\r\n"_qs, u"\n"_qs);
    body.replace(u"\r\n"_qs, u"\n"_qs);
    return title + u'\r' + body;
}

bool hasCrlfLineEnds(const QByteArray& bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    return lf > 0 && bytes.at(lf - 1) == '\r';
}

enum NoteField { Content, Year, Month, Day, Book, Chapter, Verse1, Verse2 };
constexpr std::array<std::string_view, 8> kNoteFields { "content", "year", "month", "day", "book", "chapter", "verse1",
    "verse2" };

// A note of the file when it is complete and in range, its title and body split at the
// first CR of its content text (`splitAtCr`), else its body the whole content text.
std::optional<NoteDataObject> readNote(const pugi::xml_node& node, bool crlfFile, bool& splitAtCr)
{
    const Fields item(node, kNoteFields);
    if (!item.complete())
        return std::nullopt;
    NoteDataObject n;
    n.year = item.number(Year);
    n.month = item.number(Month);
    n.day = item.number(Day);
    n.book = item.number(Book);
    n.chapter = item.number(Chapter);
    n.verse = item.number(Verse1);
    const int verse2 = item.number(Verse2);
    if (n.month < 0 || n.month > 11 || n.day < 1 || n.day > 31 || !isVerse(n.book, n.chapter, n.verse)
        || !isVerse(n.book, n.chapter, verse2) || verse2 < n.verse)
        return std::nullopt;
    bool carried = false;
    QString content = asWritten(item.text(Content, &carried), crlfFile);
    // Splitting and joining at line ends keeps what is carried carried.
    if (!carried)
        content = xmlchars::carriable(content);
    const qsizetype cr = content.indexOf(u'\r');
    splitAtCr = cr >= 0;
    if (cr >= 0) {
        n.title = content.left(cr);
        n.note = std::move(content);
        n.note.remove(0, cr + 1);
    } else {
        // Whole characters: half an emoji would not survive the store, and the note would
        // then come in again with every import of this file.
        n.title = xmlchars::leftWhole(content, 29).toString();
        n.note = std::move(content);
    }
    return n;
}

// The items named `item` of the lists named `list` that are children of the root, in order.
std::vector<pugi::xml_node> itemsOf(const pugi::xml_node& root, const char* list, const char* item)
{
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node l : root.children(list)) {
        for (pugi::xml_node node : l.children(item))
            nodes.push_back(node);
    }
    return nodes;
}

void importNotes(const pugi::xml_node& root, bool crlfFile, ImportCounts& counts)
{
    // The file's notes are read first; then each valid one, in the file's order, is appended
    // or skipped as a duplicate. Each of the file's places counts the notes of the file, and
    // then of Global, that stand there: a note alone at its place is no duplicate, and its
    // text need not be compared at all.
    const qsizetype first = Global::notes.size();
    std::vector<pugi::xml_node> nodes = itemsOf(root, "notesList", "note");
    // Reading a note touches nothing but its own node and what it makes, so the notes of a
    // large file are read side by side; they are taken in below in the file's order.
    struct FileNote {
        std::optional<NoteDataObject> note;
        bool splitAtCr = false;
        NoteTexts texts; // as compared: read from the file, they hold only what XML carries
        size_t hash = 0; // of the texts at the note's place
    };
    std::vector<FileNote> fileNotes(nodes.size());
    inBatches(nodes.size(), [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            FileNote& f = fileNotes[k];
            f.note = readNote(nodes[k], crlfFile, f.splitAtCr);
            if (f.note) {
                // The title holds no CR; a body split from it may.
                f.texts = { f.note->title, f.splitAtCr ? withLfLineEnds(f.note->note) : f.note->note };
                f.hash = KeptNotes::textsHash(placeOf(*f.note), f.texts);
            }
        }
    });
    nodes = {};
    QHash<Place, int> placeSlots; // slot + 1
    std::vector<int> atPlace; // by slot
    std::vector<int> slotOf; // by note of the file that is valid
    placeSlots.reserve(qsizetype(fileNotes.size()));
    for (const FileNote& f : fileNotes) {
        if (f.note) {
            // A new place gets the next slot.
            int& slot = placeSlots[placeOf(*f.note)];
            if (slot == 0) {
                atPlace.push_back(0);
                slot = int(atPlace.size());
            }
            ++atPlace[size_t(slot - 1)];
            slotOf.push_back(slot - 1);
        }
    }
    if (slotOf.empty())
        return;
    // The notes of Global at the file's places, prepared for comparing side by side.
    std::vector<qsizetype> storedAt;
    for (qsizetype i = 0; i < first; ++i) {
        const auto it = placeSlots.constFind(placeOf(Global::notes.at(i)));
        if (it != placeSlots.cend()) {
            ++atPlace[size_t(*it - 1)];
            storedAt.push_back(i);
        }
    }
    struct Prepared {
        NoteTexts texts;
        size_t hash = 0;
    };
    std::vector<Prepared> prepared(storedAt.size());
    inBatches(storedAt.size(), [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const NoteDataObject& n = Global::notes.at(storedAt[k]);
            prepared[k].texts = comparedTexts(n);
            prepared[k].hash = KeptNotes::textsHash(placeOf(n), prepared[k].texts);
        }
    });
    KeptNotes kept;
    kept.reserve(qsizetype(storedAt.size()) + std::count_if(atPlace.begin(), atPlace.end(), [](int n) { return n > 1; }));
    for (size_t k = 0; k < storedAt.size(); ++k)
        kept.add(placeOf(Global::notes.at(storedAt[k])), std::move(prepared[k].texts), prepared[k].hash);
    prepared = {};
    // Only the notes kept are appended.
    Global::notes.reserve(first + qsizetype(slotOf.size()));
    QString scratch;
    size_t valid = 0;
    for (FileNote& f : fileNotes) {
        if (!f.note)
            continue;
        const int slot = slotOf[valid++];
        NoteDataObject& n = *f.note;
        if (atPlace[size_t(slot)] > 1) {
            // A note split at its CR is its content text again; one without a CR is not.
            const auto content = [&] { return f.splitAtCr ? contentTextIn(scratch, f.texts) : QStringView(n.note); };
            const Place place = placeOf(n);
            if (kept.hold(place, f.texts, f.hash, content)) {
                ++counts.noteDuplicates;
                continue;
            }
            kept.add(place, std::move(f.texts), f.hash);
        }
        f.texts = {};
        Global::notes.append(std::move(n));
        ++counts.notes;
    }
    // What is left are the duplicates, as many as the file's notes when it came from this data.
    inBatches(fileNotes.size(), [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            fileNotes[k].note.reset();
    });
}

enum HighlightField { Colour, HighlightBook, HighlightChapter, HighlightVerse };
constexpr std::array<std::string_view, 4> kHighlightFields { "colour", "book", "chapter", "verse" };

void importHighlights(const pugi::xml_node& root, ImportCounts& counts)
{
    for (pugi::xml_node list : root.children("highlightsList")) {
        for (pugi::xml_node node : list.children("highlightitem")) {
            const Fields item(node, kHighlightFields);
            if (!item.complete())
                continue;
            const int colour = item.number(Colour);
            const int book = item.number(HighlightBook);
            const int chapter = item.number(HighlightChapter);
            const int verse = item.number(HighlightVerse);
            if (colour < 0 || colour > 5 || !isVerse(book, chapter, verse))
                continue;
            Global::highlights.set(book, chapter, verse, colour + 1);
            ++counts.highlights;
        }
    }
}

constexpr std::array<std::string_view, 3> kBookmarkFields { "book", "chapter", "verse" };

void importBookmarks(const pugi::xml_node& root, ImportCounts& counts)
{
    // One flag per verse of the canon: a bookmark out of range is never one of the file's.
    std::vector<bool> present(static_cast<size_t>(canon::kVerseTotal));
    for (const BookmarkEntry& b : std::as_const(Global::bookmarks)) {
        if (isVerse(b.book, b.chapter, b.verse))
            present[size_t(canon::verseOrdinal(b.book, b.chapter, b.verse))] = true;
    }
    for (pugi::xml_node list : root.children("bookmarksList")) {
        for (pugi::xml_node node : list.children("bookmarkitem")) {
            const Fields item(node, kBookmarkFields);
            if (!item.complete())
                continue;
            const BookmarkEntry b { item.number(0), item.number(1), item.number(2) };
            if (!isVerse(b.book, b.chapter, b.verse))
                continue;
            auto&& seen = present[size_t(canon::verseOrdinal(b.book, b.chapter, b.verse))];
            if (seen) {
                ++counts.bookmarkDuplicates;
                continue;
            }
            seen = true;
            Global::bookmarks.append(b);
            ++counts.bookmarks;
        }
    }
}

} // namespace

std::optional<ImportCounts> importBytes(QByteArray bytes)
{
    const bool crlfFile = hasCrlfLineEnds(bytes);
    pugi::xml_document doc;
    // Without end-of-line handling a raw CR stays a CR: it is what separates title and body.
    // References are decoded by trimmedText, which keeps what follows a reference to U+0000.
    // Parsed in place: the document's names and texts are the file's own bytes. The text of
    // an element that holds nothing else is kept in the element, not in a node of its own:
    // half the nodes, and a value is read without stepping to a child.
    const unsigned options = (pugi::parse_default | pugi::parse_embed_pcdata) & ~pugi::parse_eol & ~pugi::parse_escapes;
    if (!doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()), options, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    // Text before the root's first element is kept in the root itself, and is its first child.
    if (!root || trimmedText(*root.value() ? root : root.first_child()) != u"kindreluserdata")
        return std::nullopt;
    // Duplicates are matched against every note, which may still be on their way: the file is
    // parsed meanwhile. Taking them in may set a damaged store aside and seed the state again,
    // so nothing is merged before.
    notesarrival::await();
    ImportCounts counts;
    importNotes(root, crlfFile, counts);
    importHighlights(root, counts);
    importBookmarks(root, counts);
    return counts;
}

} // namespace userdatafile
