#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A status line's message: shown for a fixed time, then emptied. A new message cancels the
// pending clearing, so each message gets its whole time.
class StatusLine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
public:
    using QObject::QObject;

    QString text() const { return text_; }
    bool shown() const { return !text_.isEmpty(); }
    int timeoutId() const { return timeoutId_; }

    Q_INVOKABLE void show(const QString& message, int milliseconds);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    QString text_;
    int timeoutId_ = -1;
};
