/*
 * Walks an XML document once, front to back, and reports where its counted texts lie. Input feeds
 * the bytes through a refillable buffer; Scanner takes one piece of markup at a time, checks
 * nesting against a stack of open names and tracks how far the open elements follow the
 * three-level path. Character data met while a text is open is gathered, and the text's end hands
 * the callback a slot into the document or the arena. The functions after the scanner turn slots
 * back into text, so they need the same source and arena the scan was given.
 */
#include "library/positionalindex.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace positional {
namespace {

constexpr size_t npos = size_t(-1);

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The cast keeps bytes from 0x80 up from turning negative where char is signed; they all pass, so
// UTF-8 names are accepted undecoded. c | 32 maps capitals onto small letters: 'A' (65) becomes
// 'a' (97).
bool isNameStart(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    return ((c | 32) >= 'a' && (c | 32) <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The lead byte carries the top bits and each following byte six more: 233 gives 0xc0 | 3 and 0x80
// | 41, the bytes C3 A9.
void appendUtf8(std::uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xc0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        out.push_back(char(0xe0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out.push_back(char(0x80 | (code & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out.push_back(char(0x80 | (code & 0x3f)));
    }
}

// An escape at p ("&amp;", "&#233;", "&#xE9;"): the bytes it takes, or 0 when it is none,
// which then stands as written. Entities a DTD declares are never expanded.
size_t decodeEscape(const char* p, size_t n, std::string& out)
{
    // The highest code point takes ten bytes ("&#x10FFFF;"), so looking twelve bytes ahead is
    // enough for it, and a lone & costs no long search.
    const size_t scan = std::min<size_t>(n, 12);
    const void* end = std::memchr(p, ';', scan);
    if (!end)
        return 0;
    // What stands between the & and the semicolon; the + 2 in the results counts those two back
    // in, so "&amp;" gives 3 + 2 = 5.
    const std::string_view name(p + 1, size_t(static_cast<const char*>(end) - p) - 1);
    static constexpr std::pair<std::string_view, char> named[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& [word, c] : named)
        if (name == word) {
            out.push_back(c);
            return name.size() + 2;
        }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x';
    std::uint32_t code = 0;
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && (c | 32) >= 'a' && (c | 32) <= 'f')
            d = (c | 32) - 'a' + 10;
        else
            return 0;
        code = code * (hex ? 16 : 10) + std::uint32_t(d);
        // Tested after each digit, so code is at most 0x10ffff before the next multiplication and
        // cannot overflow 32 bits.
        if (code > 0x10ffff)
            return 0;
    }
    if (code == 0)
        return 0;
    appendUtf8(code, out);
    return name.size() + 2;
}

enum class Decode { Text, Cdata, Attribute };

// Line ends become one line feed; in an attribute every white space becomes a space.
void decodeInto(const char* p, size_t n, Decode mode, std::string& out)
{
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\r') {
            out.push_back(mode == Decode::Attribute ? ' ' : '\n');
            // A carriage return with its line feed is one line end, so the pair yields one
            // character.
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
            continue;
        }
        if (mode == Decode::Attribute && (c == '\n' || c == '\t')) {
            out.push_back(' ');
            continue;
        }
        if (c == '&' && mode != Decode::Cdata) {
            if (const size_t used = decodeEscape(p + i, n - i, out)) {
                // One less than used, since the loop's own step passes the last byte.
                i += used - 1;
                continue;
            }
        }
        out.push_back(c);
    }
}

// The document's bytes through a buffer that holds what lies from the cursor on. Positions
// are relative to the cursor and stay valid when the buffer refills; pointers do not.
class Input {
public:
    Input(const DocumentSource& source, size_t chunk)
        : source_(source), cap_(std::max<size_t>(chunk, 16)), buf_(new char[cap_])
    {
    }
    // At least n bytes from the cursor, unless the document ends first.
    bool have(size_t n) { return len_ - pos_ >= n || fill(n); }
    // Nothing is checked here: callers first make sure, through have or a search, that the byte is
    // in the buffer.
    char at(size_t i) const { return buf_[pos_ + i]; }
    const char* ptr(size_t i) const { return buf_.get() + pos_ + i; }
    void advance(size_t n) { pos_ += n; }
    std::uint64_t offset(size_t i = 0) const { return base_ + pos_ + i; }
    bool startsWith(size_t i, std::string_view s) { return have(i + s.size()) && std::memcmp(ptr(i), s.data(), s.size()) == 0; }

    // Where c is at or after `from`, keeping all before it; npos at the end.
    size_t find(char c, size_t from)
    {
        for (;;) {
            if (pos_ + from < len_) {
                if (const void* p = std::memchr(buf_.get() + pos_ + from, c, len_ - pos_ - from))
                    return size_t(static_cast<const char*>(p) - ptr(0));
                // The bytes up to here hold no c, so the next round looks only at what the refill
                // brings.
                from = len_ - pos_;
            }
            if (!fill(from + 1))
                return npos;
        }
    }
    size_t find(std::string_view s, size_t from)
    {
        for (;;) {
            const size_t i = find(s[0], from);
            if (i == npos || !have(i + s.size()))
                return npos;
            if (std::memcmp(ptr(i), s.data(), s.size()) == 0)
                return i;
            // One step on, not past the compared bytes: looking for "]]>" in "]]]>", the try at 0
            // fails and the one at 1 matches.
            from = i + 1;
        }
    }
    // Moves the cursor to the next c, letting go of what it passes; false at the end.
    bool skipTo(char c)
    {
        for (;;) {
            if (const void* p = std::memchr(buf_.get() + pos_, c, len_ - pos_)) {
                pos_ = size_t(static_cast<const char*>(p) - buf_.get());
                return true;
            }
            // Nothing passed is needed again, so the whole buffer is given up and a long skip does
            // not make it grow.
            pos_ = len_;
            if (!fill(1))
                return false;
        }
    }
    // Moves the cursor past the next s.
    bool skipPast(std::string_view s)
    {
        for (;;) {
            if (!skipTo(s[0]) || !have(s.size()))
                return false;
            if (std::memcmp(ptr(0), s.data(), s.size()) == 0) {
                pos_ += s.size();
                return true;
            }
            ++pos_;
        }
    }

private:
    // Makes n bytes available from the cursor: slides the unread bytes to the front, enlarges the
    // buffer if n exceeds it, then reads until there are enough. On false the source has ended,
    // and the bytes that did arrive are still in the buffer. Pointers taken from ptr before the
    // call are stale after it.
    bool fill(size_t n)
    {
        if (pos_ > 0) {
            std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
            base_ += pos_;
            len_ -= pos_;
            pos_ = 0;
        }
        if (n > cap_) {
            // Only a piece longer than a chunk gets here: a long text or tag.
            const size_t grown = std::max(n, cap_ * 2);
            std::unique_ptr<char[]> bigger(new char[grown]);
            std::memcpy(bigger.get(), buf_.get(), len_);
            buf_ = std::move(bigger);
            cap_ = grown;
        }
        while (len_ < n) {
            if (ended_)
                return false;
            // Asks for all the free room rather than just n, so many small requests are served by
            // one read.
            const size_t got = source_.read(base_ + len_, cap_ - len_, buf_.get() + len_);
            if (got == 0) {
                ended_ = true;
                return false;
            }
            len_ += got;
        }
        return true;
    }

    const DocumentSource& source_;
    size_t cap_;
    std::unique_ptr<char[]> buf_;
    // Filled bytes of buf_. The cursor pos_ must not pass it, or len_ - pos_ would wrap around.
    size_t len_ = 0;
    size_t pos_ = 0;
    // The document offset of buf_[0]; it grows by what each refill lets go, which keeps offset()
    // true.
    std::uint64_t base_ = 0;
    bool ended_ = false;
};

// The state runs from the first byte to the last, so one object serves one scan. While a start or
// end tag is read, the cursor stays on its '<': positions in those methods count from there, and
// an error in the tag reports the tag's first byte.
class Scanner {
public:
    Scanner(const DocumentSource& source, const Shape& shape, std::string& arena, const TextFound& found,
            QString* rootAttribute)
        : source_(source), in_(source, shape.chunkBytes), shape_(shape), arena_(arena), found_(found),
          rootAttribute_(rootAttribute)
    {
    }

    bool run(QString* error)
    {
        const bool ok = body();
        // A text over the limit answers with the shape's own message; other failures give the
        // offset and reason that fail noted.
        if (!ok && error)
            *error = tooLong_ ? shape_.tooLong
                              : QStringLiteral("not well-formed XML at byte %1: %2").arg(errorAt_).arg(QLatin1StringView(why_));
        return ok;
    }

private:
    bool body()
    {
        // The mark is stepped over but still counted in offsets, so slots remain true positions in
        // the document.
        if (in_.startsWith(0, "\xEF\xBB\xBF"))
            in_.advance(3);
        for (;;) {
            // matched_ stays 4 inside elements nested in a text, so their words belong to it:
            // "In", a nested element holding "the", then "end" give "In the end".
            if (matched_ == 4) {
                const size_t lt = in_.find('<', 0);
                if (lt == npos)
                    break;
                if (!addPiece(0, lt, Decode::Text))
                    return false;
                // Only now, because addPiece reads the text relative to the old cursor.
                in_.advance(lt);
            } else if (!in_.skipTo('<')) {
                break;
            }
            if (!markup())
                return false;
        }
        if (depth_ > 0)
            return fail("the document ends inside an element");
        if (!rootSeen_)
            return fail("no root element");
        return true;
    }

    bool fail(const char* why)
    {
        errorAt_ = in_.offset();
        why_ = why;
        return false;
    }

    bool markup()
    {
        if (!in_.have(2))
            return fail("the document ends inside a tag");
        switch (in_.at(1)) {
        case '/':
            return endTag();
        case '?':
            in_.advance(2);
            return in_.skipPast("?>") || fail("an unclosed processing instruction");
        case '!':
            return declaration();
        default:
            return startTag();
        }
    }

    bool declaration()
    {
        if (in_.startsWith(0, "<!--")) {
            in_.advance(4);
            return in_.skipPast("-->") || fail("an unclosed comment");
        }
        if (in_.startsWith(0, "<![CDATA[")) {
            const size_t end = in_.find("]]>", 9);
            if (end == npos)
                return fail("an unclosed CDATA section");
            // 9 is the length of the opening marker. With no text open, the section is only
            // checked for its end.
            if (matched_ == 4 && !addPiece(9, end - 9, Decode::Cdata))
                return false;
            in_.advance(end + 3);
            return true;
        }
        if (in_.startsWith(0, "<!DOCTYPE"))
            return doctype();
        return fail("unknown markup after <!");
    }

    // Passed over whole, its internal subset too: nothing a DTD declares is used.
    bool doctype()
    {
        in_.advance(9);
        int brackets = 0;
        char quote = 0;
        // A > ends the declaration only outside quotes and outside the bracketed subset, so those
        // that close declarations within the subset are passed.
        for (size_t i = 0;; ++i) {
            if (!in_.have(i + 1))
                return fail("an unclosed document type");
            const char c = in_.at(i);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                brackets = std::max(0, brackets - 1);
            } else if (c == '>' && brackets == 0) {
                in_.advance(i + 1);
                return true;
            }
        }
    }

    // Gives the first position from i on that holds no name character, which may be the document's
    // end; callers therefore ask have again before they read there.
    size_t nameEnd(size_t i)
    {
        while (in_.have(i + 1) && isNameChar(in_.at(i)))
            ++i;
        return i;
    }
    size_t spaceEnd(size_t i)
    {
        while (in_.have(i + 1) && isSpace(in_.at(i)))
            ++i;
        return i;
    }

    bool startTag()
    {
        if (!isNameStart(in_.at(1)))
            return fail("a tag without a name");
        // Starts at 2, as the byte at 1 was just tested. The append takes its pointer after this
        // call, which may have moved the buffer.
        size_t i = nameEnd(2);
        const size_t nameStart = names_.size();
        names_.append(in_.ptr(1), i - 1);
        nameStarts_.push_back(nameStart);
        // Only the first element at depth 0 may supply the root attribute.
        const bool root = depth_ == 0 && !rootSeen_;
        for (;;) {
            const size_t spaced = spaceEnd(i);
            if (!in_.have(spaced + 1))
                return fail("the document ends inside a tag");
            const char c = in_.at(spaced);
            if (c == '>') {
                in_.advance(spaced + 1);
                opened();
                return true;
            }
            if (c == '/') {
                if (!in_.have(spaced + 2) || in_.at(spaced + 1) != '>')
                    return fail("a broken empty-element tag");
                in_.advance(spaced + 2);
                // An empty element takes both steps like any other, so an empty text is still
                // counted and reported.
                opened();
                return closed();
            }
            // spaced == i means no white space came before this byte: after b="1" an attribute c
            // written directly against the quote is refused.
            if (spaced == i || !isNameStart(c))
                return fail("a broken attribute");
            i = attribute(spaced, root);
            if (i == npos)
                return false;
        }
    }

    // An attribute at i; the position after it, or npos with the failure noted.
    size_t attribute(size_t i, bool root)
    {
        // Kept as positions, because the searches below may refill the buffer; pointers are made
        // from them only once the closing quote is found.
        const size_t name = i;
        i = nameEnd(i);
        const size_t nameLength = i - name;
        i = spaceEnd(i);
        if (!in_.have(i + 1) || in_.at(i) != '=')
            return fail("an attribute without a value"), npos;
        i = spaceEnd(i + 1);
        if (!in_.have(i + 1) || (in_.at(i) != '"' && in_.at(i) != '\''))
            return fail("an attribute value without quotes"), npos;
        const size_t value = i + 1;
        const size_t end = in_.find(in_.at(i), value);
        if (end == npos)
            return fail("an unclosed attribute value"), npos;
        if (root && shape_.rootAttribute && rootAttribute_ && nameLength == std::strlen(shape_.rootAttribute)
            && std::memcmp(in_.ptr(name), shape_.rootAttribute, nameLength) == 0) {
            std::string decoded;
            decodeInto(in_.ptr(value), end - value, Decode::Attribute, decoded);
            *rootAttribute_ = QString::fromUtf8(decoded.data(), qsizetype(decoded.size()));
        }
        return end + 1;
    }

    // The innermost open name is the tail of names_ from nameStarts_.back() on, so comparing
    // length and bytes with it checks the nesting. The depth test must come first, since an empty
    // stack has no back().
    bool endTag()
    {
        const size_t i = nameEnd(2);
        if (depth_ == 0)
            return fail("an end tag without a start tag");
        const size_t start = nameStarts_.back();
        const size_t length = names_.size() - start;
        if (i - 2 != length || std::memcmp(in_.ptr(2), names_.data() + start, length) != 0)
            return fail("an end tag that does not match its start tag");
        const size_t close = spaceEnd(i);
        if (!in_.have(close + 1) || in_.at(close) != '>')
            return fail("a broken end tag");
        in_.advance(close + 1);
        return closed();
    }

    bool topNameIs(const char* name) const
    {
        const size_t start = nameStarts_.back();
        return std::string_view(names_).substr(start) == std::string_view(name);
    }

    // Whether the element just opened continues the path: root, then a counted book,
    // chapter and text. Anything else, and what it holds, is passed over.
    void opened()
    {
        const int d = ++depth_;
        if (d == 1) {
            if (!rootSeen_) {
                rootSeen_ = true;
                matched_ = 1;
            }
            return;
        }
        // matched_ equals d - 1 only when the parent itself was counted. Inside an uncounted
        // element at depth 2, a child arrives with d 3 and matched_ 1 and is ignored, whatever its
        // name.
        if (matched_ != d - 1 || d > 4)
            return;
        const int level = d - 2;
        // An element past the limit leaves matched_ as it is, so its children fail the test above
        // and are passed over with it.
        if (!topNameIs(shape_.names[level]) || count_[level] >= shape_.limit(level, book_, chapter_))
            return;
        const int index = count_[level]++;
        if (level == 0) {
            book_ = index;
            // Chapters number from 0 again in each book, and texts in each chapter: the third text
            // of the first book's second chapter is reported as 0, 1, 2.
            count_[1] = 0;
        } else if (level == 1) {
            chapter_ = index;
            count_[2] = 0;
        } else {
            text_ = index;
            pieces_ = 0;
            asWritten_ = false;
            joined_.clear();
        }
        matched_ = d;
    }

    // The reverse of opened: drops the name and, if the closing element is the deepest counted
    // one, steps matched_ back to its parent. For an uncounted element matched_ is below d and
    // stays.
    bool closed()
    {
        const int d = depth_--;
        names_.resize(nameStarts_.back());
        nameStarts_.pop_back();
        if (matched_ != d)
            return true;
        matched_ = d - 1;
        return d == 4 ? finishText() : true;
    }

    // A piece of the text being gathered, at [i, i + n) from the cursor.
    bool addPiece(size_t i, size_t n, Decode mode)
    {
        const char* p = in_.ptr(i);
        size_t begin = 0;
        size_t end = n;
        // Trimming looks at the raw bytes, before decoding, so a space written as an escape at
        // either end is kept. A piece of nothing but white space adds neither text nor a joining
        // space.
        while (begin < end && isSpace(p[begin]))
            ++begin;
        while (end > begin && isSpace(p[end - 1]))
            --end;
        if (begin == end)
            return true;
        const size_t length = end - begin;
        // A carriage return has to become a line feed and an & may begin an escape, so either
        // rules out pointing at the raw bytes. In CDATA an & is plain text.
        const bool asWritten =
            !std::memchr(p + begin, '\r', length) && (mode == Decode::Cdata || !std::memchr(p + begin, '&', length));
        if (pieces_ == 0 && asWritten) {
            // The common case: one piece that can be read back from the document itself.
            pieces_ = 1;
            asWritten_ = true;
            firstOffset_ = in_.offset(i + begin);
            firstLength_ = length;
            return checkLength(length);
        }
        // The first piece was left in the document as an offset; now that another follows, it is
        // read back to be joined. It comes from source_, as the buffer may already have let it go.
        if (pieces_ == 1 && asWritten_) {
            joined_.resize(firstLength_);
            joined_.resize(source_.read(firstOffset_, firstLength_, joined_.data()));
            asWritten_ = false;
        }
        ++pieces_;
        if (!joined_.empty())
            joined_.push_back(' ');
        if (asWritten)
            joined_.append(p + begin, length);
        else
            decodeInto(p + begin, length, mode, joined_);
        return checkLength(joined_.size());
    }

    // A length equal to maxTextBytes still passes. Setting tooLong_ is what makes run choose the
    // shape's message over the markup one.
    bool checkLength(size_t length)
    {
        if (length <= shape_.maxTextBytes)
            return true;
        tooLong_ = true;
        return false;
    }

    // Ends in one of three ways: a place in the document, a copy in the arena, or the default
    // empty slot when no piece had content. found_ is called for all three, so the indexes of a
    // chapter's texts have no gaps.
    bool finishText()
    {
        TextSlot slot;
        if (pieces_ == 1 && asWritten_) {
            slot = TextSlot{std::uint32_t(firstOffset_), std::uint32_t(firstLength_)};
        } else if (pieces_ > 0 && !joined_.empty()) {
            // The arena's size before the append is where the text will start. The top bit marks
            // it as an arena offset: a start of 500 is stored as 0x800001f4. Starts must stay
            // below 0x80000000 for the flag to be told apart.
            slot = TextSlot{std::uint32_t(arena_.size()) | kArenaFlag, std::uint32_t(joined_.size())};
            arena_ += joined_;
        }
        found_(book_, chapter_, text_, slot);
        return true;
    }

    // The references are the caller's objects and have to live until the scan ends.
    const DocumentSource& source_;
    Input in_;
    const Shape& shape_;
    std::string& arena_;
    const TextFound& found_;
    QString* rootAttribute_;

    std::string names_; // the open elements' names, end to end
    std::vector<size_t> nameStarts_;
    int depth_ = 0;
    int matched_ = 0; // how deep the open elements follow the path
    bool rootSeen_ = false;
    // The next index at each level: books in the document, chapters in the open book, texts in the
    // open chapter.
    int count_[3] = {0, 0, 0};
    int book_ = 0;
    int chapter_ = 0;
    int text_ = 0;

    int pieces_ = 0;
    // True while the text is a single piece that can be given as its place; joined_ is empty then,
    // and firstOffset_ and firstLength_ describe it.
    bool asWritten_ = false;
    std::uint64_t firstOffset_ = 0;
    size_t firstLength_ = 0;
    std::string joined_;

    bool tooLong_ = false;
    std::uint64_t errorAt_ = 0;
    const char* why_ = "";
};

} // namespace

bool scan(const DocumentSource& source, const Shape& shape, std::string& arena, const TextFound& found,
          QString* rootAttribute, QString* error)
{
    return Scanner(source, shape, arena, found, rootAttribute).run(error);
}

std::string textOf(const TextSlot& slot, const DocumentSource& source, const std::string& arena)
{
    // kEmpty has the arena bit set too, so it must be ruled out before the flag is tested.
    if (slot.offset == TextSlot::kEmpty)
        return {};
    if (slot.offset & kArenaFlag)
        return arena.substr(slot.offset & ~kArenaFlag, slot.length);
    std::string text(slot.length, '\0');
    // If the file has shrunk, the text is cut to the bytes read instead of being padded with
    // nulls.
    text.resize(source.read(slot.offset, slot.length, text.data()));
    return text;
}

QString stringOf(const TextSlot& slot, const DocumentSource& source, const std::string& arena)
{
    if (slot.offset == TextSlot::kEmpty)
        return {};
    if (slot.offset & kArenaFlag)
        return QString::fromUtf8(arena.data() + (slot.offset & ~kArenaFlag), qsizetype(slot.length));
    // Texts of up to 1024 bytes pass through the stack, sparing the heap string that textOf would
    // make.
    char small[1024];
    if (slot.length <= sizeof small)
        return QString::fromUtf8(small, qsizetype(source.read(slot.offset, slot.length, small)));
    const std::string text = textOf(slot, source, arena);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString TextWindow::stringOf(const TextSlot& slot)
{
    // An arena text is in memory already, and one longer than the window could not fit in it, so
    // both take the plain way.
    if (slot.offset == TextSlot::kEmpty || (slot.offset & kArenaFlag) || slot.length > kWindowBytes)
        return positional::stringOf(slot, source_, arena_);
    // The window moves only when the text is not wholly inside it. From 1000 it reaches 66536, so
    // a text at 66500 of 100 bytes makes it start again at 66500. Texts in document order thus
    // share reads; jumping back costs a new one.
    if (slot.offset < start_ || slot.offset + slot.length > start_ + window_.size()) {
        start_ = slot.offset;
        window_.resize(kWindowBytes);
        window_.resize(source_.read(start_, kWindowBytes, window_.data()));
    }
    const size_t at = size_t(slot.offset - start_);
    return QString::fromUtf8(window_.data() + at, qsizetype(std::min<size_t>(slot.length, window_.size() - at)));
}

} // namespace positional
