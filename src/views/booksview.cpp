/*
 * Splits the book names at the first New Testament book and opens the chapters of a chosen one.
 */
#include "views/booksview.h"

#include "app/kindrel.h"
#include "model/canon.h"
#include "model/global.h"

double BooksView::listFontSize()
{
    return Global::superSized ? 72 : 24;
}

void BooksView::initBooksLists()
{
    otBooks_ = Global::bookNames.mid(0, canon::kFirstNewTestamentBook);
    ntBooks_ = Global::bookNames.mid(canon::kFirstNewTestamentBook);
    fontSize_ = listFontSize();
    emit listsChanged();
}

// Takes the canon-wide number: row 0 of the New Testament list is book
// canon::kFirstNewTestamentBook, not 0.
void BooksView::goToChapters(int book)
{
    if (book < 0 || book >= canon::kBookCount)
        return;
    if (kindrel* app = kindrel::instance())
        app->pushScreen(QStringLiteral("ChaptersView"), book);
}
