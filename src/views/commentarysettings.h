#pragma once

#include "library/commentarychoice.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Settings' choice of the notes panel's commentary among those on the device: the shipped one
// and those downloaded from the library (Manage Bibles). A choice is saved and read at once.
class CommentarySettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList names READ names NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)

public:
    explicit CommentarySettings(QObject* parent = nullptr);

    Q_INVOKABLE void choose(int index);

    QStringList names() const;
    int selectedIndex() const;

signals:
    void changed();

private:
    void refresh();

    QList<commentarychoice::Offered> offered_;
};
