#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QQuickWindow;
class kindrel;

// A measuring aid: after start-up, opens the named screen and, on the first frame that shows
// it fully built, prints the time since the process began and quits.
class StartupProbe : public QObject {
    Q_OBJECT
public:
    StartupProbe(kindrel& app, QString screen, const QElapsedTimer& sinceMain);

private:
    void frameShown();

    kindrel& app_;
    QString screen_;
    QElapsedTimer sinceMain_;
    bool pushed_ = false;
};
