/*
 * Shows the current chapter and keeps its text, scrolling, verse menu, bars and notes box in step
 * with the reading position in Global. A change of chapter, tab, Bible, layout or width ends in
 * loadBibleText, which rebuilds content, layout and row model, then the notes, then the scroll
 * position. Rows are measured as needed, the rest in deferred steps that report the growing
 * height. initView comes first, as many handlers do nothing until it sets active_; deactivateView
 * cancels the timers and stores a scroll position still waiting. Verses count from 0, and verse v
 * stands in row v + 1.
 */
#include "views/readbibleview.h"

#include "app/kindrel.h"
#include "library/bibletext.h"
#include "library/commentary.h"
#include "model/canon.h"
#include "model/global.h"
#include "platform/timekeeper.h"
#include "platform/units.h"
#include "skins/theme.h"
#include "views/notes/editnoteview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kScrollSettleMs = 1000;
constexpr double kBibleRowUnits = 65;
// Rows measured in one deferred step of continueMeasuring, so a long chapter does not hold up the
// screen in one go.
constexpr int kMeasureChunk = 40;
constexpr int kVerseMenuMs = 5000;
constexpr int kStatusAfterSelectMs = 3000;
constexpr int kStatusMessageMs = 2000;
constexpr int kNoteButtonsMs = 4000;

void save()
{
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
}

void recordHistory()
{
    if (kindrel* app = kindrel::instance())
        app->updateHistory();
}

} // namespace

ReadBibleView::ReadBibleView(QObject* parent) : QObject(parent), rows_(this) {}

ReadBibleView::~ReadBibleView()
{
    // Covers a view destroyed without being deactivated; after an earlier call this one finds
    // nothing left to store.
    deactivateView();
}

QColor ReadBibleView::themeTextColour(int theme)
{
    return QColor(QRgb(Theme::fontColorFor(theme)));
}

double ReadBibleView::bibleRowHeight() const
{
    return std::round(units::toPixels(kBibleRowUnits));
}

bool ReadBibleView::parallel() const
{
    return Global::parallelMode;
}

QVariant ReadBibleView::navigationVerse() const
{
    // An invalid QVariant stands for no verse, and initView reads it back the same way.
    return navigationVerse_ ? QVariant(*navigationVerse_) : QVariant();
}

void ReadBibleView::clearNavigationVerse()
{
    if (!navigationVerse_)
        return;
    navigationVerse_.reset();
    emit navigationVerseChanged();
}

ReadBibleView::Place ReadBibleView::currentPlace()
{
    return Place{Global::currentTab, Global::currentBook, Global::currentCh};
}

QVariant ReadBibleView::navigationPlace() const
{
    return QVariantMap{{u"tab"_qs, navigationPlace_.tab},
                       {u"book"_qs, navigationPlace_.book},
                       {u"chapter"_qs, navigationPlace_.chapter}};
}

void ReadBibleView::initView(const QVariant& navigation, const QVariant& place)
{
    // Pushed, the verse is of the chapter shown; given back on a return, only while that chapter
    // still is: a screen above may have opened another (a search hit), and its verse means nothing there.
    navigationPlace_ = currentPlace();
    if (place.isValid() && !place.isNull()) {
        const QVariantMap given = place.toMap();
        navigationPlace_ = Place{given.value(u"tab"_qs).toInt(), given.value(u"book"_qs).toInt(),
                                 given.value(u"chapter"_qs).toInt()};
    }
    bool isVerse = false;
    const int verse = navigation.toInt(&isVerse);
    if (navigation.isValid() && !navigation.isNull() && isVerse) {
        // A verse of another chapter is dropped. The signal is still sent, so that whoever passed
        // the verse in reads the empty value back.
        if (navigationPlace_ == currentPlace())
            navigationVerse_ = verse;
        else
            emit navigationVerseChanged();
    }
    // Comes before loadBibleText, which compares the list positions set here with those last
    // shown.
    buildBibleList();
    fontColor_ = themeTextColour(Global::theme);
    emit setUpChanged();
    emit notesBoxChanged();
    emit tabsChanged();
    initialised_ = true;
    active_ = true;
    loadBibleText();
    // The opening's history and position are saved once the chapter is on the screen: the
    // save waits on the storage's flush, and the first frame need not wait with it.
    kindrel* app = kindrel::instance();
    // With a main window whose first frame is still to come, setFrameShown does the save later; in
    // the other cases it happens here.
    if (!frameShown_ && app && app->mainWindow())
        saveAfterFrame_ = true;
    else
        save();
}

