/*
 * Reads the XML list of translations and commentaries into a CatalogDocument, and writes such a
 * list back with entries added. A translation is known by its position in the list, so much of the
 * code guards positions: usableCount() bounds the indexes that count, entriesToCarryOver() picks
 * what a later catalog must take over, and withEntriesAppended() puts those directly behind that
 * catalog's usable entries. Both must go by the same usableCount(), or carried entries would land
 * at other indexes. Sorting for display moves the indexes along with the names.
 */
#include "library/catalog.h"

#include "model/canon.h"

#include <pugixml.hpp>
#include <algorithm>
#include <numeric>

namespace {

QString textOf(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value()).trimmed();
}

int integerOf(pugi::xml_node node)
{
    return textOf(node).toInt();
}

// A count written as plain decimal digits that fits; anything else ("0x10", "1e3", "12abc",
// twenty digits) is no count at all.
std::optional<int> plainCountOf(pugi::xml_node node)
{
    const QString text = textOf(node);
    // The digit test also refuses signs, which toInt() would take, so a count is never negative;
    // an overflow such as twenty digits passes here and is caught by ok below.
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QStringList namesOf(pugi::xml_node list)
{
    QStringList names;
    // Stops at the canon's number of books, however many the list holds. An empty name still takes
    // its place, so the names after it stay with their books.
    for (pugi::xml_node b = list.child("b"); b && names.size() < canon::kBookCount; b = b.next_sibling("b"))
        names << textOf(b);
    return names;
}

} // namespace

QString CatalogEntry::bookTitle(int book) const
{
    // The long and short lists fall back separately: an entry with full titles but no short ones
    // shows its own titles beside English short names.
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
    // Checked before the parser builds a tree, which bounds the memory a huge input can take.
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
    // The default parse options drop comments, the declaration and blank text, so the first child
    // is the first real content. Its element name does not matter, only its text.
    catalog.firstChildIsValidCheck = first.type() == pugi::node_element && textOf(first) == u"validcheck";
    catalog.version = integerOf(root.child("info").child("version"));
    int present = 0;
    for (pugi::xml_node bible = root.child("bible"); bible; bible = bible.next_sibling("bible")) {
        // Counted in a pass of its own, so an oversized list is refused before a single entry is
        // built. 10000 entries pass; the 10001st refuses the whole catalog.
        if (++present > kMaxCatalogEntries) {
            if (error)
                *error = QStringLiteral("more than %1 entries").arg(kMaxCatalogEntries);
            return std::nullopt;
        }
    }
    // A header count that is no number cannot stand for fewer entries than are there.
    catalog.numBibles = plainCountOf(root.child("info").child("numBibles")).value_or(present);
    for (pugi::xml_node bible = root.child("bible"); bible; bible = bible.next_sibling("bible")) {
        CatalogEntry e;
        e.name = textOf(bible.child("name"));
        e.shortName = textOf(bible.child("shortName"));
        e.fileName = textOf(bible.child("fileName"));
        // Only the exact words count: anything but "false" keeps a testament.
        e.hasOT = textOf(bible.child("OT")) != u"false";
        e.hasNT = textOf(bible.child("NT")) != u"false";
        // A missing flag reads as empty text, so a translation without flags has both testaments
        // and runs left to right.
        e.isRTL = textOf(bible.child("RTL")) == u"true";
        e.bookTitles = namesOf(bible.child("bookTitles"));
        e.shortBookTitles = namesOf(bible.child("shortBookTitles"));
        catalog.entries << e;
    }
    // Unlike translations, commentaries past the limit are left out without refusing the catalog:
    // no index depends on them.
    for (pugi::xml_node node = root.child("commentary"); node && catalog.commentaries.size() < kMaxCatalogEntries;
         node = node.next_sibling("commentary")) {
        CommentaryEntry c { textOf(node.child("name")), textOf(node.child("shortName")), textOf(node.child("fileName")) };
        // Commentaries are chosen by file name, so a name may occur once; the first entry that has
        // it wins.
        const bool taken = std::any_of(catalog.commentaries.cbegin(), catalog.commentaries.cend(),
                                       [&c](const CommentaryEntry& other) { return other.fileName == c.fileName; });
        if (!c.name.isEmpty() && isPlainFileName(c.fileName) && !taken)
            catalog.commentaries << c;
    }
    return catalog;
}

int CatalogDocument::usableCount() const
{
    // A header of 61 over 58 entries gives 58, and a header of 50 over 58 gives 50. Any index
    // below the result is valid in entries.
    return std::max(0, std::min(numBibles, int(entries.size())));
}

