/*
 * Presents a sliding window of the chapter's rows as a Qt list model, so that only rows near the
 * visible area have items. Model row i is chapter row first_ + i, for i below count_, and each
 * method that meets both kinds of number converts between them by first_. reset() empties the
 * window when content or layout is replaced, and setWindow() then fills and moves it. Texts come
 * from the content, positions from the layout, and selection, listening and marks are overlaid as
 * roles, with change signals naming just the role concerned.
 */
#include "views/reader/chapterrowsmodel.h"

#include "model/global.h"
#include "platform/embeddedfonts.h"
#include "platform/units.h"
#include "views/reader/studytext.h"
#include "views/reader/versemarks.h"

#include <algorithm>
#include <utility>

namespace {

// A label's paragraph direction is ours to decide, not the text's: a leading mark fixes it.
QString directed(const ChapterLabel& label)
{
    // The mark is the same one the layout puts in front when it measures, so label and measure
    // start from the same direction. Styled1Role and Styled2Role make the same test for styled
    // text, which tells the view how to read the string.
    return (label.rtl ? QChar(0x200F) : QChar(0x200E)) + (label.styled.isEmpty() ? label.text : label.styled);
}


} // namespace

ChapterRowsModel::ChapterRowsModel(QObject* parent) : QAbstractListModel(parent) {}

// Neither pointer is owned; both must stay valid until the next reset. The selected and the
// listened row are chapter rows and survive this, so they apply to the new content too unless they
// are set anew.
void ChapterRowsModel::reset(const ChapterContent* content, ChapterLayout* layout, double widthPx)
{
    beginResetModel();
    content_ = content;
    layout_ = layout;
    width_ = widthPx;
    first_ = 0;
    count_ = 0;
    endResetModel();
}

void ChapterRowsModel::setWindow(double top, double bottom)
{
    if (!layout_ || layout_->rowCount() == 0)
        return;
    // rowAt() measures down to the point asked for, so the rows of the window have their positions
    // before the view asks for them.
    const int from = std::max(0, layout_->rowAt(top));
    int to = layout_->rowAt(bottom);
    to = std::max(from, to);
    const int last = first_ + count_ - 1;
    // Nothing is shared with the old window, as after a jump, so all rows are replaced. The old
    // ones go first, since first_ may change only while no row depends on it.
    if (count_ == 0 || to < first_ || from > last) {
        if (count_ > 0) {
            beginRemoveRows({}, 0, count_ - 1);
            count_ = 0;
            endRemoveRows();
        }
        beginInsertRows({}, 0, to - from);
        first_ = from;
        count_ = to - from + 1;
        endInsertRows();
        return;
    }
    // Grow or shrink at the two ends, so rows that stay keep their items.
    if (from > first_) {
        // From here the windows overlap. Going from rows 5 to 14 to rows 8 to 17, this removes
        // model rows 0 to 2 and leaves 8 to 14; the last step then inserts model rows 7 to 9. Each
        // step updates first_ and count_ between its begin and end calls, because views read the
        // model again when the end call arrives.
        beginRemoveRows({}, 0, from - first_ - 1);
        count_ -= from - first_;
        first_ = from;
        endRemoveRows();
    }
    if (to < first_ + count_ - 1) {
        beginRemoveRows({}, to - first_ + 1, count_ - 1);
        count_ = to - first_ + 1;
        endRemoveRows();
    }
    if (from < first_) {
        // The new rows go in front, so first_ moves back by as many as are added and the rows
        // already there keep their chapter rows.
        beginInsertRows({}, 0, first_ - from - 1);
        count_ += first_ - from;
        first_ = from;
        endInsertRows();
    }
    if (to > first_ + count_ - 1) {
        beginInsertRows({}, count_, to - first_);
        count_ = to - first_ + 1;
        endInsertRows();
    }
}

void ChapterRowsModel::highlightsChanged()
{
    if (count_ > 0)
        emit dataChanged(index(0), index(count_ - 1), {HighlightRole});
}

// The rows are chapter rows, not model rows, and may lie outside the window; data() applies them
// when such a row comes in.
void ChapterRowsModel::setSelectedRows(int first, int last)
{
    if (first == selectedFirst_ && last == selectedLast_)
        return;
    const int wasFirst = std::exchange(selectedFirst_, first);
    const int wasLast = std::exchange(selectedLast_, last);
    // The rows that were or are selected, of those that have items: one span, told at once.
    const int from = std::max(first_, std::min(wasFirst < 0 ? first : wasFirst, first < 0 ? wasFirst : first));
    // With rows 10 to 17 in the window, a selection moving from 12-13 to 15 tells chapter rows 12
    // to 15, which are model rows 2 to 5. A start of -1 is left out of the minimum above, or the
    // span would begin at the window's top.
    const int to = std::min(first_ + count_ - 1, std::max(wasLast, last));
    if (from >= 0 && from <= to)
        emit dataChanged(index(from - first_), index(to - first_), {UnderlineRole});
}

void ChapterRowsModel::marksChanged()
{
    if (count_ > 0)
        emit dataChanged(index(0), index(count_ - 1), {MarksRole});
}

void ChapterRowsModel::setListenedRow(int row)
{
    if (row == listenedRow_)
        return;
    const int previous = std::exchange(listenedRow_, row);
    // Both the row that loses the underline and the one that gains it are told. A value of -1
    // fails the window test, so it needs no case of its own.
    for (int r : {previous, row}) {
        if (r >= first_ && r < first_ + count_)
            emit dataChanged(index(r - first_), index(r - first_), {UnderlineRole});
    }
}

// The list is flat: a valid parent is one of its rows, and those have no children.
int ChapterRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