void ReadBibleView::buildBibleList()
{
    biblesDP_.clear();
    biblesDDIndex_.clear();
    bible1index_ = 0;
    bible2index_ = 0;
    for (int i : std::as_const(Global::bibleIndexSorted)) {
        if (!Global::bibleExists.value(i))
            continue;
        // Compared before the entry is appended, so the present size is the place it will take:
        // with two Bibles listed already, the index is 2. A selected Bible that does not exist
        // leaves the index at 0.
        if (i == Global::bible1selected)
            bible1index_ = int(biblesDP_.size());
        if (i == Global::bible2selected)
            bible2index_ = int(biblesDP_.size());
        biblesDP_ << Global::bibleShortNames.value(i);
        biblesDDIndex_ << i;
    }
}

void ReadBibleView::loadBibleText()
{
    // The order matters: the layout is made over content_, and the row model is given pointers to
    // both, so it is reset only after the two have been replaced.
    content_ = ChapterContent::build(ChapterContent::layoutFromSettings());
    layout_ = ChapterLayout(&content_, width_, bibleRowHeight());
    // Before the screen has its width nothing is measured; the rebuild after the first
    // layout pass does it at the real width.
    if (width_ > 0) {
        // A screen below the view is measured ahead for scrolling; before the first frame
        // only what it shows, and the rest follows in the measuring after it.
        const double target = navigationVerse_ ? 0 : Global::scroller1pos;
        layout_.measureUntil(target + viewHeight_ * (frameShown_ ? 2 : 1));
        // The verse has to be measured before scrollToVerse can place it: verse 15 stands in row
        // 16, and asking up to 17 takes that row in.
        if (navigationVerse_)
            layout_.measureUpTo(*navigationVerse_ + 2);
    }
    rows_.reset(&content_, &layout_, width_);
    ++rebuilds_;
    // The lists keep their items between rebuilds; only a change of choice or layout reaches them.
    if (shownLayout_ != content_.layout || shownBible1_ != bible1index_ || shownBible2_ != bible2index_) {
        shownLayout_ = content_.layout;
        shownBible1_ = bible1index_;
        shownBible2_ = bible2index_;
        emit biblesChanged();
    }
    emit chapterChanged();
    notifyContentHeight();
    // userNotes is filled first, because showCurrentNote may take its text from it.
    loadUserNotes();
    showCurrentNote();
    // Must follow showCurrentNote, which sends the notes scroller to the top: restoreScroll then
    // asks for its saved position. It also settles viewTop_ for the rows made next, unless a verse
    // is still to be scrolled to.
    restoreScroll();
    if (width_ > 0) {
        showRowsAround(viewTop_);
        continueMeasuring();
    }
    drawHighlights();
    emit tabsChanged();
}

void ReadBibleView::restoreScroll()
{
    // An anchor goes before a navigation verse, so turning the device keeps the reader's place
    // instead of jumping back to the verse.
    if (anchor_ && width_ > 0) {
        // Taken out as it is used, so a later rebuild does not return to an old place.
        const Anchor a = *std::exchange(anchor_, std::nullopt);
        // The reverse of the sum in resizeHandler: a row at 1500 that is now 120 high, with a
        // fraction of 0.25, puts the top at 1530.
        const double y = std::round(layout_.rowY(a.row) + a.fraction * layout_.rowHeight(a.row));
        layout_.measureUntil(y + viewHeight_ * 2);
        Global::scroller1pos = y;
        viewTop_ = y;
        notifyContentHeight();
        emit scroller1PositionRequested(y);
    } else if (navigationVerse_) {
        const int verse = *navigationVerse_;
        // Runs after this rebuild is done. The verse is captured by value, since navigationVerse_
        // may be cleared before then.
        Timekeeper::current().defer(this, [this, verse] { scrollToVerse(verse); });
    } else {
        anchor_.reset();
        viewTop_ = Global::scroller1pos;
        emit scroller1PositionRequested(Global::scroller1pos);
    }
    emit scroller2PositionRequested(Global::scroller2pos);
}

