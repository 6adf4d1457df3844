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
// so the index only records where each one starts.
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_trim_pcdata;

bool parseInPlace(pugi::xml_document& doc, DocumentBuffer& buffer, QString* error);

TextSlot slotOf(pugi::xml_node element, const DocumentBuffer& buffer, std::string& arena);

std::string_view view(const TextSlot& slot, const DocumentBuffer& buffer, const std::string& arena);

// Children of `parent` with `name`, in order; other elements do not count. Only elements
// have names in the trees we parse (comments and instructions are not kept), so the name
// alone tells them apart; this walk runs once per verse and is kept to few calls.
template <typename F>
void forEachNamed(pugi::xml_node parent, const char* name, int limit, F&& f)
{
    int index = 0;
    for (pugi::xml_node child = parent.first_child(); child && index < limit; child = child.next_sibling()) {
        if (std::strcmp(child.name(), name) == 0)
            f(index++, child);
    }
}

} // namespace positional
