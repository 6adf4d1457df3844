#pragma once

#include <QByteArray>

// All notes as plain UTF-8 text for a person to read, print or paste: in canon order of
// their verses, each with its reference, the primary translation's verse, the date, the
// title (marked, on its own line) and the body, a blank line between notes.
namespace notestext {

QByteArray build();

} // namespace notestext