void ReadBibleView::continueMeasuring()
{
    // One step at most is waiting at a time, however often this is called, and a complete layout
    // ends the chain.
    if (measuringScheduled_ || layout_.complete())
        return;
    measuringScheduled_ = true;
    Timekeeper::current().defer(this, [this] {
        // Cleared before the work, or the call at the end of this step would find it set and
        // schedule no further one.
        measuringScheduled_ = false;
        layout_.measureSome(kMeasureChunk);
        notifyContentHeight();
        continueMeasuring();
    });
}

void ReadBibleView::notifyContentHeight()
{
    // The scroller clamps its position while it takes a shorter height, and the position it
    // reports then measures more rows: that change is told once the first has been taken.
    if (notifyingHeight_) {
        heightChangedMeanwhile_ = true;
        return;
    }
    notifyingHeight_ = true;
    // The flag is cleared before each signal, so a change reported during one brings another
    // round, and a quiet round ends the loop.
    do {
        heightChangedMeanwhile_ = false;
        emit contentHeightChanged();
    } while (heightChangedMeanwhile_);
    notifyingHeight_ = false;
}

void ReadBibleView::setViewport(double contentY, double height)
{
    // Stored even when there is nothing to measure yet, because the next rebuild sizes its
    // measuring by viewHeight_.
    viewTop_ = contentY;
    viewHeight_ = height;
    if (width_ <= 0 || layout_.rowCount() == 0)
        return;
    // Noted before measuring: a layout that was already complete cannot change its height here, so
    // no signal is needed.
    const bool wasComplete = layout_.complete();
    // Keeps a screen below the visible one measured: at 900 with a height of 600, rows are
    // measured down to 2100.
    layout_.measureUntil(contentY + height * 2);
    showRowsAround(contentY);
    if (!wasComplete)
        notifyContentHeight();
}

void ReadBibleView::showRowsAround(double top)
{
    // Half a screen of rows on either side, so a short scroll finds its rows made; before the
    // first frame only the rows it shows.
    const double margin = frameShown_ ? viewHeight_ / 2 : 0;
    // At 900 with a height of 600 the margin is 300, so rows exist from 600 to 1800.
    rows_.setWindow(top - margin, top + viewHeight_ + margin);
}

void ReadBibleView::setFrameShown(bool shown)
{
    if (shown == frameShown_)
        return;
    // Set before showRowsAround, which reads it to choose the margin.
    frameShown_ = shown;
    emit frameShownChanged();
    if (width_ > 0 && layout_.rowCount() > 0)
        showRowsAround(viewTop_);
    // The fonts of the first frame are kept for the next start once this frame's events are done.
    if (shown)
        if (kindrel* app = kindrel::instance())
            QTimer::singleShot(0, app, &kindrel::rememberStartFonts);
    if (shown && saveAfterFrame_)
        QTimer::singleShot(0, this, [this] {
            // The exchange lets one of the two save, this timer or deactivateView, whichever comes
            // first.
            if (std::exchange(saveAfterFrame_, false))
                save();
        });
}

double ReadBibleView::rowY(int row)
{
    return layout_.rowY(row);
}

double ReadBibleView::rowHeight(int row)
{
    return layout_.rowHeight(row);
}

void ReadBibleView::resizeHandler(double textAreaWidth)
{
    if (!active_)
        return;
    // An unchanged width is skipped only after a second rebuild; the one made by initView may have
    // run before the width was known.
    if (textAreaWidth == width_ && initialised_ && rebuilds_ > 1)
        return;
    // A turn of the device keeps the verse that was at the top, not the pixel offset.
    if (width_ > 0 && layout_.rowCount() > 0 && !anchor_) {
        // viewTop_ and layout_ still belong to the old width here. The first anchor of a run of
        // resizes is kept, as viewTop_ may move before the rebuild.
        const int row = layout_.rowAt(viewTop_);
        if (row >= 0) {
            const double height = layout_.rowHeight(row);
            // The place is kept as a share of the row, because its height changes with the width:
            // a top at 1220 in a row at 1200 that is 80 high gives 0.25.
            anchor_ = Anchor{row, height > 0 ? (viewTop_ - layout_.rowY(row)) / height : 0};
        }
    }
    width_ = textAreaWidth;
    // Further resizes before the rebuild only replace width_, so one rebuild serves them all with
    // the last width.
    if (resizePending_)
        return;
    resizePending_ = true;
    // Deferred to the next update, so the rebuild sees the width the new layout settled on.
    Timekeeper::current().defer(this, [this] {
        resizePending_ = false;
        if (initialised_ && active_)
            loadBibleText();
    });
}

