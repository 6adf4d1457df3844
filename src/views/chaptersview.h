#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The chapter grid of one book: chapter numbers dealt to three columns row by row; a tap
// makes that chapter the reading position and opens the reader at its top.
class ChaptersView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList column1 READ column1 NOTIFY listsChanged)
    Q_PROPERTY(QStringList column2 READ column2 NOTIFY listsChanged)
    Q_PROPERTY(QStringList column3 READ column3 NOTIFY listsChanged)
    Q_PROPERTY(QString title READ title NOTIFY listsChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY listsChanged)
public:
    using QObject::QObject;

    Q_INVOKABLE void initChapterLists(const QVariant& book);
    Q_INVOKABLE void readBible(int column, int position);

    QStringList column1() const { return columns_[0]; }
    QStringList column2() const { return columns_[1]; }
    QStringList column3() const { return columns_[2]; }
    QString title() const { return title_; }
    double fontSize() const { return fontSize_; }
    int book() const { return book_; }

signals:
    void listsChanged();

private:
    int book_ = 0;
    QStringList columns_[3];
    QString title_ = QStringLiteral("Book Chapters");
    double fontSize_ = 24;
};
