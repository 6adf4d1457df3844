#pragma once

#include <QString>
#include <QByteArrayView>
#include <QStringView>
#include <optional>

// The characters an XML 1.0 document can carry. A note holding any other (a control
// character, U+FFFE, a lone surrogate) would make every export a file other readers refuse.
namespace xmlchars {

bool canCarry(char32_t c);

// `text` without the characters XML 1.0 cannot carry; lone surrogates are dropped as well.
QString carriable(const QString& text);

// `bytes` decoded as QString::fromUtf8 does, when they are valid UTF-8 of characters XML
// carries alone (so `carriable` of it is itself); nothing for any other bytes, a byte-order
// mark at the start among them, which are then left to those two.
std::optional<QString> carriedFromUtf8(QByteArrayView bytes);

// The most bytes putEscaped writes for one UTF-16 unit: "&amp;".
inline constexpr qsizetype kMostEscapedBytesPerUnit = 5;

// Writes `text` at `out` as UTF-8 without the characters `carriable` leaves out, and with
// '&', '<' and '>' as the entities of XML; returns the end of what it wrote. `out` has room
// for kMostEscapedBytesPerUnit bytes per unit of `text`.
char* putEscaped(char* out, QStringView text);

// The first `units` UTF-16 units of `text`, one fewer when the cut would split a surrogate pair.
QStringView leftWhole(QStringView text, qsizetype units);

} // namespace xmlchars
