/*
 * Applies the bars' actions to the selection, working from the current book and chapter in Global
 * and the 0-based verse range of VerseSelection. Highlights, bookmarks and notes are changed in
 * the global lists first and then saved through appcalls, while a copy only goes to the clipboard.
 * Each action returns at once when no verse is selected, so the loops over the range start from a
 * real verse.
 */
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

// The verses first to last of one translation as one paragraph; a verse the translation has no
// text for leaves no gap.
QString passage(const BibleText& text, int book, int chapter, int first, int last)
{
    // A single verse is returned as the text gives it; only the verses of a range are trimmed and
    // joined.
    if (first == last)
        return text.verse(book, chapter, first);
    QString out;
    for (int v = first; v <= last; ++v) {
        const QString verse = text.verse(book, chapter, v).trimmed();
        if (verse.isEmpty())
            continue;
        // The space goes in only before a verse that follows another, so skipped verses at either
        // end leave none behind.
        if (!out.isEmpty())
            out += u' ';
        out += verse;
    }
    return out;
}

} // namespace

VerseActions::VerseActions(VerseSelection& selection, ReaderStatus& status, ChapterRowsModel& rows)
    : selection_(selection), status_(status), rows_(rows)
{
}

void VerseActions::setHighlight(int code)
{
    // Seven codes are accepted, 0 to 6; another one changes nothing and leaves the time-out as it
    // was.
    if (selection_.verse() < 0 || code < 0 || code > 6)
        return;
    for (int verse = selection_.first(); verse <= selection_.last(); ++verse)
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
    if (selection_.verse() < 0)
        return;
    // Each verse of a range as if bookmarked alone, in verse order: the range's last is the newest.
    for (int verse = selection_.first(); verse <= selection_.last(); ++verse) {
        const BookmarkEntry entry{Global::currentBook, Global::currentCh, verse};
        // An existing bookmark is taken out before it is appended, so it moves to the end and is
        // not listed twice: with verses 4, 9 stored, bookmarking 4 gives 9, 4.
        const qsizetype found = Global::bookmarks.indexOf(entry);
        if (found >= 0)
            Global::bookmarks.removeAt(found);
        Global::bookmarks.append(entry);
    }
    appcalls::save();
    const QString message = selection_.isRange()
        ? tr("\nBookmarks added for verses %1-%2\n ").arg(selection_.first() + 1).arg(selection_.last() + 1)
        : u"\nBookmark added for verse "_qs + QString::number(selection_.verse() + 1) + u"\n "_qs;
    status_.show(message, kStatusMessageMs);
}

void VerseActions::addNote()
{
    if (selection_.verse() < 0)
        return;
    // A note belongs to one verse: a range's first, where its reference begins.
    const int verse = selection_.first();
    const QDate today = Timekeeper::current().now().date();
    NoteDataObject note;
    note.book = Global::currentBook;
    note.chapter = Global::currentCh;
    note.verse = verse;
    note.year = today.year();
    // QDate counts months from 1 and the note from 0, so January is stored as 0.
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
    if (selection_.verse() < 0)
        return;
    const int book = Global::currentBook;
    const int chapter = Global::currentCh;
    const int first = selection_.first();
    const int last = selection_.last();
    // Chapter and verse are stored from 0 and written from 1: chapter 2, verses 15 to 17 come out
    // as 3:16-18.
    QString text = Global::bookNames.value(book) + u' ' + QString::number(chapter + 1) + u':' + QString::number(first + 1);
    if (last > first)
        text += u'-' + QString::number(last + 1);
    text += u'\n';
    // A translation without this book's testament adds no text, but the reference is still copied.
    if (Global::bible1 && ChapterContent::hasTestament(Global::bible1selected, book))
        text += passage(*Global::bible1, book, chapter, first, last);
    if (Global::parallelMode && Global::bible2 && ChapterContent::hasTestament(Global::bible2selected, book))
        text += u'\n' + passage(*Global::bible2, book, chapter, first, last);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
    status_.show(u"\nText copied to clipboard"_qs + u"\n "_qs, kStatusMessageMs);
}
