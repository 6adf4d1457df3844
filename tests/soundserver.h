#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

// A sound server of the test's own with a null output, so speech and playback run headless
// as they do on a desktop. Start it before Qt Multimedia first asks for devices.
class SoundServer {
public:
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty() || !dir_.isValid())
            return false;
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        server_.setProcessEnvironment(env);
        // Nothing of the test's own: a server left behind would hold the test's output open,
        // and the runner waiting on it. It ends with the test, however the test ends.
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server_.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
                                QStringLiteral("--load=module-native-protocol-unix"), QStringLiteral("--load=module-null-sink")});
        const QString socket = dir_.filePath(QStringLiteral("pulse/native"));
        if (!server_.waitForStarted() || !QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 10000))
            return false;
        qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toLocal8Bit());
        return true;
    }

    ~SoundServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
};
