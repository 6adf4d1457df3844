/*
 * Asks the desktop over D-Bus to keep the screen awake for as long as setWanted() last said so.
 * The portal is tried first, and the ScreenSaver service only when the portal answers with an
 * error. Calls are asynchronous, so wanted_ holds the wish, pending_ an unanswered request and
 * via_ the service that granted one; granted() brings wish and grant together when the reply
 * arrives.
 */
#include "platform/screeninhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcInhibit, "kindrel.inhibit")

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
constexpr uint kInhibitIdle = 8;

} // namespace

ScreenInhibitor::ScreenInhibitor(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

ScreenInhibitor::~ScreenInhibitor()
{
    // The desktop drops a request with its sender too; said anyway, for a bus that outlives us.
    release();
}

void ScreenInhibitor::setWanted(bool wanted, const QString& reason)
{
    // Kept even when the wish is unchanged, but a request already sent keeps its old text; only
    // the next one carries this.
    reason_ = reason;
    if (wanted == wanted_)
        return;
    wanted_ = wanted;
    // While a reply is pending nothing is sent: on, off, on before it arrives still makes one
    // request, and granted() acts on the last wish.
    if (wanted_ && !pending_ && via_ == Via::None)
        request();
    else if (!wanted_ && !pending_)
        release();
}

void ScreenInhibitor::request()
{
    if (!bus_.isConnected())
        return;
    pending_ = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInhibit, QStringLiteral("Inhibit"));
    call << QString() << kInhibitIdle << QVariantMap{{QStringLiteral("reason"), reason_}};
    // As a child of this object the watcher dies with it, so no reply reaches a destroyed
    // inhibitor.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qCDebug(lcInhibit) << "no portal:" << reply.error().message();
            // pending_ stays true across the fallback, so setWanted() cannot start a second
            // request in between.
            requestScreenSaver();
            return;
        }
        granted(Via::Portal, reply.value().path(), 0);
    });
}

void ScreenInhibitor::requestScreenSaver()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                       QStringLiteral("Inhibit"));
    const QString app = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Kindrel")
                                                                      : QCoreApplication::applicationName();
    call << app << reason_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            qCInfo(lcInhibit) << "the screen cannot be kept awake:" << reply.error().message();
            // With via_ still None, the next change of the wish from off to on tries again, from
            // the portal.
            pending_ = false;
            return;
        }
        granted(Via::ScreenSaver, QString(), reply.value());
    });
}

void ScreenInhibitor::granted(Via via, const QString& portalHandle, uint cookie)
{
    pending_ = false;
    via_ = via;
    portalHandle_ = portalHandle;
    cookie_ = cookie;
    emit inhibitedChanged();
    // The wish may have been withdrawn while the reply was under way. If a slot of the signal has
    // already released the grant, release() finds None and returns.
    if (!wanted_)
        release();
}

void ScreenInhibitor::release()
{
    if (via_ == Via::None)
        return;
    QDBusMessage call;
    if (via_ == Via::Portal) {
        // The portal ends an inhibition by closing its request object, ScreenSaver by the cookie
        // it handed out.
        call = QDBusMessage::createMethodCall(kPortalService, portalHandle_, kPortalRequest, QStringLiteral("Close"));
    } else {
        call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                              QStringLiteral("UnInhibit"));
        call << cookie_;
    }
    // Sent without waiting for an answer, so neither the caller nor the destructor blocks.
    bus_.call(call, QDBus::NoBlock);
    via_ = Via::None;
    portalHandle_.clear();
    emit inhibitedChanged();
}
