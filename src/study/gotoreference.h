#pragma once

#include "study/referenceparser.h"
#include "study/referencesuggestions.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the go-to field knows: the text typed, the suggestions for it and the one the
// arrow keys stand on, and why the last Enter opened nothing. It reads the names of the
// translations in use as they are when it is made.
class GoToReference : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(QString reason READ reason NOTIFY reasonChanged)
public:
    explicit GoToReference(QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QStringList suggestions() const;
    int current() const { return current_; }
    void setCurrent(int row);
    QString reason() const { return reason_; }

    // Up and Down: from the field into the rows and back; the last row stays.
    Q_INVOKABLE void move(int step);
    // Enter: the row stood on, or else the text as typed. A book row answers with the text
    // the field takes instead (its name and a blank); the rest answer with nothing.
    Q_INVOKABLE QString accept();
    Q_INVOKABLE QString choose(int row);

signals:
    void textChanged();
    void suggestionsChanged();
    void currentChanged();
    void reasonChanged();
    // The reader was opened at a place.
    void opened();

private:
    void open(const BibleReference& place);
    void setReason(const QString& reason);

    ReferenceParser parser_;
    QString text_;
    QList<ReferenceSuggestion> rows_;
    int current_ = -1;
    QString reason_;
};
