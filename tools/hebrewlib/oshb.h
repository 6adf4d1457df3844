#pragma once

#include "books.h"

#include <QString>
#include <QStringView>

#include <pugixml.hpp>

#include <optional>
#include <vector>

// Reading the Open Scriptures Hebrew Bible: one OSIS file per book, every word in a <w> with
// lemma and morphology attributes, punctuation in <seg>, and editorial matter in <note>.
namespace hebrewlib {

// Source files must be parsed with the white space between elements kept: it is what
// separates the words.
inline constexpr unsigned kSourceParseFlags = pugi::parse_default | pugi::parse_ws_pcdata;

struct ExtractOptions {
    // Cantillation marks (U+0591-U+05AF) are dropped by default: the fonts we ship have no
    // glyphs for them, while vowel points, maqaf, paseq and sof pasuq render.
    bool keepAccents = false;
};

struct VerseText {
    QString text;
    int words = 0; // <w> elements taken
    int qereOnly = 0; // read-only words left out (a qere with no written form)
};

// The written text of one <verse>: its words without morpheme dividers, maqaf and sof pasuq
// where they stand, paseq and the inverted nun kept. Left out: every <note> (qere readings,
// alternative accents, remarks) and the open/closed paragraph markers (pe, samekh). Words that
// touch in the source stay joined; any other gap becomes one space. An element we do not
// know is an error, so a change in the source format cannot drop text silently.
std::optional<VerseText> extractVerse(const pugi::xml_node& verse, const ExtractOptions& options, QString* error);

struct SourceVerse {
    Ref ref; // Hebrew numbering
    QString text;
    int words = 0;
};

struct SourceBook {
    std::vector<SourceVerse> verses; // in document order
    int words = 0; // <w> elements taken
    int qereOnly = 0;
    // Counted straight from the markup, apart from the extraction, as the measure of what must
    // reach the document: consonants of the written words, and words as a reader sees them
    // (a <w> that touches the one before it continues that word).
    qint64 letters = 0;
    qint64 readerWords = 0;
};

// Reads one book file; every verse must carry an osisID of this book ("Gen.1.1"). A document
// passed in must have been parsed with kSourceParseFlags.
std::optional<SourceBook> readBook(const QString& path, int book, const ExtractOptions& options, QString* error);
std::optional<SourceBook> readBook(
    const pugi::xml_document& doc, int book, const ExtractOptions& options, QString* error);

// Hebrew consonants (U+05D0-U+05EA), the measure of text that must survive every step.
qint64 countLetters(QStringView text);
// Words as a reader sees them: runs holding a letter, separated by spaces or maqaf.
int countWords(QStringView text);

} // namespace hebrewlib
