#include "views/reader/verseactions.h"

#include "library/bibletext.h"
#include "model/global.h"
#include "platform/timekeeper.h"
#include "views/reader/appcalls.h"
#include "views/reader/chaptercontent.h"
#include "views/reader/chapterrowsmodel.h"
#include "views/reader/readerstatus.h"
#include "views/reader/verseselection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

constexpr int kStatusMessageMs = 2000;

} // namespace

VerseActions::VerseActions(VerseSelection& selection, ReaderStatus& status, ChapterRowsModel& rows)
    : selection_(selection), status_(status), rows_(rows)
{
}

void VerseActions::setHighlight(int code)
{
    const int verse = selection_.verse();
    if (verse < 0 || code < 0 || code > 6)
        return;
    Global::highlights.set(Global::currentBook, Global::currentCh, verse, code);
    rows_.highlightsChanged();
    appcalls::save();
    // The bars stay for another choice of colour; an earlier message does not.
    status_.cancelClearing();
    selection_.rearm();
    status_.clear();
}

void VerseActions::addBookmark()
{
    const int verse = selection_.verse();
    if (verse < 0)
        return;
    const BookmarkEntry entry{Global::currentBook, Global::currentCh, verse};
    const qsizetype found = Global::bookmarks.indexOf(entry);
    if (found >= 0)
        Global::bookmarks.removeAt(found);
    Global::bookmarks.append(entry);
    appcalls::save();
    status_.show(u"\nBookmark added for verse "_qs + QString::number(verse + 1) + u"\n "_qs, kStatusMessageMs);
}

void VerseActions::addNote()
{
    const int verse = selection_.verse();
    if (verse < 0)
        return;
    const QDate today = Timekeeper::current().now().date();
    NoteDataObject note;
    note.book = Global::currentBook;
    note.chapter = Global::currentCh;
    note.verse = verse;
    note.year = today.year();
    note.month = today.month() - 1;
    note.day = today.day();
    Global::notes.append(note);
    appcalls::save();
    status_.cancelClearing();
    status_.clear();
    appcalls::openNoteEditor(Global::notes.last());
}

void VerseActions::copyToClipboard()
{
    const int verse = selection_.verse();
    if (verse < 0)
        return;
    const int book = Global::currentBook;
    const int chapter = Global::currentCh;
    QString text = Global::bookNames.value(book) + u' ' + QString::number(chapter + 1) + u':'
        + QString::number(verse + 1) + u'\n';
    if (Global::bible1 && ChapterContent::hasTestament(Global::bible1selected, book))
        text += Global::bible1->verse(book, chapter, verse);
    if (Global::parallelMode && Global::bible2 && ChapterContent::hasTestament(Global::bible2selected, book))
        text += u'\n' + Global::bible2->verse(book, chapter, verse);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
    status_.show(u"\nText copied to clipboard"_qs + u"\n "_qs, kStatusMessageMs);
}
