#pragma once

#include "study/referenceparser.h"

#include <QList>
#include <QString>

// One row offered under the go-to field: a book, which the field completes to its name, or
// a place, which opens the reader.
struct ReferenceSuggestion {
    QString label;
    BibleReference reference; // chapter -1 for a book alone
    bool isBook() const { return reference.chapter < 0; }
};

// What the field offers for the text typed so far: while only a name is typed, the books it
// begins; once numbers follow, the place as read, for each book the name may stand for, or as
// far as it reads while a number is still missing.
QList<ReferenceSuggestion> suggestReferences(const ReferenceParser& parser, const QString& typed, int limit = 8);
