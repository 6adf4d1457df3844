/*
 * Computes where each chapter row stands and how high it is by laying its labels out with
 * QTextLayout, and finds the character or marker under a point. Rows are measured strictly from
 * the top: measured_ counts those done, and the entries of ys_, heights_ and headings_ below that
 * count are final for this width. The row queries measure what they need first, so even a plain
 * lookup can cost layout work. A new width or new content needs a new object.
 */
#include "views/reader/chapterlayout.h"

#include "platform/embeddedfonts.h"
#include "platform/units.h"

#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

// The content is held by pointer, so it has to outlive this object and keep its number of rows,
// for which the arrays are sized here.
ChapterLayout::ChapterLayout(const ChapterContent* content, double widthPx, double topPx)
    : content_(content), width_(widthPx), top_(topPx), heights_(size_t(content->rows.size()), 0),
      ys_(size_t(content->rows.size()), 0), headings_(size_t(content->rows.size()), 0)
{
}

double ChapterLayout::rowPadding()
{
    return units::toPixels(20);
}

// Measuring and display must agree on this font, or lines would wrap at other places than
// measured. An empty family leaves the application's default.
QFont ChapterLayout::fontFor(const ChapterLabel& label)
{
    QFont font;
    if (!label.family.isEmpty())
        font.setFamily(embeddedfonts::family(label.family));
    font.setPixelSize(units::fontPixels(label.fontSize));
    font.setBold(label.bold);
    return font;
}

namespace {

// The same engine, font, width, wrapping and styles as the label that will show it. Line
// feeds break lines the way the label shows them. The text begins with its direction's mark.
void layOut(QTextLayout& layout, const ChapterLabel& label, double widthPx)
{
    QString text = (label.rtl ? QChar(0x200F) : QChar(0x200E)) + label.text;
    // QTextLayout does not break a line at a line feed, only at the line separator character. It
    // replaces one character by one, so positions in the label stay valid.
    text.replace(u'\n', QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(ChapterLayout::fontFor(label));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(label.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    if (!label.formats.isEmpty()) {
        QList<QTextLayout::FormatRange> formats = label.formats;
        // The direction mark put in front moves the text by one, so a format starting at 0 in the
        // label starts at 1 here.
        for (QTextLayout::FormatRange& f : formats)
            ++f.start;
        layout.setFormats(formats);
    }
    const double lineWidth = std::floor(label.maxWidth * widthPx);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

} // namespace

double ChapterLayout::labelHeight(const ChapterLabel& label, double widthPx)
{
    if (!label.present())
        return 0;
    QTextLayout layout;
    layOut(layout, label, widthPx);
    double height = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        height += layout.lineAt(i).height();
    return std::ceil(height);
}

double ChapterLayout::headingBlock(const ChapterRow& row, double widthPx)
{
    return labelHeight(row.heading1, widthPx);
}

// Lays the label out again for each call, so it suits a tap rather than a loop over many points.
// Positions in the layout are one higher than in the label because of the direction mark; the
// result is shifted back, and a hit on the mark itself gives -1.
int ChapterLayout::charAt(const ChapterLabel& label, double widthPx, double x, double y, double slopPx, int* marker)
{
    if (marker)
        *marker = -1;
    if (!label.present() || y < 0)
        return -1;
    QTextLayout layout;
    layOut(layout, label, widthPx);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (y >= line.y() + line.height())
            continue;
        // Markers are looked for before the test of the text's width, so that the slop also
        // reaches a marker from just outside the line. A marker can therefore be reported although
        // the returned character is -1.
        if (marker) {
            for (int m = 0; m < label.markers.size(); ++m) {
                const int at = label.markers[m].at + 1; // past the direction's mark
                if (at < line.textStart() || at >= line.textStart() + line.textLength())
                    continue;
                // In right-to-left text the edge after a character lies to its left, hence the
                // smaller and the larger of the two.
                const double left = std::min(line.cursorToX(at), line.cursorToX(at + 1));
                const double right = std::max(line.cursorToX(at), line.cursorToX(at + 1));
                if (x >= left - slopPx && x <= right + slopPx)
                    *marker = m;
            }
        }
        if (x < 0 || x > line.naturalTextWidth())
            return -1;
        // The character whose cell holds x, not the nearest gap between two.
        const int cursor = line.xToCursor(x, QTextLine::CursorOnCharacter);
        return std::max(-1, cursor - 1);
    }
    return -1;
}

// The number stands below the headings, so their height is added to it, whereas the text labels
// already contain them. With 20 pixels of padding, headings of 40, a number of 30 and texts of 100
// and 90, the row is 20 + max(70, 100, 90) = 120 high.
double ChapterLayout::measureRow(int row)
{
    const ChapterRow& r = content_->rows.at(row);
    headings_[size_t(row)] = headingBlock(r, width_);
    const double h = std::max({headings_[size_t(row)] + labelHeight(r.number, width_), labelHeight(r.text1, width_),
                               labelHeight(r.text2, width_)});
    return std::ceil(rowPadding() + h);
}

// Each row starts where the one before ends, so no row can be skipped. With the top at 65 and a
// first row 100 high, the second starts at 165. Rows already measured cost nothing, and a row past
// the end means the last.
void ChapterLayout::measureUpTo(int row)
{
    row = std::min(row, rowCount() - 1);
    while (measured_ <= row) {
        ys_[size_t(measured_)] = measured_ == 0 ? top_ : ys_[size_t(measured_ - 1)] + heights_[size_t(measured_ - 1)];
        heights_[size_t(measured_)] = measureRow(measured_);
        ++measured_;
    }
}

void ChapterLayout::measureUntil(double y)
{
    while (measured_ < rowCount() && (measured_ == 0 || ys_[size_t(measured_ - 1)] + heights_[size_t(measured_ - 1)] < y))
        measureUpTo(measured_);
}

// With 10 rows measured and a budget of 40, this goes up to row 49, which makes 50.
bool ChapterLayout::measureSome(int budget)
{
    if (complete())
        return false;
    measureUpTo(measured_ + budget - 1);
    return !complete();
}

double ChapterLayout::rowY(int row)
{
    if (row < 0 || row >= rowCount())
        return 0;
    measureUpTo(row);
    return ys_[size_t(row)];
}

double ChapterLayout::rowHeight(int row)
{
    if (row < 0 || row >= rowCount())
        return 0;
    measureUpTo(row);
    return heights_[size_t(row)];
}

double ChapterLayout::headingHeight(int row)
{
    if (row < 0 || row >= rowCount())
        return 0;
    measureUpTo(row);
    return headings_[size_t(row)];
}

// Measuring to just past y makes sure the row that holds it is among those searched. With rows
// starting at 65, 165 and 305, y = 165 gives row 1. A point above the first row gives 0 and one
// below the last gives the last; -1 comes only from a chapter without rows.
int ChapterLayout::rowAt(double y)
{
    measureUntil(y + 1);
    if (measured_ == 0)
        return -1;
    auto it = std::upper_bound(ys_.begin(), ys_.begin() + measured_, y);
    return std::max(0, int(it - ys_.begin()) - 1);
}

// Rows not yet measured are taken to be as high as the average so far: 10 of 30 rows between 65
// and 1065 average 100, so the estimate is 1065 + 20 * 100 = 3065. It shifts as measuring goes on.
double ChapterLayout::contentHeight() const
{
    if (measured_ == 0)
        return top_;
    const double bottom = ys_[size_t(measured_ - 1)] + heights_[size_t(measured_ - 1)];
    if (complete())
        return bottom;
    const double average = (bottom - top_) / measured_;
    return bottom + average * (rowCount() - measured_);
}
