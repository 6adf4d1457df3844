/*
 * Turns the bytes of a Bible file into a Source. readSource loads the file and passes its bytes to
 * parseSource, which parses the XML, lets the root element choose the reader, and then tidies the
 * white space of each verse. That tidying comes last because the marks of a verse hold offsets
 * into its uncollapsed text.
 */
#include "source.h"
#include "sourcereading.h"

#include <QFile>

#include <pugixml.hpp>

namespace libraryimport {

using namespace reading;

const char* formatName(Format format) { return format == Format::Usfx ? "USFX" : "Zefania XML"; }

std::optional<Source> parseSource(std::string bytes, QString* error)
{
    // Repeats the limit of readSource for callers that pass bytes directly.
    if (qint64(bytes.size()) > kMaxSourceBytes) {
        *error = QStringLiteral("the file is larger than %1 MiB").arg(kMaxSourceBytes >> 20);
        return std::nullopt;
    }
    // The parser works inside the buffer and the tree points into it, so bytes must outlive doc
    // and is changed by parsing. Text nodes made only of white space are kept, since such a blank
    // may be all that parts two words.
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
    std::vector<int> at;
    for (SourceBook& book : source.books)
        for (SourceChapter& chapter : book.chapters)
            for (SourceVerse& verse : chapter.verses) {
                if (verse.marks.empty()) {
                    verse.text = collapsed(verse.text);
                    continue;
                }
                // Text and marks have to change together: the map filled here is what carries the
                // offsets over.
                verse.text = collapsed(verse.text, &at);
                collapseMarks(verse, at, verse.text);
                // Asked again after collapsing, which may have dropped the last mark.
                source.hasMarks = source.hasMarks || !verse.marks.empty();
            }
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
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (file.size() > kMaxSourceBytes) {
        *error = QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(kMaxSourceBytes >> 20);
        return std::nullopt;
    }
    std::string bytes(size_t(file.size()), '\0');
    if (file.read(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parseSource(std::move(bytes), error);
}

} // namespace libraryimport
