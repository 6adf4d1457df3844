#pragma once

#include "study/referenceparser.h"
#include "study/styledtext.h"

#include <QList>
#include <QString>

// A reference found in running text, [start, start + length) of it.
struct FoundReference {
    int start = 0;
    int length = 0;
    BibleReference place;
};

// Finds the references a commentary or a footnote writes in its text: "John 3:16", "1Jo 5:20",
// "Re 2:7; 22:2" (a chapter of the same book after a semicolon), "He 2:11, 14" (a verse of the
// same chapter after a comma), and, when the text is about a chapter (`book`, `chapter`), its
// verse lists "(1-5)" and the lines that begin "Verses 6-13". A book name is read by the
// parser; only places of the canon count.
QList<FoundReference> findReferences(const QString& text, const ReferenceParser& parser, int book = -1, int chapter = -1);

// The text as StyledText, every reference found a link "ref:BOOK.CHAPTER.VERSE" (0-based),
// line feeds as breaks.
QString linkReferences(const QString& text, const ReferenceParser& parser, int book = -1, int chapter = -1);
QString referenceLink(const BibleReference& place);
// The place of a link made by referenceLink; nothing for any other.
std::optional<BibleReference> placeOfLink(const QString& link);


// The parser for the current translation's book names, made once for them.
const ReferenceParser& currentReferenceParser();
