/*
 * Bridges Listening and the session's D-Bus in both directions. Calls from the bus arrive at the
 * two adaptors, which are children of the session, and are passed on to Listening. Its status and
 * position signals come back through update(), which puts the player on the bus or takes it off,
 * then announces only what differs from the last shown values. A non-empty serviceName_ is the one
 * mark of being registered, and publish() and withdraw() both rely on it.
 */
#include "listening/mediasession.h"

#include "listening/listening.h"
#include "model/canon.h"
#include "model/global.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLoggingCategory>

// The category is defined in speechmodule.cpp, so both files log under the same name.
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

namespace {

const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// The application's part of the interface: a name, and nothing to raise or quit from outside.
class RootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    explicit RootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    bool no() const { return false; }
    QString identity() const { return QStringLiteral("Kindrel"); }
    QString desktopEntry() const { return QStringLiteral("org.kindrel.Kindrel"); }
    QStringList none() const { return {}; }
public slots:
    // These do nothing, in keeping with CanRaise and CanQuit being false, but the interface
    // requires them to exist.
    void Raise() {}
    void Quit() {}
};

// The player: play, pause, stop, the chapter before and after; no seeking in a spoken text.
class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ one)
    Q_PROPERTY(double MinimumRate READ one)
    Q_PROPERTY(double MaximumRate READ one)
    Q_PROPERTY(double Volume READ one)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canControl)
    Q_PROPERTY(bool CanGoPrevious READ canControl)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    // The session must be the parent: QtDBus finds adaptors among the children of the registered
    // object, and the parent also deletes them.
    explicit PlayerAdaptor(MediaSession* session) : QDBusAbstractAdaptor(session), session_(session) {}
    QString playbackStatus() const { return session_->playbackStatus(); }
    QVariantMap metadata() const { return session_->metadata(); }
    // Rate and both its limits read 1.0, which tells clients that the speed cannot be changed from
    // the bus.
    double one() const { return 1.0; }
    qlonglong position() const { return 0; }
    bool no() const { return false; }
    bool canControl() const { return true; }
public slots:
    void Play() { listening()->resume(); }
    void Pause() { listening()->pause(); }
    void PlayPause() { listening()->togglePause(); }
    void Stop() { listening()->stop(); }
    // A track here is a chapter, matching the track id in metadata(), so these step by chapter and
    // not by verse.
    void Next() { listening()->nextChapter(); }
    void Previous() { listening()->previousChapter(); }
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

private:
    Listening* listening() const { return session_->listening(); }
    MediaSession* session_;
};

} // namespace

MediaSession::MediaSession(Listening* listening, QObject* parent) : QObject(parent), listening_(listening)
{
    new RootAdaptor(this);
    new PlayerAdaptor(this);
    connect(listening_, &Listening::statusChanged, this, &MediaSession::update);
    connect(listening_, &Listening::positionChanged, this, &MediaSession::update);
    // Listening may already be under way when the session is made, and no signal would tell of
    // that.
    update();
}

MediaSession::~MediaSession()
{
    withdraw();
}

MediaSession* MediaSession::instance()
{
    static MediaSession* shared = new MediaSession(Listening::instance());
    return shared;
}

void MediaSession::setBus(const QDBusConnection& bus)
{
    // Withdrawing needs the old connection, so it comes before bus_ is replaced; update() then
    // publishes on the new one if listening is active.
    withdraw();
    bus_ = std::make_unique<QDBusConnection>(bus);
    update();
}

QString MediaSession::playbackStatus() const
{
    switch (listening_->status()) {
    case Listening::Speaking:
        return QStringLiteral("Playing");
    case Listening::Paused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

QVariantMap MediaSession::metadata() const
{
    // While stopped, book and chapter may still be -1, so no ordinal is worked out; MPRIS reserves
    // this path for having no track.
    if (!listening_->active())
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"))}};
    const int ordinal = canon::chapterOrdinal(listening_->book(), listening_->chapter());
    return {
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/kindrel/chapter/%1").arg(ordinal)))},
        {QStringLiteral("xesam:title"), listening_->title()},
        {QStringLiteral("xesam:album"), Global::bibleNames.value(Global::bible1selected)},
    };
}

void MediaSession::update()
{
    if (listening_->active())
        publish();
    else
        withdraw();
    // Reached after a withdrawal or a failed publish. Stopping therefore sends no "Stopped"
    // status; the player's name just leaves the bus.
    if (!registered())
        return;
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != shownStatus_)
        changed.insert(QStringLiteral("PlaybackStatus"), shownStatus_ = status);
    const QVariantMap data = metadata();
    // Moving to another verse of the same chapter gives equal metadata, so nothing is sent for it.
    if (data != shownMetadata_)
        changed.insert(QStringLiteral("Metadata"), shownMetadata_ = data);
    if (!changed.isEmpty())
        announce(changed);
}

void MediaSession::publish()
{
    if (registered())
        return;
    if (!bus_)
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::sessionBus());
    // Nothing has been registered yet, so the next status or position change simply tries again.
    if (!bus_->isConnected())
        return;
    // The object goes up before the name, so a client that sees the name appear finds the player
    // behind it.
    if (!bus_->registerObject(QLatin1String(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcSpeech) << "the media player's object is taken on the bus";
        return;
    }
    // A second window on another data folder is a second player, under a name of its own.
    QString name = QStringLiteral("org.mpris.MediaPlayer2.kindrel");
    if (!bus_->registerService(name)) {
        // With process id 4321 the name ends in "kindrel.instance4321".
        name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bus_->registerService(name)) {
            // Taking the object back leaves the path free for the next attempt, which would
            // otherwise find it occupied.
            bus_->unregisterObject(QLatin1String(kObjectPath));
            qCWarning(lcSpeech) << "no media player name on the bus:" << bus_->lastError().message();
            return;
        }
    }
    serviceName_ = name;
    // Recording the present values here keeps update() from announcing them straight after
    // publishing.
    shownStatus_ = playbackStatus();
    shownMetadata_ = metadata();
}

void MediaSession::withdraw()
{
    if (!registered())
        return;
    bus_->unregisterService(serviceName_);
    bus_->unregisterObject(QLatin1String(kObjectPath));
    // An empty name makes registered() false, so a second withdrawal does nothing.
    serviceName_.clear();
}

void MediaSession::announce(const QVariantMap& changed)
{
    // QtDBus does not send this signal for adaptor properties by itself, so it is built by hand.
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values and the names of invalidated properties,
    // of which there are none.
    signal << kPlayerInterface << changed << QStringList();
    bus_->send(signal);
}

#include "mediasession.moc"
