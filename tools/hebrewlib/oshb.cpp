/*
 * Turns the OSIS markup of one Hebrew book into plain-text verses with tallies. The path form of
 * readBook loads and parses the bytes and hands the tree to the document form, which gathers the
 * verse elements, checks the ID and order of each and has extractVerse flatten its children to
 * text. Two XPath passes then tally letters and words from the same tree without using the
 * extracted text. A failure at any step gives up the whole book, so a caller never receives part
 * of one.
 */
#include "oshb.h"

#include <QFile>

#include <cstring>

namespace hebrewlib {
namespace {

constexpr char16_t kMaqaf = 0x05BE;

// The vowel points begin at U+05B0, just past this range, so they stay when accents are removed.
bool isAccent(QChar c)
{
    return c.unicode() >= 0x0591 && c.unicode() <= 0x05AF;
}
bool isLetter(QChar c)
{
    return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA;
}

// Gathers text depth first, so a letter wrapped in its own element lands in its place within the
// word. Nested calls already strip dividers and accents; doing it again on the joined text changes
// nothing.
QString wordText(const pugi::xml_node& node, const ExtractOptions& options)
{
    QString out;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += QString::fromUtf8(n.value());
        else if (n.type() == pugi::node_element)
            out += wordText(n, options); // enlarged, small or raised letters
    }
    out.remove(QLatin1Char('/')); // morpheme dividers of the morphology markup
    if (!options.keepAccents)
        out.removeIf(isAccent);
    return out;
}

bool isParagraphMarker(const pugi::xml_node& seg)
{
    // In pugixml a missing attribute reads as an empty string, not null, so strcmp can take it and
    // a seg without a type counts as text.
    const char* type = seg.attribute("type").value();
    return std::strcmp(type, "x-pe") == 0 || std::strcmp(type, "x-samekh") == 0;
}

QString collapseSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (QChar c : text) {
        if (c.isSpace()) {
            // A space is only noted here and written before the next visible character, so leading
            // and trailing space vanish and a run shrinks to one: "  a  b " gives "a b".
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out += QLatin1Char(' ');
        pendingSpace = false;
        out += c;
    }
    return out;
}

bool readVerseId(const char* id, int book, Ref* ref)
{
    const QList<QByteArray> parts = QByteArray(id).split('.');
    if (parts.size() != 3 || bookFromOsisId(parts[0].toStdString()) != book)
        return false;
    bool okChapter = false;
    bool okVerse = false;
    // ref is filled before the numbers are judged, so it is usable only when the result is true.
    // "Gen.1.0" and "Gen.1.x" both fail, since toInt gives 0 for text it cannot read.
    ref->book = book;
    ref->chapter = parts[1].toInt(&okChapter);
    ref->verse = parts[2].toInt(&okVerse);
    return okChapter && okVerse && ref->chapter > 0 && ref->verse > 0;
}

void collectVerses(const pugi::xml_node& node, std::vector<pugi::xml_node>* out)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        // The search does not go below a verse, so a verse nested in another would not be listed
        // by itself.
        if (std::strcmp(n.name(), "verse") == 0)
            out->push_back(n);
        else
            collectVerses(n, out);
    }
}

} // namespace

std::optional<VerseText> extractVerse(const pugi::xml_node& verse, const ExtractOptions& options, QString* error)
{
    VerseText result;
    QString raw;
    for (pugi::xml_node n = verse.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            raw += QString::fromUtf8(n.value());
            continue;
        }
        if (n.type() != pugi::node_element)
            continue;
        const char* name = n.name();
        if (std::strcmp(name, "w") == 0) {
            raw += wordText(n, options);
            ++result.words;
        } else if (std::strcmp(name, "seg") == 0) {
            // The marker leaves a space so that the words around it cannot run together;
            // collapseSpaces drops it where it is one too many.
            if (isParagraphMarker(n))
                raw += QLatin1Char(' ');
            else
                raw += wordText(n, options);
        } else if (std::strcmp(name, "note") == 0) {
            // A qere with no catchWord has no written form in the verse.
            if (!n.child("catchWord") && n.find_child_by_attribute("rdg", "type", "x-qere"))
                ++result.qereOnly;
        } else {
            if (error)
                *error = QStringLiteral("%1: unexpected element <%2> in a verse")
                             .arg(QString::fromUtf8(verse.attribute("osisID").value()), QString::fromUtf8(name));
            return std::nullopt;
        }
    }
    result.text = collapseSpaces(raw);
    return result;
}

