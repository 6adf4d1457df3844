#pragma once

#include "views/reader/chaptercontent.h"

#include <QFont>
#include <vector>

// Exact vertical positions of the chapter's rows for one text-area width. Rows are measured
// with the same text layout the labels use, on demand from the top, so the first screen of
// a long chapter is ready long before its last verse has been measured.
class ChapterLayout {
public:
    ChapterLayout() = default;
    ChapterLayout(const ChapterContent* content, double widthPx, double topPx);

    int rowCount() const { return int(heights_.size()); }
    double rowY(int row);      // exact; measures the rows above it
    double rowHeight(int row); // exact
    // How far the row's headings reach down its first column, as measured with the row.
    double headingHeight(int row);
    int rowAt(double y);       // the row under content position y
    // Exact once everything is measured; before that, measured rows plus an estimate.
    double contentHeight() const;
    bool complete() const { return measured_ == rowCount(); }

    void measureUpTo(int row);
    void measureUntil(double y); // every row that starts above y
    // Measures about `budget` rows; false once nothing is left.
    bool measureSome(int budget);

    static double labelHeight(const ChapterLabel& label, double widthPx);
    static QFont fontFor(const ChapterLabel& label);
    static double rowPadding(); // space above each row's text, pixels
    // How far a row's headings reach down its first column (its number stands below them); 0
    // for a row without.
    static double headingBlock(const ChapterRow& row, double widthPx);
    // The character of a label at a point of the label's own (x, y), -1 outside its text, and
    // the marker within `slopPx` of it (an index into the label's markers), -1 for none.
    static int charAt(const ChapterLabel& label, double widthPx, double x, double y, double slopPx, int* marker);

private:
    double measureRow(int row);

    const ChapterContent* content_ = nullptr;
    double width_ = 0;
    double top_ = 0; // where the first row begins (below the Bible choice row)
    int measured_ = 0;
    std::vector<double> heights_;
    std::vector<double> ys_;
    std::vector<double> headings_;
};
