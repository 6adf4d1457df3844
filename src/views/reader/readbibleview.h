#pragma once

#include "views/reader/chapterviewport.h"
#include "views/reader/notespanel.h"
#include "views/reader/readerbars.h"
#include "views/reader/readerlistening.h"
#include "views/reader/readerstatus.h"
#include "views/reader/readingplace.h"
#include "views/reader/scrollpositions.h"
#include "views/reader/translationchoice.h"
#include "views/reader/verseactions.h"
#include "views/reader/versemarks.h"
#include "views/reader/versepress.h"
#include "views/reader/verseselection.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The reader screen: what the QML screen binds to and calls, over the chapter of the reading
// position, the tabs, the translation choice, the verse selection and its actions, the notes
// panel and the status line. It keeps the order of a rebuild and hands the rest to its parts.
//
// Its properties are FINAL: the screen's components reach them through a property of theirs,
// and the QML compiler compiles such a binding only for a member no subtype can shadow. Left to
// the interpreter, the notes panel's text went through the script heap at every rebuild.
class ReadBibleView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChapterRowsModel* rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int layout READ layout NOTIFY chapterChanged FINAL)
    Q_PROPERTY(bool sideBySide READ sideBySide NOTIFY chapterChanged FINAL)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged FINAL)
    Q_PROPERTY(double bibleRowHeight READ bibleRowHeight CONSTANT FINAL)
    Q_PROPERTY(QStringList biblesDP READ biblesDP NOTIFY setUpChanged FINAL)
    Q_PROPERTY(int bible1index READ bible1index NOTIFY biblesChanged FINAL)
    Q_PROPERTY(int bible2index READ bible2index NOTIFY biblesChanged FINAL)
    Q_PROPERTY(bool parallel READ parallel NOTIFY biblesChanged FINAL)
    Q_PROPERTY(QColor fontColor READ fontColor NOTIFY setUpChanged FINAL)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY tabsChanged FINAL)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY tabsChanged FINAL)
    Q_PROPERTY(double notesShare READ notesShare NOTIFY notesBoxChanged FINAL)
    Q_PROPERTY(QString toggleNotesLabel READ toggleNotesLabel NOTIFY notesBoxChanged FINAL)
    Q_PROPERTY(QString toggleParallelLabel READ toggleParallelLabel NOTIFY biblesChanged FINAL)
    Q_PROPERTY(QStringList highlighterButtons READ highlighterButtons NOTIFY barsChanged FINAL)
    Q_PROPERTY(QStringList noteButtons READ noteButtons NOTIFY barsChanged FINAL)
    Q_PROPERTY(double noteButtonHeight READ noteButtonHeight NOTIFY barsChanged FINAL)
    Q_PROPERTY(int verseSelected READ verseSelected NOTIFY verseSelectedChanged FINAL)
    // The selected range, 0-based, -1 for none; one verse is a range of one.
    Q_PROPERTY(int selectionFirst READ selectionFirst NOTIFY verseSelectedChanged FINAL)
    Q_PROPERTY(int selectionLast READ selectionLast NOTIFY verseSelectedChanged FINAL)
    Q_PROPERTY(QVariant navigationVerse READ navigationVerse NOTIFY navigationVerseChanged FINAL)
    // Where the verse to scroll to belongs, for the screen to give back on a return.
    Q_PROPERTY(QVariant navigationPlace READ navigationPlace CONSTANT FINAL)
    Q_PROPERTY(int rebuildCount READ rebuildCount NOTIFY chapterChanged FINAL)
    // Whether the screen has shown its first frame; until then only the visible rows are made.
    Q_PROPERTY(bool frameShown READ frameShown WRITE setFrameShown NOTIFY frameShownChanged FINAL)
    Q_PROPERTY(bool verseMenuShown READ verseMenuShown NOTIFY verseSelectedChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool statusShown READ statusShown NOTIFY statusChanged FINAL)
    Q_PROPERTY(QStringList noteBoxDP READ noteBoxDP CONSTANT FINAL)
    Q_PROPERTY(int noteBoxSelected READ noteBoxSelected NOTIFY noteChanged FINAL)
    Q_PROPERTY(QString noteText READ noteText NOTIFY noteChanged FINAL)
    Q_PROPERTY(QString noteMarkup READ noteMarkup NOTIFY noteChanged FINAL)
    Q_PROPERTY(int noteFontPixels READ noteFontPixels NOTIFY setUpChanged FINAL)
    Q_PROPERTY(bool stepButtonsEnabled READ stepButtonsEnabled NOTIFY noteChanged FINAL)
    Q_PROPERTY(bool editNoteEnabled READ editNoteEnabled NOTIFY noteChanged FINAL)
    Q_PROPERTY(bool editNoteShown READ editNoteShown NOTIFY noteChanged FINAL)
    Q_PROPERTY(bool wordSearchShown READ wordSearchShown NOTIFY noteChanged FINAL)
    Q_PROPERTY(bool noteButtonsShown READ noteButtonsShown NOTIFY noteButtonsShownChanged FINAL)
    Q_PROPERTY(bool showsListenedChapter READ showsListenedChapter NOTIFY listenedPlaceChanged FINAL)