void ReadBibleView::textAreaHeightChanged(double textAreaWidth, double notesPanelHeight)
{
    if (!active_)
        return;
    pendingBarsWidth_ = textAreaWidth;
    pendingNotesHeight_ = notesPanelHeight;
    // As with resizing, calls before the update only replace the pending sizes, and the bars are
    // arranged once with the latest.
    if (barsPending_)
        return;
    barsPending_ = true;
    Timekeeper::current().defer(this, [this] {
        barsPending_ = false;
        if (active_)
            arrangeBars();
    });
}

void ReadBibleView::arrangeBars()
{
    Timekeeper& time = Timekeeper::current();
    // The open bars are closed and their timers cancelled before the sets of buttons change under
    // them.
    if (noteButtonsTimeoutID != -1) {
        time.cancel(noteButtonsTimeoutID);
        closeNoteButtons();
    }
    if (verseSelectedTimeoutID != -1) {
        time.cancel(verseSelectedTimeoutID);
        closeMenu();
    }
    // Compared in units, not pixels. Below 700 the orange and purple buttons and the spacers are
    // left out.
    if (units::fromPixels(pendingBarsWidth_) < 700) {
        highlighterButtons_ = {u"redButton"_qs, u"greenButton"_qs, u"blueButton"_qs, u"yellowButton"_qs, u"clearButton"_qs};
        noteButtons_ = {u"prevNoteButton"_qs, u"nextNoteButton"_qs, u"editNoteButton"_qs, u"noteBoxDD"_qs};
    } else {
        highlighterButtons_ = {u"redButton"_qs,    u"greenButton"_qs,  u"blueButton"_qs, u"yellowButton"_qs,
                               u"orangeButton"_qs, u"purpleButton"_qs, u"clearButton"_qs};
        noteButtons_ = {u"prevNoteButton"_qs, u"nextNoteButton"_qs,     u"noteButtonsSpacer1"_qs,
                        u"editNoteButton"_qs, u"noteButtonsSpacer2"_qs, u"noteBoxDD"_qs};
    }
    noteButtonHeight_ = units::fromPixels(pendingNotesHeight_) < 150 ? 50 : 65;
    emit barsChanged();
}

void ReadBibleView::endVerseSelection()
{
    // A timer left running would close the menu of a verse picked in the next chapter.
    if (verseSelectedTimeoutID != -1)
        Timekeeper::current().cancel(verseSelectedTimeoutID);
    closeMenu();
}

void ReadBibleView::moveTo(int book, int chapter)
{
    endVerseSelection();
    // The position is set before the history is recorded and the text loaded, since neither call
    // is told the chapter.
    Global::setReadingPosition(book, chapter);
    // A verse left here would make restoreScroll jump to it in the new chapter.
    clearNavigationVerse();
    recordHistory();
    loadBibleText();
}

void ReadBibleView::goPrev()
{
    // From a book's first chapter this goes to the last of the book before: with 50 chapters
    // there, index 49. At the first chapter of book 0 nothing happens.
    if (Global::currentCh > 0)
        moveTo(Global::currentBook, Global::currentCh - 1);
    else if (Global::currentBook > 0)
        moveTo(Global::currentBook - 1, canon::chapterCount(Global::currentBook - 1) - 1);
}

void ReadBibleView::goNext()
{
    // Indexes run to the count less one: in a book of 50 chapters, 49 is the last, and the next
    // step opens chapter 0 of the following book. The end of the last book stops it.
    if (Global::currentCh < canon::chapterCount(Global::currentBook) - 1)
        moveTo(Global::currentBook, Global::currentCh + 1);
    else if (Global::currentBook < canon::kBookCount - 1)
        moveTo(Global::currentBook + 1, 0);
}

void ReadBibleView::handleSwipe(int offsetX)
{
    if (offsetX == 1)
        goPrev();
    else if (offsetX == -1)
        goNext();
}

QStringList ReadBibleView::tabLabels() const
{
    QStringList labels;
    for (const TabEntry& t : std::as_const(Global::tabVerse))
        labels << Global::shortBookNames.value(t.book) + u' ' + QString::number(t.chapter + 1);
    return labels;
}

