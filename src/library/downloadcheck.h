#pragma once

#include <QByteArray>

// Whether downloaded bytes are a document of our library: well-formed XML (UTF-8, a
// byte-order mark allowed) whose root's first child holds the text "validcheck".
// The parser expands no entities, so a hostile document cannot grow while it is read.
bool isCheckedLibraryDocument(const QByteArray& bytes);

// A checked document that also reads as a translation's text (within the limits a text
// has), so a stored download can always be opened.
bool isUsableLibraryText(const QByteArray& bytes);
