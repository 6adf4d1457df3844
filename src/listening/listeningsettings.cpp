/*
 * Presents the listening settings kept in Global as steps, labels and list indexes, and writes
 * changes back. Most getters read Global afresh, while setters bring the value into range where it
 * has one, store it and call save(), which persists it and emits changed(). Voices differ: their
 * list is cached here by loadVoices(), and voicesChanged() announces both a new list and a new
 * choice.
 */
#include "listening/listeningsettings.h"

#include "app/kindrel.h"
#include "listening/keepawake.h"
#include "listening/listening.h"
#include "model/global.h"

#include <algorithm>
#include <cmath>

int ListeningSettings::rateStep() const
{
    // The stored rate is a fraction from -1 to 1: 0.34 gives 3.4 and so step 3, and an
    // out-of-range 1.7 is held to step 10.
    return int(std::lround(std::clamp(Global::audioRate, -1.0, 1.0) * kRateSteps));
}

QString ListeningSettings::rateLabel() const
{
    const int step = rateStep();
    if (step == 0)
        return tr("Reading speed: normal");
    return step > 0 ? tr("Reading speed: faster by %1").arg(step) : tr("Reading speed: slower by %1").arg(-step);
}

QStringList ListeningSettings::voiceItems() const
{
    QStringList items{tr("The language's own voice")};
    items << voices_;
    // The chosen voice stays shown before the engine has been asked.
    if (!voicesLoaded_ && !Global::audioVoice.isEmpty())
        items << Global::audioVoice;
    return items;
}

int ListeningSettings::voiceIndex() const
{
    if (Global::audioVoice.isEmpty())
        return 0;
    const int at = int(voiceItems().indexOf(Global::audioVoice));
    // A chosen voice missing from the loaded list gives -1, shown as entry 0; Global keeps the
    // name.
    return std::max(at, 0);
}

QStringList ListeningSettings::nextModeItems() const
{
    return {tr("Stop at the chapter's end"), tr("Go on into the next chapter"), tr("Go on to the end of the book")};
}

int ListeningSettings::nextMode() const { return std::clamp(Global::audioNextMode, 0, 2); }
bool ListeningSettings::autoScroll() const { return Global::audioAutoScroll; }
bool ListeningSettings::repeat() const { return Global::audioRepeat; }
bool ListeningSettings::keepAwake() const { return Global::keepAwake; }
bool ListeningSettings::bothTranslations() const { return Global::audioBothTranslations; }

void ListeningSettings::loadVoices()
{
    if (voicesLoaded_)
        return;
    Listening* listening = Listening::instance();
    voices_ = listening->voicesForTranslation(Global::bible1selected);
    voicesLoaded_ = true;
    // The engine's own reason comes first, so an empty list is put down to the language only when
    // the engine is available.
    voiceNote_ = !listening->available() ? listening->unavailableReason()
                 : voices_.isEmpty()      ? tr("No voice for this language")
                                          : QString();
    emit voicesChanged();
}

void ListeningSettings::setRateStep(int step)
{
    // The cast avoids integer division, which would turn step 3 into 0 instead of 0.3.
    Global::audioRate = double(std::clamp(step, -kRateSteps, kRateSteps)) / kRateSteps;
    save();
}

void ListeningSettings::setVoiceIndex(int index)
{
    const QStringList items = voiceItems();
    if (index < 0 || index >= items.size())
        return;
    // Entry 0 is a translated label, so it is stored as an empty name.
    Global::audioVoice = index == 0 ? QString() : items.at(index);
    save();
    emit voicesChanged();
}

void ListeningSettings::setNextMode(int mode)
{
    Global::audioNextMode = std::clamp(mode, 0, 2);
    save();
}

void ListeningSettings::setAutoScroll(bool on)
{
    Global::audioAutoScroll = on;
    save();
}

void ListeningSettings::setRepeat(bool on)
{
    Global::audioRepeat = on;
    save();
}

void ListeningSettings::setKeepAwake(bool on)
{
    Global::keepAwake = on;
    KeepAwake::instance()->settingChanged();
    save();
}

void ListeningSettings::setBothTranslations(bool on)
{
    Global::audioBothTranslations = on;
    save();
}

void ListeningSettings::save()
{
    // Without an application object nothing is saved, yet changed() still goes out.
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
    emit changed();
}
