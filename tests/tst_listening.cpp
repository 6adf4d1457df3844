// Listening with the real Flite engine through the real speech module, to a sound server of
// the test's own. The pause between verses is our timer's, advanced by hand; the speech is
// real, so the chapters here are a few words long.
#include "listening/audiofiles.h"
#include "listening/listening.h"
#include "listening/speechmodule.h"
#include "listening/translationlanguage.h"
#include "model/canon.h"
#include "model/global.h"
#include "platform/timekeeper.h"
#include "soundserver.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using State = SpeechEngine::State;

// One engine state change and the 0-based verse it was for. The defaulted equality lets whole
// lists be compared with QCOMPARE and searched with contains() and count().
struct Heard {
    int state;
    int verse;
    bool operator==(const Heard&) const = default;
};

// Chapters of `verses` short verses; a translation numbered 1 says them in other words.
Listening::VerseSource shortChapters(int verses)
{
    // Book and chapter are ignored, so every chapter reads the same, and a test can start in
    // Genesis 50 or Revelation 22 without more text. A null string tells the reader that the
    // chapter has no such verse.
    return [verses](int bible, int, int, int verse) {
        static const char* words[] = {"One.", "Two.", "Three.", "Four."};
        // The second bound keeps the index inside `words`: a chapter has four verses at most,
        // however many are asked for.
        if (verse >= verses || verse >= 4)
            return QString();
        return bible == 1 ? QStringLiteral("Yes.") : QString::fromLatin1(words[verse]);
    };
}

// What the engine did, an utterance it lost and read again counted once (a sound server
// slow to open a stream loses one now and then).
void record(QList<Heard>& heard, int state, int verse)
{
    // Errors never enter the list. Speaking 1, Error 1, Speaking 1, Ready 1 is recorded as
    // Speaking 1, Ready 1, because the error takes back the start it spoiled. An error that does
    // not follow its own verse's start changes nothing.
    if (state == int(State::Error)) {
        if (!heard.isEmpty() && heard.last() == Heard{int(State::Speaking), verse})
            heard.removeLast();
        return;
    }
    heard.append({state, verse});
}

} // namespace

// Qt Test runs the slots in the order they are declared, and missingModule() depends on that: it
// has to come before the tests that load the speech module, which stays loaded for the process.
// The sound server and the clock are shared by all the tests; settings in Global are reset by
// init() before each one.
class TestListening : public QObject {
    Q_OBJECT

    SoundServer sound_;
    ManualTimekeeper clock_;

    // Records what the engine does until listening stops or `until` holds, moving our clock
    // over each pause between verses.
    QList<Heard> listen(Listening& l, const std::function<bool()>& until = {})
    {
        QList<Heard> heard;
        // The lambda holds a reference to the local `heard`, so it has to be disconnected before
        // returning: a later state change would otherwise write to a list that is gone.
        auto c = connect(&l, &Listening::engineStateChanged, this, [&](int s, int v) { record(heard, s, v); });
        const bool done = QTest::qWaitFor([&] {
            // qWaitFor runs the event loop between calls of this predicate, so the real speech
            // goes on while the clock stands still. The clock moves one gap at a time, and then
            // only if a timer is waiting on it.
            if (clock_.pendingCount() > 0)
                clock_.advance(Listening::kVerseGapMs);
            // An empty `until` counts as false, which leaves the end of listening as the only way
            // out before the 20 seconds are up.
            return (until && until()) || !l.active();
        }, 20000);
        disconnect(c);
        // Running out of time is not a failure in itself. The caller's own comparisons fail on the
        // short list, and this warning tells why.
        if (!done)
            qWarning() << "still listening after" << heard.size() << "states";
        return heard;
    }

    // A reader limited to Flite, with its text in place before any start(). It has no QObject
    // parent, so the unique_ptr is its sole owner.
    std::unique_ptr<Listening> make(int verses)
    {
        auto l = std::make_unique<Listening>(nullptr);
        l->setEngines({QStringLiteral("flite")});
        l->setVerseSource(shortChapters(verses));
        return l;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, since none of the speech could be
        // heard without a server. The server is started before anything can load the engine.
        QVERIFY2(sound_.start(), "pulseaudio with a null sink did not start");
        Timekeeper::install(&clock_);
        speechmodule::setPath(QStringLiteral(KINDREL_SPEECH_MODULE));
    }