public:
    explicit ReadBibleView(QObject* parent = nullptr);
    ~ReadBibleView() override;

    // Set-up, once per screen instance; `navigation` is an optional 0-based verse index,
    // `place` the navigationPlace of the instance before this one on the same screen.
    Q_INVOKABLE void initView(const QVariant& navigation, const QVariant& place = {});
    Q_INVOKABLE void loadBibleText();

    // Geometry reported by the screen, in logical pixels.
    Q_INVOKABLE void resizeHandler(double textAreaWidth);
    Q_INVOKABLE void textAreaHeightChanged(double textAreaWidth, double notesPanelHeight);
    Q_INVOKABLE void setViewport(double contentY, double height) { chapter_.setViewport(contentY, height); }

    Q_INVOKABLE void goPrev();
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void handleSwipe(int offsetX);
    Q_INVOKABLE void goToTab(int n);
    Q_INVOKABLE void setBible1(int position);
    Q_INVOKABLE void setBible2(int position);
    Q_INVOKABLE void toggleNotesBox() { notes_.toggle(); }
    Q_INVOKABLE void toggleParallel();
    Q_INVOKABLE void scroller1OnScroll(double y);
    Q_INVOKABLE void scroller2OnScroll(double y);
    Q_INVOKABLE void scrollToVerse(int verse) { chapter_.scrollToVerse(verse); }
    Q_INVOKABLE void drawHighlights() { chapter_.rows()->highlightsChanged(); }
    // The colour a highlight code paints, at full strength, for the bar's buttons.
    Q_INVOKABLE QColor solidHighlightColour(int code) const;
    // The screen is covered or left: a scroll position still waiting to be saved is saved now.
    Q_INVOKABLE void deactivateView();

    // Verse selection and the actions on the selected verse.
    Q_INVOKABLE void verseClick(int idnum);
    // Extends the selection from the verse tapped to this one (a long press, Shift and a tap).
    Q_INVOKABLE void extendSelection(int idnum);
    // The one tap handler of the chapter content: the row under content position y. x, where
    // known, lets word study find the word under the tap, and finds a verse's note mark, whose
    // tap opens the note; with `extend` (Shift held) the selection reaches to the verse.
    Q_INVOKABLE void verseTapAt(double y, double x = -1, bool extend = false);
    // A link of the notes panel: a reference opens the reader there, over this one.
    Q_INVOKABLE void openLink(const QString& link);
    // Back to the place a jump (a link, a reference typed) left: the screen keeps it while the
    // reader opened covers it, and hands it over when it is built again.
    Q_INVOKABLE void returnTo(const QVariant& place);
    // Word study's search for every verse with the word shown.
    Q_INVOKABLE void findEveryVerse() { notes_.findEveryVerse(); }
    // A finger down on the text and up again (or taken over by a scroll or a swipe): held long
    // enough, it extends the selection to the verse it rests on.
    Q_INVOKABLE void versePressedAt(double y);
    Q_INVOKABLE void versePressEnded() { press_.ended(); }
    // By keyboard: selects the verse before or after the selection (the first with none) and
    // returns it, -1 when there is none there.
    Q_INVOKABLE int stepSelection(int by);
    // By keyboard: moves the extended end of the selection by one verse and returns it.
    Q_INVOKABLE int extendSelectionBy(int by);
    // Scrolls the text as little as brings the verse into sight.
    Q_INVOKABLE void revealVerse(int verse) { chapter_.revealVerse(verse); }
    // The user's note on a verse of the chapter, in the notes panel (the verse's mark tapped);
    // for the selection, its first verse that has one.
    Q_INVOKABLE void openVerseNote(int idnum);
    Q_INVOKABLE void openSelectedNote();
    Q_INVOKABLE void closeMenu() { selection_.close(); }
    Q_INVOKABLE void clearStatusLabel() { status_.clear(); }
    Q_INVOKABLE void setHighlight(int code);
    Q_INVOKABLE void addBookmark();
    Q_INVOKABLE void addNote();
    Q_INVOKABLE void copyToClipboard();
    // Listen: reads the chapter aloud from the selected verse, else the first on screen.
    Q_INVOKABLE void listen();
    // Opens the chapter being read aloud, at its verse.
    Q_INVOKABLE void goToListened();

    // The notes panel.
    Q_INVOKABLE void loadUserNotes() { notes_.loadUserNotes(); }
    Q_INVOKABLE void loadCurrentCommentary() { notes_.showCommentary(); }
    Q_INVOKABLE void loadCurrentUserNote() { notes_.showUserNote(); }
    Q_INVOKABLE void goPrevNote() { notes_.step(-1); }
    Q_INVOKABLE void goNextNote() { notes_.step(1); }
    Q_INVOKABLE void editNote();
    Q_INVOKABLE void noteBoxTypeChange(int index) { notes_.setMode(index); }
    // The notes panel's footnotes of a verse, as a tap on one of its markers shows them.
    Q_INVOKABLE void showFootnotesOf(int verse) { notes_.showFootnotesOf(verse); }
    Q_INVOKABLE void noteBoxTypeClicked() { notes_.modeListTapped(); }
    Q_INVOKABLE void noteClick() { notes_.tapped(); }
    Q_INVOKABLE void closeNoteButtons() { notes_.closeButtons(); }

    // The y of a row of the chapter content (row 0 the header, v + 1 verse v), exact.
    Q_INVOKABLE double rowY(int row) { return chapter_.rowY(row); }
    Q_INVOKABLE double rowHeight(int row) { return chapter_.rowHeight(row); }

    ChapterRowsModel* rows() { return chapter_.rows(); }
    int layout() const { return int(chapter_.content().layout); }
    bool sideBySide() const { return chapter_.content().layout == ChapterLayoutKind::SideBySide; }
    double contentHeight() const { return chapter_.contentHeight(); }
    double bibleRowHeight() const { return ChapterViewport::bibleRowHeight(); }
    QStringList biblesDP() const { return translations_.names(); }
    int bible1index() const { return translations_.first(); }
    int bible2index() const { return translations_.second(); }
    bool parallel() const { return TranslationChoice::parallel(); }
    QColor fontColor() const { return fontColor_; }
    QStringList tabLabels() const;
    int currentTab() const;
    double notesShare() const { return NotesPanel::share(); }
    QString toggleNotesLabel() const { return NotesPanel::toggleLabel(); }
    QString toggleParallelLabel() const { return TranslationChoice::toggleParallelLabel(); }
    QStringList highlighterButtons() const { return bars_.highlighterButtons(); }
    QStringList noteButtons() const { return bars_.noteButtons(); }
    double noteButtonHeight() const { return bars_.noteButtonHeight(); }
    int verseSelected() const { return selection_.verse(); }
    int selectionFirst() const { return selection_.first(); }
    int selectionLast() const { return selection_.last(); }
    // The user's marks on a verse of the chapter shown (VerseMarks::Mark).
    int marksOf(int verse) const { return marks_.at(verse); }
    QVariant navigationVerse() const;
    QVariant navigationPlace() const;
    // Times the chapter was laid out; builds of what it holds, apart (a change of width lays
    // it out again without building it).
    int rebuildCount() const { return rebuilds_; }
    int chapterBuildCount() const { return chapter_.builds(); }
    bool frameShown() const { return chapter_.frameShown(); }
    void setFrameShown(bool shown);
    bool verseMenuShown() const { return selection_.verse() >= 0; }
    QString statusText() const { return status_.text(); }
    bool statusShown() const { return status_.shown(); }
    QStringList noteBoxDP() const { return NotesPanel::modeNames(); }
    int noteBoxSelected() const { return NotesPanel::mode(); }
    QString noteText() const { return notes_.text(); }
    QString noteMarkup() const { return notes_.markup(); }
    // What lies under a point of the text area's content (for a tap on a word).
    TextHit textHitAt(double x, double y) { return chapter_.hitAt(x, y); }
    int noteFontPixels() const { return NotesPanel::fontPixels(); }
    bool stepButtonsEnabled() const { return notes_.stepEnabled(); }
    bool editNoteEnabled() const { return notes_.editEnabled(); }
    bool editNoteShown() const { return NotesPanel::editShown(); }
    bool noteButtonsShown() const { return notes_.buttonsShown(); }
    bool showsListenedChapter() const { return listening_.readingShownChapter(); }
    bool wordSearchShown() const { return notes_.wordSearchShown(); }
    bool active() const { return active_; }
    const QList<int>& userNoteIndexes() const { return notes_.noteIndexes(); }

    // The panel's title line for a commentary: its own title, or the generic one.
    static QString commentaryTitle() { return NotesPanel::commentaryTitle(); }

    const ChapterContent& content() const { return chapter_.content(); }
    static QColor themeTextColour(int theme);

