#pragma once

#include "views/reader/chaptercontent.h"

#include <QFont>
#include <QPointF>
#include <optional>

// Which verse text, and which character of it, lies under a tap on a verse row: the labels are
// laid out again here as their Text items lay them out (same font, width and wrapping).
namespace wordtap {

struct Hit {
    int translation; // 1 the primary, 2 the secondary
    int offset;      // UTF-16 index into that translation's verse text
};

// The character of `text` under p (relative to the label's top left), for a label that wraps
// at `width`; -1 when p is beside or below every line.
int offsetInLabel(const QString& text, const QFont& font, double width, bool rightToLeft, QPointF p);

// For a row of the chapter `widthPx` wide, p relative to the row's top left; verse1 and verse2
// are the verse texts the row shows (either may be empty).
std::optional<Hit> hitAt(const ChapterRow& row, double widthPx, QPointF p, const QString& verse1,
                         const QString& verse2);

} // namespace wordtap
