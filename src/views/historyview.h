#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The chapters read most recently, newest first; a tap reopens one at its top.
class HistoryView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList rows READ rows NOTIFY rowsChanged)
public:
    using QObject::QObject;

    Q_INVOKABLE void initHistoryList();
    Q_INVOKABLE void readBible(int row);

    QStringList rows() const { return rows_; }

signals:
    void rowsChanged();

private:
    QStringList rows_;
};
