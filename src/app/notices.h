#pragma once

#include <QObject>
#include <QStringList>

// What this run has to tell the user of start-up, the store and the documents; the home
// screen shows it.
class Notices : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void add(const QString& text);
    const QStringList& all() const { return all_; }

signals:
    void added();

private:
    QStringList all_;
};
