/*
 * Starts the process down one of two paths: a one-job command without a window, or the windowed
 * application. The raw arguments are scanned first, because the kind of application object must be
 * settled before the options can be parsed from it. The windowed path then claims the data folder
 * or hands its request to the run holding it; with no answer from such a run, it builds the
 * application, its request server and the QML engine.
 */
#include "app/appoptions.h"
#include "app/kindrel.h"
#include "app/startupprobe.h"
#include "app/userdatacommands.h"
#include "platform/embeddedfonts.h"
#include "platform/startupmarks.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

bool probesStartup(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith("--startup-probe"))
            return true;
    }
    return false;
}

// A verb missing here would get a QGuiApplication, which needs a display platform even for a job
// that shows nothing.
bool wantsNoWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--dump-state" || a == "--help" || a == "-h" || a == "--export" || a == "--import"
            || a.startsWith("--export=") || a.startsWith("--import="))
            return true;
    }
    return false;
}

// A window waits this long for a one-job run that holds the folder to finish.
constexpr int kWindowWaitMs = 10000;

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (probesStartup(argc, argv))
        startupmarks::enable();
    startupmarks::mark("main");
    QCoreApplication::setApplicationName(QStringLiteral("kindrel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kindrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KINDREL_VERSION));

    std::unique_ptr<QCoreApplication> application;
    if (wantsNoWindow(argc, argv)) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        embeddedfonts::readSystemConfigurationAhead();
        application = std::make_unique<QGuiApplication>(argc, argv);
    }

    QString message;
    int exitCode = 0;
    const std::optional<AppOptions> options = AppOptions::fromArguments(application->arguments(), &message, &exitCode);
    // Without options the run ends here: exit code 0 sends the message to stdout, any other to
    // stderr.
    if (!options) {
        std::fputs(message.toLocal8Bit().constData(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    if (options->runsOneJob())
        return runUserDataCommand(*options);

    // A second window on the same data would save over the first one's changes: the first
    // comes to the front instead.
    instancechannel::Ownership owner
        = instancechannel::takeOrHandOff(options->dataDir, requestFor(*options), kWindowWaitMs, kWindowWaitMs);
    if (owner.answer) {
        std::fputs((instancechannel::alreadyOpenMessage() + u'\n').toLocal8Bit().constData(), stderr);
        return 1;
    }
    startupmarks::mark("application");
    kindrel app(*options, ScreenInfo::primary());
    InstanceServer jobs(
        options->dataDir, [&app](const InstanceRequest& request) { return answerRequest(app, request); });
    QString listenError;
    // Without the lock the window still opens, but this run does not listen for requests.
    if (owner.lock)
        jobs.listen(&listenError);
    QObject::connect(&app, &kindrel::startedChanged, &jobs, [&] { jobs.setAccepting(app.started()); });
    // Declared after app, so it is destroyed first, while the object its QML context points to
    // still lives.
    QQmlApplicationEngine engine;
    if (!app.showMainWindow(engine))
        return 1;
    // Made after showMainWindow() because the probe connects to the window; app owns it as its
    // parent.
    if (!options->startupProbe.isEmpty())
        new StartupProbe(app, options->startupProbe, sinceMain);
    return application->exec();
}
