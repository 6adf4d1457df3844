#include "library/catalog.h"

#include "model/canon.h"

#include <pugixml.hpp>

namespace {

QString textOf(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value()).trimmed();
}

int integerOf(pugi::xml_node node)
{
    return textOf(node).toInt();
}

QStringList namesOf(pugi::xml_node list)
{
    QStringList names;
    for (pugi::xml_node b = list.child("b"); b && names.size() < canon::kBookCount; b = b.next_sibling("b"))
        names << textOf(b);
    return names;
}

} // namespace

QString CatalogEntry::bookTitle(int book) const
{
    if (book >= 0 && book < bookTitles.size())
        return bookTitles.at(book);
    return canon::englishBookNames().value(book);
}

QString CatalogEntry::shortBookTitle(int book) const
{
    if (book >= 0 && book < shortBookTitles.size())
        return shortBookTitles.at(book);
    return canon::englishShortBookNames().value(book);
}

std::optional<CatalogDocument> CatalogDocument::parse(const QByteArray& bytes, QString* error)
{
    if (bytes.size() > kMaxCatalogBytes) {
        if (error)
            *error = QStringLiteral("catalog too large");
        return std::nullopt;
    }
    pugi::xml_document doc;
    const auto result = doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (error)
            *error = QString::fromUtf8(result.description());
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("biblesList");
    if (!root) {
        if (error)
            *error = QStringLiteral("not a catalog");
        return std::nullopt;
    }
    CatalogDocument catalog;
    const pugi::xml_node first = root.first_child();
    catalog.firstChildIsValidCheck = first.type() == pugi::node_element && textOf(first) == u"validcheck";
    catalog.version = integerOf(root.child("info").child("version"));
    catalog.numBibles = integerOf(root.child("info").child("numBibles"));
    for (pugi::xml_node bible = root.child("bible"); bible; bible = bible.next_sibling("bible")) {
        CatalogEntry e;
        e.name = textOf(bible.child("name"));
        e.shortName = textOf(bible.child("shortName"));
        e.fileName = textOf(bible.child("fileName"));
        // Only the exact words count: anything but "false" keeps a testament.
        e.hasOT = textOf(bible.child("OT")) != u"false";
        e.hasNT = textOf(bible.child("NT")) != u"false";
        e.isRTL = textOf(bible.child("RTL")) == u"true";
        e.bookTitles = namesOf(bible.child("bookTitles"));
        e.shortBookTitles = namesOf(bible.child("shortBookTitles"));
        catalog.entries << e;
    }
    return catalog;
}

int CatalogDocument::usableCount() const
{
    return std::max(0, std::min(numBibles, int(entries.size())));
}

void sortCatalogNames(QStringList& names, QList<int>& indexes)
{
    const qsizetype n = names.size();
    if (n <= 1)
        return;
    for (qsizetype pass = 0; pass < n; ++pass) {
        for (qsizetype j = 0; j + 1 < n; ++j) {
            if (QString::compare(names[j], names[j + 1], Qt::CaseSensitive) > 0) {
                names.swapItemsAt(j, j + 1);
                indexes.swapItemsAt(j, j + 1);
            }
        }
    }
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u".."))
        return false;
    for (QChar ch : name) {
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch.unicode() < 0x20)
            return false;
    }
    return true;
}