std::optional<SourceBook> readBook(
    const pugi::xml_document& doc, int book, const ExtractOptions& options, QString* error)
{
    std::vector<pugi::xml_node> verses;
    collectVerses(doc, &verses);
    if (verses.empty()) {
        if (error)
            *error = QStringLiteral("%1: no verses").arg(QString::fromLatin1(osisId(book)));
        return std::nullopt;
    }
    SourceBook out;
    out.verses.reserve(verses.size());
    for (const pugi::xml_node& v : verses) {
        SourceVerse sv;
        if (!readVerseId(v.attribute("osisID").value(), book, &sv.ref)) {
            if (error)
                *error = QStringLiteral("%1: a verse has the osisID \"%2\"")
                             .arg(QString::fromLatin1(osisId(book)), QString::fromUtf8(v.attribute("osisID").value()));
            return std::nullopt;
        }
        // Positions must strictly rise: after 1:2, a second 1:2 or a 1:1 is refused, while a jump
        // to 1:4 passes.
        if (!out.verses.empty() && !(out.verses.back().ref < sv.ref)) {
            if (error)
                *error = QStringLiteral("%1 is out of order or repeated").arg(refText(sv.ref));
            return std::nullopt;
        }
        std::optional<VerseText> text = extractVerse(v, options, error);
        if (!text)
            return std::nullopt;
        // A verse holding nothing but notes, paragraph markers or space ends here.
        if (text->text.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1 has no words").arg(refText(sv.ref));
            return std::nullopt;
        }
        sv.text = text->text;
        sv.words = text->words;
        out.words += text->words;
        out.qereOnly += text->qereOnly;
        out.verses.push_back(std::move(sv));
    }
    // Counted apart from the extraction above, so a fault there cannot hide itself.
    for (const pugi::xpath_node& t : doc.select_nodes("//verse//w[not(ancestor::note)]//text()"))
        out.letters += countLetters(QString::fromUtf8(t.node().value()));
    // With white space kept, a gap between two words is a text node, so the previous sibling is a
    // w only when the two touch. Two touching words, a space and a third word give 2 here but 3 in
    // out.words.
    for (const pugi::xpath_node& w : doc.select_nodes("//verse/w")) {
        const pugi::xml_node before = w.node().previous_sibling();
        if (!(before.type() == pugi::node_element && std::strcmp(before.name(), "w") == 0))
            ++out.readerWords;
    }
    return out;
}

std::optional<SourceBook> readBook(const QString& path, int book, const ExtractOptions& options, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()), kSourceParseFlags);
    if (!parsed) {
        if (error)
            *error = QStringLiteral("%1: %2 at byte %3")
                         .arg(path, QString::fromUtf8(parsed.description()))
                         .arg(qint64(parsed.offset));
        return std::nullopt;
    }
    return readBook(doc, book, options, error);
}

// Points, accents and punctuation add nothing, so the count is the same whether or not accents
// were kept.
qint64 countLetters(QStringView text)
{
    qint64 n = 0;
    for (QChar c : text)
        n += isLetter(c) ? 1 : 0;
    return n;
}

int countWords(QStringView text)
{
    int words = 0;
    bool inWord = false;
    bool hasLetter = false;
    auto close = [&] {
        if (inWord && hasLetter)
            ++words;
        inWord = hasLetter = false;
    };
    for (QChar c : text) {
        if (c.isSpace() || c.unicode() == kMaqaf) {
            close();
            continue;
        }
        inWord = true;
        hasLetter = hasLetter || isLetter(c);
    }
    // The last run has no separator after it. Two words joined by maqaf, a paseq standing alone
    // and one more word count as 3.
    close();
    return words;
}

} // namespace hebrewlib
