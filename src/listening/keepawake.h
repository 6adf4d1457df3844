#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class ScreenInhibitor;

// When the screen is kept from blanking: while listening, and while the reader is shown with
// the keepAwake setting on. The desktop is first spoken to when it first applies.
class KeepAwake : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool readerShown READ readerShown WRITE setReaderShown NOTIFY changed)
    Q_PROPERTY(bool applies READ applies NOTIFY changed)

public:
    // No default: QML (Qt 6.4) would make a singleton of its own with it instead of create().
    explicit KeepAwake(QObject* parent);
    ~KeepAwake() override;

    static KeepAwake* instance();
    static KeepAwake* create(class QQmlEngine*, class QJSEngine*);

    // The bus the desktop is found on (the session's unless told).
    void setBus(const QDBusConnection& bus);

    bool readerShown() const { return readerShown_; }
    void setReaderShown(bool shown);
    bool applies() const { return applies_; }
    // Global::keepAwake changed.
    Q_INVOKABLE void settingChanged();

    const ScreenInhibitor* inhibitor() const { return inhibitor_.get(); }

signals:
    void changed();

private:
    void update();

    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<ScreenInhibitor> inhibitor_;
    bool readerShown_ = false;
    bool applies_ = false;
};