std::optional<QList<CatalogEntry>> entriesToCarryOver(
    const CatalogDocument& current, const CatalogDocument& later, const QList<int>& inUse)
{
    // Example: later has 60 usable entries, current has 63, and 0, 5 and 61 are in use. Index 0 is
    // shipped and passes, 5 must name the same file in both, and 61 lies past later's end, so
    // entries 60 and 61 are returned; 60 only holds the place.
    const int laterCount = later.usableCount();
    int lastCarried = -1;
    for (int i : inUse) {
        if (i < 0)
            return std::nullopt;
        if (i < laterCount) {
            const bool shipped = i < 2;
            // An index current does not have either offers no file to compare, so it passes.
            if (!shipped && i < current.usableCount() && later.entries.at(i).fileName != current.entries.at(i).fileName)
                return std::nullopt;
            continue;
        }
        if (i >= current.usableCount())
            return std::nullopt;
        lastCarried = std::max(lastCarried, i);
    }
    if (lastCarried < 0)
        return QList<CatalogEntry>{};
    // Starts at laterCount, not at the first entry in use, because the first carried entry will
    // take exactly that index.
    return current.entries.mid(laterCount, lastCarried - laterCount + 1);
}

namespace {

void appendText(pugi::xml_node parent, const char* name, const QString& text)
{
    parent.append_child(name).text().set(text.toUtf8().constData());
}

void appendNames(pugi::xml_node parent, const char* name, const QStringList& names)
{
    pugi::xml_node list = parent.append_child(name);
    for (const QString& n : names)
        appendText(list, "b", n);
}

void writeEntry(pugi::xml_node bible, const CatalogEntry& e)
{
    auto flag = [](bool yes) { return yes ? QStringLiteral("true") : QStringLiteral("false"); };
    appendText(bible, "name", e.name);
    appendText(bible, "shortName", e.shortName);
    appendText(bible, "fileName", e.fileName);
    appendText(bible, "OT", flag(e.hasOT));
    appendText(bible, "NT", flag(e.hasNT));
    appendText(bible, "RTL", flag(e.isRTL));
    appendNames(bible, "bookTitles", e.bookTitles);
    appendNames(bible, "shortBookTitles", e.shortBookTitles);
}

// The parser library hands over its output in pieces, so each write adds to the bytes already
// gathered.
struct ByteSink : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

QByteArray withEntriesAppended(const QByteArray& catalogBytes, const QList<CatalogEntry>& entries)
{
    // This reading supplies validity and the usable count; the edit below works on a second tree,
    // so elements that CatalogDocument does not model are kept in the output.
    const std::optional<CatalogDocument> catalog = CatalogDocument::parse(catalogBytes);
    if (!catalog)
        return {};
    pugi::xml_document doc;
    doc.load_buffer(catalogBytes.constData(), size_t(catalogBytes.size()),
        pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    pugi::xml_node root = doc.child("biblesList");
    // Entries past the header's count are not read, so the carried ones follow the last read.
    pugi::xml_node last;
    int kept = 0;
    for (pugi::xml_node bible = root.child("bible"); bible;) {
        // Fetched before the removal below, which destroys the node and its link to the next one.
        pugi::xml_node next = bible.next_sibling("bible");
        if (kept < catalog->usableCount()) {
            last = bible;
            ++kept;
        } else {
            // With a header of 61 over 63 entries, the last two go. Left in, they would be counted
            // again by the raised header and take indexes 61 and 62 from the carried entries.
            root.remove_child(bible);
        }
        bible = next;
    }
    for (const CatalogEntry& e : entries) {
        // Each new entry becomes the anchor for the next, which keeps their order. Without any
        // kept entry the first goes to the end of the root, so an existing first child stays
        // first.
        last = last ? root.insert_child_after("bible", last) : root.append_child("bible");
        writeEntry(last, e);
    }
    pugi::xml_node info = root.child("info") ? root.child("info") : root.append_child("info");
    pugi::xml_node count = info.child("numBibles") ? info.child("numBibles") : info.append_child("numBibles");
    // Counts what is really there rather than adding to the old header, which may have claimed
    // more entries than were present.
    count.text().set(kept + int(entries.size()));
    ByteSink sink;
    doc.save(sink, "  ", pugi::format_default, pugi::encoding_utf8);
    return sink.bytes;
}

void sortCatalogNames(QStringList& names, QList<int>& indexes)
{
    // Only complete pairs are sorted, and a longer list is cut to n. With one pair or none, both
    // lists are left as they are.
    const qsizetype n = std::min(names.size(), indexes.size());
    if (n <= 1)
        return;
    // The same order as exchanging neighbours until none is out of place, in n log n: a
    // stable sort never moves equal names past each other.
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Sorts positions instead of names, so one order serves both lists: names B, A, B with indexes
    // 0, 1, 2 give the order 1, 0, 2, hence A, B, B with 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return QString::compare(names[a], names[b], Qt::CaseSensitive) < 0;
    });
    QStringList sortedNames;
    QList<int> sortedIndexes;
    sortedNames.reserve(n);
    sortedIndexes.reserve(n);
    for (qsizetype i : std::as_const(order)) {
        sortedNames << names[i];
        sortedIndexes << indexes[i];
    }
    names = std::move(sortedNames);
    indexes = std::move(sortedIndexes);
}

bool isPlainFileName(const QString& name)
{
    // Two dots are refused anywhere, even inside a name such as "a..b.xml".
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u".."))
        return false;
    for (QChar ch : name) {
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch.unicode() < 0x20)
            return false;
    }
    return true;
}
