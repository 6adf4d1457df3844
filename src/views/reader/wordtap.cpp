/*
 * Traces a tap back to a character of a verse. hitAt() picks the label whose width holds the
 * point, offsetInLabel() lays that label out again to find the character, and inLabel() takes off
 * whatever stands before the verse text. The result holds only if font, width and wrapping here
 * match those of the label on screen.
 */
#include "views/reader/wordtap.h"

#include "platform/embeddedfonts.h"
#include "platform/units.h"

#include <QTextLayout>

namespace wordtap {

namespace {

// The labels stand this far below their row's top (VerseRow).
constexpr double kLabelTopUnits = 20;

QFont fontOf(const ChapterLabel& label)
{
    QFont font;
    if (!label.family.isEmpty())
        font.setFamily(embeddedfonts::family(label.family));
    font.setPixelSize(units::fontPixels(label.fontSize));
    font.setBold(label.bold);
    return font;
}

// Where a verse's text starts in its label: labels lead with a translation's short name in the
// stacked layout, and the row model puts a direction mark in front of every label.
std::optional<Hit> inLabel(const ChapterLabel& label, int offset, const QString& verse1, const QString& verse2,
                           int translationIfAlone)
{
    if (offset < 0)
        return std::nullopt;
    const QString text = label.text;
    // Each verse is looked for after the end of the one before, so two translations with the same
    // wording are told apart. With a lead of 3 characters and a first verse of 10, the first
    // covers 3 to 12: offset 7 is its character 4, and the second is searched from 13.
    int from = 0;
    for (int t = 1; t <= 2; ++t) {
        const QString& verse = t == 1 ? verse1 : verse2;
        if (verse.isEmpty())
            continue;
        const int at = int(text.indexOf(verse, from));
        if (at < 0)
            continue;
        from = at + int(verse.size());
        if (offset >= at && offset < from)
            return Hit{translationIfAlone ? translationIfAlone : t, offset - at};
    }
    return std::nullopt;
}

} // namespace

int offsetInLabel(const QString& text, const QFont& font, double width, bool rightToLeft, QPointF p)
{
    if (width <= 0 || p.x() < 0 || p.y() < 0 || p.x() > width)
        return -1;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int found = -1;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // CursorOnCharacter gives the character under the point, where the default would give the
        // nearest gap between two.
        if (found < 0 && p.y() >= y && p.y() < y + line.height())
            found = line.xToCursor(p.x(), QTextLine::CursorOnCharacter);
        y += line.height();
    }
    layout.endLayout();
    return found;
}

std::optional<Hit> hitAt(const ChapterRow& row, double widthPx, QPointF p, const QString& verse1, const QString& verse2)
{
    const double top = units::toPixels(kLabelTopUnits);
    const ChapterLabel* labels[2] = {&row.text1, &row.text2};
    for (int i = 0; i < 2; ++i) {
        const ChapterLabel& label = *labels[i];
        if (!label.present())
            continue;
        // Place and width are fractions of the row: on a row of 400 pixels, an x of 0.5 starts the
        // label at 200.
        const double x = label.x * widthPx, width = label.maxWidth * widthPx;
        if (p.x() < x || p.x() > x + width)
            continue;
        const int offset = offsetInLabel(label.text, fontOf(label), width, label.rtl, QPointF(p.x() - x, p.y() - top));
        // The second label (side by side) is the secondary translation's alone.
        return inLabel(label, offset, i == 0 ? verse1 : QString(), i == 0 ? verse2 : verse2, i == 0 ? 0 : 2);
    }
    return std::nullopt;
}

} // namespace wordtap
