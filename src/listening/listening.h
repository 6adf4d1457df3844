#pragma once

#include "listening/speechengine.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

// A chapter read aloud, verse by verse. One for the whole application, so listening goes on
// while other screens are shown; the reader shows and follows the verse being read.
//
// The speech engine is made the first time something is read: a start that never listens
// never loads it.
class Listening : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool active READ active NOTIFY statusChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY statusChanged)
    Q_PROPERTY(int book READ book NOTIFY positionChanged)
    Q_PROPERTY(int chapter READ chapter NOTIFY positionChanged)
    Q_PROPERTY(int verse READ verse NOTIFY positionChanged)
    Q_PROPERTY(bool available READ available NOTIFY availabilityChanged)
    Q_PROPERTY(QString unavailableReason READ unavailableReason NOTIFY availabilityChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QStringList voiceNames READ voiceNames NOTIFY voicesChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY positionChanged)
    Q_PROPERTY(QString title READ title NOTIFY positionChanged)

public:
    enum Status { Stopped, Speaking, Paused };
    Q_ENUM(Status)
    static constexpr int kVerseGapMs = 250;
    static constexpr int kRetries = 2; // a verse the engine lost is read again this often

    // A stretch of one chapter, 0-based; `last` -1 to the chapter's end.
    struct Passage {
        int book = 0;
        int chapter = 0;
        int first = 0;
        int last = -1;
        bool operator==(const Passage&) const = default;
    };

    // A verse's text, or empty where the translation has none.
    using VerseSource = std::function<QString(int bible, int book, int chapter, int verse)>;

    // No default: QML (Qt 6.4) would make a singleton of its own with it instead of create().
    explicit Listening(QObject* parent);
    ~Listening() override;

    static Listening* instance();
    static Listening* create(QQmlEngine*, QJSEngine*);

    // Engines tried in order on first use; empty tries the platform's default alone.
    void setEngines(const QStringList& engines) { engines_ = engines; }
    // Where the verses come from (the loaded translations unless told).
    void setVerseSource(VerseSource source) { source_ = std::move(source); }

    // Reads `book` `chapter` from `verse` (0-based) in the primary translation; with `both`
    // and the setting for it, the secondary one's verse after each.
    Q_INVOKABLE void start(int book, int chapter, int verse, bool both = false);
    // Reads the passages in order, then stops: a plan's day. A whole chapter plays its
    // recording where there is one.
    void startPassages(const QList<Passage>& passages, bool both = false);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    // The chapter (or passage) after or before this one, from its start; past the last, stops.
    Q_INVOKABLE void nextChapter() { stepChapter(1); }
    Q_INVOKABLE void previousChapter() { stepChapter(-1); }
    Q_INVOKABLE void clearMessage();
    // The engine's voices for a translation's language; none where it has no voice for it.
    QStringList voicesForTranslation(int bible);

    int status() const { return status_; }
    bool active() const { return status_ != Stopped; }
    bool paused() const { return status_ == Paused; }
    int book() const { return book_; }
    int chapter() const { return chapter_; }
    int verse() const { return items_.isEmpty() || !active() ? -1 : items_.at(item_).verse; }
    bool available() const { return unavailableReason_.isEmpty(); }
    QString unavailableReason() const { return unavailableReason_; }
    QString message() const { return message_; }
    QStringList voiceNames() const;
    bool recording() const { return recording_; }
    QString engineName() const;
    // "Genesis 1", in the primary translation's book names; empty while stopped.
    QString title() const;
    bool passages() const { return active() && !passages_.isEmpty(); }

signals:
    void statusChanged();
    void positionChanged();
    void availabilityChanged();
    void messageChanged();
    void voicesChanged();
    // Listening went on into another chapter; the reader turns its page to it.
    void chapterTurned(int book, int chapter);
    // The engine's state (SpeechEngine::State) while it reads `verse`.
    void engineStateChanged(int state, int verse);
    // What a chapter's recording did (RecordingPlayer::Event).
    void recordingChanged(int event, int book, int chapter);

private:
    struct Item {
        int verse;
        bool secondary;
        QString text;
    };
    void begin(const QList<Passage>& passages, int book, int chapter, int verse, bool both);
    bool ensureEngine();
    bool ensurePlayer();
    bool beginChapter(int verse);
    void recordingEvent(RecordingPlayer::Event event);
    void loadChapter();
    void speakItem();
    void engineState(SpeechEngine::State state);
    void engineError(const QString& error);
    void finishedItem();
    void restartAt(int item);
    void haltCurrent();
    void halt();
    void stepChapter(int by);
    void moveToPassage(int passage);
    bool wholeChapter() const;
    void endOfChapter();
    void applyVoice(bool secondary);
    bool chooseLocale(const QLocale& wanted);
    void setStatus(Status status);
    void setMessage(const QString& message);
    void fail(const QString& reason);

    QStringList engines_{QStringLiteral("speechd"), QStringLiteral("flite")};
    VerseSource source_;
    std::unique_ptr<SpeechEngine> engine_;
    std::unique_ptr<RecordingPlayer> player_;
    QString recordingsFolder_;
    QHash<int, QString> recordings_; // by canon::chapterOrdinal
    bool recording_ = false; // a recording plays the chapter
    Status status_ = Stopped;
    int book_ = -1;
    int chapter_ = -1;
    int bible_ = 0;
    int bible2_ = -1; // -1: the primary alone
    QList<Passage> passages_; // empty: a chapter and what follows it by the settings
    int passage_ = 0;
    QList<Item> items_;
    int item_ = 0;
    bool saying_ = false; // the engine is reading items_[item_]
    bool heardSpeaking_ = false; // its Ready before its Speaking belongs to a stopped one
    bool stopping_ = false; // the engine was stopped and has not said Ready yet
    bool sayWhenStopped_ = false; // items_[item_] is said once it has
    int gapTimer_ = -1;
    int failures_ = 0; // of the verse being read, in a row
    QString lastError_;
    QLocale spokenLocale_;
    bool spokenSecondary_ = false;
    QString unavailableReason_;
    QString message_;
};
