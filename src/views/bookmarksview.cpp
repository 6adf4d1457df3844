/*
 * Shows the global bookmark list as text rows and acts on the selected one. Row i always stands
 * for bookmark i, so a deletion rebuilds the rows and selects the first again.
 */
#include "views/bookmarksview.h"

#include "app/kindrel.h"
#include "model/global.h"

void BookmarksView::initBookmarksList()
{
    rows_.clear();
    // Chapter and verse are stored from zero: 2 and 15 show as 3:16.
    for (const BookmarkEntry& b : std::as_const(Global::bookmarks))
        rows_ << Global::bookNames.value(b.book) + u' ' + QString::number(b.chapter + 1) + u':'
                + QString::number(b.verse + 1);
    emit rowsChanged();
    select(rows_.isEmpty() ? -1 : 0);
}

void BookmarksView::select(int row)
{
    const int r = row >= 0 && row < rows_.size() ? row : -1;
    if (r == selectedRow_)
        return;
    selectedRow_ = r;
    emit selectedRowChanged();
}

void BookmarksView::readBible()
{
    // Checked against the global list, which can have changed since the rows were built.
    if (selectedRow_ < 0 || selectedRow_ >= Global::bookmarks.size())
        return;
    const BookmarkEntry b = Global::bookmarks.at(selectedRow_);
    if (kindrel* app = kindrel::instance())
        app->openInReader(b.book, b.chapter, b.verse);
}

void BookmarksView::delBookmark()
{
    if (selectedRow_ < 0 || selectedRow_ >= Global::bookmarks.size())
        return;
    Global::bookmarks.removeAt(selectedRow_);
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
    initBookmarksList();
}
