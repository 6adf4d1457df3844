/*
 * Reads chapters aloud, verse by verse through a speech engine or whole through a recording
 * player, and goes on as the settings say. begin() fixes translations and position, beginChapter()
 * picks recording or speech, and speakItem() says one item. The engine answers through
 * engineState(), which leads to finishedItem() and, after the last item, endOfChapter(). saying_,
 * heardSpeaking_ and stopping_ track the one utterance in flight, so a new one waits until a
 * stopped one has ended. The retries and the gaps between verses share gapTimer_, which has to be
 * cancelled before the position is moved by hand.
 */
#include "listening/listening.h"

#include "library/bibletext.h"
#include "listening/audiofiles.h"
#include "listening/speechmodule.h"
#include "listening/translationlanguage.h"
#include "model/canon.h"
#include "model/global.h"
#include "platform/timekeeper.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

namespace {

QString loadedVerse(int bible, int book, int chapter, int verse)
{
    // The second text serves only a translation selected second and not also first; any other id
    // reads the first. A text that is not loaded gives an empty verse, which loadChapter() skips.
    const std::shared_ptr<const BibleText>& text =
        bible == Global::bible2selected && bible != Global::bible1selected ? Global::bible2 : Global::bible1;
    return text ? text->verse(book, chapter, verse) : QString();
}

} // namespace

Listening::Listening(QObject* parent) : QObject(parent), source_(loadedVerse) {}

Listening::~Listening()
{
    if (engine_) {
        // The callbacks capture this, so they are cleared before stop() can cause one more state
        // change.
        engine_->stateChanged = nullptr;
        engine_->errorOccurred = nullptr;
        engine_->stop();
    }
    if (player_) {
        player_->changed = nullptr;
        player_->stop();
    }
}

Listening* Listening::instance()
{
    static Listening* shared = new Listening(nullptr);
    return shared;
}

