/*
 * Lists the reading history in reverse and reopens the chapter behind a tapped row.
 */
#include "views/historyview.h"

#include "app/kindrel.h"
#include "model/global.h"

void HistoryView::initHistoryList()
{
    rows_.clear();
    for (qsizetype i = Global::history.size() - 1; i >= 0; --i) {
        const HistoryEntry& e = Global::history.at(i);
        rows_ << Global::bookNames.value(e.book) + u' ' + QString::number(e.chapter + 1);
    }
    emit rowsChanged();
}

void HistoryView::readBible(int row)
{
    // Undoes the reversal: with 5 entries, row 0 is index 4 and row 5 gives -1, which is refused.
    const qsizetype index = Global::history.size() - 1 - row;
    if (row < 0 || index < 0)
        return;
    const HistoryEntry entry = Global::history.at(index);
    if (kindrel* app = kindrel::instance())
        app->openInReader(entry.book, entry.chapter);
}
