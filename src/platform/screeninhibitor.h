#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Keeps the screen from blanking through the desktop's D-Bus interface: the portal's Inhibit
// where a portal runs (sandboxes, phones, GNOME and KDE alike), else the older ScreenSaver.
// Requests go out asynchronously; a release asked for before the desktop answered is sent
// as soon as it does.
class ScreenInhibitor : public QObject {
    Q_OBJECT

public:
    enum class Via { None, Portal, ScreenSaver };

    explicit ScreenInhibitor(const QDBusConnection& bus, QObject* parent = nullptr);
    ~ScreenInhibitor() override;

    void setWanted(bool wanted, const QString& reason);
    bool wanted() const { return wanted_; }
    // The desktop holds our request.
    bool inhibited() const { return via_ != Via::None; }
    Via via() const { return via_; }
    // A request is out and the desktop has not answered yet.
    bool pending() const { return pending_; }

signals:
    void inhibitedChanged();

private:
    void request();
    void requestScreenSaver();
    void granted(Via via, const QString& portalHandle, uint cookie);
    void release();

    QDBusConnection bus_;
    QString reason_;
    bool wanted_ = false;
    bool pending_ = false;
    Via via_ = Via::None;
    QString portalHandle_;
    uint cookie_ = 0;
};
