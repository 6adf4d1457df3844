/*
 * Ties the reader screen together: the chapter, notes, selection, marks, listening and scroll
 * offsets each have their own object, and this class passes events between them and repeats their
 * signals to the interface. A change of chapter, tab or translation first updates the global state
 * and then goes through loadBibleText(), which rebuilds everything in a fixed order. A change of
 * width only lays the chapter out again, once per batch of resize events. Most input handlers do
 * nothing unless active_ is set, which initView() does and deactivateView() undoes.
 */
#include "views/reader/readbibleview.h"

#include "library/bibletext.h"
#include "listening/listening.h"
#include "model/canon.h"
#include "model/global.h"
#include "platform/timekeeper.h"
#include "skins/theme.h"
#include "study/referencefinder.h"
#include "views/reader/appcalls.h"
#include "views/reader/readertabs.h"

#include <QTimer>

namespace {

constexpr int kStatusAfterSelectMs = 3000;

} // namespace

// The initialisers use chapter_'s rows, selection_ and status_, so these members must be declared
// ahead of those that take them; C++ constructs members in declaration order, whatever the order
// written here.
ReadBibleView::ReadBibleView(QObject* parent)
    : QObject(parent), selection_(*chapter_.rows()), actions_(selection_, status_, *chapter_.rows()),
      listening_(chapter_, selection_, status_, [this](int book, int chapter) {
          // The tab of 0 has no effect, since moveTo() reads only the book and the chapter.
          moveTo(ReadingPlace{0, book, chapter});
      })
{
    connect(&chapter_, &ChapterViewport::contentHeightChanged, this, &ReadBibleView::contentHeightChanged);
    connect(&chapter_, &ChapterViewport::positionRequested, this, &ReadBibleView::scroller1PositionRequested);
    connect(&selection_, &VerseSelection::changed, this, &ReadBibleView::verseSelectedChanged);
    connect(&status_, &ReaderStatus::changed, this, &ReadBibleView::statusChanged);
    connect(&notes_, &NotesPanel::boxChanged, this, &ReadBibleView::notesBoxChanged);
    connect(&notes_, &NotesPanel::noteChanged, this, &ReadBibleView::noteChanged);
    connect(&notes_, &NotesPanel::buttonsShownChanged, this, &ReadBibleView::noteButtonsShownChanged);
    connect(&notes_, &NotesPanel::modeListCloseRequested, this, &ReadBibleView::noteBoxListCloseRequested);
    connect(&listening_, &ReaderListening::placeChanged, this, &ReadBibleView::listenedPlaceChanged);
    connect(&notes_, &NotesPanel::positionRequested, this, &ReadBibleView::scroller2PositionRequested);
    // The rows keep a pointer to marks_, so refreshMarks() can refill the same object and merely
    // tell them that it changed.
    chapter_.rows()->setMarks(&marks_);
    appcalls::onUserDataChanged(this, [this] { userDataChanged(); });
    // The place a jump leaves is the offset shown, not the one still settling.
    appcalls::onReaderLeaving(this, [this] {
        if (active_)
            scrolls_.storePending();
    });
}

ReadBibleView::~ReadBibleView()
{
    // Covers a view destroyed while still active. After an earlier deactivation active_ is false,
    // and the pending offset is not stored again.
    deactivateView();
}

QColor ReadBibleView::themeTextColour(int theme)
{
    return QColor(QRgb(Theme::fontColorFor(theme)));
}

QVariant ReadBibleView::navigationVerse() const
{
    // An invalid variant means no verse at all, which differs from 0, the first verse, and from
    // -1, the chapter's header.
    return navigationVerse_ ? QVariant(*navigationVerse_) : QVariant();
}

void ReadBibleView::clearNavigationVerse()
{
    if (!navigationVerse_)
        return;
    navigationVerse_.reset();
    emit navigationVerseChanged();
}

