#pragma once

#include "views/reader/chapterlayout.h"
#include "views/reader/chapterrowsmodel.h"
#include "views/reader/studytext.h"

#include <QObject>
#include <optional>

// The chapter as the text area shows it: its content and layout for the area's width, the rows
// made around the visible part, the measuring that goes on after the first frame, and where
// the text scrolls to after a rebuild (the verse at the top across a turn, a verse asked for,
// or the stored offset).
class ChapterViewport : public QObject {
    Q_OBJECT
public:
    explicit ChapterViewport(QObject* parent = nullptr);

    ChapterRowsModel* rows() { return &rows_; }
    const ChapterContent& content() const { return content_; }
    double contentHeight() const { return layout_.contentHeight(); }
    double width() const { return width_; }
    static double bibleRowHeight();

    // Builds the chapter of the reading position afresh; `verse` is one to scroll to (-1 the header).
    void rebuild(std::optional<int> verse);
    // The chapter built last, laid out again at the width now set: what it holds does not
    // depend on the width.
    void layOut(std::optional<int> verse);
    int builds() const { return builds_; }
    // Scrolls to where the rebuild belongs: the anchor kept across a change of width, else `verse`
    // (once this event is done), else the stored offset.
    void restoreScroll(std::optional<int> verse);
    // Makes the rows around the top and measures the rest in turns, once the width is known.
    void fill();
    void notifyContentHeight();

    void setViewport(double contentY, double height);
    // Keeps the row at the top before the width changes to `widthPx`.
    void setWidth(double widthPx);
    bool frameShown() const { return frameShown_; }
    void setFrameShown(bool shown) { frameShown_ = shown; }
    void showRows();

    void scrollToVerse(int verse);
    // Scrolls as little as brings the verse's row wholly into sight (its top, when taller).
    void revealVerse(int verse);
    // The first verse that begins in the visible part (or the one that fills it), 0-based.
    int topVerse();
    // The verse's row lies wholly in the visible part.
    bool verseInView(int verse);
    // The idnum of the row under content position y, -1 for none.
    int idnumAt(double y);
    // The row under content position y.
    int rowAt(double y) { return layout_.rowCount() == 0 ? -1 : layout_.rowAt(y); }
    // What lies under content position (x, y): the verse, the translation and the character
    // of its verse text, or a footnote marker (within a finger's reach).
    TextHit hitAt(double x, double y);
    // Whether content position (x, y) lies in a row's number column below its number, where
    // the row shows its marks.
    bool underNumber(int row, double x, double y);
    double rowY(int row) { return layout_.rowY(row); }
    double rowHeight(int row) { return layout_.rowHeight(row); }

signals:
    void contentHeightChanged();
    // The text area's scroller moves to y.
    void positionRequested(double y);

private:
    void continueMeasuring();
    void showRowsAround(double top);
    // Moves the text to y (kept within its end), measuring as far as it shows, and stores it.
    void settleAt(double y);

    ChapterContent content_;
    ChapterLayout layout_;
    ChapterRowsModel rows_;
    double width_ = 0;
    int builds_ = 0;
    double viewTop_ = 0;
    double viewHeight_ = 0;
    bool frameShown_ = false;
    bool measuringScheduled_ = false;
    bool notifyingHeight_ = false;
    bool heightChangedMeanwhile_ = false;
    // The row at the top of the text area and how far into it, kept across a change of width.
    struct Anchor {
        int row;
        double fraction;
    };
    std::optional<Anchor> anchor_;
};
