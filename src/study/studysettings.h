#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The reader's study settings in Settings: section headings and the words of Christ in red.
// Each change goes to Global and is saved at once; the reader shows it when it is next built.
class StudySettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool sectionHeadings READ sectionHeadings NOTIFY changed)
    Q_PROPERTY(bool redLetters READ redLetters NOTIFY changed)

public:
    using QObject::QObject;

    bool sectionHeadings() const;
    bool redLetters() const;
    Q_INVOKABLE void setSectionHeadings(bool on);
    Q_INVOKABLE void setRedLetters(bool on);

signals:
    void changed();

private:
    void save();
};