Listening* Listening::create(QQmlEngine*, QJSEngine*)
{
    // Without this the QML engine could take ownership of the shared object and delete it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString Listening::engineName() const
{
    return engine_ ? engine_->engineName() : QString();
}

QStringList Listening::voiceNames() const
{
    QStringList names;
    if (engine_) {
        for (const SpeechEngine::Voice& v : engine_->voices())
            names << v.name;
    }
    return names;
}

bool Listening::ensureEngine()
{
    if (engine_)
        return true;
    if (!available())
        return false;
    QString reason;
    // With no engines listed, one attempt is made with an empty name.
    const QStringList tried = engines_.isEmpty() ? QStringList{QString()} : engines_;
    for (const QString& name : tried) {
        std::unique_ptr<SpeechEngine> engine = speechmodule::create(name, &reason);
        if (!engine)
            break; // no module: no engine will do better
        // An engine without locales is passed over too: chooseLocale() takes the first of the list
        // when no language matches, so the list must not be empty.
        if (engine->state() != SpeechEngine::State::Error && !engine->locales().isEmpty()) {
            engine_ = std::move(engine);
            break;
        }
        qCInfo(lcSpeech) << "speech engine" << name << "unusable:" << engine->errorString();
        reason = tr("No speech engine could start: %1").arg(engine->errorString());
    }
    if (!engine_) {
        fail(reason.isEmpty() ? tr("No speech engine is installed.") : reason);
        return false;
    }
    engine_->stateChanged = [this](SpeechEngine::State s) { engineState(s); };
    // Only the text is kept here. Whether to retry or give up is decided in engineState() when the
    // Error state arrives.
    engine_->errorOccurred = [this](const QString& e) { lastError_ = e; };
    emit voicesChanged();
    return true;
}

void Listening::start(int book, int chapter, int verse, bool both)
{
    if (!canon::isValidChapter(book, chapter))
        return;
    begin({}, book, chapter, verse, both);
}

void Listening::begin(const QList<Passage>& passages, int book, int chapter, int verse, bool both)
{
    stop();
    passages_ = passages;
    passage_ = 0;
    bible_ = Global::bible1selected;
    // -1 means no second translation. It is also set when both selections are the same, which
    // would otherwise read each verse twice.
    bible2_ = both && Global::audioBothTranslations && Global::bible2selected != Global::bible1selected
                  ? Global::bible2selected
                  : -1;
    // The folder is scanned again only when its path changes, so a recording that recordingEvent()
    // has dropped stays dropped until then.
    if (recordingsFolder_ != Global::audioFilesPath) {
        recordingsFolder_ = Global::audioFilesPath;
        recordings_ = audiofiles::scan(recordingsFolder_);
    }
    book_ = book;
    chapter_ = chapter;
    // Forgetting the last language makes applyVoice() choose afresh at the first verse, which also
    // picks up a changed Global::audioVoice.
    spokenLocale_ = QLocale::c();
    failures_ = 0;
    // stop() emits nothing when listening is already stopped, so a start that fails announces the
    // position here.
    if (!beginChapter(verse))
        emit positionChanged();
}

void Listening::startPassages(const QList<Passage>& passages, bool both)
{
    QList<Passage> valid;
    for (const Passage& p : passages) {
        // Only the start of a passage is checked. An end that is negative or past the chapter is
        // allowed, as loadChapter() then reads to the last verse.
        if (canon::isValidChapter(p.book, p.chapter) && p.first >= 0 && p.first < canon::verseCount(p.book, p.chapter))
            valid << p;
    }
    if (valid.isEmpty())
        return;
    const Passage& first = valid.constFirst();
    begin(valid, first.book, first.chapter, first.first, both);
}

// A recording can stand in only for a full chapter. With 31 verses, a passage from 0 qualifies
// when its last is 30, more than 30 or negative; 0 to 10 must be spoken.
bool Listening::wholeChapter() const
{
    if (passages_.isEmpty())
        return true;
    const Passage& p = passages_.at(passage_);
    return p.first == 0 && (p.last < 0 || p.last >= canon::verseCount(p.book, p.chapter) - 1);
}

QString Listening::title() const
{
    if (!active() || book_ < 0)
        return {};
    return Global::bookNames.value(book_) + u' ' + QString::number(chapter_ + 1);
}

// Plays the chapter's recording where the folder has one, else reads it from `verse`; false
// when there is nothing to do.
bool Listening::beginChapter(int verse)
{
    recording_ = false;
    const QString file = wholeChapter() ? recordings_.value(canon::chapterOrdinal(book_, chapter_)) : QString();
    // Having no player is not fatal: the chapter is then spoken.
    if (!file.isEmpty() && ensurePlayer()) {
        items_.clear();
        recording_ = true;
        setStatus(Speaking);
        emit positionChanged();
        // Played last, because recordingEvent() ignores events until recording_ is set and the
        // status has left Stopped.
        player_->play(file);
        return true;
    }
    if (!ensureEngine()) {
        stop();
        return false;
    }
    loadChapter();
    item_ = 0;
    // Finds the first item at or after the verse asked for. With text in verses 0, 1 and 3, asking
    // for 2 starts at 3; asking past the end starts at the last item. With no items the bound is
    // -1, so nothing is accessed.
    while (item_ < items_.size() - 1 && items_.at(item_).verse < verse)
        ++item_;
    if (items_.isEmpty()) {
        setMessage(tr("This chapter has no text to read."));
        stop();
        return false;
    }
    setStatus(Speaking);
    speakItem();
    return true;
}

bool Listening::ensurePlayer()
{
    if (player_)
        return true;
    QString reason;
    player_ = speechmodule::createPlayer(&reason);
    if (!player_) {
        setMessage(reason);
        return false;
    }
    player_->changed = [this](RecordingPlayer::Event e) { recordingEvent(e); };
    return true;
}

void Listening::recordingEvent(RecordingPlayer::Event event)
{
    // Drops events that arrive once the recording is no longer what is being listened to.
    if (!recording_ || status_ == Stopped)
        return;
    emit recordingChanged(int(event), book_, chapter_);
    if (event == RecordingPlayer::Event::Finished) {
        endOfChapter();
    } else if (event == RecordingPlayer::Event::Failed) {
        // One damaged file costs its chapter's recording only: the chapter is read instead.
        qCWarning(lcSpeech) << "recording failed:" << player_->errorString();
        setMessage(tr("This chapter's recording cannot be played (%1); it is read aloud instead.")
                       .arg(player_->errorString()));
        // With its entry gone, the beginChapter() below finds no file and turns to speech.
        recordings_.remove(canon::chapterOrdinal(book_, chapter_));
        Timekeeper::current().arm(gapTimer_, 0, this, [this] {
            if (status_ == Speaking && !beginChapter(0))
                stop();
        });
    }
}

// Builds the items in reading order. A passage from 2 to 4 gives from = 2 and count = 5, so verses
// 2, 3 and 4. With a second translation each verse is followed by its counterpart, and a verse
// empty in one translation leaves only the other's item.
void Listening::loadChapter()
{
    items_.clear();
    int count = canon::verseCount(book_, chapter_);
    if (!passages_.isEmpty() && passages_.at(passage_).last >= 0)
        count = std::min(count, passages_.at(passage_).last + 1);
    const int from = passages_.isEmpty() ? 0 : passages_.at(passage_).first;
    for (int v = from; v < count; ++v) {
        const QString first = source_(bible_, book_, chapter_, v).trimmed();
        if (!first.isEmpty())
            items_.append({v, false, first});
        if (bible2_ >= 0) {
            const QString second = source_(bible2_, book_, chapter_, v).trimmed();
            if (!second.isEmpty())
                items_.append({v, true, second});
        }
    }
}

// Returns whether the language was found, but sets a locale either way. For pt_BR with pt_PT and
// pt_BR on offer, pt_PT is taken first and then replaced by pt_BR; for pt_AO the first, pt_PT,
// stays. With no match the engine's first locale is used, and false lets the caller say so.
bool Listening::chooseLocale(const QLocale& wanted)
{
    QLocale chosen;
    bool found = false;
    for (const QLocale& l : engine_->locales()) {
        if (l.language() == wanted.language()) {
            // The translation's own region where the engine has it, else the language's first.
            if (!found || l.territory() == wanted.territory())
                chosen = l;
            found = true;
        }
    }
    if (!found)
        chosen = engine_->locales().constFirst();
    if (engine_->locale() != chosen)
        engine_->setLocale(chosen);
    return found;
}

QStringList Listening::voicesForTranslation(int bible)
{
    if (!ensureEngine())
        return {};
    spokenLocale_ = QLocale::c(); // the next verse chooses again
    if (!chooseLocale(translationLanguage(Global::bibleNames.value(bible))))
        return {};
    return voiceNames();
}

void Listening::applyVoice(bool secondary)
{
    const int bible = secondary ? bible2_ : bible_;
    const QLocale wanted = translationLanguage(Global::bibleNames.value(bible));
    // Skips the work while language and translation stay the same. With two translations the flag
    // flips from item to item, so the voice is set again each time.
    if (wanted == spokenLocale_ && secondary == spokenSecondary_)
        return;
    spokenLocale_ = wanted;
    spokenSecondary_ = secondary;
    if (!chooseLocale(wanted))
        setMessage(tr("No voice for this language"));
    // The user's voice is for the first translation only, and only if the engine lists it once the
    // locale is set.
    if (!Global::audioVoice.isEmpty() && !secondary && voiceNames().contains(Global::audioVoice))
        engine_->setVoice(Global::audioVoice);
    emit voicesChanged();
}

// Stops the utterance being read. Flite (Qt 6.4) crashes in its audio output when told to
// speak again before its stop is done, or to stop before it has begun: one utterance is in
// flight at a time, stopped once it speaks, and the next say() waits for its Ready.
void Listening::halt()
{
    if (!saying_)
        return;
    saying_ = false;
    stopping_ = true;
    // If the utterance has not been heard yet, engineState() stops it at its first Speaking.
    if (heardSpeaking_)
        engine_->stop();
}

void Listening::speakItem()
{
    if (stopping_) {
        // Quick presses land on the last one's verse, said once the engine has stopped.
        sayWhenStopped_ = true;
        emit positionChanged();
        return;
    }
    sayWhenStopped_ = false;
    const Item& item = items_.at(item_);
    applyVoice(item.secondary);
    engine_->setRate(std::clamp(Global::audioRate, -1.0, 1.0));
    emit positionChanged();
    // The flags are set before say(), so that a state change reported from inside the call already
    // counts for this verse.
    saying_ = true;
    heardSpeaking_ = false;
    engine_->say(item.text);
}

// While saying_ is false this only waits for the end of a stopped utterance; otherwise it follows
// the current verse to its end or failure.
void Listening::engineState(SpeechEngine::State state)
{
    const int shown = verse();
    if (!saying_) {
        // The end of an utterance that was stopped.
        if (stopping_ && state == SpeechEngine::State::Speaking && !heardSpeaking_) {
            heardSpeaking_ = true;
            engine_->stop();
        } else if (stopping_ && (state == SpeechEngine::State::Ready || state == SpeechEngine::State::Error)) {
            // Error ends a stop just as Ready does, or the waiting verse would never be said. If
            // listening is paused by now, sayWhenStopped_ stays set and resume() speaks the verse.
            stopping_ = false;
            if (sayWhenStopped_ && status_ == Speaking)
                speakItem();
        }
        return;
    }
    emit engineStateChanged(int(state), shown);
    if (state == SpeechEngine::State::Speaking) {
        heardSpeaking_ = true;
    } else if (state == SpeechEngine::State::Error) {
        saying_ = false;
        // Qt's engines lose an utterance now and then when the sound server is slow to open
        // a stream, and speak the next one well: a verse is tried again before giving up.
        if (++failures_ > kRetries) {
            engineError(engine_->errorString().isEmpty() ? lastError_ : engine_->errorString());
            return;
        }
        qCInfo(lcSpeech) << "speech lost a verse, again:" << lastError_;
        // item_ has not moved, so the same verse is said again from its beginning.
        Timekeeper::current().arm(gapTimer_, kVerseGapMs, this, [this] {
            if (status_ == Speaking)
                speakItem();
        });
    } else if (state == SpeechEngine::State::Ready && heardSpeaking_) {
        // Ready counts as the verse's end only after Speaking was heard; an earlier Ready does not
        // belong to it.
        saying_ = false;
        // Only failures in a row add up, as any verse read to its end clears the count.
        failures_ = 0;
        Timekeeper::current().arm(gapTimer_, kVerseGapMs, this, [this] { finishedItem(); });
    }
}

void Listening::engineError(const QString& error)
{
    qCWarning(lcSpeech) << "speech failed:" << error;
    fail(tr("The voice failed: %1").arg(error.isEmpty() ? tr("the engine gave no reason") : error));
}

void Listening::fail(const QString& reason)
{
    // Asked before the reason is stored, so that the signal goes out only if speech was available
    // until now.
    const bool was = available();
    stop();
    unavailableReason_ = reason;
    setMessage(reason);
    if (was)
        emit availabilityChanged();
}

void Listening::finishedItem()
{
    if (status_ != Speaking)
        return;
    if (item_ + 1 < items_.size()) {
        ++item_;
        speakItem();
        return;
    }
    endOfChapter();
}

// Decides what follows a finished chapter. Repeat keeps the same one. Mode 1 goes on through the
// books, so the last chapter of book 0 leads to book 1, chapter 0; mode 2 stops at the book's end.
// Other modes stop after the chapter, and so does mode 1 after the last book.
void Listening::endOfChapter()
{
    // A plan's day is read once, passage after passage, whatever the chapter's end would do.
    if (!passages_.isEmpty()) {
        if (passage_ + 1 >= passages_.size()) {
            stop();
            return;
        }
        moveToPassage(passage_ + 1);
        return;
    }
    int book = book_;
    int chapter = chapter_;
    if (!Global::audioRepeat) {
        const bool lastOfBook = chapter_ + 1 >= canon::chapterCount(book_);
        if (Global::audioNextMode == 1 && !lastOfBook) {
            ++chapter;
        } else if (Global::audioNextMode == 1 && book_ + 1 < canon::kBookCount) {
            ++book;
            chapter = 0;
        } else if (Global::audioNextMode == 2 && !lastOfBook) {
            ++chapter;
        } else {
            stop();
            return;
        }
    }
    const bool turned = book != book_ || chapter != chapter_;
    book_ = book;
    chapter_ = chapter;
    // next() can come here while the recording is still playing.
    if (recording_)
        player_->stop();
    // Sent after book_ and chapter_ are updated, so a receiver sees the new place. A repeated
    // chapter sends nothing.
    if (turned)
        emit chapterTurned(book_, chapter_);
    if (!beginChapter(0))
        stop();
}

void Listening::pause()
{
    if (status_ != Speaking)
        return;
    // Between two verses nothing is being said; cancelling the timer is then all that holds back
    // the next one.
    Timekeeper::current().cancel(gapTimer_);
    if (recording_)
        player_->pause();
    else if (saying_)
        engine_->pause();
    setStatus(Paused);
}

void Listening::resume()
{
    if (status_ != Paused)
        return;
    // Set before the branches, because finishedItem() does nothing unless the status is Speaking.
    setStatus(Speaking);
    if (recording_)
        player_->resume();
    else if (saying_)
        engine_->resume();
    else if (sayWhenStopped_)
        speakItem(); // paused before a stopped verse's end let the next begin
    else
        finishedItem(); // paused between two verses
}

void Listening::togglePause()
{
    if (status_ == Speaking)
        pause();
    else if (status_ == Paused)
        resume();
}

void Listening::stop()
{
    Timekeeper::current().cancel(gapTimer_);
    // Cleared so that the end of the stopped utterance does not start a waiting verse.
    sayWhenStopped_ = false;
    halt();
    if (recording_ && player_)
        player_->stop();
    recording_ = false;
    if (status_ != Stopped) {
        setStatus(Stopped);
        emit positionChanged();
    }
}

void Listening::previous()
{
    if (status_ == Stopped)
        return;
    if (recording_) {
        // A recording has no verses to step through: its chapter again from the start.
        player_->stop();
        setStatus(Speaking);
        beginChapter(0);
        return;
    }
    if (items_.isEmpty())
        return;
    // The verse before the one being read, the first verse of that verse's items.
    const int current = items_.at(item_).verse;
    // Steps back in two moves, as a verse may have two items. With verses 4, 4, 5, 5 and item 3
    // being read, the first loop reaches item 1 and the second item 0. From the first verse it
    // ends at 0 and reads that verse again.
    int target = item_;
    while (target > 0 && items_.at(target).verse == current)
        --target;
    while (target > 0 && items_.at(target - 1).verse == items_.at(target).verse)
        --target;
    restartAt(target);
}

void Listening::next()
{
    if (status_ == Stopped)
        return;
    if (recording_) {
        setStatus(Speaking);
        // Skipping a recording follows the same rules as reaching its end, repeat and next mode
        // included.
        endOfChapter();
        return;
    }
    if (items_.isEmpty())
        return;
    const int current = items_.at(item_).verse;
    int target = item_;
    while (target < items_.size() && items_.at(target).verse == current)
        ++target;
    if (target >= items_.size()) {
        // On the last verse there is no item to go to. endOfChapter() neither cancels the timer
        // nor halts speech, so both are done here first.
        Timekeeper::current().cancel(gapTimer_);
        halt();
        setStatus(Speaking);
        endOfChapter();
        return;
    }
    restartAt(target);
}

void Listening::restartAt(int item)
{
    Timekeeper::current().cancel(gapTimer_);
    halt();
    // Set before speakItem(), which may only note that a verse is waiting; the one said later is
    // whatever item_ points to by then.
    item_ = item;
    setStatus(Speaking);
    speakItem();
}

// Ends what is being said or played without ending listening.
void Listening::haltCurrent()
{
    Timekeeper::current().cancel(gapTimer_);
    halt();
    if (recording_ && player_)
        player_->stop();
}

void Listening::moveToPassage(int passage)
{
    // Must come before the position changes, or the old gap timer could still fire and advance
    // within the new passage.
    haltCurrent();
    passage_ = passage;
    const Passage& p = passages_.at(passage_);
    const bool turned = p.book != book_ || p.chapter != chapter_;
    book_ = p.book;
    chapter_ = p.chapter;
    setStatus(Speaking);
    if (turned)
        emit chapterTurned(book_, chapter_);
    if (!beginChapter(p.first))
        stop();
}

// Moves by hand, so repeat and next mode play no part. In a list of passages it steps through
// those instead: past the last it stops, before the first it reads the first again.
void Listening::stepChapter(int by)
{
    if (status_ == Stopped)
        return;
    if (!passages_.isEmpty()) {
        const int target = passage_ + by;
        if (target >= passages_.size())
            stop();
        else
            moveToPassage(std::max(0, target));
        return;
    }
    int book = book_;
    int chapter = chapter_ + by;
    if (chapter < 0) {
        // Before a book's first chapter: the previous book's last; before the Bible's first, the first again.
        book = std::max(0, book - 1);
        // The book is unchanged here only when it was already book 0.
        chapter = book == book_ ? 0 : canon::chapterCount(book) - 1;
    } else if (chapter >= canon::chapterCount(book)) {
        if (book + 1 >= canon::kBookCount) {
            stop();
            return;
        }
        ++book;
        chapter = 0;
    }
    haltCurrent();
    const bool turned = book != book_ || chapter != chapter_;
    book_ = book;
    chapter_ = chapter;
    setStatus(Speaking);
    if (turned)
        emit chapterTurned(book_, chapter_);
    if (!beginChapter(0))
        stop();
}

void Listening::clearMessage()
{
    setMessage(QString());
}

void Listening::setStatus(Status status)
{
    // Setting the same status again is silent, so callers can set Speaking without asking whether
    // listening was paused.
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

void Listening::setMessage(const QString& message)
{
    if (message_ == message)
        return;
    message_ = message;
    emit messageChanged();
}
