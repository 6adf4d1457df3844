#include "views/reader/chapterviewport.h"

#include "model/global.h"
#include "platform/timekeeper.h"
#include "platform/units.h"
#include "views/reader/appcalls.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBibleRowUnits = 65;
constexpr int kMeasureChunk = 40;
constexpr double kBarUnits = 65;

} // namespace

ChapterViewport::ChapterViewport(QObject* parent) : QObject(parent), rows_(this) {}

double ChapterViewport::bibleRowHeight()
{
    return std::round(units::toPixels(kBibleRowUnits));
}

void ChapterViewport::rebuild(std::optional<int> verse)
{
    content_ = ChapterContent::build(ChapterContent::layoutFromSettings());
    ++builds_;
    layOut(verse);
}

void ChapterViewport::layOut(std::optional<int> verse)
{
    layout_ = ChapterLayout(&content_, width_, bibleRowHeight());
    // Before the screen has its width nothing is measured; the rebuild after the first
    // layout pass does it at the real width.
    if (width_ > 0) {
        // A screen below the view is measured ahead for scrolling; before the first frame
        // only what it shows, and the rest follows in the measuring after it.
        const double target = verse ? 0 : Global::scroller1pos;
        layout_.measureUntil(target + viewHeight_ * (frameShown_ ? 2 : 1));
        if (verse)
            layout_.measureUpTo(*verse + 2);
    }
    rows_.reset(&content_, &layout_, width_);
}

void ChapterViewport::restoreScroll(std::optional<int> verse)
{
    if (anchor_ && width_ > 0) {
        const Anchor a = *std::exchange(anchor_, std::nullopt);
        const double y = std::round(layout_.rowY(a.row) + a.fraction * layout_.rowHeight(a.row));
        layout_.measureUntil(y + viewHeight_ * 2);
        Global::scroller1pos = y;
        viewTop_ = y;
        notifyContentHeight();
        emit positionRequested(y);
    } else if (verse) {
        const int v = *verse;
        Timekeeper::current().defer(this, [this, v] { scrollToVerse(v); });
    } else {
        anchor_.reset();
        viewTop_ = Global::scroller1pos;
        emit positionRequested(Global::scroller1pos);
    }
}

void ChapterViewport::fill()
{
    if (width_ > 0) {
        showRowsAround(viewTop_);
        continueMeasuring();
    }
}

void ChapterViewport::continueMeasuring()
{
    if (measuringScheduled_ || layout_.complete())
        return;
    measuringScheduled_ = true;
    Timekeeper::current().defer(this, [this] {
        measuringScheduled_ = false;
        layout_.measureSome(kMeasureChunk);
        notifyContentHeight();
        continueMeasuring();
    });
}

void ChapterViewport::notifyContentHeight()
{
    // The scroller clamps its position while it takes a shorter height, and the position it
    // reports then measures more rows: that change is told once the first has been taken.
    if (notifyingHeight_) {
        heightChangedMeanwhile_ = true;
        return;
    }
    notifyingHeight_ = true;
    do {
        heightChangedMeanwhile_ = false;
        emit contentHeightChanged();
    } while (heightChangedMeanwhile_);
    notifyingHeight_ = false;
}

void ChapterViewport::setViewport(double contentY, double height)
{
    viewTop_ = contentY;
    viewHeight_ = height;
    if (width_ <= 0 || layout_.rowCount() == 0)
        return;
    const bool wasComplete = layout_.complete();
    layout_.measureUntil(contentY + height * 2);
    showRowsAround(contentY);
    if (!wasComplete)
        notifyContentHeight();
}

void ChapterViewport::showRowsAround(double top)
{
    // Half a screen of rows on either side, so a short scroll finds its rows made; before the
    // first frame only the rows it shows.
    const double margin = frameShown_ ? viewHeight_ / 2 : 0;
    rows_.setWindow(top - margin, top + viewHeight_ + margin);
}

void ChapterViewport::showRows()
{
    if (width_ > 0 && layout_.rowCount() > 0)
        showRowsAround(viewTop_);
}

void ChapterViewport::setWidth(double widthPx)
{
    // A turn of the device keeps the verse that was at the top, not the pixel offset.
    if (width_ > 0 && layout_.rowCount() > 0 && !anchor_) {
        const int row = layout_.rowAt(viewTop_);
        if (row >= 0) {
            const double height = layout_.rowHeight(row);
            anchor_ = Anchor{row, height > 0 ? (viewTop_ - layout_.rowY(row)) / height : 0};
        }
    }
    width_ = widthPx;
}

