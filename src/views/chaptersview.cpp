/*
 * Deals a book's chapter numbers to three columns and turns a tapped cell back into a chapter.
 */
#include "views/chaptersview.h"

#include "app/kindrel.h"
#include "model/canon.h"
#include "model/global.h"
#include "views/booksview.h"

#include <QVariant>

void ChaptersView::initChapterLists(const QVariant& book)
{
    bool ok = false;
    const int b = book.toInt(&ok);
    book_ = ok && b >= 0 && b < canon::kBookCount ? b : 0;
    for (QStringList& column : columns_)
        column.clear();
    const int n = canon::chapterCount(book_);
    // Chapter 5 goes to column (5 - 1) % 3 = 1, position 1.
    for (int k = 1; k <= n; ++k)
        columns_[(k - 1) % 3] << QString::number(k);
    title_ = Global::bookNames.value(book_);
    fontSize_ = BooksView::listFontSize();
    emit listsChanged();
}

void ChaptersView::readBible(int column, int position)
{
    // The reverse of the dealing: column 1, position 1 gives 4, the zero-based index of chapter 5.
    const int chapter = column + position * 3;
    if (column < 0 || column > 2 || position < 0 || chapter >= canon::chapterCount(book_))
        return;
    if (kindrel* app = kindrel::instance())
        app->openInReader(book_, chapter);
}