QColor ChapterRowsModel::highlightColour(int code)
{
    static const QRgb colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xEEEE00, 0xFFB800, 0x340736};
    if (code < 0 || code > 6)
        return Qt::transparent;
    QColor c(colours[code]);
    // QColor takes a plain QRgb as opaque, so the opacity is set separately: none for code 0, 30
    // percent for the others.
    c.setAlphaF(code == 0 ? 0 : 0.3f);
    return c;
}

QVariant ChapterRowsModel::data(const QModelIndex& index, int role) const
{
    if (!content_ || !index.isValid() || index.row() >= count_)
        return {};
    // From here on the chapter row is used, since content and layout know nothing of the window.
    const int row = first_ + index.row();
    const ChapterRow& r = content_->rows.at(row);
    switch (role) {
    case RowIndexRole: return row;
    case IdnumRole: return r.idnum;
    case YRole: return layout_->rowY(row);
    case HeightRole: return layout_->rowHeight(row);
    case NumberTextRole: return r.number.text;
    case Text1Role: return directed(r.text1);
    case Text2Role: return directed(r.text2);
    // The family the font database registered, as the row's measure asks for it: the
    // label and the measure then share one font engine instead of making one each.
    case Family1Role: return embeddedfonts::family(r.text1.family);
    case Family2Role: return embeddedfonts::family(r.text2.family);
    case Rtl1Role: return r.text1.rtl;
    case Rtl2Role: return r.text2.rtl;
    case X1Role: return r.text1.x * width_;
    case Width1Role: return r.text1.maxWidth * width_;
    case X2Role: return r.text2.x * width_;
    case Width2Role: return r.text2.maxWidth * width_;
    case HasText2Role: return r.text2.present();
    case HighlightRole:
        // Verse v has idnum v + 1, so the header's 0 would ask for verse -1 and is answered first.
        return r.idnum == 0 ? QColor(Qt::transparent)
                            : highlightColour(Global::highlights.at(Global::currentBook, Global::currentCh, r.idnum - 1));
    case FontSizeRole: return units::fontPixels(r.text1.fontSize);
    case NumberFontSizeRole: return units::fontPixels(r.number.fontSize);
    // Selection and listening share one underline, so a row that loses one of them stays
    // underlined while the other holds.
    case UnderlineRole: return (row >= selectedFirst_ && row <= selectedLast_ && selectedFirst_ >= 0) || row == listenedRow_;
    case Styled1Role: return !r.text1.styled.isEmpty();
    case Styled2Role: return !r.text2.styled.isEmpty();
    case HeadingHeightRole: return layout_->headingHeight(row);
    case MarksRole: return marks_ && r.idnum > 0 ? marks_->at(r.idnum - 1) : 0;
    default: return {};
    }
}

// The header as it reads ("Genesis 1"); a verse as its reference and its marks, then its text,
// of both translations where two are shown: "Genesis 1:1, with a note. In the beginning ...".
QString ChapterRowsModel::spoken(int modelRow) const
{
    // Without this test, -1 in a window starting at row 5 would speak row 4 instead of nothing.
    return modelRow < 0 ? QString() : spokenRow(first_ + modelRow);
}

// Works for rows outside the window too, since it reads the content alone. The header's text
// serves as the start of each verse's reference.
QString ChapterRowsModel::spokenRow(int row) const
{
    if (!content_ || row < 0 || row >= content_->rows.size())
        return {};
    const ChapterRow& r = content_->rows.at(row);
    const QString heading = content_->rows.constFirst().text1.text.trimmed();
    if (r.idnum == 0)
        return heading;
    QString said = heading + u':' + r.number.text;
    const int marks = marks_ ? marks_->at(r.idnum - 1) : 0;
    if (marks & VerseMarks::Bookmark)
        said += tr(", bookmarked");
    if (marks & VerseMarks::Note)
        said += tr(", with a note");
    said += u". "_qs;
    // The verse is named by its reference first; its section heading follows, as it is shown.
    if (r.heading1.present())
        said += r.heading1.text + u". "_qs;
    // headingLength counts positions in the text as shown, markers included, so the headings are
    // cut off before the marker letters are taken out. Left in, the first column's heading would
    // be spoken twice.
    said += StudyTextBuilder::withoutMarkers(r.text1.text.mid(r.text1.headingLength)).trimmed();
    if (r.text2.present())
        said += u' ' + StudyTextBuilder::withoutMarkers(r.text2.text.mid(r.text2.headingLength)).trimmed();
    return said;
}

// These are the names the view's delegates bind to; a new role needs an entry here as well as a
// case in data().
QHash<int, QByteArray> ChapterRowsModel::roleNames() const
{
    return {
        {RowIndexRole, "rowIndex"},   {IdnumRole, "idnum"},       {YRole, "rowY"},
        {HeightRole, "rowHeight"},    {NumberTextRole, "numberText"}, {Text1Role, "text1"},
        {Text2Role, "text2"},         {Family1Role, "family1"},   {Family2Role, "family2"},
        {Rtl1Role, "rtl1"},           {Rtl2Role, "rtl2"},         {X1Role, "x1"},
        {Width1Role, "width1"},       {X2Role, "x2"},             {Width2Role, "width2"},
        {HasText2Role, "hasText2"},   {HighlightRole, "highlight"}, {FontSizeRole, "textFontSize"},
        {NumberFontSizeRole, "numberFontSize"}, {UnderlineRole, "underline"},
        {Styled1Role, "styled1"},     {Styled2Role, "styled2"},   {HeadingHeightRole, "headingHeight"},
        {MarksRole, "marks"},
    };
}
