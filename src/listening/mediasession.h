#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <memory>

class Listening;

// Listening as a media player on the session bus (MPRIS), so a lock screen, a desktop's media
// controls and a headset's buttons play, pause and step through it, and show the chapter as
// the title. On the bus only while listening: a stopped reader is no player to anyone.
class MediaSession : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    explicit MediaSession(Listening* listening, QObject* parent = nullptr);
    ~MediaSession() override;

    // The application's, listening to Listening::instance() on the session bus.
    static MediaSession* instance();

    // The bus it shows itself on (the session's unless told); before listening starts.
    void setBus(const QDBusConnection& bus);
    bool registered() const { return !serviceName_.isEmpty(); }
    QString serviceName() const { return serviceName_; }

    Listening* listening() const { return listening_; }
    QString playbackStatus() const;
    QVariantMap metadata() const;

private:
    void update();
    void publish();
    void withdraw();
    void announce(const QVariantMap& changed);

    Listening* listening_;
    std::unique_ptr<QDBusConnection> bus_;
    QString serviceName_;
    QString shownStatus_;
    QVariantMap shownMetadata_;
};
