#pragma once

#include <QObject>
#include <QString>

// The reader's status line over the text: a message for a while, and its clearing, which a
// selection also schedules (so a message from before it does not stay on).
class ReaderStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString text() const { return text_; }
    bool shown() const { return shown_; }

    void show(const QString& text, int clearAfterMs);
    void clearAfter(int milliseconds);
    void clear();
    void cancelClearing();

signals:
    void changed();

private:
    QString text_;
    bool shown_ = false;
    int timeoutId_ = -1;
};