QVariant ReadBibleView::navigationPlace() const
{
    return navigationPlace_.toVariant();
}

void ReadBibleView::initView(const QVariant& navigation, const QVariant& place)
{
    // Pushed, the verse is of the chapter shown; given back on a return, only while that chapter
    // still is: a screen above may have opened another (a search hit), and its verse means nothing there.
    navigationPlace_ = ReadingPlace::fromVariant(place);
    bool isVerse = false;
    const int verse = navigation.toInt(&isVerse);
    if (navigation.isValid() && !navigation.isNull() && isVerse) {
        if (navigationPlace_ == ReadingPlace::current())
            navigationVerse_ = verse;
        else
            emit navigationVerseChanged();
    }
    translations_.build();
    fontColor_ = themeTextColour(Global::theme);
    emit setUpChanged();
    emit notesBoxChanged();
    emit tabsChanged();
    // Both flags are set before loading, because signals sent while loading may come back through
    // handlers that ignore calls to an inactive view.
    initialised_ = true;
    active_ = true;
    listening_.setActive(true);
    loadBibleText();
    // The opening's history and position are saved once the chapter is on the screen: the
    // save waits on the storage's flush, and the first frame need not wait with it.
    if (!frameShown() && appcalls::hasWindow())
        saveAfterFrame_ = true;
    else
        appcalls::save();
}

void ReadBibleView::loadBibleText()
{
    // The chapter is rebuilt first, since the later steps work on its rows and height. The scroll
    // position is restored before fill(), which makes the rows around the top and so needs to know
    // where that is.
    chapter_.rebuild(navigationVerse_);
    ++rebuilds_;
    if (translations_.changedSinceShown(chapter_.content().layout))
        emit biblesChanged();
    emit chapterChanged();
    chapter_.notifyContentHeight();
    notes_.loadUserNotes();
    notes_.showCurrent();
    // Comes after showCurrent(), so that the verse opened at replaces the footnote verse chosen by
    // loadUserNotes(). The header (-1) is no verse to follow.
    if (navigationVerse_ && *navigationVerse_ >= 0)
        notes_.followVerse(Global::bible1selected, *navigationVerse_);
    refreshMarks();
    chapter_.restoreScroll(navigationVerse_);
    // Showing the notes asked for position 0; this later request brings the panel back to its
    // stored offset.
    emit scroller2PositionRequested(Global::scroller2pos);
    chapter_.fill();
    drawHighlights();
    listening_.chapterShown();
    emit tabsChanged();
}

void ReadBibleView::setFrameShown(bool shown)
{
    if (shown == chapter_.frameShown())
        return;
    chapter_.setFrameShown(shown);
    emit frameShownChanged();
    chapter_.showRows();
    if (shown)
        appcalls::rememberStartFontsSoon();
    if (shown && saveAfterFrame_)
        QTimer::singleShot(0, this, [this] {
            // The flag is taken and cleared in one go, here and in deactivateView(), so whichever
            // runs first saves the opening and the other does not repeat it.
            if (std::exchange(saveAfterFrame_, false))
                appcalls::save();
        });
}

void ReadBibleView::resizeHandler(double textAreaWidth)
{
    if (!active_)
        return;
    // An unchanged width is ignored only after a second build or layout; until then even an equal
    // width is laid out once more.
    if (textAreaWidth == chapter_.width() && initialised_ && rebuilds_ > 1)
        return;
    // The width is stored at each call, but only the first one schedules a layout. Widths of 400,
    // 380 and 360 arriving before the deferred call give one layout, at 360.
    chapter_.setWidth(textAreaWidth);
    if (resizePending_)
        return;
    resizePending_ = true;
    // Deferred to the next update, so the layout sees the width the new layout settled on.
    Timekeeper::current().defer(this, [this] {
        resizePending_ = false;
        // The view may have been deactivated between the scheduling and this call.
        if (initialised_ && active_)
            layOutAtWidth();
    });
}

