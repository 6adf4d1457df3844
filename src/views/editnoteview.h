#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Edits the title and body of one note, shown beside the verse it belongs to.
class EditNoteView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY noteChanged)
    Q_PROPERTY(QString scriptureText READ scriptureText NOTIFY noteChanged)
    Q_PROPERTY(QString noteTitle READ noteTitle NOTIFY noteChanged)
    Q_PROPERTY(QString noteContent READ noteContent NOTIFY noteChanged)
    Q_PROPERTY(int selectedNote READ noteIndex NOTIFY noteChanged)
public:
    using QObject::QObject;

    // `data` is the note's index in Global::notes.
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
    int noteIndex() const { return selectedNote; }

signals:
    void noteChanged();

private:
    bool hasNote() const;

    int selectedNote = -1;
    QString title_ = QStringLiteral("Edit Note");
    QString scriptureText_;
    QString noteTitle_;
    QString noteContent_;
};
