#pragma once

#include <QString>
#include <QStringView>

// The characters an XML 1.0 document can carry. A note holding any other (a control
// character, U+FFFE, a lone surrogate) would make every export a file other readers refuse.
namespace xmlchars {

bool canCarry(char32_t c);

// `text` without the characters XML 1.0 cannot carry; lone surrogates are dropped as well.
QString carriable(const QString& text);

// The most bytes putEscaped writes for one UTF-16 unit: "&amp;".
inline constexpr qsizetype kMostEscapedBytesPerUnit = 5;

// Writes `text` at `out` as UTF-8 without the characters `carriable` leaves out, and with
// '&', '<' and '>' as the entities of XML; returns the end of what it wrote. `out` has room
// for kMostEscapedBytesPerUnit bytes per unit of `text`.
char* putEscaped(char* out, QStringView text);

// The first `units` UTF-16 units of `text`, one fewer when the cut would split a surrogate pair.
QStringView leftWhole(QStringView text, qsizetype units);

} // namespace xmlchars