int ReadBibleView::currentTab() const
{
    return Global::currentTab;
}

void ReadBibleView::goToTab(int n)
{
    if (n < 0 || n >= Global::tabVerse.size())
        return;
    Global::currentTab = n;
    Global::currentBook = Global::tabVerse[n].book;
    Global::currentCh = Global::tabVerse[n].chapter;
    // Commentary and note numbers count within a chapter, so the old ones would point at other
    // entries in the tab's chapter.
    Global::currentCommentary = 0;
    Global::currentNote = 0;
    // The tab's own offset is put back here, and restoreScroll asks the scroller for it once the
    // text is loaded.
    Global::scroller1pos = Global::tabVerse[n].offset;
    Global::scroller2pos = 0;
    clearNavigationVerse();
    endVerseSelection();
    recordHistory();
    loadBibleText();
}

void ReadBibleView::setBible1(int position)
{
    chooseBible(bible1index_, Global::bible1selected, &kindrel::loadBible1, position);
}

void ReadBibleView::setBible2(int position)
{
    chooseBible(bible2index_, Global::bible2selected, &kindrel::loadBible2, position);
}

void ReadBibleView::chooseBible(int& listIndex, int& selected, void (kindrel::*load)(), int position)
{
    if (position < 0 || position >= biblesDDIndex_.size())
        return;
    // The place in the list and the Bible's number differ as soon as a Bible is missing from the
    // list, so both are kept.
    listIndex = position;
    selected = biblesDDIndex_.at(position);
    // The choice is stored before load runs, as load takes no argument saying which Bible is
    // meant.
    save();
    if (kindrel* app = kindrel::instance()) {
        (app->*load)();
        app->setupBibleBooknames();
    }
    loadBibleText();
}

double ReadBibleView::notesShare() const
{
    // A share of the screen from 0 to 1: a size of 35 gives 0.35, and a hidden box takes 0 while
    // its size stays stored.
    return Global::notesToggle ? std::clamp(Global::noteBoxSize, 0.0, 100.0) / 100.0 : 0.0;
}

QString ReadBibleView::toggleNotesLabel() const
{
    return Global::notesToggle ? u"Notes Off"_qs : u"Notes On"_qs;
}

QString ReadBibleView::toggleParallelLabel() const
{
    return Global::parallelMode ? u"Parallel Off"_qs : u"Parallel On"_qs;
}

void ReadBibleView::toggleNotesBox()
{
    Global::notesToggle = !Global::notesToggle;
    save();
    emit notesBoxChanged();
}

void ReadBibleView::toggleParallel()
{
    Global::parallelMode = !Global::parallelMode;
    save();
    loadBibleText();
}

void ReadBibleView::scroller1OnScroll(double y)
{
    if (!active_)
        return;
    // Kept aside until scrolling has settled, so not every movement is saved. deactivateView reads
    // the same field when the view is left before that.
    lastScroller1_ = y;
    Timekeeper::current().arm(timeoutID1, kScrollSettleMs, this, [this] {
        Global::scroller1pos = lastScroller1_;
        save();
    });
}

void ReadBibleView::scroller2OnScroll(double y)
{
    if (!active_)
        return;
    lastScroller2_ = y;
    Timekeeper::current().arm(timeoutID2, kScrollSettleMs, this, [this] {
        Global::scroller2pos = lastScroller2_;
        save();
    });
}

void ReadBibleView::deactivateView()
{
    Timekeeper& time = Timekeeper::current();
    // What is left belongs to this instance only: bars and messages end with it.
    for (int handle : {verseSelectedTimeoutID, statusLabelTimeoutID, noteButtonsTimeoutID}) {
        if (handle != -1)
            time.cancel(handle);
    }
    // A screen left before its first frame still saves its opening.
    bool pending = std::exchange(saveAfterFrame_, false);
    // A second call, such as the destructor's after the view was left, stops here with active_
    // already false and leaves the stored positions alone.
    if (!std::exchange(active_, false)) {
        if (pending)
            save();
        return;
    }
    // The timer that would store the position is cancelled, so its work is done here; otherwise
    // the last second of scrolling would be lost.
    if (timeoutID1 != -1 && time.isPending(timeoutID1)) {
        time.cancel(timeoutID1);
        Global::scroller1pos = lastScroller1_;
        pending = true;
    }
    if (timeoutID2 != -1 && time.isPending(timeoutID2)) {
        time.cancel(timeoutID2);
        Global::scroller2pos = lastScroller2_;
        pending = true;
    }
    // One save covers the opening and both scroll positions.
    if (pending)
        save();
}

