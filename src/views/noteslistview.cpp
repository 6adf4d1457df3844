/*
 * Builds the sorted list of the user's notes and acts on the row chosen in it. Notes stay in
 * storage order in Global::notes, and sortIndex_ leads from a row of the list to a place in that
 * storage. A new order or a deletion goes through sortList, which rebuilds both lists and then
 * picks the selection again through noteSelected. Reading, editing and deleting use selectedNote_,
 * the storage index, and do nothing while it is out of range.
 */
#include "views/noteslistview.h"

#include "app/kindrel.h"
#include "model/global.h"
#include "skins/theme.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

void save()
{
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
}

// Sorts positions by a key taken once per note, so the comparisons touch one small array.
template <typename Key>
std::vector<int> stableOrder(const QList<NoteDataObject>& notes, Key key)
{
    using K = decltype(key(notes.front()));
    std::vector<K> keys;
    keys.reserve(size_t(notes.size()));
    for (const NoteDataObject& n : notes)
        keys.push_back(key(n));
    std::vector<int> order(size_t(notes.size()));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so notes with equal keys keep their storage order: keys 3, 1, 3 give the positions
    // 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return order;
}

} // namespace

QStringList NotesListView::sortTypeDP()
{
    return {u"Sort By Date"_qs, u"Sort By Verse"_qs, u"Sort By Title"_qs};
}

int NotesListView::sortType() const
{
    // A stored value outside the three choices is pulled to the nearest one, so 5 is shown and
    // sorted as 2.
    return std::clamp(Global::sortType, 0, 2);
}

QString NotesListView::itemText(const NoteDataObject& n)
{
    const QString book = Global::bookNames.value(n.book);
    QString text;
    text.reserve(book.size() + n.title.size() + 32);
    text += book;
    text += u' ';
    // Chapter, verse and month are stored from 0 and shown from 1, the day as it is: chapter 2,
    // verse 15, year 2024, month 0, day 9 give "3:16 (2024-1-9) - ".
    text += QString::number(n.chapter + 1);
    text += u':';
    text += QString::number(n.verse + 1);
    text += u" ("_qs;
    text += QString::number(n.year);
    text += u'-';
    text += QString::number(n.month + 1);
    text += u'-';
    text += QString::number(n.day);
    text += u") - "_qs;
    text += n.title;
    return text;
}

NotesListView::Rows NotesListView::buildRows(const QList<NoteDataObject>& notes, int sortType)
{
    Rows rows;
    if (notes.isEmpty())
        return rows;
    std::vector<int> order;
    switch (sortType) {
    case ByVerse:
        order = stableOrder(notes, [](const NoteDataObject& n) { return std::tuple(n.book, n.chapter, n.verse); });
        break;
    case ByTitle: {
        // QString orders by UTF-16 code units, case-sensitive: the order the list promises.
        order.resize(size_t(notes.size()));
        std::iota(order.begin(), order.end(), 0);
        // Titles are compared in place through the positions, so no array of title keys is built.
        std::stable_sort(order.begin(), order.end(),
                         [&notes](int a, int b) { return notes.at(a).title < notes.at(b).title; });
        break;
    }
    default:
        order = stableOrder(notes, [](const NoteDataObject& n) { return std::tuple(n.year, n.month, n.day); });
        break;
    }
    rows.texts.reserve(notes.size());
    rows.sortIndex.reserve(notes.size());
    for (int i : order) {
        rows.texts << itemText(notes.at(i));
        // Added in step with the text, so entry r of sortIndex is the storage index of the note in
        // row r.
        rows.sortIndex << i;
    }
    return rows;
}

void NotesListView::initNotesList()
{
    fontColor_ = QColor(QRgb(Theme::fontColorFor(Global::theme)));
    sortList();
}

void NotesListView::sortList()
{
    // Old data counted a month 12; valid months are 0-11.
    bool repaired = false;
    for (NoteDataObject& n : Global::notes) {
        if (n.month == 12) {
            n.month = 11;
            repaired = true;
        }
    }
    if (repaired)
        save();
    Rows rows = buildRows(Global::notes, sortType());
    notesDP_ = std::move(rows.texts);
    sortIndex_ = std::move(rows.sortIndex);
    emit listChanged();
    noteText_.clear();
    if (notesDP_.isEmpty()) {
        selectedRow_ = -1;
        selectedNote_ = -1;
        emit selectionChanged();
        return;
    }
    // The stored row is applied again to the new order; a stored -1 or a row past the end clears
    // the selection.
    noteSelected(Global::selectedNoteListItem);
}

void NotesListView::noteSelected(int row)
{
    if (row >= 0 && row < sortIndex_.size()) {
        selectedRow_ = row;
        selectedNote_ = sortIndex_.at(row);
        Global::selectedNoteListItem = row;
        const NoteDataObject& n = Global::notes.at(selectedNote_);
        noteText_ = n.title + u'\n' + n.note;
    } else {
        selectedRow_ = -1;
        selectedNote_ = -1;
        Global::selectedNoteListItem = -1;
        noteText_.clear();
    }
    emit selectionChanged();
    emit noteScrollResetRequested();
}

void NotesListView::updateSort(int index)
{
    if (index < 0 || index > 2)
        return;
    Global::sortType = index;
    if (Global::notes.isEmpty()) {
        Global::selectedNoteListItem = -1;
        emit listChanged();
        return;
    }
    // After a change of order the old row would hold another note, so the selection starts again
    // at the top.
    Global::selectedNoteListItem = 0;
    sortList();
}

void NotesListView::readBible()
{
    if (selectedNote_ < 0 || selectedNote_ >= Global::notes.size())
        return;
    const NoteDataObject n = Global::notes.at(selectedNote_);
    if (kindrel* app = kindrel::instance())
        app->openInReader(n.book, n.chapter, n.verse);
}

void NotesListView::editNote()
{
    if (selectedNote_ < 0 || selectedNote_ >= Global::notes.size())
        return;
    // The editor gets the storage index, not the row of the sorted list.
    if (kindrel* app = kindrel::instance())
        app->pushScreen(QStringLiteral("EditNoteView"), selectedNote_);
}

void NotesListView::delNote()
{
    if (selectedNote_ < 0 || selectedNote_ >= Global::notes.size())
        return;
    Global::notes.removeAt(selectedNote_);
    save();
    // Reset before sortList, which would otherwise select whichever note moved into the deleted
    // one's row.
    Global::selectedNoteListItem = -1;
    selectedNote_ = -1;
    sortList();
}
