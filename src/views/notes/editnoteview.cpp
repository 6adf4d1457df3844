/*
 * Loads one note into the editor's fields, writes edits back to Global::notes and has the app save
 * them, and opens the note's verse or deletes the note. After initNote sets identity_, the other
 * calls find the note again through noteIndex, so they still reach the right one when the list has
 * shifted. With identity_ at -1, nothing is stored, opened or deleted.
 */
#include "views/notes/editnoteview.h"

#include "app/kindrel.h"
#include "library/bibletext.h"
#include "model/global.h"
#include "model/isolate.h"
#include "model/xmlchars.h"
#include "platform/timekeeper.h"

#include <algorithm>

QVariant EditNoteView::dataFor(const NoteDataObject& note)
{
    return QVariant::fromValue(note.identity);
}

int EditNoteView::noteIndex() const
{
    if (identity_ < 0)
        return -1;
    const NoteList& notes = Global::notes;
    // The remembered place counts only if the same identity is still there. If the note was at 7
    // and the one at 3 is removed, this check fails and the search below finds 6.
    if (lastIndex_ >= 0 && lastIndex_ < notes.size() && notes.at(lastIndex_).identity == identity_)
        return lastIndex_;
    const auto it = std::find_if(notes.cbegin(), notes.cend(), [this](const NoteDataObject& n) {
        return n.identity == identity_;
    });
    lastIndex_ = it == notes.cend() ? -1 : int(it - notes.cbegin());
    return lastIndex_;
}

NoteDataObject* EditNoteView::note()
{
    const int index = noteIndex();
    // Points into the list itself, so it must not be kept across an insertion or removal.
    return index < 0 ? nullptr : &Global::notes[index];
}

void EditNoteView::initNote(const QVariant& data)
{
    bool ok = false;
    const qint64 identity = data.toLongLong(&ok);
    // Data that is not a number becomes -1, which takes the note-gone path below.
    identity_ = ok && data.isValid() && !data.isNull() ? identity : -1;
    const NoteDataObject* found = note();
    if (!found) {
        tellGoneAndGoBack();
        return;
    }
    const NoteDataObject& n = *found;
    // Chapter and verse are stored from zero: 2 and 15 show as 3:16. The month is too, but not the
    // day.
    const QString reference = Global::bookNames.value(n.book) + u' ' + QString::number(n.chapter + 1) + u':'
        + QString::number(n.verse + 1);
    title_ = u"Edit Note for "_qs + isolated(Global::bookNames.value(n.book)) + u' ' + QString::number(n.chapter + 1)
        + u':' + QString::number(n.verse + 1) + u" ("_qs + QString::number(n.year) + u'-' + QString::number(n.month + 1)
        + u'-' + QString::number(n.day) + u')';
    const QString verse = Global::bible1 ? Global::bible1->verse(n.book, n.chapter, n.verse) : QString();
    scriptureText_ = reference + u" - "_qs + verse;
    noteTitle_ = n.title;
    noteContent_ = n.note;
    emit noteChanged();
}

// Deleted while this screen was covered, or never there: nothing here may act on it.
void EditNoteView::tellGoneAndGoBack()
{
    identity_ = -1;
    noteGone_ = true;
    emit noteChanged();
    statusLine_.show(tr("This note has been deleted."), kGoneMessageMs);
    Timekeeper::current().arm(goBackTimeoutID, kGoneMessageMs, this, [] {
        if (kindrel* app = kindrel::instance())
            app->popScreen();
    });
}

void EditNoteView::saveNote(const QString& title, const QString& content)
{
    NoteDataObject* n = note();
    if (!n)
        return;
    // A pasted control character would make every later export a file no XML reader takes.
    n->title = xmlchars::carriable(title);
    n->note = xmlchars::carriable(content);
    // True when the filter changed either text; the signal then makes the fields show what was
    // really stored.
    const bool dropped = n->title != title || n->note != content;
    noteTitle_ = n->title;
    noteContent_ = n->note;
    if (dropped)
        emit noteChanged();
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
}

void EditNoteView::saveAndGoBack(const QString& title, const QString& content)
{
    saveNote(title, content);
    if (kindrel* app = kindrel::instance())
        app->popScreen();
}

void EditNoteView::keepEdits(const QString& title, const QString& content)
{
    const NoteDataObject* n = note();
    // Compares filtered text because the note holds filtered text; otherwise a dropped character
    // would count as an edit.
    if (n && (n->title != xmlchars::carriable(title) || n->note != xmlchars::carriable(content)))
        saveNote(title, content);
}

void EditNoteView::readBible()
{
    const NoteDataObject* n = note();
    if (!n)
        return;
    const int book = n->book, chapter = n->chapter, verse = n->verse;
    if (kindrel* app = kindrel::instance())
        app->openInReader(book, chapter, verse);
}

void EditNoteView::delNote()
{
    const int index = noteIndex();
    if (index < 0)
        return;
    Global::notes.removeAt(index);
    // Cleared before the screen is popped, so a late keepEdits finds no note and saves nothing.
    identity_ = -1;
    if (kindrel* app = kindrel::instance()) {
        app->saveSharedObjectData();
        app->popScreen();
    }
}
