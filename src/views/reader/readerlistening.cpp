/*
 * Joins the reader to the one shared Listening object. Its signals arrive here whether or not this
 * reader is on top: the place heard is always recorded, but rows, scrolling, page turns and the
 * status line are touched only while active. A turn is followed by comparing the chapter heard
 * before it with the reading position in Global, and the actual move is left to the callback given
 * at construction.
 */
#include "views/reader/readerlistening.h"

#include "listening/keepawake.h"
#include "listening/listening.h"
#include "listening/mediasession.h"
#include "model/global.h"
#include "views/reader/chapterviewport.h"
#include "views/reader/readerstatus.h"
#include "views/reader/verseselection.h"

namespace {
constexpr int kMessageMs = 6000;
}

ReaderListening::ReaderListening(ChapterViewport& chapter, VerseSelection& selection, ReaderStatus& status,
                                 TurnTo turnTo, QObject* parent)
    : QObject(parent), chapter_(chapter), selection_(selection), status_(status), turnTo_(std::move(turnTo))
{
    Listening* l = Listening::instance();
    connect(l, &Listening::positionChanged, this, &ReaderListening::positionChanged);
    connect(l, &Listening::chapterTurned, this, &ReaderListening::chapterTurned);
    connect(l, &Listening::messageChanged, this, &ReaderListening::showMessage);
    // Listening may already be under way when a reader is built, so the place heard starts from
    // its present one.
    heardBook_ = l->book();
    heardChapter_ = l->chapter();
}

ReaderListening::~ReaderListening()
{
    // Withdraws the reader from KeepAwake if it was still active; for one already inactive this
    // does nothing.
    setActive(false);
}

void ReaderListening::start(bool bothShown)
{
    if (!active_)
        return;
    const int verse = selection_.verse() >= 0 ? selection_.verse() : chapter_.topVerse();
    // The lock screen's and headset's controls, from the first time anything is read.
    MediaSession::instance();
    Listening::instance()->start(Global::currentBook, Global::currentCh, verse, bothShown);
}

void ReaderListening::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    KeepAwake::instance()->setReaderShown(active);
    // A message that came while the reader was covered was left uncleared, and is shown now.
    if (active)
        showMessage();
}

bool ReaderListening::readingShownChapter() const
{
    const Listening* l = Listening::instance();
    return l->active() && l->book() == Global::currentBook && l->chapter() == Global::currentCh;
}

void ReaderListening::chapterShown()
{
    const Listening* l = Listening::instance();
    // Row 0 is the header, so verse 4 is row 5; -1 takes the mark away.
    chapter_.rows()->setListenedRow(readingShownChapter() && l->verse() >= 0 ? l->verse() + 1 : -1);
    emit placeChanged();
}

void ReaderListening::positionChanged()
{
    const Listening* l = Listening::instance();
    // Recorded before the check for an active reader, so that a covered one still knows which
    // chapter was heard last.
    if (l->active()) {
        heardBook_ = l->book();
        heardChapter_ = l->chapter();
    }
    if (!active_)
        return;
    chapterShown();
    if (Global::audioAutoScroll && readingShownChapter() && l->verse() >= 0 && !chapter_.verseInView(l->verse()))
        chapter_.scrollToVerse(l->verse());
}

void ReaderListening::chapterTurned(int book, int chapter)
{
    // Must be worked out before the two fields are overwritten, since it asks about the chapter
    // being left.
    const bool following = heardBook_ == Global::currentBook && heardChapter_ == Global::currentCh;
    heardBook_ = book;
    heardChapter_ = chapter;
    // A reader that shows another chapter than the one just read stays where the user took it.
    if (active_ && following)
        turnTo_(book, chapter);
}

void ReaderListening::showMessage()
{
    Listening* l = Listening::instance();
    if (!active_ || l->message().isEmpty())
        return;
    status_.show(l->message(), kMessageMs);
    l->clearMessage();
}