signals:
    void frameShownChanged();
    void setUpChanged();
    void biblesChanged();
    void chapterChanged();
    void contentHeightChanged();
    void tabsChanged();
    void notesBoxChanged();
    void barsChanged();
    void verseSelectedChanged();
    void navigationVerseChanged();
    void statusChanged();
    void noteChanged();
    void noteButtonsShownChanged();
    void listenedPlaceChanged();
    // The notes-type list is to close (the note-button bar hides).
    void noteBoxListCloseRequested();
    // The screen moves its scrollers to these positions.
    void scroller1PositionRequested(double y);
    void scroller2PositionRequested(double y);

private:
    void layOutAtWidth();
    bool wordTapAt(double y, double x);
    void moveTo(const std::optional<ReadingPlace>& place);
    void arrangeBars();
    void clearNavigationVerse();
    // The marks follow the bookmarks and the chapter's notes as they stand.
    void refreshMarks();
    // Another part of the application replaced notes, highlights or bookmarks (an import).
    void userDataChanged();

    // Parts, in the order they are made: the selection and its actions reach the chapter's rows.
    ChapterViewport chapter_;
    TranslationChoice translations_;
    VerseSelection selection_;
    ReaderStatus status_;
    VerseActions actions_;
    NotesPanel notes_;
    VerseMarks marks_;
    VersePress press_;
    ReaderBars bars_;
    ScrollPositions scrolls_;
    ReaderListening listening_;

    QColor fontColor_;
    bool initialised_ = false;
    bool resizePending_ = false;
    bool barsPending_ = false;
    double pendingBarsWidth_ = 0;
    double pendingNotesHeight_ = 0;
    std::optional<int> navigationVerse_; // -1 the header, v a verse
    ReadingPlace navigationPlace_;
    int rebuilds_ = 0;
    bool saveAfterFrame_ = false;
    // Only the screen on top acts: a covered reader neither rebuilds nor writes Global.
    bool active_ = false;
};
