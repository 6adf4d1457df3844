#pragma once

#include "controls/statusline.h"
#include "model/records.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Edits the title and body of one note, shown beside the verse it belongs to.
//
// The note is held by its identity, not its place in Global::notes: while the editor is
// covered (Read), a deletion elsewhere moves the notes after it, and a place would then
// name another note.
class EditNoteView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY noteChanged)
    Q_PROPERTY(QString scriptureText READ scriptureText NOTIFY noteChanged)
    Q_PROPERTY(QString noteTitle READ noteTitle NOTIFY noteChanged)
    Q_PROPERTY(QString noteContent READ noteContent NOTIFY noteChanged)
    Q_PROPERTY(int selectedNote READ noteIndex NOTIFY noteChanged)
    Q_PROPERTY(bool noteGone READ noteGone NOTIFY noteChanged)
    Q_PROPERTY(StatusLine* statusLine READ statusLine CONSTANT)
public:
    using QObject::QObject;

    // The screen's data for editing `note`.
    static QVariant dataFor(const NoteDataObject& note);

    // How long the editor says its note is gone before it goes back.
    static constexpr int kGoneMessageMs = 2000;

    // `data` is what dataFor gave. A note that is no longer there is told, then the screen goes back.
    Q_INVOKABLE void initNote(const QVariant& data);
    Q_INVOKABLE void saveNote(const QString& title, const QString& content);
    Q_INVOKABLE void saveAndGoBack(const QString& title, const QString& content);
    // Leaving the screen any other way: stores the fields when they differ from the note.
    Q_INVOKABLE void keepEdits(const QString& title, const QString& content);
    Q_INVOKABLE void readBible();
    Q_INVOKABLE void delNote();

    QString title() const { return title_; }
    QString scriptureText() const { return scriptureText_; }
    QString noteTitle() const { return noteTitle_; }
    QString noteContent() const { return noteContent_; }
    // The note's place in Global::notes now, or -1 when it is gone.
    int noteIndex() const;
    bool noteGone() const { return noteGone_; }
    StatusLine* statusLine() { return &statusLine_; }

signals:
    void noteChanged();

private:
    NoteDataObject* note();
    void tellGoneAndGoBack();

    qint64 identity_ = -1;
    // Where the note was last found: looked at first, as among 50,000 notes it has mostly not moved.
    mutable int lastIndex_ = -1;
    bool noteGone_ = false;
    int goBackTimeoutID = -1;
    StatusLine statusLine_;
    QString title_ = QStringLiteral("Edit Note");
    QString scriptureText_;
    QString noteTitle_;
    QString noteContent_;
};