void ReadBibleView::layOutAtWidth()
{
    // The chapter, its notes and marks stay as built: a width changes only where lines break.
    chapter_.layOut(navigationVerse_);
    ++rebuilds_;
    emit chapterChanged();
    chapter_.notifyContentHeight();
    chapter_.restoreScroll(navigationVerse_);
    chapter_.fill();
}

void ReadBibleView::textAreaHeightChanged(double textAreaWidth, double notesPanelHeight)
{
    if (!active_)
        return;
    // Only the latest sizes count: calls made while an arrangement is pending overwrite them
    // without scheduling another.
    pendingBarsWidth_ = textAreaWidth;
    pendingNotesHeight_ = notesPanelHeight;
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
    notes_.closeButtonsIfArmed();
    selection_.endIfArmed();
    bars_.arrange(pendingBarsWidth_, pendingNotesHeight_);
    emit barsChanged();
}

void ReadBibleView::moveTo(const std::optional<ReadingPlace>& place)
{
    if (!place)
        return;
    // The selection holds verse numbers of the old chapter, so it ends before the position
    // changes. The navigation verse must be cleared before loading, or the new chapter would
    // scroll to a verse meant for the old one.
    selection_.end();
    Global::setReadingPosition(place->book, place->chapter);
    clearNavigationVerse();
    appcalls::recordHistory();
    loadBibleText();
}

void ReadBibleView::goPrev()
{
    moveTo(ReadingPlace::previousChapter());
}

void ReadBibleView::goNext()
{
    moveTo(ReadingPlace::nextChapter());
}

void ReadBibleView::handleSwipe(int offsetX)
{
    // 1 goes back a chapter and -1 goes forward; other values do nothing.
    if (offsetX == 1)
        goPrev();
    else if (offsetX == -1)
        goNext();
}

QStringList ReadBibleView::tabLabels() const
{
    return readertabs::labels();
}

int ReadBibleView::currentTab() const
{
    return readertabs::current();
}

void ReadBibleView::goToTab(int n)
{
    if (!readertabs::open(n))
        return;
    clearNavigationVerse();
    selection_.end();
    appcalls::recordHistory();
    loadBibleText();
}

void ReadBibleView::setBible1(int position)
{
    if (translations_.chooseFirst(position))
        loadBibleText();
}

void ReadBibleView::setBible2(int position)
{
    if (translations_.chooseSecond(position))
        loadBibleText();
}

void ReadBibleView::toggleParallel()
{
    TranslationChoice::toggleParallel();
    loadBibleText();
}

void ReadBibleView::scroller1OnScroll(double y)
{
    if (active_)
        scrolls_.textScrolled(y);
}

void ReadBibleView::scroller2OnScroll(double y)
{
    if (active_)
        scrolls_.notesScrolled(y);
}

void ReadBibleView::deactivateView()
{
    // What is left belongs to this instance only: bars and messages end with it.
    selection_.cancelTimeout();
    status_.cancelClearing();
    notes_.cancelTimeout();
    listening_.setActive(false);
    // A screen left before its first frame still saves its opening.
    bool pending = std::exchange(saveAfterFrame_, false);
    // Without an active view there is no offset to store, so only an opening still waiting to be
    // saved is written.
    if (!std::exchange(active_, false)) {
        if (pending)
            appcalls::save();
        return;
    }
    // A stored offset and an unsaved opening share the one save below.
    if (scrolls_.storePending())
        pending = true;
    if (pending)
        appcalls::save();
}

QColor ReadBibleView::solidHighlightColour(int code) const
{
    QColor c = ChapterRowsModel::highlightColour(code);
    c.setAlphaF(1);
    return c;
}

void ReadBibleView::refreshMarks()
{
    // The marks are built from the note indexes, so notes_.loadUserNotes() must have run for this
    // chapter first.
    marks_.build(Global::currentBook, Global::currentCh, canon::verseCount(Global::currentBook, Global::currentCh),
                 notes_.noteIndexes());
    chapter_.rows()->marksChanged();
}

