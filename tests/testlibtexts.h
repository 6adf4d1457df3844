/*
 * Reads a USFX Bible file into a table of books, chapters and verses, then writes that table out
 * as the application's own XML text. The table's shape comes from the canon, not from the source,
 * so a verse the source lacks still gets an empty element. Verse text goes through the escaping
 * helper on its way out.
 */
#pragma once

#include "model/canon.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

// Texts from the shared test library, turned into our text document in memory. The library
// is read in place; nothing of it is kept in the repository.
namespace testlibtexts {

// pugixml hands text over with its entities decoded, so & and < must be encoded again or the
// result would not parse.
inline QByteArray escaped(const std::string& s)
{
    QByteArray out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

// USFX: books in canon order; <c id/> and <v id/> are milestones, a verse's text runs to <ve/>.
inline QByteArray fromUsfx(const QString& path, QString* bookTitles = nullptr)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.toLocal8Bit().constData()))
        return {};
    std::vector<std::vector<std::vector<std::string>>> books(size_t(canon::kBookCount));
    int b = 0;
    for (pugi::xml_node book = doc.document_element().child("book"); book && b < canon::kBookCount;
         book = book.next_sibling("book"), ++b) {
        auto& chapters = books[size_t(b)];
        chapters.assign(size_t(canon::chapterCount(b)), {});
        if (bookTitles)
            *bookTitles += QString::fromUtf8(book.child_value("h")) + u'\n';
        int c = -1, v = -1;
        bool inVerse = false;
        for (pugi::xml_node n = book.first_child(); n; n = n.next_sibling()) {
            const std::string name = n.name();
            if (name == "c") {
                c = n.attribute("id").as_int() - 1;
            } else if (name == "v") {
                v = n.attribute("id").as_int() - 1;
                // Chapter 3, verse 16 becomes c = 2, v = 15. The check also guards the indexing
                // below: a verse marker ahead of the first chapter has c = -1, and its text is
                // dropped.
                inVerse = canon::isValidVerse(b, c, v);
                if (inVerse && chapters[size_t(c)].size() < size_t(canon::verseCount(b, c)))
                    chapters[size_t(c)].resize(size_t(canon::verseCount(b, c)));
            } else if (name == "ve") {
                inVerse = false;
            } else if (inVerse && n.type() == pugi::node_pcdata) {
                // Reached by text directly under the book element; text nested in other elements
                // is skipped. Appending joins the pieces such elements split.
                chapters[size_t(c)][size_t(v)] += n.value();
            }
        }
    }
    QByteArray x = "<bible><check>validcheck</check>";
    for (int bi = 0; bi < canon::kBookCount; ++bi) {
        x += "<b>";
        for (int ci = 0; ci < canon::chapterCount(bi); ++ci) {
            x += "<c>";
            const auto& verses = books[size_t(bi)][size_t(ci)];
            // A chapter that had no valid verse marker still has an empty list here.
            for (int vi = 0; vi < canon::verseCount(bi, ci); ++vi)
                x += "<v>" + (size_t(vi) < verses.size() ? escaped(verses[size_t(vi)]) : QByteArray()) + "</v>";
            x += "</c>";
        }
        x += "</b>";
    }
    return x + "</bible>\n";
}

} // namespace testlibtexts
