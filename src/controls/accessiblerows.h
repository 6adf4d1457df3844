#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Accessible names for rows a screen shows by the hundred (the chapter's verses), given only
// while a screen reader listens: declared in QML, each row would make its accessible part at
// every chapter built, and most starts have no screen reader.
class AccessibleRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Whether an assistive technology uses the application.
    Q_INVOKABLE bool active() const;
    // Gives the row its role and name; the screen reader's press on it emits the row's
    // pressedByReader() signal.
    Q_INVOKABLE void describe(QQuickItem* row, int role, const QString& name) const;
};
