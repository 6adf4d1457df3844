#pragma once

#include "views/reader/chapterlayout.h"

#include <QAbstractListModel>
#include <QColor>

class VerseMarks;

// The rows of the chapter that lie in or near the visible part of the text area, with their
// exact positions. Only these get items, so a long chapter costs no more than a short one.
class ChapterRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        RowIndexRole = Qt::UserRole + 1,
        IdnumRole,
        YRole,
        HeightRole,
        NumberTextRole,
        Text1Role,
        Text2Role,
        Family1Role,
        Family2Role,
        Rtl1Role,
        Rtl2Role,
        X1Role,
        Width1Role,
        X2Role,
        Width2Role,
        HasText2Role,
        HighlightRole, // background colour with its opacity in the alpha channel
        FontSizeRole,
        NumberFontSizeRole,
        UnderlineRole, // the rows of the selected verses, and of the verse being read aloud
        Styled1Role,   // the text is StyledText (red letters, italics, markers)
        Styled2Role,
        HeadingHeightRole, // how far the first column's section headings reach down
        MarksRole,     // the user's marks on the verse (VerseMarks::Mark)
    };

    explicit ChapterRowsModel(QObject* parent = nullptr);

    void reset(const ChapterContent* content, ChapterLayout* layout, double widthPx);
    // Shows the rows that meet [top - margin, bottom + margin].
    void setWindow(double top, double bottom);
    void highlightsChanged();
    // Underlines the text labels of the rows first to last (-1 none); only the rows that change are told.
    void setSelectedRows(int first, int last);
    void setListenedRow(int row);
    // The marks beside the verse numbers come from `marks`, which outlives the model's use of it.
    void setMarks(const VerseMarks* marks) { marks_ = marks; }
    void marksChanged();
    int firstRow() const { return first_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // What a screen reader says for the model's row (of those that have items now).
    Q_INVOKABLE QString spoken(int modelRow) const;
    // The same for a row of the chapter (0 the header, v + 1 verse v).
    Q_INVOKABLE QString spokenRow(int row) const;
    QHash<int, QByteArray> roleNames() const override;

    static QColor highlightColour(int code);

private:
    const ChapterContent* content_ = nullptr;
    ChapterLayout* layout_ = nullptr;
    double width_ = 0;
    int first_ = 0;
    int count_ = 0;
    int selectedFirst_ = -1;
    int selectedLast_ = -1;
    int listenedRow_ = -1;
    const VerseMarks* marks_ = nullptr;
};
