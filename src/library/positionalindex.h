#pragma once

#include "library/documentbuffer.h"

#include <pugixml.hpp>
#include <cstring>
#include <string>
#include <string_view>

// Shared by the text and commentary documents: parse a buffer in place and turn an
// element's text into a slot that points into the buffer (or into an overflow arena
// when the element holds markup that has to be joined).
namespace positional {

inline constexpr std::uint32_t kArenaFlag = 0x80000000u;

// Entities are decoded but never expanded from a DTD; the parser trims every text itself,
// so the index only records where each one starts. An element's leading text is kept as
// the element's own value rather than as a node of its own: a verse is one node, not two.
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_embed_pcdata;

bool parseInPlace(pugi::xml_document& doc, DocumentBuffer& buffer, QString* error);

// A slot, and its length when finding the slot gave it for free (joined or CDATA texts).
struct FoundSlot {
    static constexpr size_t kUnknown = size_t(-1);
    TextSlot slot;
    size_t length = kUnknown;
};

// An element with children: CDATA or markup.
FoundSlot slotOfNested(pugi::xml_node element, pugi::xml_node first, DocumentBuffer& buffer, std::string& arena);

// Runs once per verse, so the common case, plain text the parser has already trimmed and
// ended with a null in the buffer, is decided here and costs an offset.
inline FoundSlot slotOf(pugi::xml_node element, DocumentBuffer& buffer, std::string& arena)
{
    const pugi::xml_node first = element.first_child();
    if (first)
        return slotOfNested(element, first, buffer, arena);
    const char* text = element.value();
    if (!*text)
        return {};
    return {TextSlot{std::uint32_t(text - buffer.bytes.get())}};
}

// Tells whether any text of a document is longer than a limit without measuring each one:
// texts that lie in the buffer follow each other in document order, so the distance to the
// next one bounds a text's length, and only a text with room for more than the limit is
// measured. Slots are added in document order.
class LengthLimit {
public:
    LengthLimit(const DocumentBuffer& buffer, size_t maxBytes) : buffer_(buffer), max_(maxBytes) {}
    void add(const FoundSlot& found)
    {
        if (found.slot.offset == TextSlot::kEmpty)
            return;
        if (found.length != FoundSlot::kUnknown) {
            exceeded_ = exceeded_ || found.length > max_;
            if (found.slot.offset & kArenaFlag)
                return;
        }
        if (last_ != TextSlot::kEmpty) {
            const size_t room = found.slot.offset > last_ ? found.slot.offset - last_ : 0;
            // No room for more than the limit (a later text starts before it): nothing to measure.
            if (!exceeded_ && (room == 0 || room > max_))
                measure(last_);
        }
        last_ = found.slot.offset;
    }
    // True when a text exceeds the limit; call once all slots are in.
    bool exceeded();

private:
    void measure(std::uint32_t offset);

    const DocumentBuffer& buffer_;
    size_t max_;
    std::uint32_t last_ = TextSlot::kEmpty;
    bool exceeded_ = false;
};

std::string_view view(const TextSlot& slot, const DocumentBuffer& buffer, const std::string& arena);

// Children of `parent` with `name`, in order; other elements do not count. Only elements
// have names in the trees we parse (comments and instructions are not kept), so the name
// alone tells them apart; this walk runs once per verse and is kept to few calls.
inline bool sameName(const char* a, const char* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

template <typename F>
void forEachNamed(pugi::xml_node parent, const char* name, int limit, F&& f)
{
    int index = 0;
    for (pugi::xml_node child = parent.first_child(); child && index < limit; child = child.next_sibling()) {
        if (sameName(child.name(), name))
            f(index++, child);
    }
}

} // namespace positional
