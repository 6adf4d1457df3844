#include "library/positionalindex.h"

#include <cstring>

namespace positional {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view s)
{
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && isSpace(s[begin]))
        ++begin;
    while (end > begin && isSpace(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// The parser trims plain text but leaves CDATA as written; both are trimmed alike here.
std::string_view pieceOf(pugi::xml_node node)
{
    const std::string_view value = node.value();
    return node.type() == pugi::node_cdata ? trimmed(value) : value;
}

// Each piece is trimmed, so pieces are joined with one space. The walk keeps no stack of
// its own and makes no calls per level: markup nested tens of thousands deep costs time in
// proportion, never the call stack.
void appendText(pugi::xml_node element, std::string& out)
{
    auto append = [&out](std::string_view piece) {
        if (piece.empty())
            return;
        if (!out.empty() && !isSpace(out.back()))
            out.push_back(' ');
        out += piece;
    };
    // An element's leading text is its own value; the rest are nodes.
    append(element.value());
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            append(pieceOf(node));
        } else if (node.type() == pugi::node_element) {
            append(node.value());
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
        }
        while (node != element && !node.next_sibling())
            node = node.parent();
        if (node == element)
            break;
        node = node.next_sibling();
    }
}

} // namespace

bool parseInPlace(pugi::xml_document& doc, DocumentBuffer& buffer, QString* error)
{
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace(buffer.bytes.get(), buffer.size, kParseOptions, pugi::encoding_utf8);
    if (!result) {
        if (error)
            *error = QStringLiteral("not well-formed XML at byte %1: %2")
                         .arg(result.offset)
                         .arg(QString::fromUtf8(result.description()));
        return false;
    }
    if (!doc.document_element()) {
        if (error)
            *error = QStringLiteral("no root element");
        return false;
    }
    return true;
}

FoundSlot slotOfNested(pugi::xml_node element, pugi::xml_node first, DocumentBuffer& buffer, std::string& arena)
{
    // Leading text is the element's own value, so a lone nameless child is CDATA.
    if (!*element.value() && !first.next_sibling() && !*first.name()) {
        const std::string_view text = pieceOf(first);
        if (text.empty())
            return {};
        // CDATA is trimmed here; ending it in the buffer keeps the slot an offset.
        char* start = buffer.bytes.get() + (text.data() - buffer.bytes.get());
        start[text.size()] = '\0';
        return {TextSlot{std::uint32_t(start - buffer.bytes.get())}, text.size()};
    }
    // Markup inside the element: its texts are joined into the arena.
    std::string joined;
    appendText(element, joined);
    const std::string_view text = trimmed(joined);
    if (text.empty())
        return {};
    TextSlot slot{std::uint32_t(arena.size()) | kArenaFlag};
    arena.append(text);
    arena.push_back('\0');
    return {slot, text.size()};
}

bool LengthLimit::exceeded()
{
    if (last_ != TextSlot::kEmpty && !exceeded_ && buffer_.size - last_ > max_)
        measure(last_);
    last_ = TextSlot::kEmpty;
    return exceeded_;
}

void LengthLimit::measure(std::uint32_t offset)
{
    exceeded_ = strnlen(buffer_.bytes.get() + offset, max_ + 1) > max_;
}

std::string_view view(const TextSlot& slot, const DocumentBuffer& buffer, const std::string& arena)
{
    if (slot.offset == TextSlot::kEmpty)
        return {};
    if (slot.offset & kArenaFlag)
        return std::string_view(arena.c_str() + (slot.offset & ~kArenaFlag));
    return std::string_view(buffer.bytes.get() + slot.offset);
}

} // namespace positional
