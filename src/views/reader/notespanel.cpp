/*
 * Keeps what the notes panel says: its text, an optional marked-up form of it, and whether
 * stepping is possible. The mode and the places in commentary and notes live in Global, while the
 * chapter's notes and footnotes are cached here. loadUserNotes() must therefore run after a change
 * of chapter or of the notes, and before showCurrent(), which passes control to the show method of
 * the mode. Those methods fill the text, announce it with noteChanged() and ask for the top of the
 * panel. Stepping, taps on verses and changes of mode end in the same show methods.
 */
#include "views/reader/notespanel.h"

#include "library/commentary.h"
#include "model/global.h"
#include "study/referencefinder.h"
#include "study/styledtext.h"
#include "platform/timekeeper.h"
#include "platform/units.h"
#include "views/reader/appcalls.h"

#include <algorithm>

namespace {

constexpr int kNoteButtonsMs = 4000;

} // namespace

double NotesPanel::share()
{
    // The stored size is a percentage, so 35 gives 0.35 of the height; values outside 0 to 100 are
    // clamped, and a panel that is off takes nothing.
    return Global::notesToggle ? std::clamp(Global::noteBoxSize, 0.0, 100.0) / 100.0 : 0.0;
}

QString NotesPanel::toggleLabel()
{
    // The label names what a tap leads to, so it reads "Notes Off" while the panel is on.
    return Global::notesToggle ? u"Notes Off"_qs : u"Notes On"_qs;
}

void NotesPanel::toggle()
{
    Global::notesToggle = !Global::notesToggle;
    appcalls::save();
    emit boxChanged();
}

QString NotesPanel::commentaryTitle()
{
    // A commentary names itself; the generic title only stands in for one that does not.
    if (Global::cmty && !Global::cmty->title().isEmpty())
        return Global::cmty->title();
    return u"Brellum's Concise Commentary"_qs;
}

QStringList NotesPanel::modeNames()
{
    return {u"Commentary"_qs, u"User Notes"_qs, tr("Word study"), tr("Footnotes")};
}

int NotesPanel::mode()
{
    // A stored value outside the enum reads as user notes; it is not written back, so Global keeps
    // the odd value until a mode is set.
    return Global::noteBoxSelected >= Commentary && Global::noteBoxSelected <= Footnotes ? Global::noteBoxSelected
                                                                                         : UserNotes;
}

bool NotesPanel::editShown()
{
    return mode() == UserNotes;
}

int NotesPanel::fontPixels()
{
    return units::fontPixels(Global::noteFontSize);
}

void NotesPanel::loadUserNotes()
{
    // Collects indexes rather than records, so that notes_ and noteIndexes_ stay parallel: entry i
    // of one is entry i of the other. If the chapter's notes stand at indexes 0 (verse 5), 2
    // (verse 2) and 3 (verse 5), the order becomes 2, 0, 3; the stable sort keeps notes on one
    // verse in stored order.
    notes_.clear();
    noteIndexes_.clear();
    QList<int> order;
    for (int i = 0; i < Global::notes.size(); ++i) {
        const NoteDataObject& n = Global::notes.at(i);
        if (n.book == Global::currentBook && n.chapter == Global::currentCh)
            order << i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return Global::notes.at(a).verse < Global::notes.at(b).verse; });
    for (int i : std::as_const(order)) {
        notes_ << Global::notes.at(i);
        noteIndexes_ << i;
    }
    footnotes_.load();
    // Starts at the first verse that has footnotes; followVerse() may afterwards move it to one
    // that has none.
    footnoteVerse_ = footnotes_.isEmpty() ? 0 : footnotes_.verses().constFirst();
    emit noteChanged();
}

void NotesPanel::showCurrent()
{
    switch (mode()) {
    case Commentary: showCommentary(); break;
    case UserNotes: showUserNote(); break;
    case WordStudyMode: showWordStudy(); break;
    case Footnotes: showFootnotes(); break;
    }
}

void NotesPanel::showCommentary()
{
    stepEnabled_ = true;
    QString entry = Global::cmty ? Global::cmty->entry(Global::currentBook, Global::currentCh, Global::currentCommentary)
                                 : QString();
    // A commentary on some books or chapters only (the Psalms, notes here and there).
    if (Global::cmty && Global::cmty->entryCount(Global::currentBook, Global::currentCh) == 0)
        entry = tr("This commentary has nothing on this chapter.");
    text_ = commentaryTitle() + u"\n\n"_qs + entry + u"\n\n"_qs;
    // Markup is kept only when at least one link was made; otherwise it is empty and the plain
    // text stands alone. The title is plain text and has to be escaped before it joins the markup.
    const QString linked = linkReferences(entry, currentReferenceParser(), Global::currentBook, Global::currentCh);
    markup_ = linked.contains(u"<a "_qs) ? escapedForStyledText(commentaryTitle()) + u"<br><br>"_qs + linked + u"<br><br>"_qs
                                         : QString();
    emit noteChanged();
    emit positionRequested(0);
}

void NotesPanel::showUserNote()
{
    markup_.clear();
    if (notes_.isEmpty()) {
        stepEnabled_ = false;
        text_ = u"No user notes available for this chapter.\n\n"_qs;
    } else {
        // The note shown may have been deleted meanwhile; the chapter's first stands in.
        if (Global::currentNote < 0 || Global::currentNote >= notes_.size())
            Global::currentNote = 0;
        // currentNote is a position in the chapter's own list, not an index into Global::notes;
        // the verse is 0-based, hence the 1 added for display.
        const NoteDataObject& n = notes_.at(Global::currentNote);
        stepEnabled_ = true;
        text_ = u"User Note for Verse "_qs + QString::number(n.verse + 1) + u"\n\n"_qs + n.title + u'\n' + n.note
            + u"\n\n"_qs;
    }
    emit noteChanged();
    emit positionRequested(0);
}

