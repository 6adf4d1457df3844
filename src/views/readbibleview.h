#pragma once

#include "views/chapterlayout.h"
#include "views/chapterrowsmodel.h"
#include "model/records.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// The reader: the chapter of the reading position in one of three layouts, the five tabs,
// previous and next across the canon, the translation lists, the shares of the height and
// the bars that depend on the text area's size. The QML screen lays it out and calls in.
class kindrel;

class ReadBibleView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChapterRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(int layout READ layout NOTIFY chapterChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(double bibleRowHeight READ bibleRowHeight CONSTANT)
    Q_PROPERTY(QStringList biblesDP READ biblesDP NOTIFY setUpChanged)
    Q_PROPERTY(int bible1index READ bible1index NOTIFY biblesChanged)
    Q_PROPERTY(int bible2index READ bible2index NOTIFY biblesChanged)
    Q_PROPERTY(bool parallel READ parallel NOTIFY biblesChanged)
    Q_PROPERTY(QColor fontColor READ fontColor NOTIFY setUpChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY tabsChanged)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY tabsChanged)
    Q_PROPERTY(double notesShare READ notesShare NOTIFY notesBoxChanged)
    Q_PROPERTY(QString toggleNotesLabel READ toggleNotesLabel NOTIFY notesBoxChanged)
    Q_PROPERTY(QString toggleParallelLabel READ toggleParallelLabel NOTIFY biblesChanged)
    Q_PROPERTY(QStringList highlighterButtons READ highlighterButtons NOTIFY barsChanged)
    Q_PROPERTY(QStringList noteButtons READ noteButtons NOTIFY barsChanged)
    Q_PROPERTY(double noteButtonHeight READ noteButtonHeight NOTIFY barsChanged)
    Q_PROPERTY(int verseSelected READ verseSelected NOTIFY verseSelectedChanged)
    Q_PROPERTY(QVariant navigationVerse READ navigationVerse NOTIFY navigationVerseChanged)
    // Where the verse to scroll to belongs, for the screen to give back on a return.
    Q_PROPERTY(QVariant navigationPlace READ navigationPlace CONSTANT)
    Q_PROPERTY(int rebuildCount READ rebuildCount NOTIFY chapterChanged)
    // Whether the screen has shown its first frame; until then only the visible rows are made.
    Q_PROPERTY(bool frameShown READ frameShown WRITE setFrameShown NOTIFY frameShownChanged)
    Q_PROPERTY(bool verseMenuShown READ verseMenuShown NOTIFY verseSelectedChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(bool statusShown READ statusShown NOTIFY statusChanged)
    Q_PROPERTY(QStringList noteBoxDP READ noteBoxDP CONSTANT)
    Q_PROPERTY(int noteBoxSelected READ noteBoxSelected NOTIFY noteChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY noteChanged)
    Q_PROPERTY(int noteFontPixels READ noteFontPixels NOTIFY setUpChanged)
    Q_PROPERTY(bool stepButtonsEnabled READ stepButtonsEnabled NOTIFY noteChanged)
    Q_PROPERTY(bool editNoteEnabled READ editNoteEnabled NOTIFY noteChanged)
    Q_PROPERTY(bool editNoteShown READ editNoteShown NOTIFY noteChanged)
    Q_PROPERTY(bool noteButtonsShown READ noteButtonsShown NOTIFY noteButtonsShownChanged)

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
    Q_INVOKABLE void setViewport(double contentY, double height);

    Q_INVOKABLE void goPrev();
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void handleSwipe(int offsetX);
    Q_INVOKABLE void goToTab(int n);
    Q_INVOKABLE void setBible1(int position);
    Q_INVOKABLE void setBible2(int position);
    Q_INVOKABLE void toggleNotesBox();
    Q_INVOKABLE void toggleParallel();
    Q_INVOKABLE void scroller1OnScroll(double y);
    Q_INVOKABLE void scroller2OnScroll(double y);
    Q_INVOKABLE void scrollToVerse(int verse);
    Q_INVOKABLE void drawHighlights();
    // The colour a highlight code paints, at full strength, for the bar's buttons.
    Q_INVOKABLE QColor solidHighlightColour(int code) const;
    // The screen is covered or left: a scroll position still waiting to be saved is saved now.
    Q_INVOKABLE void deactivateView();

    // Verse selection and the actions on the selected verse.
    Q_INVOKABLE void verseClick(int idnum);
    // The one tap handler of the chapter content: the row under content position y.
    Q_INVOKABLE void verseTapAt(double y);
    Q_INVOKABLE void closeMenu();
    Q_INVOKABLE void clearStatusLabel();
    Q_INVOKABLE void setHighlight(int code);
    Q_INVOKABLE void addBookmark();
    Q_INVOKABLE void addNote();
    Q_INVOKABLE void copyToClipboard();

    // The notes panel.
    Q_INVOKABLE void loadUserNotes();
    Q_INVOKABLE void loadCurrentCommentary();
    Q_INVOKABLE void loadCurrentUserNote();
    Q_INVOKABLE void goPrevNote();
    Q_INVOKABLE void goNextNote();
    Q_INVOKABLE void editNote();
    Q_INVOKABLE void noteBoxTypeChange(int index);
    Q_INVOKABLE void noteBoxTypeClicked();
    Q_INVOKABLE void noteClick();
    Q_INVOKABLE void closeNoteButtons();

    // The y of a row of the chapter content (row 0 the header, v + 1 verse v), exact.
    Q_INVOKABLE double rowY(int row);
    Q_INVOKABLE double rowHeight(int row);

    ChapterRowsModel* rows() { return &rows_; }
    int layout() const { return int(content_.layout); }
    double contentHeight() const { return layout_.contentHeight(); }
    double bibleRowHeight() const;
    QStringList biblesDP() const { return biblesDP_; }
    int bible1index() const { return bible1index_; }
    int bible2index() const { return bible2index_; }
    bool parallel() const;
    QColor fontColor() const { return fontColor_; }
    QStringList tabLabels() const;
    int currentTab() const;
    double notesShare() const;
    QString toggleNotesLabel() const;
    QString toggleParallelLabel() const;
    QStringList highlighterButtons() const { return highlighterButtons_; }
    QStringList noteButtons() const { return noteButtons_; }
    double noteButtonHeight() const { return noteButtonHeight_; }
    int verseSelected() const { return verseSelected_; }
    QVariant navigationVerse() const;
    QVariant navigationPlace() const;
    int rebuildCount() const { return rebuilds_; }
    bool frameShown() const { return frameShown_; }
    void setFrameShown(bool shown);
    bool verseMenuShown() const { return verseSelected_ >= 0; }
    QString statusText() const { return statusText_; }
    bool statusShown() const { return statusShown_; }
    QStringList noteBoxDP() const;
    int noteBoxSelected() const;
    QString noteText() const { return noteText_; }
    int noteFontPixels() const;
    bool stepButtonsEnabled() const { return stepButtonsEnabled_; }
    bool editNoteEnabled() const { return !userNotesIndex.isEmpty(); }
    bool editNoteShown() const;
    bool noteButtonsShown() const { return noteButtonsShown_; }
    bool active() const { return active_; }
    const QList<int>& userNoteIndexes() const { return userNotesIndex; }

    // The panel's title line for a commentary: its own title, or the generic one.
    static QString commentaryTitle();

    const ChapterContent& content() const { return content_; }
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
    // The notes-type list is to close (the note-button bar hides).
    void noteBoxListCloseRequested();
    // The screen moves its scrollers to these positions.
    void scroller1PositionRequested(double y);
    void scroller2PositionRequested(double y);

private:
    void buildBibleList();
    void arrangeBars();
    void moveTo(int book, int chapter);
    void endVerseSelection();
    void restoreScroll();
    void continueMeasuring();
    void notifyContentHeight();
    void showRowsAround(double top);
    // Save, load the chosen text, rename the books, rebuild: the order a change of translation keeps.
    void chooseBible(int& listIndex, int& selected, void (kindrel::*load)(), int position);
    void clearNavigationVerse();
    void showStatus(const QString& text, int clearAfterMs);
    void showCurrentNote();
    void restartNoteButtonsTimeout();
    void stepNote(int delta);

    ChapterContent content_;
    ChapterLayout layout_;
    ChapterRowsModel rows_;
    QStringList biblesDP_;
    QList<int> biblesDDIndex_;
    int bible1index_ = 0;
    int bible2index_ = 0;
    QColor fontColor_;
    double width_ = 0;
    double viewTop_ = 0;
    double viewHeight_ = 0;
    bool initialised_ = false;
    bool resizePending_ = false;
    bool barsPending_ = false;
    bool measuringScheduled_ = false;
    bool notifyingHeight_ = false;
    bool heightChangedMeanwhile_ = false;
    std::optional<int> navigationVerse_; // -1 the header, v a verse
    struct Place {
        int tab = 0;
        int book = 0;
        int chapter = 0;
        bool operator==(const Place&) const = default;
    };
    static Place currentPlace();
    Place navigationPlace_;
    QStringList highlighterButtons_;
    QStringList noteButtons_;
    double noteButtonHeight_ = 65;
    double pendingBarsWidth_ = 0;
    double pendingNotesHeight_ = 0;
    int rebuilds_ = 0;
    bool frameShown_ = false;
    bool saveAfterFrame_ = false;
    std::optional<ChapterLayoutKind> shownLayout_;
    // The row at the top of the text area and how far into it, kept across a change of width.
    struct Anchor {
        int row;
        double fraction;
    };
    std::optional<Anchor> anchor_;
    int shownBible1_ = -1;
    int shownBible2_ = -1;

    int timeoutID1 = -1;
    int timeoutID2 = -1;
    int verseSelectedTimeoutID = -1;
    int noteButtonsTimeoutID = -1;
    int statusLabelTimeoutID = -1;
    int verseSelected_ = -1;
    QString statusText_;
    bool statusShown_ = false;
    QList<NoteDataObject> userNotes;
    QList<int> userNotesIndex;
    QString noteText_;
    bool stepButtonsEnabled_ = true;
    bool noteButtonsShown_ = false;
    // Only the screen on top acts: a covered reader neither rebuilds nor writes Global.
    bool active_ = false;
    double lastScroller1_ = 0;
    double lastScroller2_ = 0;
};
