#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The book picker: the Old and the New Testament books in two lists, by the primary
// translation's names; a tap opens the chapter grid of that book.
class BooksView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList otBooks READ otBooks NOTIFY listsChanged)
    Q_PROPERTY(QStringList ntBooks READ ntBooks NOTIFY listsChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY listsChanged)
public:
    using QObject::QObject;

    Q_INVOKABLE void initBooksLists();
    Q_INVOKABLE void goToChapters(int book);

    QStringList otBooks() const { return otBooks_; }
    QStringList ntBooks() const { return ntBooks_; }
    double fontSize() const { return fontSize_; }

    // Large buttons: the lists' text size in units.
    static double listFontSize();

signals:
    void listsChanged();

private:
    QStringList otBooks_;
    QStringList ntBooks_;
    double fontSize_ = 24;
};
