#pragma once

#include "model/records.h"
#include "views/reader/wordstudy.h"
#include "views/reader/chapterfootnotes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The notes panel under the text: its share of the height, what it shows in either mode (the
// commentary's entries or the user's notes on the chapter), stepping through them, and the
// bar of note buttons that a tap on the panel brings up for a while.
class NotesPanel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The panel's modes, in the order the mode list offers them (Global::noteBoxSelected).
    enum Mode { Commentary = 0, UserNotes = 1, WordStudyMode = 2, Footnotes = 3 };

    static double share();
    static QString toggleLabel();
    void toggle();

    static QStringList modeNames();
    static int mode();
    static bool editShown();
    static int fontPixels();
    // The panel's title line for a commentary: its own title, or the generic one.
    static QString commentaryTitle();

    QString text() const { return text_; }
    // The same as StyledText with its references as links, when it has any; empty otherwise.
    QString markup() const { return markup_; }
    bool stepEnabled() const { return stepEnabled_; }
    bool editEnabled() const { return !noteIndexes_.isEmpty(); }
    bool buttonsShown() const { return buttonsShown_; }
    // Where the chapter's notes stand in Global::notes, in the order the panel steps through them.
    const QList<int>& noteIndexes() const { return noteIndexes_; }

    void loadUserNotes();
    void showCurrent();
    void showCommentary();
    void showUserNote();
    void showWordStudy();
    // A tap on a word in word study: its entry, when the translation numbers it; false otherwise.
    bool showWordAt(int bible, int book, int chapter, int verse, int offset);
    // The verse the reader stands at (opened at, selected, by keyboard too): word study shows
    // its first tagged word in `bible`, the footnotes its notes or the next verse's that has any.
    void followVerse(int bible, int verse);
    bool wordSearchShown() const { return mode() == WordStudyMode && wordStudy_.hasWord(); }
    void findEveryVerse() { wordStudy_.findEveryVerse(); }
    void showFootnotes();
    // Shows the footnotes of a verse (a tap on its marker), opening the panel if it is closed.
    void showFootnotesOf(int verse);
    void step(int delta);
    void editNote();
    // The chapter's first note on a verse, in user-notes mode with the panel on; false when
    // the verse has none.
    bool showNoteOn(int verse);
    void setMode(int index);
    void modeListTapped();
    void tapped();
    void closeButtons();
    // As closeButtons, but only when their time-out was ever armed (the bars are laid out anew).
    void closeButtonsIfArmed();
    void cancelTimeout();

signals:
    void boxChanged();
    void noteChanged();
    void buttonsShownChanged();
    // The mode list is to close (the note-button bar hides).
    void modeListCloseRequested();
    void positionRequested(double y);

private:
    void restartButtonsTimeout();

    WordStudy wordStudy_;
    QList<NoteDataObject> notes_;
    QList<int> noteIndexes_;
    ChapterFootnotes footnotes_;
    int footnoteVerse_ = 0; // the verse (0-based) whose notes are shown, or said to be none
    QString text_;
    QString markup_;
    bool stepEnabled_ = true;
    bool buttonsShown_ = false;
    int buttonsTimeoutId_ = -1;
};
