// The speech module: Qt's text-to-speech and media player behind plain interfaces. Built as
// a library of its own and loaded on first use (listening/speechmodule.cpp).
#include "listening/speechengine.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTextToSpeech>
#include <QUrl>
#include <QVoice>
#include <memory>

namespace {

// A state without a case of its own comes out as Error, like Error itself.
SpeechEngine::State stateOf(QTextToSpeech::State state)
{
    switch (state) {
    case QTextToSpeech::Ready:
        return SpeechEngine::State::Ready;
    case QTextToSpeech::Speaking:
        return SpeechEngine::State::Speaking;
    case QTextToSpeech::Paused:
        return SpeechEngine::State::Paused;
    case QTextToSpeech::Error:
        break;
    }
    return SpeechEngine::State::Error;
}

// Adapts QTextToSpeech to SpeechEngine. Commands pass straight through, and Qt's signals come back
// through the stateChanged and errorOccurred callbacks, which are tested before each call because
// they may be unset.
class QtSpeechEngine final : public SpeechEngine {
public:
    // The engine is picked at construction: an empty name takes the constructor that uses the
    // platform's default.
    explicit QtSpeechEngine(const QString& engine)
        : speech_(engine.isEmpty() ? std::make_unique<QTextToSpeech>() : std::make_unique<QTextToSpeech>(engine))
    {
        // The speech object is both sender and context, so the connection ends with it. As this
        // object owns it, the captured pointer stays valid for as long as the connection does.
        QObject::connect(speech_.get(), &QTextToSpeech::stateChanged, speech_.get(), [this](QTextToSpeech::State s) {
            if (stateChanged)
                stateChanged(stateOf(s));
        });
        QObject::connect(speech_.get(), &QTextToSpeech::errorOccurred, speech_.get(),
                         [this](QTextToSpeech::ErrorReason, const QString& message) {
                             if (errorOccurred)
                                 errorOccurred(message);
                         });
    }

    QString engineName() const override { return speech_->engine(); }
    State state() const override { return stateOf(speech_->state()); }
    QString errorString() const override { return speech_->errorString(); }

    QList<QLocale> locales() const override { return speech_->availableLocales(); }
    // Qt lists the voices of the current locale, so the result changes after setLocale().
    QList<Voice> voices() const override
    {
        QList<Voice> out;
        for (const QVoice& v : speech_->availableVoices())
            out.append({v.name(), v.locale()});
        return out;
    }
    QLocale locale() const override { return speech_->locale(); }
    void setLocale(const QLocale& locale) override { speech_->setLocale(locale); }
    QString voiceName() const override { return speech_->voice().name(); }
    // Searches the current locale's voices, so set the locale first. The first exact match wins,
    // and an unknown name leaves the voice as it was.
    void setVoice(const QString& name) override
    {
        for (const QVoice& v : speech_->availableVoices()) {
            if (v.name() == name) {
                speech_->setVoice(v);
                return;
            }
        }
    }
    // Passed on unscaled, so the caller works in Qt's range of -1.0 to 1.0, with 0 as the normal
    // rate.
    void setRate(double rate) override { speech_->setRate(rate); }

    void say(const QString& text) override { speech_->say(text); }
    void pause() override { speech_->pause(); }
    void resume() override { speech_->resume(); }
    void stop() override { speech_->stop(); }

private:
    std::unique_ptr<QTextToSpeech> speech_;
};

// Plays one local file at a time and condenses the player's three signals into single events, sent
// through the changed callback.
class QtRecordingPlayer final : public RecordingPlayer {
public:
    QtRecordingPlayer()
    {
        player_.setAudioOutput(&output_);
        // The stopped state sends no event: it follows both a stop() and the natural end, and only
        // the media status below tells the end apart.
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_, [this](QMediaPlayer::PlaybackState s) {
            if (s == QMediaPlayer::PlayingState)
                tell(Event::Playing);
            else if (s == QMediaPlayer::PausedState)
                tell(Event::Paused);
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                tell(Event::Finished);
            else if (s == QMediaPlayer::InvalidMedia)
                fail(player_.errorString());
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error, const QString& message) { fail(message); });
    }

    void play(const QString& path) override
    {
        // Cleared before the source is set, so a failure of the new file is reported even if the
        // previous one failed too.
        failed_ = false;
        error_.clear();
        player_.setSource(QUrl::fromLocalFile(path));
        player_.play();
    }
    void pause() override { player_.pause(); }
    // Playing again after a pause continues from where it stopped.
    void resume() override { player_.play(); }
    void stop() override
    {
        player_.stop();
        // Dropping the source lets go of the file, so resume() has nothing to continue after a
        // stop; play() must name a path again.
        player_.setSource(QUrl());
    }
    QString errorString() const override { return error_; }

private:
    void tell(Event e)
    {
        if (changed)
            changed(e);
    }
    // The player reports a bad file twice, as an error and as invalid media.
    void fail(const QString& message)
    {
        // Only the first report since play() gets through, so a listener hears one Failed and
        // errorString() keeps the first message.
        if (failed_)
            return;
        failed_ = true;
        // Stored before the event goes out, so a listener can read errorString() from inside its
        // callback.
        error_ = message;
        tell(Event::Failed);
    }

    QMediaPlayer player_;
    QAudioOutput output_;
    QString error_;
    bool failed_ = false;
};

} // namespace

// C linkage keeps the symbol's name unmangled, so it can be looked up by name in the loaded
// library. The new object is not kept here: it belongs to the caller.
extern "C" Q_DECL_EXPORT RecordingPlayer* kindrelCreateRecordingPlayer()
{
    return new QtRecordingPlayer;
}

// The name is read as UTF-8. A null pointer becomes an empty string and so selects the default
// engine. The caller owns the result.
extern "C" Q_DECL_EXPORT SpeechEngine* kindrelCreateSpeechEngine(const char* engine)
{
    return new QtSpeechEngine(QString::fromUtf8(engine));
}
