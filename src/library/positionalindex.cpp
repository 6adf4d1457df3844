#include "library/positionalindex.h"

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

// The parser has trimmed each piece, so pieces are joined with one space. The walk keeps
// no stack of its own and makes no calls per level: markup nested tens of thousands deep
// costs time in proportion, never the call stack.
void appendText(pugi::xml_node element, std::string& out)
{
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            if (*node.value()) {
                if (!out.empty() && !isSpace(out.back()))
                    out.push_back(' ');
                out += node.value();
            }
        } else if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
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

TextSlot slotOf(pugi::xml_node element, const DocumentBuffer& buffer, std::string& arena)
{
    const pugi::xml_node first = element.first_child();
    if (!first)
        return {};
    // Text and CDATA are the only nameless nodes the parser keeps.
    if (!first.next_sibling() && !*first.name()) {
        const char* text = first.value();
        return *text ? TextSlot{std::uint32_t(text - buffer.bytes.get())} : TextSlot{};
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
    return slot;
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
