/*
 * Loads one note from Global::notes into display fields and writes edits back to the same element.
 * initNote() picks the note by its list position, and the later actions check that position again
 * through hasNote() before they touch the list. Changes are then handed to the application to
 * save.
 */
#include "views/editnoteview.h"

#include "app/kindrel.h"
#include "library/bibletext.h"
#include "model/global.h"

bool EditNoteView::hasNote() const
{
    return selectedNote >= 0 && selectedNote < Global::notes.size();
}

void EditNoteView::initNote(const QVariant& data)
{
    bool ok = false;
    const int index = data.toInt(&ok);
    selectedNote = ok && data.isValid() && !data.isNull() ? index : -1;
    // A note that is not there (gone meanwhile) leaves the fields empty and every action idle.
    if (!hasNote()) {
        selectedNote = -1;
        emit noteChanged();
        return;
    }
    const NoteDataObject& n = Global::notes.at(selectedNote);
    // Chapter and verse are stored from zero: 2 and 15 read as 3:16.
    const QString reference = Global::bookNames.value(n.book) + u' ' + QString::number(n.chapter + 1) + u':'
        + QString::number(n.verse + 1);
    // The month is stored from zero too, but the day is not: month 11, day 5 shows as 12-5.
    title_ = u"Edit Note for "_qs + reference + u" ("_qs + QString::number(n.year) + u'-' + QString::number(n.month + 1)
        + u'-' + QString::number(n.day) + u')';
    const QString verse = Global::bible1 ? Global::bible1->verse(n.book, n.chapter, n.verse) : QString();
    scriptureText_ = reference + u" - "_qs + verse;
    noteTitle_ = n.title;
    noteContent_ = n.note;
    emit noteChanged();
}

void EditNoteView::saveNote(const QString& title, const QString& content)
{
    if (!hasNote())
        return;
    NoteDataObject& n = Global::notes[selectedNote];
    n.title = title;
    n.note = content;
    noteTitle_ = title;
    noteContent_ = content;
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
    if (!hasNote())
        return;
    const NoteDataObject& n = Global::notes.at(selectedNote);
    // Unchanged text causes no save.
    if (n.title != title || n.note != content)
        saveNote(title, content);
}

void EditNoteView::readBible()
{
    if (!hasNote())
        return;
    // A copy stays valid even if the list changes during the call.
    const NoteDataObject n = Global::notes.at(selectedNote);
    if (kindrel* app = kindrel::instance())
        app->openInReader(n.book, n.chapter, n.verse);
}

void EditNoteView::delNote()
{
    if (!hasNote())
        return;
    Global::notes.removeAt(selectedNote);
    // Removal shifts later notes down by one. Clearing the index stops a keepEdits() that follows
    // from overwriting the note now at that position.
    selectedNote = -1;
    if (kindrel* app = kindrel::instance()) {
        app->saveSharedObjectData();
        app->popScreen();
    }
}
