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

void appendText(pugi::xml_node node, std::string& out)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            appendText(child, out);
    }
}

} // namespace

bool parseInPlace(pugi::xml_document& doc, DocumentBuffer& buffer, QString* error)
{
    // Default options: entities are decoded but never expanded from a DTD.
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace(buffer.bytes.get(), buffer.size, pugi::parse_default, pugi::encoding_utf8);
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
    pugi::xml_node first = element.first_child();
    const bool plain = !first || (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata));
    if (plain) {
        if (!first)
            return {};
        const std::string_view text = trimmed(first.value());
        return {std::uint32_t(text.data() - buffer.bytes.get()), std::uint32_t(text.size())};
    }
    std::string joined;
    appendText(element, joined);
    const std::string_view text = trimmed(joined);
    TextSlot slot{std::uint32_t(arena.size()) | kArenaFlag, std::uint32_t(text.size())};
    arena.append(text);
    return slot;
}

std::string_view view(const TextSlot& slot, const DocumentBuffer& buffer, const std::string& arena)
{
    if (slot.length == 0)
        return {};
    if (slot.offset & kArenaFlag)
        return std::string_view(arena).substr(slot.offset & ~kArenaFlag, slot.length);
    return std::string_view(buffer.bytes.get() + slot.offset, slot.length);
}

} // namespace positional
