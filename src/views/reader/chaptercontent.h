#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

// What a chapter shows in the reader, row by row, before anything is laid out: the texts,
// fonts, directions and horizontal geometry (as fractions of the text area's width).
enum class ChapterLayoutKind { Single, Stacked, SideBySide };

// A footnote marker inside a label: where its letter stands, and which note of which verse of
// which translation (0 the first, 1 the second) it marks.
struct LabelMarker {
    int at = 0;
    int side = 0;
    int verse = 0;
    int note = 0;
};

// A verse's text inside a label (display positions, its markers included).
struct LabelPiece {
    int start = 0;
    int length = 0;
    int side = 0;
};

struct ChapterLabel {
    QString text; // as shown, the markers' letters in it
    // The same text as StyledText when something in it is styled (red, italics); empty for plain.
    QString styled;
    QList<QTextLayout::FormatRange> formats; // the italics, so the measure wraps as the label does
    QList<LabelMarker> markers;
    QList<LabelPiece> pieces;
    int headingLength = 0; // the section headings' lines at the text's start, their line feeds in
    QString family; // our family name: "ArialEmbedded", "Tamil", or empty for the default font
    bool rtl = false;
    bool bold = false;
    double fontSize = 25; // units
    double x = 0;         // fraction of the width
    double maxWidth = 0;  // fraction of the width; 0 for a label the row does not have
    bool present() const { return maxWidth > 0; }
};

struct ChapterRow {
    int idnum = 0; // 0 for the header, v + 1 for verse v
    ChapterLabel number;
    ChapterLabel text1;
    ChapterLabel text2;
    // Section headings above the verse, over the column of each translation: the text labels
    // begin with them, these measure how far the verse's number stands below them.
    ChapterLabel heading1;
    ChapterLabel heading2;
};

struct ChapterContent {
    ChapterLayoutKind layout = ChapterLayoutKind::Single;
    QList<ChapterRow> rows; // [0] the header, [v + 1] verse v

    // The rows of the reading position in Global, for the given layout.
    static ChapterContent build(ChapterLayoutKind layout);
    static ChapterLayoutKind layoutFromSettings();

    // Whether a translation can show the current book (its testament is in its text).
    static bool hasTestament(int bibleIndex, int book);
    // The font family a translation's text is shown in.
    static QString fontFamily(int bibleIndex);
};

inline constexpr int kTamilBibleIndex = 59;
