#pragma once

#include "views/reader/chaptercontent.h"

#include <QColor>
#include <optional>

struct StudyVerse;

// Builds a label's text with a translation's study data: a small raised letter after the word
// each footnote or cross-reference belongs to, the words of Christ in red, the translators'
// added words in italics. A label with nothing styled stays plain text.
class StudyTextBuilder {
public:
    // An invalid colour leaves the words of Christ as the rest.
    explicit StudyTextBuilder(QColor red = {});

    void plain(const QString& text);
    // Section headings, bold, each on a line of its own above what follows.
    void headings(const QStringList& headings);
    void verse(const QString& text, const StudyVerse* study, int side, int verse);
    void finish(ChapterLabel& label);

    // The marker letters: a, b, c ... raised, then again from a.
    static QString markerLetter(int index);
    static bool isMarkerLetter(QChar c);
    // The text without its marker letters, as a screen reader says it.
    static QString withoutMarkers(const QString& text);

private:
    enum Style : unsigned char { None = 0, Red = 1, Italic = 2, Bold = 4 };
    QColor red_;
    QString text_;
    QList<unsigned char> styles_; // per character of text_
    QList<LabelMarker> markers_;
    QList<LabelPiece> pieces_;
    bool styled_ = false;
    int headingLength_ = 0;
};

// Where a tap falls in the chapter's text: the verse, the translation, the character offset
// in that translation's verse text (-1 outside any), and the marker under it (-1 none).
struct TextHit {
    int idnum = -1;
    int side = -1;
    int offset = -1;
    std::optional<LabelMarker> marker;
};