void ReadBibleView::scrollToVerse(int verse)
{
    // Row 0 comes before the first verse, so verse 15 is row 16. A verse the chapter does not have
    // is ignored.
    const int row = verse + 1;
    if (row < 0 || row >= layout_.rowCount() || width_ <= 0)
        return;
    // Whole pixels: the scroller settles on them, and the stored offset must be where it stands.
    double y = std::round(layout_.rowY(row) - units::toPixels(20));
    // Measured before the check for completeness below, as this may be the step that reaches the
    // chapter's end.
    layout_.measureUntil(y + viewHeight_ * 2);
    // A verse near the end stands as low as the scroller goes, not above an empty screen.
    if (layout_.complete())
        y = std::min(y, std::max(0.0, std::floor(layout_.contentHeight() - viewHeight_)));
    // The height is told before the position is asked for, so the scroller has room to go there.
    notifyContentHeight();
    viewTop_ = y;
    showRowsAround(y);
    emit scroller1PositionRequested(y);
    Global::scroller1pos = y;
    save();
}

QColor ReadBibleView::solidHighlightColour(int code) const
{
    QColor c = ChapterRowsModel::highlightColour(code);
    // The row colour's own opacity is replaced, so the result covers what lies behind it.
    c.setAlphaF(1);
    return c;
}

void ReadBibleView::drawHighlights()
{
    rows_.highlightsChanged();
}

void ReadBibleView::verseTapAt(double y)
{
    if (!active_ || layout_.rowCount() == 0)
        return;
    const int row = layout_.rowAt(y);
    if (row >= 0 && row < content_.rows.size())
        verseClick(content_.rows.at(row).idnum);
}

void ReadBibleView::verseClick(int idnum)
{
    // idnum counts from 1: 16 is verse 15 counted from 0, and 0 gives -1, which is ignored.
    const int t = idnum - 1;
    if (!active_ || t < 0 || t >= canon::verseCount(Global::currentBook, Global::currentCh))
        return;
    Timekeeper& time = Timekeeper::current();
    // A tap on the verse already selected closes its menu and message instead of starting the time
    // again.
    if (t == verseSelected_) {
        for (int handle : {verseSelectedTimeoutID, statusLabelTimeoutID}) {
            if (handle != -1)
                time.cancel(handle);
        }
        closeMenu();
        clearStatusLabel();
        return;
    }
    verseSelected_ = t;
    rows_.setSelectedRow(t + 1);
    emit verseSelectedChanged();
    // The menu and the status text have separate timers, so the text can go after 3 seconds while
    // the menu stays for 5.
    time.arm(verseSelectedTimeoutID, kVerseMenuMs, this, [this] { closeMenu(); });
    time.arm(statusLabelTimeoutID, kStatusAfterSelectMs, this, [this] { clearStatusLabel(); });
}

void ReadBibleView::closeMenu()
{
    // The row's mark is taken off in any case, but the signal is sent only when a verse was
    // selected.
    rows_.setSelectedRow(-1);
    if (verseSelected_ == -1)
        return;
    verseSelected_ = -1;
    emit verseSelectedChanged();
}

void ReadBibleView::clearStatusLabel()
{
    // Nothing shown means nothing to clear, so no signal is sent when a timer and a direct call
    // both end here.
    if (statusText_.isEmpty() && !statusShown_)
        return;
    statusText_.clear();
    statusShown_ = false;
    emit statusChanged();
}

void ReadBibleView::showStatus(const QString& text, int clearAfterMs)
{
    statusText_ = text;
    statusShown_ = true;
    emit statusChanged();
    Timekeeper::current().arm(statusLabelTimeoutID, clearAfterMs, this, [this] { clearStatusLabel(); });
}

void ReadBibleView::setHighlight(int code)
{
    if (!active_ || verseSelected_ < 0 || code < 0 || code > 6)
        return;
    // Uses the verse selected in the current chapter; moveTo and goToTab end the selection, so it
    // does not carry over to another one.
    Global::highlights.set(Global::currentBook, Global::currentCh, verseSelected_, code);
    drawHighlights();
    save();
    Timekeeper& time = Timekeeper::current();
    if (statusLabelTimeoutID != -1)
        time.cancel(statusLabelTimeoutID);
    // Choosing a colour gives the menu its full time again, so another can be tried on the same
    // verse.
    time.arm(verseSelectedTimeoutID, kVerseMenuMs, this, [this] { closeMenu(); });
    clearStatusLabel();
}

