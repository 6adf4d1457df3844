/*
 * Decides whether the screen must stay on and tells a ScreenInhibitor. Changes in listening, the
 * reader and the setting all lead to update(), which acts only when the answer flips.
 */
#include "listening/keepawake.h"

#include "listening/listening.h"
#include "model/global.h"
#include "platform/screeninhibitor.h"

#include <QJSEngine>

KeepAwake::KeepAwake(QObject* parent) : QObject(parent)
{
    connect(Listening::instance(), &Listening::statusChanged, this, &KeepAwake::update);
}

KeepAwake::~KeepAwake() = default;

KeepAwake* KeepAwake::instance()
{
    static KeepAwake* shared = new KeepAwake(nullptr);
    return shared;
}

KeepAwake* KeepAwake::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void KeepAwake::setBus(const QDBusConnection& bus)
{
    // The inhibitor of the old bus goes first, and applies_ is reset so that update() makes a new
    // one on the new bus if it is still wanted.
    inhibitor_.reset();
    bus_ = std::make_unique<QDBusConnection>(bus);
    applies_ = false;
    update();
}

void KeepAwake::setReaderShown(bool shown)
{
    if (readerShown_ == shown)
        return;
    readerShown_ = shown;
    update();
}

void KeepAwake::settingChanged()
{
    update();
}

void KeepAwake::update()
{
    const bool applies = Listening::instance()->active() || (Global::keepAwake && readerShown_);
    if (applies == applies_)
        return;
    applies_ = applies;
    // Made at the first need and then kept, so a later "no" reaches the same object.
    if (applies_ && !inhibitor_)
        inhibitor_ = std::make_unique<ScreenInhibitor>(bus_ ? *bus_ : QDBusConnection::sessionBus());
    if (inhibitor_)
        inhibitor_->setWanted(applies_, tr("Reading the Bible"));
    emit changed();
}
