/*
 * Tests downloaded bytes in two stages: an XML parse that looks for the marker child, then, only
 * if that passes, a parse as a translation's text.
 */
#include "library/downloadcheck.h"

#include "library/bibletext.h"

#include <QString>
#include <pugixml.hpp>

bool isCheckedLibraryDocument(const QByteArray& bytes)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
        return false;
    // A missing or empty root gives a null node, which fails the element test.
    const pugi::xml_node first = doc.document_element().first_child();
    return first.type() == pugi::node_element && QString::fromUtf8(first.child_value()).trimmed() == u"validcheck";
}

bool isUsableLibraryText(const QByteArray& bytes)
{
    return isCheckedLibraryDocument(bytes)
        && BibleText::parse(DocumentSource::fromBytes({bytes.constData(), size_t(bytes.size())})) != nullptr;
}
