#pragma once

#include <QList>
#include <QString>

// What a chapter shows in the reader, row by row, before anything is laid out: the texts,
// fonts, directions and horizontal geometry (as fractions of the text area's width).
enum class ChapterLayoutKind { Single, Stacked, SideBySide };

struct ChapterLabel {
    QString text;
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