    // The installed clock is a member of this object, so it is taken out before the object is
    // destroyed.
    void cleanupTestCase() { Timekeeper::install(nullptr); }

    // Runs before each test function and each data row, so settings changed by one do not reach
    // the next. Translations 0 and 1 match the numbers shortChapters() tells apart, and both names
    // begin with a language the engine has a voice for.
    void init()
    {
        Global::reset();
        Global::bible1selected = 0;
        Global::bible2selected = 1;
        Global::bibleNames = {QStringLiteral("English - Short"), QStringLiteral("English - Other")};
        Global::audioRate = 0.5;
    }

    // Before any module is loaded: none where it is looked for says so and disables Listen;
    // nothing else stops.
    void missingModule()
    {
        // Loading is process-wide and this test needs the state before it, so it cannot run once
        // another test has loaded the module.
        if (speechmodule::isLoaded())
            QSKIP("the module is loaded already: run with the tests before it");
        speechmodule::setPath(QStringLiteral("/nonexistent/kindrelspeech.so"));
        Listening l(nullptr);
        // The spy is in place before start(), because the lookup that fails, and the signal that
        // reports it, happen within that call.
        QSignalSpy availability(&l, &Listening::availabilityChanged);
        l.start(0, 0, 0);
        QVERIFY(!speechmodule::isLoaded());
        QVERIFY(!l.available());
        QCOMPARE(l.unavailableReason(), QStringLiteral("Speech is not installed."));
        QCOMPARE(l.message(), l.unavailableReason());
        QCOMPARE(availability.count(), 1);
        QVERIFY(!l.active());
        // The path is global too: the real one is put back for the tests that follow.
        speechmodule::setPath(QStringLiteral(KINDREL_SPEECH_MODULE));
    }

    // Here the module loads but has no engine of the name asked for. The reason given must differ
    // from the one for a missing module, and listening must not become active.
    void missingEngine()
    {
        Listening l(nullptr);
        l.setEngines({QStringLiteral("no-such-engine")});
        l.start(0, 0, 0);
        QVERIFY(speechmodule::isLoaded());
        QVERIFY(!l.available());
        QVERIFY2(l.unavailableReason().startsWith(QStringLiteral("No speech engine could start")),
                 qPrintable(l.unavailableReason()));
        QVERIFY(!l.active());
    }

