#pragma once

#include "views/reader/chapterlayout.h"

#include <QAbstractListModel>
#include <QColor>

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
        UnderlineRole, // the row of the selected verse, and of the verse being read aloud
        Styled1Role,   // the text is StyledText (red letters, italics, markers)
        Styled2Role,
        HeadingHeightRole, // how far the first column's section headings reach down
    };

    explicit ChapterRowsModel(QObject* parent = nullptr);

    void reset(const ChapterContent* content, ChapterLayout* layout, double widthPx);
    // Shows the rows that meet [top - margin, bottom + margin].
    void setWindow(double top, double bottom);
    void highlightsChanged();
    // Underlines the text labels of one row (-1 none); only the rows that change are told.
    void setSelectedRow(int row);
    void setListenedRow(int row);
    int firstRow() const { return first_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // What a screen reader says for the model's row (of those that have items now).
    Q_INVOKABLE QString spoken(int modelRow) const;
    QHash<int, QByteArray> roleNames() const override;

    static QColor highlightColour(int code);

private:
    const ChapterContent* content_ = nullptr;
    ChapterLayout* layout_ = nullptr;
    double width_ = 0;
    int first_ = 0;
    int count_ = 0;
    void underlineInstead(int& kept, int row);

    int selectedRow_ = -1;
    int listenedRow_ = -1;
};