void ReadBibleView::addBookmark()
{
    if (!active_ || verseSelected_ < 0)
        return;
    const BookmarkEntry entry{Global::currentBook, Global::currentCh, verseSelected_};
    const qsizetype found = Global::bookmarks.indexOf(entry);
    // A verse bookmarked before is taken out and added again, so this adds no second entry and the
    // bookmark moves to the end.
    if (found >= 0)
        Global::bookmarks.removeAt(found);
    Global::bookmarks.append(entry);
    save();
    showStatus(u"\nBookmark added for verse "_qs + QString::number(verseSelected_ + 1) + u"\n "_qs, kStatusMessageMs);
}

void ReadBibleView::addNote()
{
    if (!active_ || verseSelected_ < 0)
        return;
    const QDate today = Timekeeper::current().now().date();
    NoteDataObject note;
    note.book = Global::currentBook;
    note.chapter = Global::currentCh;
    note.verse = verseSelected_;
    note.year = today.year();
    // QDate counts months from 1 and notes store them from 0: December, 12, is stored as 11.
    note.month = today.month() - 1;
    note.day = today.day();
    Global::notes.append(note);
    // The note is stored and saved while still without text; the editor is then given data made
    // from that stored entry.
    save();
    if (statusLabelTimeoutID != -1)
        Timekeeper::current().cancel(statusLabelTimeoutID);
    clearStatusLabel();
    if (kindrel* app = kindrel::instance())
        app->pushScreen(QStringLiteral("EditNoteView"), EditNoteView::dataFor(Global::notes.last()));
}

void ReadBibleView::copyToClipboard()
{
    if (!active_ || verseSelected_ < 0)
        return;
    const int book = Global::currentBook;
    const int chapter = Global::currentCh;
    QString text = Global::bookNames.value(book) + u' ' + QString::number(chapter + 1) + u':'
        + QString::number(verseSelected_ + 1) + u'\n';
    // The reference is copied even when the Bible is not loaded or lacks the book's testament;
    // only the verse text is left out.
    if (Global::bible1 && ChapterContent::hasTestament(Global::bible1selected, book))
        text += Global::bible1->verse(book, chapter, verseSelected_);
    // In parallel mode the second Bible's verse follows on a line of its own.
    if (Global::parallelMode && Global::bible2 && ChapterContent::hasTestament(Global::bible2selected, book))
        text += u'\n' + Global::bible2->verse(book, chapter, verseSelected_);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
    showStatus(u"\nText copied to clipboard"_qs + u"\n "_qs, kStatusMessageMs);
}

QString ReadBibleView::commentaryTitle()
{
    // A commentary names itself; the generic title only stands in for one that does not.
    if (Global::cmty && !Global::cmty->title().isEmpty())
        return Global::cmty->title();
    return u"Brellum's Concise Commentary"_qs;
}

QStringList ReadBibleView::noteBoxDP() const
{
    return {u"Commentary"_qs, u"User Notes"_qs};
}

int ReadBibleView::noteBoxSelected() const
{
    // Any value but 0 counts as user notes, the same split that showCurrentNote and stepNote make.
    return Global::noteBoxSelected == 0 ? 0 : 1;
}

bool ReadBibleView::editNoteShown() const
{
    return Global::noteBoxSelected != 0;
}

int ReadBibleView::noteFontPixels() const
{
    return units::fontPixels(Global::noteFontSize);
}

void ReadBibleView::loadUserNotes()
{
    userNotes.clear();
    userNotesIndex.clear();
    QList<int> order;
    for (int i = 0; i < Global::notes.size(); ++i) {
        const NoteDataObject& n = Global::notes.at(i);
        if (n.book == Global::currentBook && n.chapter == Global::currentCh)
            order << i;
    }
    // Ordered by verse; stable, so several notes on one verse stay in the order they are stored
    // in.
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return Global::notes.at(a).verse < Global::notes.at(b).verse; });
    for (int i : std::as_const(order)) {
        userNotes << Global::notes.at(i);
        // userNotes holds copies, so this index beside each one is the way back to the stored
        // note, which editNote needs.
        userNotesIndex << i;
    }
    emit noteChanged();
}