    void readsVerseByVerse_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("verses");
        QTest::newRow("from the first") << 0 << QList<int>{0, 1, 2};
        QTest::newRow("from the selected") << 1 << QList<int>{1, 2};
        // Verse 9 of a three-verse chapter is brought back to the last one, index 2, rather than
        // reading nothing.
        QTest::newRow("past the last starts at it") << 9 << QList<int>{2};
    }
    void readsVerseByVerse()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, verses);
        auto l = make(3);
        QList<int> shown;
        // The position is also signalled when the verse is -1, at the stop, and may be signalled
        // more than once for one verse. Both are dropped, leaving the order in which verses were
        // shown.
        connect(l.get(), &Listening::positionChanged, this, [&] {
            if (l->verse() >= 0 && (shown.isEmpty() || shown.last() != l->verse()))
                shown << l->verse();
        });
        l->start(0, 0, from);
        QVERIFY(l->available());
        QCOMPARE(l->engineName(), QStringLiteral("flite"));
        QCOMPARE(l->status(), int(Listening::Speaking));
        // listen() connects after start() has returned, so the full list is caught only because
        // the engine's first Speaking comes later, from the event loop. The status above is
        // already Speaking by then.
        const QList<Heard> heard = listen(*l);
        // A verse gives a pair, its start and its end: starting from 1 expects Speaking 1, Ready
        // 1, Speaking 2, Ready 2.
        QList<Heard> expected;
        for (int v : verses)
            expected << Heard{int(State::Speaking), v} << Heard{int(State::Ready), v};
        QCOMPARE(heard, expected);
        QCOMPARE(shown, verses);
        QCOMPARE(l->status(), int(Listening::Stopped));
        QCOMPARE(l->verse(), -1);
        QVERIFY(l->message().isEmpty());
    }

    // At a chapter's end: stop, the next chapter (across a book's end), the book's end, or the
    // same chapter again.
    void chapterEnd_data()
    {
        // Mode 0 stops at the chapter's end, 1 goes on to the next chapter, and 2 goes on only
        // while the book lasts. Books and chapters count from 0.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("nextBook"); // -1: stops
        QTest::addColumn<int>("nextChapter");
        QTest::newRow("stop") << 0 << false << 0 << 0 << -1 << -1;
        QTest::newRow("next chapter") << 1 << false << 0 << 0 << 0 << 1;
        // Index 49 is Genesis 50, the book's last chapter, so the next is Exodus 1: book 1,
        // chapter 0. In mode 2 the same chapter is where reading stops.
        QTest::newRow("next chapter into the next book") << 1 << false << 0 << 49 << 1 << 0;
        QTest::newRow("next chapter at the Bible's end") << 1 << false << 65 << 21 << -1 << -1;
        QTest::newRow("to the book's end, within") << 2 << false << 0 << 48 << 0 << 49;
        QTest::newRow("to the book's end, at it") << 2 << false << 0 << 49 << -1 << -1;
        QTest::newRow("repeat") << 0 << true << 0 << 3 << 0 << 3;
        // Repeat wins over the mode: the chapter stays at 3 although mode 1 alone would go to 4.
        QTest::newRow("repeat before next") << 1 << true << 0 << 3 << 0 << 3;
    }
    void chapterEnd()
    {
        QFETCH(int, mode);
        QFETCH(bool, repeat);
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(int, nextBook);
        QFETCH(int, nextChapter);
        Global::audioNextMode = mode;
        Global::audioRepeat = repeat;
        // With one verse a chapter is just two states, Speaking and Ready, so a third state proves
        // that another round has begun.
        auto l = make(1);
        QSignalSpy turned(l.get(), &Listening::chapterTurned);
        QList<Heard> heard;
        // This list is separate from the one listen() returns, because the `until` condition below
        // has to look at it while listening goes on.
        connect(l.get(), &Listening::engineStateChanged, this, [&](int s, int v) { record(heard, s, v); });
        l->start(book, chapter, 0);
        // The first chapter is read to its end in every case; then the next round begins, or not.
        listen(*l, [&] { return heard.size() > 2; });
        QCOMPARE(heard.mid(0, 2), (QList<Heard>{{int(State::Speaking), 0}, {int(State::Ready), 0}}));
        // Where reading stops, the `until` condition never holds, and listen() returned because
        // listening had ended.
        if (nextBook < 0) {
            QVERIFY(!l->active());
            QCOMPARE(heard.size(), 2);
            QCOMPARE(turned.count(), 0);
            return;
        }
        QVERIFY(l->active());
        QCOMPARE(heard.at(2), (Heard{int(State::Speaking), 0}));
        QCOMPARE(l->book(), nextBook);
        QCOMPARE(l->chapter(), nextChapter);
        // Reading the same chapter again is not a turn, so no signal is expected even though the
        // verse starts over.
        QCOMPARE(turned.count(), repeat ? 0 : 1);
        if (!repeat)
            QCOMPARE(turned.first(), (QList<QVariant>{nextBook, nextChapter}));
        // Left alone, the reader would go on to further chapters or repeat this one without end.
        l->stop();
        QVERIFY(!l->active());
    }

    // A plan's day: each passage's verses in order, the chapter turned between them, then an
    // end, whatever the chapter's end would do; a whole chapter plays its recording.
    void passagesInOrder()
    {
        // With this mode a plain start would carry on after the last passage's chapter; the
        // passages have to end all the same.
        Global::audioNextMode = 1;
        // Declared before the reader, so it is destroyed after it: the recording's folder is still
        // there while the reader exists.
        QTemporaryDir dir;
        QProcess espeak;
        espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), dir.filePath(QStringLiteral("Gen_3.wav")), QStringLiteral("One.")});
        QVERIFY2(espeak.waitForFinished(10000) && espeak.exitCode() == 0, "espeak-ng could not write a recording");
        Global::audioFilesPath = dir.path();
        auto l = make(4);
        QStringList heard;
        connect(l.get(), &Listening::engineStateChanged, this, [&](int s, int v) {
            if (s == int(State::Speaking))
                heard << QStringLiteral("%1:%2").arg(l->chapter() + 1).arg(v + 1);
        });
        connect(l.get(), &Listening::recordingChanged, this, [&](int e, int, int chapter) {
            if (e == int(RecordingPlayer::Event::Finished))
                heard << QStringLiteral("recording %1").arg(chapter + 1);
        });
        QSignalSpy turned(l.get(), &Listening::chapterTurned);
        // Verses 2-3 of chapter 1, verse 4 of it, chapter 3 whole (recorded), chapter 2 from verse 4.
        l->startPassages({{0, 0, 1, 2}, {0, 0, 3, 3}, {0, 2, 0, -1}, {0, 1, 3, -1}, {0, 99, 0, -1}});
        QVERIFY(l->passages());
        listen(*l);
        // A passage is book, chapter, first verse and last verse, from 0, with -1 for the
        // chapter's end. So {0, 0, 1, 2} is heard as 1:2 and 1:3, and {0, 1, 3, -1} as 2:4 alone,
        // the chapter having four verses. Genesis has no chapter 100, so the last passage adds
        // nothing.
        QCOMPARE(heard, (QStringList{u"1:2"_qs, u"1:3"_qs, u"1:4"_qs, u"recording 3"_qs, u"2:4"_qs}));
        // From chapter 1 to 3 and from 3 to 2. The second passage stays in chapter 1 and turns
        // nothing.
        QCOMPARE(turned.count(), 2);
        QVERIFY(!l->active());
        QVERIFY(!l->passages());
    }

    void pauseResumeAndSteps()
    {
        auto l = make(4);
        QList<Heard> heard;
        connect(l.get(), &Listening::engineStateChanged, this, [&](int s, int v) { record(heard, s, v); });
        l->start(0, 0, 0);
        QVERIFY(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 20000));
        QCOMPARE(heard.first(), (Heard{int(State::Speaking), 0}));

        // A step moves the position at once, while the engine stops the old utterance and starts
        // the new one later. The verse is therefore checked directly and the speech is waited for.
        l->next();
        QCOMPARE(l->verse(), 1);
        QVERIFY(QTest::qWaitFor([&] { return heard.contains(Heard{int(State::Speaking), 1}); }, 20000));
        l->previous();
        QCOMPARE(l->verse(), 0);
        // Verse 0 was already started once at the beginning, so only a second start shows that the
        // step back was spoken.
        QVERIFY(QTest::qWaitFor([&] { return heard.count(Heard{int(State::Speaking), 0}) == 2; }, 20000));

        l->pause();
        QCOMPARE(l->status(), int(Listening::Paused));
        QVERIFY(l->paused());
        // The reader's own status changes within pause(); the engine's Paused state follows
        // through the event loop.
        QVERIFY(QTest::qWaitFor([&] { return heard.last().state == int(State::Paused); }, 20000));
        // Ten gaps' worth of time must not move a paused reader to the next verse.
        clock_.advance(10 * Listening::kVerseGapMs);
        QCOMPARE(l->verse(), 0);
        l->togglePause();
        QCOMPARE(l->status(), int(Listening::Speaking));

        // Only what follows the resume counts from here, so the earlier steps do not show in the
        // order checked below.
        heard.clear();
        listen(*l, [&] { return heard.contains(Heard{int(State::Ready), 3}); });
        // The stopped utterances' ends do not count as a verse read: each verse once, in order.
        QList<int> readyVerses;
        for (const Heard& h : heard)
            if (h.state == int(State::Ready))
                readyVerses << h.verse;
        QCOMPARE(readyVerses, (QList<int>{0, 1, 2, 3}));
        // listen() returned on the last verse's Ready, when listening may not have ended yet.
        QVERIFY(QTest::qWaitFor([&] { return !l->active(); }, 2000));
    }

    // Steps pressed faster than Flite stops: each lands where the presses add up to, and the
    // chapter goes on from there, each verse read once. Stopping Flite and speaking again at
    // once crashed inside Qt's audio.
    void quickStepsWhileSpeaking()
    {
        auto l = make(4);
        QList<Heard> heard;
        connect(l.get(), &Listening::engineStateChanged, this, [&](int s, int v) { record(heard, s, v); });
        l->start(0, 0, 0);
        QVERIFY(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 20000));
        // The waits after each press are 0, 5, 10 and 15 ms by round, so that steps meet the
        // engine at different points of stopping and starting.
        for (int round = 0; round < 4; ++round) {
            // From verse 0 a round goes 1, 2, 1, 2, 1, 0: it never leaves the chapter and ends
            // where it began. The single step after the loop must therefore land on verse 1.
            for (bool forward : {true, true, false, true, false, false}) {
                forward ? l->next() : l->previous();
                QTest::qWait(round * 5);
            }
        }
        l->next();
        QCOMPARE(l->verse(), 1);
        heard.clear();
        listen(*l);
        QList<int> readyVerses;
        for (const Heard& h : heard)
            if (h.state == int(State::Ready))
                readyVerses << h.verse;
        // An utterance cut off by a step must not report its verse as read, or a verse would be
        // missing or doubled here.
        QCOMPARE(readyVerses, (QList<int>{1, 2, 3}));
        QVERIFY(!l->active());
    }

    // Both translations: each verse in the primary, then the secondary.
    void bothTranslationsAlternate()
    {
        Global::audioBothTranslations = true;
        auto l = make(2);
        QStringList said;
        QList<int> verses;
        connect(l.get(), &Listening::engineStateChanged, this, [&](int s, int v) {
            if (s == int(State::Speaking))
                verses << v;
        });
        l->start(0, 0, 0, true);
        listen(*l);
        QCOMPARE(verses, (QList<int>{0, 0, 1, 1}));

        // The second start passes the same arguments, so the setting alone makes the difference
        // between two readings of a verse and one.
        Global::audioBothTranslations = false;
        verses.clear();
        l->start(0, 0, 0, true);
        listen(*l);
        QCOMPARE(verses, (QList<int>{0, 1}));
    }

    // The engine has English voices only: Spanish is read in the default voice, and says so.
    void noVoiceForTheLanguage()
    {
        // The language is taken from the translation's name, so changing the name is enough to ask
        // for a Spanish voice.
        Global::bibleNames[0] = QStringLiteral("Español - Reina-Valera 1909");
        auto l = make(1);
        l->start(0, 0, 0);
        // The message is there as soon as start() returns, and the verse is still read to its end
        // below: a missing voice is a notice, not a failure.
        QCOMPARE(l->message(), QStringLiteral("No voice for this language"));
        const QList<Heard> heard = listen(*l);
        QCOMPARE(heard, (QList<Heard>{{int(State::Speaking), 0}, {int(State::Ready), 0}}));
        QVERIFY(!l->voiceNames().isEmpty());
    }

    void languageOfATranslation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("language");
        QTest::newRow("English") << QStringLiteral("English - World English Bible") << int(QLocale::English);
        QTest::newRow("own name") << QStringLiteral("Español - Reina-Valera 1909") << int(QLocale::Spanish);
        QTest::newRow("English name") << QStringLiteral("Spanish - Reina-Valera") << int(QLocale::Spanish);
        QTest::newRow("right to left") << QStringLiteral("עברית - Westminster Leningrad Codex") << int(QLocale::Hebrew);
        QTest::newRow("Chinese") << QStringLiteral("中文 - 和合本") << int(QLocale::Chinese);
        QTest::newRow("Russian") << QStringLiteral("Русский - Синодальный перевод") << int(QLocale::Russian);
        // The language ends at the hyphen even without spaces around it.
        QTest::newRow("German, no spaces") << QStringLiteral("Deutsch-Luther 1912") << int(QLocale::German);
        QTest::newRow("case") << QStringLiteral("FRANÇAIS - Louis Segond") << int(QLocale::French);
        // Without a known language in the name the result is the C locale, which stands for none
        // found.
        QTest::newRow("no language") << QStringLiteral("Translation WEB") << int(QLocale::C);
        QTest::newRow("empty") << QString() << int(QLocale::C);
    }
    void languageOfATranslation()
    {
        QFETCH(QString, name);
        QFETCH(int, language);
        QCOMPARE(int(translationLanguage(name).language()), language);
    }

    // Recordings made here by espeak-ng play in order across a chapter's end; a damaged one
    // says so and its chapter is read aloud instead.
    void recordedChapters()
    {
        QTemporaryDir dir;
        // Two naming schemes for chapters 1 and 2 in one folder, so the order played cannot come
        // from a single pattern of names.
        for (const char* name : {"01_Genesis_001.wav", "Gen_2.wav"}) {
            QProcess espeak;
            espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), dir.filePath(QLatin1StringView(name)), QStringLiteral("One.")});
            QVERIFY2(espeak.waitForFinished(10000) && espeak.exitCode() == 0, "espeak-ng could not write a recording");
        }
        // The name is a valid one for chapter 3, so the file is chosen for playing and fails only
        // when its content is read.
        QFile damaged(dir.filePath(QStringLiteral("Gen_3.mp3")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a recording");
        damaged.close();
        Global::audioFilesPath = dir.path();
        // Reading has to go on past each chapter's end to reach the damaged file and then chapter
        // 4, which has no file and is spoken.
        Global::audioNextMode = 1;

        auto l = make(1);
        QStringList events;
        // Its ends, not its starts: a damaged file may be said to play before it fails.
        connect(l.get(), &Listening::recordingChanged, this, [&](int e, int book, int chapter) {
            if (e != int(RecordingPlayer::Event::Playing))
                events << QStringLiteral("%1 %2:%3").arg(e).arg(book).arg(chapter + 1);
        });
        connect(l.get(), &Listening::engineStateChanged, this, [&](int s, int v) {
            if (s == int(State::Speaking))
                events << QStringLiteral("spoken %1:%2:%3").arg(l->book()).arg(l->chapter() + 1).arg(v + 1);
        });
        l->start(0, 0, 0);
        QVERIFY(l->recording());
        // A recording has no verse position, so the verse stays at -1 while it plays.
        QCOMPARE(l->verse(), -1);
        listen(*l, [&] { return events.contains(QStringLiteral("spoken 0:4:1")); });
        l->stop();
        // Builds the same text as the recordingChanged listener above: event number, then the book
        // from 0 and the chapter from 1, so "0:3" is Genesis 3.
        auto at = [](RecordingPlayer::Event e, const char* place) {
            return QStringLiteral("%1 %2").arg(int(e)).arg(QLatin1StringView(place));
        };
        using E = RecordingPlayer::Event;
        QCOMPARE(events, (QStringList{at(E::Finished, "0:1"), at(E::Finished, "0:2"), at(E::Failed, "0:3"), QStringLiteral("spoken 0:3:1"),
                                      QStringLiteral("spoken 0:4:1")}));
        QVERIFY2(l->message().startsWith(QStringLiteral("This chapter's recording cannot be played")), qPrintable(l->message()));
        // A recording that fails leaves speech itself available.
        QVERIFY(l->available());
    }

    void audioFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("book"); // -1: not a chapter's file
        QTest::addColumn<int>("chapter");
        QTest::newRow("number, name, chapter") << QStringLiteral("01_Genesis_001.mp3") << 0 << 0;
        QTest::newRow("abbreviation, chapter") << QStringLiteral("Gen_1.ogg") << 0 << 0;
        // Both numbers are 01, but the first counts within a testament. B01 alone would be
        // Matthew, as in the next row; the name Genesis overrides it.
        QTest::newRow("testament scheme, name wins") << QStringLiteral("B01___01_Genesis_____ENGWEBN2DA.mp3") << 0 << 0;
        // B counts from the New Testament's first book, so B01 is index 39 and chapter 05 is index
        // 4.
        QTest::newRow("testament scheme, numbers") << QStringLiteral("B01___05_ENGWEBN2DA.mp3") << 39 << 4;
        QTest::newRow("testament scheme, Old") << QStringLiteral("A19___119.opus") << 18 << 118;
        QTest::newRow("numbers alone") << QStringLiteral("40_028.wav") << 39 << 27;
        // The leading 09 is the book's number, while the 1 joined to Samuel is part of the name
        // and not a chapter.
        QTest::newRow("numbered book as one word") << QStringLiteral("09_1Samuel_003.mp3") << 8 << 2;
        QTest::newRow("numbered book in two") << QStringLiteral("1_Samuel_3.ogg") << 8 << 2;
        QTest::newRow("numbered abbreviation") << QStringLiteral("1Cor-13.opus") << 45 << 12;
        QTest::newRow("spaces, case, extension case") << QStringLiteral("psalm 23.MP3") << 18 << 22;
        QTest::newRow("another language's name") << QStringLiteral("Génesis_02.ogg") << 0 << 1;
        QTest::newRow("last chapter") << QStringLiteral("Rev_22.mp3") << 65 << 21;
        // Genesis has 50 chapters. A number out of range rejects the file rather than being
        // brought back to the last chapter.
        QTest::newRow("past the last chapter") << QStringLiteral("Gen_51.mp3") << -1 << -1;
        QTest::newRow("chapter 0") << QStringLiteral("Gen_0.mp3") << -1 << -1;
        QTest::newRow("book past the canon") << QStringLiteral("67_001.mp3") << -1 << -1;
        // The only number here belongs to the book, so no chapter is left to name.
        QTest::newRow("a whole book") << QStringLiteral("01_Genesis.mp3") << -1 << -1;
        QTest::newRow("not audio") << QStringLiteral("Gen_1.txt") << -1 << -1;
        QTest::newRow("no scheme") << QStringLiteral("cover.mp3") << -1 << -1;
        QTest::newRow("no extension") << QStringLiteral("Gen_1") << -1 << -1;
    }
    void audioFileNames()
    {
        QFETCH(QString, name);
        QFETCH(int, book);
        QFETCH(int, chapter);
        const auto found = audiofiles::recognise(name);
        if (book < 0) {
            // The message reads the result's fields only if there is one, as on the expected path
            // it is empty.
            QVERIFY2(!found, qPrintable(QStringLiteral("%1:%2").arg(found ? found->book : -1).arg(found ? found->chapter : -1)));
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->book, book);
        QCOMPARE(found->chapter, chapter);
    }

    // A folder's chapters: the first by name where two name one; others and subfolders ignored.
    void audioFolder()
    {
        QTemporaryDir dir;
        // The files are left empty, which is enough because the scan goes by name. Two of them
        // name Genesis 1.
        for (const char* name : {"01_Genesis_001.mp3", "Gen_1.ogg", "01_Genesis_002.mp3", "readme.txt", "Exod_3.wav"}) {
            QFile f(dir.filePath(QLatin1StringView(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A directory whose name would pass for Leviticus 1, to show that the scan takes files
        // only.
        QDir(dir.path()).mkdir(QStringLiteral("Lev_1.mp3"));
        const QHash<int, QString> files = audiofiles::scan(dir.path());
        // Five files give three entries: the text file is left out, and the two for Genesis 1
        // share one. "01_Genesis_001.mp3" sorts before "Gen_1.ogg" and is the one kept.
        QCOMPARE(files.size(), 3);
        QCOMPARE(files.value(canon::chapterOrdinal(0, 0)), dir.filePath(QStringLiteral("01_Genesis_001.mp3")));
        QCOMPARE(files.value(canon::chapterOrdinal(0, 1)), dir.filePath(QStringLiteral("01_Genesis_002.mp3")));
        QCOMPARE(files.value(canon::chapterOrdinal(1, 2)), dir.filePath(QStringLiteral("Exod_3.wav")));
        QVERIFY(audiofiles::scan(QString()).isEmpty());
        QVERIFY(audiofiles::scan(dir.filePath(QStringLiteral("missing"))).isEmpty());
    }
};

// Qt 6.4's PulseAudio backend can crash in its exit handlers after speech; the results are
// written by then, so the test leaves without them.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        // The block ends the test object's life before the process exits: _Exit runs no
        // destructors, and the sound server is a member of this object.
        TestListening test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    // _Exit need not flush the C streams, so the last results are written out first. The status
    // passed on is qExec's, nonzero when a test failed.
    std::fflush(nullptr);
    std::_Exit(status);
}
#include "tst_listening.moc"