void ReadBibleView::userDataChanged()
{
    // A covered reader is built afresh when it comes back to the top.
    if (!active_ || !initialised_)
        return;
    // The chapter itself is not rebuilt, as only notes, marks and highlights depend on this data;
    // the text therefore keeps its scroll position.
    notes_.loadUserNotes();
    notes_.showCurrent();
    refreshMarks();
    drawHighlights();
}

void ReadBibleView::verseTapAt(double y, double x, bool extend)
{
    // The finger that was held has extended the selection already; its lifting is no tap.
    if (!active_ || press_.takeHeld())
        return;
    // Targets are tried from the narrowest to the widest: footnote marker, word, note mark, then
    // the whole verse. A negative x or an extending tap skips the first three.
    if (!extend && x >= 0) {
        const TextHit hit = chapter_.hitAt(x, y);
        if (hit.marker) {
            notes_.showFootnotesOf(hit.marker->verse);
            return;
        }
    }
    // A word that word study has nothing for falls through, and the tap selects the verse as
    // usual.
    if (!extend && x >= 0 && NotesPanel::mode() == NotesPanel::WordStudyMode && wordTapAt(y, x))
        return;
    const int idnum = chapter_.idnumAt(y);
    if (idnum < 0)
        return;
    if (!extend && x >= 0 && (marks_.at(idnum - 1) & VerseMarks::Note) && chapter_.underNumber(idnum, x, y)) {
        openVerseNote(idnum);
        return;
    }
    if (extend)
        extendSelection(idnum);
    else
        verseClick(idnum);
}

void ReadBibleView::versePressedAt(double y)
{
    if (!active_)
        return;
    press_.pressed(y, [this](double at) {
        const int idnum = chapter_.idnumAt(at);
        // Checked again because the callback may come after the view was deactivated. Above 0
        // leaves out both the header row (0) and no row (-1).
        if (active_ && idnum > 0)
            extendSelection(idnum);
    });
}

void ReadBibleView::extendSelection(int idnum)
{
    // Row numbers count from 1 for verses and the selection from 0, so idnum 5 is verse 4. With
    // nothing selected yet, extending acts as a plain tap.
    const int t = idnum - 1;
    if (!active_ || t < 0 || t >= canon::verseCount(Global::currentBook, Global::currentCh))
        return;
    if (selection_.verse() < 0) {
        verseClick(idnum);
        return;
    }
    selection_.extendTo(t);
    status_.clearAfter(kStatusAfterSelectMs);
}

int ReadBibleView::stepSelection(int by)
{
    // Only the sign of `by` matters. From a selection of 4 to 6, back gives 3 and forward gives 7;
    // with none, it starts at 0. The target lies outside the selection, so verseClick() cannot
    // take it as a tap that lets go. Past either end of the chapter verseClick() refuses, the
    // selection stays, and -1 is returned.
    const int next = selection_.verse() < 0 ? 0 : by < 0 ? selection_.first() - 1 : selection_.last() + 1;
    verseClick(next + 1);
    return selection_.verse() == next ? next : -1;
}

int ReadBibleView::extendSelectionBy(int by)
{
    if (selection_.verse() < 0)
        return stepSelection(by);
    // Moves the end that extends, not the verse first selected. Past the chapter's end the call
    // changes nothing, and the old extent is returned.
    const int next = selection_.extent() + by;
    extendSelection(next + 1);
    return selection_.extent();
}

void ReadBibleView::openVerseNote(int idnum)
{
    if (active_)
        notes_.showNoteOn(idnum - 1);
}

