#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The bookmarks in the order they were added; the selected one is read or deleted.
class BookmarksView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
public:
    using QObject::QObject;

    Q_INVOKABLE void initBookmarksList();
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void readBible();
    Q_INVOKABLE void delBookmark();

    QStringList rows() const { return rows_; }
    int selectedRow() const { return selectedRow_; }

signals:
    void rowsChanged();
    void selectedRowChanged();

private:
    QStringList rows_;
    int selectedRow_ = -1;
};
