#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The Listening section of Settings: speed, voice, what happens at a chapter's end, the
// screen kept on, both translations. Each change goes to Global and is saved at once. The
// voices are asked of the engine only when the list is opened, so Settings never starts one
// by itself.
class ListeningSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rateSteps READ rateSteps CONSTANT)
    Q_PROPERTY(int rateStep READ rateStep NOTIFY changed)
    Q_PROPERTY(QString rateLabel READ rateLabel NOTIFY changed)
    Q_PROPERTY(QStringList voiceItems READ voiceItems NOTIFY voicesChanged)
    Q_PROPERTY(int voiceIndex READ voiceIndex NOTIFY voicesChanged)
    Q_PROPERTY(QString voiceNote READ voiceNote NOTIFY voicesChanged)
    Q_PROPERTY(QStringList nextModeItems READ nextModeItems CONSTANT)
    Q_PROPERTY(int nextMode READ nextMode NOTIFY changed)
    Q_PROPERTY(bool autoScroll READ autoScroll NOTIFY changed)
    Q_PROPERTY(bool repeat READ repeat NOTIFY changed)
    Q_PROPERTY(bool keepAwake READ keepAwake NOTIFY changed)
    Q_PROPERTY(bool bothTranslations READ bothTranslations NOTIFY changed)

public:
    static constexpr int kRateSteps = 10; // each way from the normal speed

    using QObject::QObject;

    Q_INVOKABLE void loadVoices();
    Q_INVOKABLE void setRateStep(int step);
    Q_INVOKABLE void setVoiceIndex(int index);
    Q_INVOKABLE void setNextMode(int mode);
    Q_INVOKABLE void setAutoScroll(bool on);
    Q_INVOKABLE void setRepeat(bool on);
    Q_INVOKABLE void setKeepAwake(bool on);
    Q_INVOKABLE void setBothTranslations(bool on);

    int rateSteps() const { return kRateSteps; }
    int rateStep() const;
    QString rateLabel() const;
    QStringList voiceItems() const;
    int voiceIndex() const;
    QString voiceNote() const { return voiceNote_; }
    QStringList nextModeItems() const;
    int nextMode() const;
    bool autoScroll() const;
    bool repeat() const;
    bool keepAwake() const;
    bool bothTranslations() const;

signals:
    void changed();
    void voicesChanged();

private:
    void save();

    QStringList voices_;
    bool voicesLoaded_ = false;
    QString voiceNote_;
};
