// The floor for start-up: a bare Qt Quick program that opens a window with a ListView of
// wrapped texts (a chapter's worth, two columns), prints when its first frame is on the
// screen with its peak memory, and quits. Nothing of the application is linked.
// With "controls" the same list stands in a page of a StackView under a bar of five buttons,
// all of Qt Quick Controls in the Basic style: what that module would cost. The application
// builds its controls on Qt Quick alone, so the plain window is its floor.
#include "platform/peakmemory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool controls = argc > 1 && std::strcmp(argv[1], "controls") == 0;
    if (controls)
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(controls ? R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 360; height: 640; visible: true
    header: Row {
        Repeater { model: 5; Button { width: 72; height: 48; text: index + 1 } }
    }
    StackView {
        anchors.fill: parent
        initialItem: Page {
            ListView {
                anchors.fill: parent
                model: 31
                delegate: Row {
                    width: ListView.view.width
                    Label { width: parent.width / 2; wrapMode: Text.Wrap; font.pixelSize: 17
                            text: (index + 1) + " And God said, Let there be light in the firmament of the heaven to divide the day from the night." }
                    Label { width: parent.width / 2; wrapMode: Text.Wrap; font.pixelSize: 17
                            text: (index + 1) + " Und Gott sprach: Es werden Lichter an der Feste des Himmels, die da scheiden Tag und Nacht." }
                }
            }
        }
    }
}
)" : R"(
import QtQuick
import QtQuick.Window
Window {
    width: 360; height: 640; visible: true
    ListView {
        anchors.fill: parent
        model: 31
        delegate: Row {
            width: ListView.view.width
            Text { width: parent.width / 2; wrapMode: Text.Wrap; font.pixelSize: 17
                   text: (index + 1) + " And God said, Let there be light in the firmament of the heaven to divide the day from the night." }
            Text { width: parent.width / 2; wrapMode: Text.Wrap; font.pixelSize: 17
                   text: (index + 1) + " Und Gott sprach: Es werden Lichter an der Feste des Himmels, die da scheiden Tag und Nacht." }
        }
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        std::printf("first frame of bare window after %lld ms, peak %ld KiB, %ld page faults\n", sinceMain.elapsed(),
                    peakResidentKiB(), pageFaultsSoFar());
        std::fflush(stdout);
        // Ends where the application's probe ends, so both counts stop at the first frame.
        std::_Exit(0);
    }, Qt::SingleShotConnection);
    return app.exec();
}
