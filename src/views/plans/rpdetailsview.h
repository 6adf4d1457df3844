#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One day of the selected plan: the day chooser, the day's title, and per passage a toggle
// that marks it read and a button that opens it in the reader. The day last shown is the
// plan's current day, so the screen reopens on it.
class RPDetailsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY planChanged)
    Q_PROPERTY(QStringList dayItems READ dayItems NOTIFY planChanged)
    Q_PROPERTY(int selectedDay READ selectedDay NOTIFY dayChanged)
    Q_PROPERTY(QString rpText READ rpText NOTIFY dayChanged)
    Q_PROPERTY(QStringList readingLabels READ readingLabels NOTIFY dayChanged)
    Q_PROPERTY(QVariantList readingDone READ readingDone NOTIFY doneChanged)
public:
    using QObject::QObject;

    QString title() const { return title_; }
    QStringList dayItems() const { return dayItems_; }
    int selectedDay() const { return selectedDay_; }
    QString rpText() const { return rpText_; }
    QStringList readingLabels() const { return readingLabels_; }
    QVariantList readingDone() const;
    QList<QStringList> verses() const { return verses_; }

    Q_INVOKABLE void initRPList();
    // A choice in the day chooser.
    Q_INVOKABLE void daySelected(int day);
    Q_INVOKABLE void togglePressed(int k);
    Q_INVOKABLE void buttonPressed(int k);
    // Listen to today: the day's passages read aloud in order, the reader opened on the first.
    Q_INVOKABLE void listenToday();
    Q_INVOKABLE void goPrev();
    Q_INVOKABLE void goNext();

signals:
    void planChanged();
    void dayChanged();
    void doneChanged();

private:
    void loadReadings();

    int plan_ = 0;
    QString title_ = QStringLiteral("Reading Plan");
    QStringList dayItems_;
    int selectedDay_ = 0;
    QString rpText_;
    QStringList readingLabels_;
    QList<bool> done_;
    QList<QStringList> verses_;
};