void ChapterViewport::scrollToVerse(int verse)
{
    const int row = verse + 1;
    if (row < 0 || row >= layout_.rowCount() || width_ <= 0)
        return;
    // Whole pixels: the scroller settles on them, and the stored offset must be where it stands.
    settleAt(std::round(layout_.rowY(row) - units::toPixels(20)));
}

TextHit ChapterViewport::hitAt(double x, double y)
{
    TextHit hit;
    if (layout_.rowCount() == 0)
        return hit;
    const int row = layout_.rowAt(y);
    if (row < 0 || row >= content_.rows.size())
        return hit;
    const ChapterRow& r = content_.rows.at(row);
    hit.idnum = r.idnum;
    const double top = layout_.rowY(row) + ChapterLayout::rowPadding();
    for (const ChapterLabel* l : {&r.text1, &r.text2}) {
        const double left = l->x * width_;
        if (!l->present() || x < left || x > left + l->maxWidth * width_)
            continue;
        int marker = -1;
        const int at = ChapterLayout::charAt(*l, width_, x - left, y - top, units::toPixels(18), &marker);
        if (marker >= 0) {
            hit.marker = l->markers.at(marker);
            hit.side = hit.marker->side;
        }
        for (const LabelPiece& p : l->pieces) {
            if (at < p.start || at >= p.start + p.length)
                continue;
            int markersBefore = 0;
            for (const LabelMarker& m : l->markers) {
                if (m.at == at)
                    return hit; // on a marker's letter: no character of the verse
                markersBefore += m.at >= p.start && m.at < at;
            }
            hit.side = p.side;
            hit.offset = at - p.start - markersBefore;
        }
        break;
    }
    return hit;
}

void ChapterViewport::revealVerse(int verse)
{
    const int row = verse + 1;
    if (row < 1 || row >= layout_.rowCount() || width_ <= 0)
        return;
    layout_.measureUpTo(row + 1);
    // The bars of the selection lie over the text's top and bottom edges.
    const double bar = units::toPixels(kBarUnits);
    const double top = layout_.rowY(row);
    const double bottom = top + layout_.rowHeight(row);
    const double shownTop = viewTop_ + bar;
    const double shownBottom = viewTop_ + viewHeight_ - bar;
    if (top >= shownTop && bottom <= shownBottom)
        return;
    const bool fromTop = top < shownTop || bottom - top > shownBottom - shownTop;
    settleAt(std::max(0.0, std::round(fromTop ? top - bar : bottom - viewHeight_ + bar)));
}

void ChapterViewport::settleAt(double y)
{
    layout_.measureUntil(y + viewHeight_ * 2);
    // A verse near the end stands as low as the scroller goes, not above an empty screen.
    if (layout_.complete())
        y = std::min(y, std::max(0.0, std::floor(layout_.contentHeight() - viewHeight_)));
    notifyContentHeight();
    viewTop_ = y;
    showRowsAround(y);
    emit positionRequested(y);
    Global::scroller1pos = y;
    appcalls::save();
}

bool ChapterViewport::underNumber(int row, double x, double y)
{
    if (row < 1 || row >= content_.rows.size() || row >= layout_.rowCount())
        return false;
    const ChapterRow& r = content_.rows.at(row);
    const double numberBottom = layout_.rowY(row) + ChapterLayout::rowPadding() + layout_.headingHeight(row)
        + units::fontPixels(r.number.fontSize);
    return x < r.text1.x * width_ && y >= numberBottom;
}

int ChapterViewport::idnumAt(double y)
{
    if (layout_.rowCount() == 0)
        return -1;
    const int row = layout_.rowAt(y);
    return row >= 0 && row < content_.rows.size() ? content_.rows.at(row).idnum : -1;
}

int ChapterViewport::topVerse()
{
    if (layout_.rowCount() < 2)
        return 0;
    int row = std::max(1, layout_.rowAt(viewTop_));
    if (row + 1 < layout_.rowCount() && layout_.rowY(row) < viewTop_ - 1 && layout_.rowY(row + 1) < viewTop_ + viewHeight_)
        ++row;
    return content_.rows.value(row).idnum > 0 ? content_.rows.at(row).idnum - 1 : 0;
}

bool ChapterViewport::verseInView(int verse)
{
    const int row = verse + 1;
    if (row < 1 || row >= layout_.rowCount())
        return true;
    const double top = layout_.rowY(row);
    return top >= viewTop_ && top + layout_.rowHeight(row) <= viewTop_ + viewHeight_;
}