void NotesPanel::showWordStudy()
{
    stepEnabled_ = wordStudy_.count() > 1;
    text_ = wordStudy_.text();
    markup_.clear();
    emit noteChanged();
    emit positionRequested(0);
}

void NotesPanel::showFootnotes()
{
    if (footnotes_.isEmpty()) {
        stepEnabled_ = false;
        text_ = tr("No footnotes in this chapter.") + u"\n\n"_qs;
        markup_.clear();
    } else if (!footnotes_.hasNotes(footnoteVerse_)) {
        // The verse the reader stands at has none: said so, rather than another verse's shown.
        stepEnabled_ = true;
        text_ = tr("No footnotes on verse %1.").arg(footnoteVerse_ + 1) + u"\n\n"_qs;
        markup_.clear();
    } else {
        stepEnabled_ = true;
        text_ = footnotes_.plainText(footnoteVerse_);
        markup_ = footnotes_.styledText(footnoteVerse_);
    }
    emit noteChanged();
    emit positionRequested(0);
}

bool NotesPanel::showWordAt(int bible, int book, int chapter, int verse, int offset)
{
    // The word is looked up only in word study mode. On false the panel's text stays as it was,
    // and the caller can treat the tap as one on the verse.
    if (mode() != WordStudyMode || !wordStudy_.lookUp(bible, book, chapter, verse, offset))
        return false;
    showWordStudy();
    return true;
}

void NotesPanel::followVerse(int bible, int verse)
{
    if (mode() == WordStudyMode && wordStudy_.lookUpVerse(bible, Global::currentBook, Global::currentCh, verse)) {
        showWordStudy();
    } else if (mode() == Footnotes) {
        // The same verse again is skipped, so the panel is not sent back to its top for nothing.
        if (verse != footnoteVerse_) {
            footnoteVerse_ = verse;
            showFootnotes();
        }
    }
}

void NotesPanel::showFootnotesOf(int verse)
{
    // Mode and verse are set before toggle(), which saves and emits boxChanged(), so listeners
    // already find the footnotes mode.
    Global::noteBoxSelected = Footnotes;
    footnoteVerse_ = verse;
    if (!Global::notesToggle)
        toggle();
    showFootnotes();
}

void NotesPanel::step(int delta)
{
    // Each step starts the time-out again, even one that finds nothing further, so the buttons
    // stay while they are in use.
    restartButtonsTimeout();
    if (mode() == WordStudyMode) {
        if (wordStudy_.step(delta))
            showWordStudy();
        return;
    }
    if (mode() == Footnotes) {
        const int next = footnotes_.neighbour(footnoteVerse_, delta);
        if (next < 0)
            return;
        footnoteVerse_ = next;
        showFootnotes();
    } else if (mode() == Commentary) {
        const int count = Global::cmty ? Global::cmty->entryCount(Global::currentBook, Global::currentCh) : 0;
        // Stepping stops at the ends and does not wrap: with 3 entries, going on from entry 2
        // gives 3, which is refused.
        const int next = Global::currentCommentary + delta;
        if (next < 0 || next >= count)
            return;
        Global::currentCommentary = next;
        showCommentary();
    } else {
        const int next = Global::currentNote + delta;
        if (next < 0 || next >= notes_.size())
            return;
        Global::currentNote = next;
        showUserNote();
    }
}

void NotesPanel::editNote()
{
    if (noteIndexes_.isEmpty())
        return;
    // currentNote may lie outside this chapter's list, so it is clamped first. The index found
    // then leads to the record in Global::notes itself, not to the copy in notes_; the check below
    // covers a list that has shrunk since it was loaded.
    const int shown = std::clamp(Global::currentNote, 0, int(noteIndexes_.size()) - 1);
    const int index = noteIndexes_.at(shown);
    if (index >= Global::notes.size())
        return;
    appcalls::openNoteEditor(Global::notes.at(index));
}

bool NotesPanel::showNoteOn(int verse)
{
    // notes_ is sorted by verse with stored order kept, so the first match is the earliest stored
    // note on the verse.
    for (int i = 0; i < notes_.size(); ++i) {
        if (notes_.at(i).verse != verse)
            continue;
        if (!Global::notesToggle)
            toggle();
        Global::noteBoxSelected = 1;
        Global::currentNote = i;
        showUserNote();
        return true;
    }
    return false;
}

void NotesPanel::setMode(int index)
{
    Global::noteBoxSelected = index >= Commentary && index <= Footnotes ? index : UserNotes;
    showCurrent();
}

void NotesPanel::modeListTapped()
{
    restartButtonsTimeout();
}

void NotesPanel::tapped()
{
    if (!buttonsShown_) {
        buttonsShown_ = true;
        emit buttonsShownChanged();
    }
    restartButtonsTimeout();
}

void NotesPanel::restartButtonsTimeout()
{
    Timekeeper::current().arm(buttonsTimeoutId_, kNoteButtonsMs, this, [this] { closeButtons(); });
}

void NotesPanel::closeButtons()
{
    if (buttonsShown_) {
        buttonsShown_ = false;
        emit buttonsShownChanged();
    }
    // Sent even when the buttons were hidden already, so an open mode list closes in either case.
    emit modeListCloseRequested();
}

void NotesPanel::closeButtonsIfArmed()
{
    if (buttonsTimeoutId_ != -1) {
        Timekeeper::current().cancel(buttonsTimeoutId_);
        closeButtons();
    }
}

void NotesPanel::cancelTimeout()
{
    if (buttonsTimeoutId_ != -1)
        Timekeeper::current().cancel(buttonsTimeoutId_);
}
