#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <functional>

// A speech synthesiser as listening uses it. The real one lives in a module of its own
// (speechmodule/), loaded the first time something is read aloud, so a start that never
// listens never loads the text-to-speech libraries.
//
// Plain C++ on purpose: the module shares no meta-objects with the program that loads it.
class SpeechEngine {
public:
    enum class State { Ready, Speaking, Paused, Error };
    struct Voice {
        QString name;
        QLocale locale;
    };

    virtual ~SpeechEngine() = default;

    virtual QString engineName() const = 0;
    virtual State state() const = 0;
    virtual QString errorString() const = 0;

    virtual QList<QLocale> locales() const = 0;
    // The voices of the engine's current locale.
    virtual QList<Voice> voices() const = 0;
    virtual QLocale locale() const = 0;
    virtual void setLocale(const QLocale& locale) = 0;
    virtual QString voiceName() const = 0;
    virtual void setVoice(const QString& name) = 0;
    // -1 slowest, 0 normal, 1 fastest.
    virtual void setRate(double rate) = 0;

    virtual void say(const QString& text) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;

    // Called on the thread that created the engine.
    std::function<void(State)> stateChanged;
    std::function<void(const QString&)> errorOccurred;
};

// A chapter's recording played to the default output, from the same module.
class RecordingPlayer {
public:
    enum class Event { Playing, Paused, Finished, Failed };

    virtual ~RecordingPlayer() = default;
    virtual void play(const QString& path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual QString errorString() const = 0;

    // Called on the thread that created the player.
    std::function<void(Event)> changed;
};

// The module's entries. `engine` empty picks the platform's default. Never null: an
// engine that failed to start reports State::Error with its reason.
extern "C" {
using KindrelCreateSpeechEngine = SpeechEngine* (*)(const char* engine);
using KindrelCreateRecordingPlayer = RecordingPlayer* (*)();
}
