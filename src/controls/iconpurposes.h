#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What an icon-only button does, in words, for screen readers: the button's accessible name
// when it shows no text.
class IconPurposes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit IconPurposes(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString of(const QString& iconName) const;
    // Whether the shipped icon can be drawn; a missing or damaged one would leave its
    // button blank, so the button says in words what it does instead.
    Q_INVOKABLE bool drawable(const QString& iconName) const;
    Q_INVOKABLE QString inWords(const QString& iconName) const;
    // The same for a picture given by its address: whether it decodes.
    Q_INVOKABLE bool pictureDrawable(const QUrl& source) const;
};
