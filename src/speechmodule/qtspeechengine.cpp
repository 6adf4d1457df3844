// The speech module: Qt's text-to-speech behind the plain SpeechEngine interface. Built as
// a library of its own and loaded on first use (listening/speechmodule.cpp).
#include "listening/speechengine.h"

#include <QTextToSpeech>
#include <QVoice>
#include <memory>

namespace {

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

class QtSpeechEngine final : public SpeechEngine {
public:
    explicit QtSpeechEngine(const QString& engine)
        : speech_(engine.isEmpty() ? std::make_unique<QTextToSpeech>() : std::make_unique<QTextToSpeech>(engine))
    {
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
    void setVoice(const QString& name) override
    {
        for (const QVoice& v : speech_->availableVoices()) {
            if (v.name() == name) {
                speech_->setVoice(v);
                return;
            }
        }
    }
    void setRate(double rate) override { speech_->setRate(rate); }

    void say(const QString& text) override { speech_->say(text); }
    void pause() override { speech_->pause(); }
    void resume() override { speech_->resume(); }
    void stop() override { speech_->stop(); }

private:
    std::unique_ptr<QTextToSpeech> speech_;
};

} // namespace

extern "C" Q_DECL_EXPORT SpeechEngine* kindrelCreateSpeechEngine(const char* engine)
{
    return new QtSpeechEngine(QString::fromUtf8(engine));
}
