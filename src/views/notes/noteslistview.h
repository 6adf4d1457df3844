#pragma once

#include "model/records.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Every user note in one of three orders, the selected note's text, and read, edit and
// delete on the selected note.
class NotesListView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList notesDP READ notesDP NOTIFY listChanged)
    Q_PROPERTY(QStringList sortTypeDP READ sortTypeDP CONSTANT)
    Q_PROPERTY(int sortType READ sortType NOTIFY listChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(int selectedNote READ selectedNote NOTIFY selectionChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY selectionChanged)
    Q_PROPERTY(QColor fontColor READ fontColor NOTIFY listChanged)
public:
    enum SortType { ByDate = 0, ByVerse = 1, ByTitle = 2 };

    using QObject::QObject;

    Q_INVOKABLE void initNotesList();
    Q_INVOKABLE void updateSort(int index);
    Q_INVOKABLE void noteSelected(int row);
    Q_INVOKABLE void readBible();
    Q_INVOKABLE void editNote();
    Q_INVOKABLE void delNote();
    void sortList();

    QStringList notesDP() const { return notesDP_; }
    QList<int> sortIndex() const { return sortIndex_; }
    static QStringList sortTypeDP();
    int sortType() const;
    int selectedRow() const { return selectedRow_; }
    int selectedNote() const { return selectedNote_; }
    QString noteText() const { return noteText_; }
    QColor fontColor() const { return fontColor_; }

    struct Rows {
        QStringList texts;
        QList<int> sortIndex; // display row -> index in the notes
    };
    // The rows of the list in the given order; equal keys keep the notes' own order.
    static Rows buildRows(const QList<NoteDataObject>& notes, int sortType);
    // A row's text; a title longer than any row shows is cut to what a row can show.
    static QString itemText(const NoteDataObject& note);

signals:
    void listChanged();
    void selectionChanged();
    // The note pane goes back to its top.
    void noteScrollResetRequested();

private:
    QStringList notesDP_;
    QList<int> sortIndex_;
    int selectedRow_ = -1;
    int selectedNote_ = -1;
    QString noteText_;
    QColor fontColor_;
};