void ReadBibleView::showCurrentNote()
{
    if (Global::noteBoxSelected == 0)
        loadCurrentCommentary();
    else
        loadCurrentUserNote();
}

void ReadBibleView::loadCurrentCommentary()
{
    // Set again here, because an empty list of user notes may have switched the buttons off.
    stepButtonsEnabled_ = true;
    const QString entry = Global::cmty ? Global::cmty->entry(Global::currentBook, Global::currentCh, Global::currentCommentary)
                                       : QString();
    noteText_ = commentaryTitle() + u"\n\n"_qs + entry + u"\n\n"_qs;
    emit noteChanged();
    emit scroller2PositionRequested(0);
}

void ReadBibleView::loadCurrentUserNote()
{
    if (userNotes.isEmpty()) {
        stepButtonsEnabled_ = false;
        noteText_ = u"No user notes available for this chapter.\n\n"_qs;
    } else {
        // The note shown may have been deleted meanwhile; the chapter's first stands in.
        if (Global::currentNote < 0 || Global::currentNote >= userNotes.size())
            Global::currentNote = 0;
        const NoteDataObject& n = userNotes.at(Global::currentNote);
        stepButtonsEnabled_ = true;
        noteText_ = u"User Note for Verse "_qs + QString::number(n.verse + 1) + u"\n\n"_qs + n.title + u'\n' + n.note
            + u"\n\n"_qs;
    }
    emit noteChanged();
    emit scroller2PositionRequested(0);
}

void ReadBibleView::stepNote(int delta)
{
    // Each press keeps the buttons open for the full time, even one at either end that changes
    // nothing.
    restartNoteButtonsTimeout();
    if (Global::noteBoxSelected == 0) {
        const int count = Global::cmty ? Global::cmty->entryCount(Global::currentBook, Global::currentCh) : 0;
        const int next = Global::currentCommentary + delta;
        // Stepping stops at the ends and does not wrap: with three entries, a step on from 2 gives
        // 3 and is dropped.
        if (next < 0 || next >= count)
            return;
        Global::currentCommentary = next;
        loadCurrentCommentary();
    } else {
        const int next = Global::currentNote + delta;
        if (next < 0 || next >= userNotes.size())
            return;
        Global::currentNote = next;
        loadCurrentUserNote();
    }
}

void ReadBibleView::goPrevNote()
{
    stepNote(-1);
}

void ReadBibleView::goNextNote()
{
    stepNote(1);
}

void ReadBibleView::editNote()
{
    if (!active_ || userNotesIndex.isEmpty())
        return;
    // currentNote is put right only when user notes are shown, so it can still be out of range
    // here: with two notes, 4 becomes 1.
    const int shown = std::clamp(Global::currentNote, 0, int(userNotesIndex.size()) - 1);
    const int index = userNotesIndex.at(shown);
    // The index dates from the last loadUserNotes; if the stored list has become shorter since, it
    // may point past the end.
    if (index >= Global::notes.size())
        return;
    if (kindrel* app = kindrel::instance())
        app->pushScreen(QStringLiteral("EditNoteView"), EditNoteView::dataFor(Global::notes.at(index)));
}

void ReadBibleView::noteBoxTypeChange(int index)
{
    Global::noteBoxSelected = index == 0 ? 0 : 1;
    showCurrentNote();
}

void ReadBibleView::noteBoxTypeClicked()
{
    restartNoteButtonsTimeout();
}

void ReadBibleView::noteClick()
{
    // The signal is sent only when the buttons appear, while each click starts their time again.
    if (!noteButtonsShown_) {
        noteButtonsShown_ = true;
        emit noteButtonsShownChanged();
    }
    restartNoteButtonsTimeout();
}

void ReadBibleView::restartNoteButtonsTimeout()
{
    Timekeeper::current().arm(noteButtonsTimeoutID, kNoteButtonsMs, this, [this] { closeNoteButtons(); });
}

void ReadBibleView::closeNoteButtons()
{
    if (noteButtonsShown_) {
        noteButtonsShown_ = false;
        emit noteButtonsShownChanged();
    }
    // Sent even when the buttons were already hidden, so an open choice list does not outlast
    // them.
    emit noteBoxListCloseRequested();
}