void ReadBibleView::openSelectedNote()
{
    if (!active_ || selection_.verse() < 0)
        return;
    // Opens the note of the first marked verse in the range; later ones are not looked at.
    for (int v = selection_.first(); v <= selection_.last(); ++v) {
        if (marks_.at(v) & VerseMarks::Note) {
            notes_.showNoteOn(v);
            return;
        }
    }
}

bool ReadBibleView::wordTapAt(double y, double x)
{
    const TextHit hit = chapter_.hitAt(x, y);
    const int verse = hit.idnum - 1;
    // Refuses the header, a place outside the verse text, and a footnote marker, leaving the tap
    // to the caller.
    if (verse < 0 || hit.offset < 0 || hit.marker)
        return false;
    // Side 1 is the second translation of a parallel view; the word must be looked up in the one
    // that was tapped.
    const int bible = hit.side == 1 ? Global::bible2selected : Global::bible1selected;
    return notes_.showWordAt(bible, Global::currentBook, Global::currentCh, verse, hit.offset);
}

void ReadBibleView::openLink(const QString& link)
{
    if (!active_)
        return;
    if (const std::optional<BibleReference> place = placeOfLink(link))
        appcalls::jumpInReader(place->book, place->chapter, place->verse);
}

void ReadBibleView::returnTo(const QVariant& place)
{
    // Sets only the global position and history; no rebuild starts here. An invalid chapter leaves
    // all of it unchanged, and a tab that no longer exists is skipped while the rest still
    // applies.
    const ReadingPlace back = ReadingPlace::fromVariant(place);
    if (!canon::isValidChapter(back.book, back.chapter))
        return;
    if (back.tab >= 0 && back.tab < int(Global::tabVerse.size()))
        Global::currentTab = back.tab;
    Global::setReadingPosition(back.book, back.chapter);
    // A missing offset converts to 0, the top, and a negative one is raised to 0.
    Global::scroller1pos = std::max(0.0, place.toMap().value(u"offset"_qs).toDouble());
    appcalls::recordHistory();
}

void ReadBibleView::verseClick(int idnum)
{
    const int t = idnum - 1;
    if (!active_ || t < 0 || t >= canon::verseCount(Global::currentBook, Global::currentCh))
        return;
    // A tap on the selection lets it go, a range as one verse.
    if (selection_.contains(t)) {
        // The time-outs are cancelled before closing, so none fires later for a selection that is
        // already gone.
        selection_.cancelTimeout();
        status_.cancelClearing();
        selection_.close();
        status_.clear();
        return;
    }
    selection_.select(t);
    notes_.followVerse(Global::bible1selected, t);
    status_.clearAfter(kStatusAfterSelectMs);
}

void ReadBibleView::setHighlight(int code)
{
    if (active_)
        actions_.setHighlight(code);
}

void ReadBibleView::addBookmark()
{
    if (!active_)
        return;
    actions_.addBookmark();
    // Built again at once, so that the verse's marks take in the bookmark.
    refreshMarks();
}

void ReadBibleView::addNote()
{
    if (active_)
        actions_.addNote();
}

void ReadBibleView::copyToClipboard()
{
    if (active_)
        actions_.copyToClipboard();
}

void ReadBibleView::listen()
{
    if (active_)
        listening_.start(TranslationChoice::parallel());
}

void ReadBibleView::goToListened()
{
    const Listening* l = Listening::instance();
    if (!active_ || !l->active())
        return;
    // Does by hand what moveTo() does, because moveTo() would clear the verse that the chapter is
    // to open at. A listened verse of 0 is valid; a negative one means none.
    selection_.end();
    Global::setReadingPosition(l->book(), l->chapter());
    // Opened at the verse as a verse from another screen is: the rebuild scrolls to it.
    if (l->verse() >= 0)
        navigationVerse_ = l->verse();
    else
        navigationVerse_.reset();
    emit navigationVerseChanged();
    appcalls::recordHistory();
    loadBibleText();
}

void ReadBibleView::editNote()
{
    if (active_)
        notes_.editNote();
}

